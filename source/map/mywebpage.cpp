#include "mywebpage.h"

#include <QDebug>
#include <QWebSettings>

myWebPage::myWebPage(QObject *parent)
    : QWebPage(parent)
{
    // The page is a local file whose scripts and data change with the
    // installation: nothing is kept between loads, for the whole process.
    QWebSettings::clearMemoryCaches();
    QWebSettings::setObjectCacheCapacities(0, 0, 0);
    QWebSettings::setMaximumPagesInCache(0);
    // Connected here, before any view relays the page's signals, so that the state is
    // already right for whoever reacts to a finished load.
    connect(this, &QWebPage::loadStarted, this, [this] { m_loaded = false; });
    connect(this, &QWebPage::loadFinished, this, [this] { m_loaded = true; });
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

void myWebPage::javaScriptConsoleMessage(const QString &message, int lineNumber, const QString &sourceID)
{
    qWarning().noquote() << QStringLiteral("page %1:%2: %3").arg(sourceID).arg(lineNumber).arg(message);
}
