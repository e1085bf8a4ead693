/*
 * Takes away a test's means of creating files, either in one given folder or where temporary
 * folders are made. lock() picks its method by effective user id, records what it changed, then
 * tries to create a file as proof; unlock() reads that record to undo the change. The TMPDIR half
 * lasts as long as its object: the constructor redirects the variable and the destructor restores
 * it.
 */
#include "lockedfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Sets or clears the immutable attribute of the folder at path.
bool setImmutable(const QString &path, bool on, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemReason();
        return false;
    }
    // Read the flags first and change one bit, so that the folder's other attributes survive.
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // The reason is read before close(), which could overwrite errno.
    if (!ok)
        *error = QStringLiteral("the immutable attribute: %1").arg(systemReason());
    ::close(fd);
    return ok;
}

} // namespace

bool LockedFolder::lock(const QString &folder)
{
    unlock();
    m_error.clear();
    m_folder = folder;
    if (::geteuid() == 0) {
        m_immutable = setImmutable(folder, true, &m_error);
        if (!m_immutable)
            return false;
    } else {
        struct stat st;
        // The mask drops the write bits: 0755 becomes 0555, 0700 becomes 0500.
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0
            || ::chmod(QFile::encodeName(folder).constData(), st.st_mode & 0555) != 0) {
            m_error = systemReason();
            return false;
        }
        // Kept only once chmod() has succeeded, so that unlock() has nothing to restore after a
        // failure.
        m_oldMode = st.st_mode & 07777;
    }
    // The lock must hold for what the program does: making a file beside the others.
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".lockedfolder-probe")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        unlock();
        m_error = QStringLiteral("a file can still be made in %1").arg(folder);
        return false;
    }
    return true;
}

void LockedFolder::unlock()
{
    if (m_folder.isEmpty())
        return;
    QString ignored;
    if (m_immutable)
        setImmutable(m_folder, false, &ignored);
    else if (m_oldMode)
        ::chmod(QFile::encodeName(m_folder).constData(), m_oldMode);
    m_folder.clear();
    m_immutable = false;
    m_oldMode = 0;
}

UnusableTempFolder::UnusableTempFolder(const QString &fileInItsPlace)
    : m_old(qgetenv("TMPDIR")), m_hadOld(qEnvironmentVariableIsSet("TMPDIR"))
{
    QFile file(fileInItsPlace);
    if (file.open(QIODevice::WriteOnly))
        file.write("not a folder");
    qputenv("TMPDIR", QFile::encodeName(fileInItsPlace));
}

UnusableTempFolder::~UnusableTempFolder()
{
    // Unset and empty both leave m_old empty; the flag tells them apart.
    if (m_hadOld)
        qputenv("TMPDIR", m_old);
    else
        qunsetenv("TMPDIR");
}

bool UnusableTempFolder::isUnusable() const
{
    return !QTemporaryDir().isValid();
}
