#ifndef VIRTUALSCREEN_H
#define VIRTUALSCREEN_H

#include <QByteArray>
#include <QSize>
#include <QString>

#include <sys/types.h>

// A private X server (Xvfb) with one screen of the given size, for a test that must see a real
// screen's geometry, started before the application is made:
//
//   VirtualScreen screen;
//   if (!screen.start(QSize(1366, 768))) ...screen.error()...
//
// The server takes a free display number of its own (no fixed number that a parallel test could
// take too); start() names it in DISPLAY and has Qt use it. The server is stopped with the
// object and, should the test die first, with the test process.
class VirtualScreen
{
public:
    VirtualScreen() = default;
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen &) = delete;
    VirtualScreen &operator=(const VirtualScreen &) = delete;

    bool start(const QSize &size);
    QString error() const { return m_error; }
    // "1366x768" as a size; invalid when the text is not one.
    static QSize parseSize(const QByteArray &text);

private:
    pid_t m_pid = -1;
    QString m_error;
};

#endif // VIRTUALSCREEN_H
