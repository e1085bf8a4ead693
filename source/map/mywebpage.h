#ifndef MYWEBPAGE_H
#define MYWEBPAGE_H

#include <QWebPage>

// The page behind the map view. An alert() of the map page opens no dialog:
// its text leaves as sendData. Every request carries the same user agent. The page's
// console messages (its script errors) go to the warning stream.
class myWebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit myWebPage(QObject *parent = nullptr);
    ~myWebPage() override;

    static QString userAgentText();

    // True from the end of a load (successful or not) to the start of the next one: before
    // that, the page's functions and globals do not exist yet.
    bool hasLoaded() const { return m_loaded; }

signals:
    void sendData(QString msg);

public slots:
    void javaScriptAlert(QWebFrame *frame, const QString &msg) override;

protected:
    QString userAgentForUrl(const QUrl &url) const override;
    void javaScriptConsoleMessage(const QString &message, int lineNumber, const QString &sourceID) override;

private:
    bool m_loaded = false;
};

#endif // MYWEBPAGE_H
