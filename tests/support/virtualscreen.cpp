/*
 * Starts an Xvfb server in a forked child and points the environment at it, so that an application
 * made afterwards gets a screen of known size. The child sends its display number through a pipe,
 * and the parent reads it byte by byte until a newline, the end of the pipe or a timeout. The pid
 * is stored before that wait, so the destructor also ends a server whose start() failed.
 */
#include "virtualscreen.h"

#include <QList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int serverStartLimitMs = 30000;
}

VirtualScreen::~VirtualScreen()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

// "1366x768" splits into two parts and passes; "1366x768x24" gives three parts, which leaves both
// flags false, and "0x768" fails the positive check.
QSize VirtualScreen::parseSize(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('x');
    bool wideOk = false;
    bool highOk = false;
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(&wideOk), parts[1].toInt(&highOk)) : QSize();
    return wideOk && highOk && size.width() > 0 && size.height() > 0 ? size : QSize();
}

bool VirtualScreen::start(const QSize &size)
{
    int ready[2];
    // Close-on-exec keeps both original ends out of the server; the child's dup() clears the flag
    // on the one copy it passes on.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    const QByteArray screen = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + "x24";
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        m_error = QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        // The server writes its display number to this descriptor once it takes connections.
        const int fd = dup(ready[1]);
        const QByteArray fdText = QByteArray::number(fd);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fdText.constData(), "-screen", "0", screen.constData(), "-nolisten",
               "tcp", "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    m_pid = pid;
    // With its own write end open, the parent would not see end of file when the child dies, but
    // would wait out the limit.
    close(ready[1]);
    QByteArray number;
    for (;;) {
        pollfd waiting{ready[0], POLLIN, 0};
        const int polled = poll(&waiting, 1, serverStartLimitMs);
        if (polled < 0 && errno == EINTR)
            continue;
        char c = 0;
        if (polled <= 0 || read(ready[0], &c, 1) != 1)
            break;
        if (c == '\n')
            break;
        number.append(c);
    }
    close(ready[0]);
    bool isNumber = false;
    number.toInt(&isNumber);
    if (!isNumber) {
        m_error = QStringLiteral("Xvfb did not start (scripts/deps installs the package xvfb)");
        return false;
    }
    qputenv("DISPLAY", ":" + number);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The window draws without OpenGL. Xvfb's is Mesa's software one, whose driver is unloaded
    // before the sanitizer's leak check: what it keeps could not be named in tests/lsan.supp.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    return true;
}
