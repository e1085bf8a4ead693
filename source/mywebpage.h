#ifndef MYWEBPAGE_H
#define MYWEBPAGE_H

#include <QWebPage>

// The page behind the map view. An alert() of the map page opens no dialog:
// its text leaves as sendData. Every request carries the same user agent.
class myWebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit myWebPage(QObject *parent = nullptr);
    ~myWebPage() override;

    static QString userAgentText();

signals:
    void sendData(QString msg);

public slots:
    void javaScriptAlert(QWebFrame *frame, const QString &msg) override;

protected:
    QString userAgentForUrl(const QUrl &url) const override;
};

#endif // MYWEBPAGE_H
