#include "mywebpage.h"

#include <QWebSettings>

myWebPage::myWebPage(QObject *parent)
    : QWebPage(parent)
{
    // The page is a local file whose scripts and data change with the
    // installation: nothing is kept between loads, for the whole process.
    QWebSettings::clearMemoryCaches();
    QWebSettings::setObjectCacheCapacities(0, 0, 0);
    QWebSettings::setMaximumPagesInCache(0);
}

myWebPage::~myWebPage() = default;

QString myWebPage::userAgentText()
{
    return QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/535.2 (KHTML, like Gecko) "
                          "Chrome/15.0.874.121 Safari/535.2");
}

void myWebPage::javaScriptAlert(QWebFrame *frame, const QString &msg)
{
    Q_UNUSED(frame)
    emit sendData(msg);
}

QString myWebPage::userAgentForUrl(const QUrl &url) const
{
    Q_UNUSED(url)
    return userAgentText();
}
