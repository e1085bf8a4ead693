#ifndef MYWEBPAGE_H
#define MYWEBPAGE_H

#include <QWebPage>

// The page behind the map view: an alert() of the page opens nothing and reaches the
// program as sendData; caches are off so an edited page file is always read again.
class myWebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit myWebPage(QObject *parent = nullptr);

signals:
    void sendData(QString msg);

public slots:
    void javaScriptAlert(QWebFrame *frame, const QString &msg) override;

protected:
    QString userAgentForUrl(const QUrl &url) const override;
};

#endif // MYWEBPAGE_H
