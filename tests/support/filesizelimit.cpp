/*
 * Lowers the soft file size limit of the process and restores it, keeping the old limits and the
 * old SIGXFSZ handler from apply() until lift().
 */
#include "filesizelimit.h"

#include <csignal>

bool FileSizeLimit::apply(qint64 limitBytes)
{
    // Otherwise a second apply() would save the already lowered limit as the old one.
    lift();
    if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        return false;
    rlimit limited = m_old;
    limited.rlim_cur = rlim_t(limitBytes);
    // setrlimit() refuses a soft limit above the hard one.
    if (m_old.rlim_max != RLIM_INFINITY && limited.rlim_cur > m_old.rlim_max)
        limited.rlim_cur = m_old.rlim_max;
    // Ignored before the limit drops, so no write in between can end the process.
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
