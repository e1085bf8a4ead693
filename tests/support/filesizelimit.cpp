#include "filesizelimit.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

bool FileSizeLimit::apply(qint64 limitBytes)
{
    lift();
    if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        return false;
    rlimit limited = m_old;
    limited.rlim_cur = rlim_t(limitBytes);
    if (m_old.rlim_max != RLIM_INFINITY && limited.rlim_cur > m_old.rlim_max)
        limited.rlim_cur = m_old.rlim_max;
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        std::signal(SIGXFSZ, m_oldHandler);
        return false;
    }
    m_applied = true;
    return true;
}

void FileSizeLimit::lift()
{
    if (!m_applied)
        return;
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
    m_applied = false;
}

int runWithFileSizeLimit(qint64 maxBytes, const std::function<bool()> &write)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        FileSizeLimit limit;
        if (!limit.apply(maxBytes))
            _exit(2);
        _exit(write() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return WEXITSTATUS(status);
}
