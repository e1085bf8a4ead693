/*
 * Holds one shared memory object through the POSIX calls: its descriptor, its name and at most one
 * view. open() first lets go of whatever was held, so the same object can be opened repeatedly;
 * read() and isStillNamed() then work on descriptors alone, while map() adds a view that lasts
 * until unmap(), close(), the next map() or the destructor. Failures in open() and map() leave
 * their text in m_error; the other calls report by their return value only.
 */
#include "csharedblock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CSharedBlock::~CSharedBlock()
{
    close();
}

// "Local\ArvandelToNavigation" becomes "/ArvandelToNavigation". A slash or backslash left after
// the prefix turns into an underscore, so "Local\a/b" gives "/a_b".
QByteArray CSharedBlock::platformName(const QString &blockName)
{
    // "Local\Name" is a per-session name; POSIX names are "/Name" without further slashes.
    QString name = blockName;
    if (name.startsWith(QLatin1String("Local\\")))
        name.remove(0, 6);
    name.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    return "/" + name.toUtf8();
}

bool CSharedBlock::remove(const QString &blockName)
{
    return ::shm_unlink(platformName(blockName).constData()) == 0;
}

// Takes its text from errno, so it must run before any cleanup call that could change errno.
bool CSharedBlock::fail(const QString &what)
{
    m_error = QString("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool CSharedBlock::open(const QString &blockName, Mode mode, bool writable, qint64 createSize)
{
    close();
    m_error.clear();
    m_created = false;
    const QByteArray name = platformName(blockName);
    int flags = writable ? O_RDWR : O_RDONLY;
    if (mode == Mode::Create)
        flags = O_RDWR | O_CREAT;
    if (mode == Mode::OpenOrCreate) {
        // Made here only when there is none: a block that stands is never resized.
        m_fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (m_fd >= 0) {
            if (::ftruncate(m_fd, createSize) != 0) {
                fail(QString("size of %1").arg(QString::fromUtf8(name)));
                ::shm_unlink(name.constData());
                close();
                return false;
            }
            m_created = true;
            flags = O_RDWR;
        } else if (errno != EEXIST) {
            return fail(QString("shm_open %1").arg(QString::fromUtf8(name)));
        }
    }
    // A descriptor still below 0 means nothing was made above; a name already taken (EEXIST) also
    // comes here, to be opened with the caller's access.
    if (m_fd < 0)
        m_fd = ::shm_open(name.constData(), flags, 0600);
    if (m_fd < 0)
        return fail(QString("shm_open %1").arg(QString::fromUtf8(name)));
    m_name = name;
    // A block made here was opened O_RDWR even for a read-only caller, so map() may ask for
    // PROT_WRITE.
    m_writable = writable || mode == Mode::Create || m_created;

    if (mode == Mode::Create) {
        struct stat st;
        // Grows a shorter block and leaves a longer one alone: with createSize 256, 100 bytes
        // become 256 but 4096 stay 4096.
        if (::fstat(m_fd, &st) != 0 || (st.st_size < createSize && ::ftruncate(m_fd, createSize) != 0)) {
            fail(QString("size of %1").arg(QString::fromUtf8(name)));
            close();
            return false;
        }
    }
    return true;
}

bool CSharedBlock::isStillNamed(bool checkName) const
{
    struct stat own;
    // A removed object lives on while a descriptor holds it, but its link count is 0.
    if (m_fd < 0 || ::fstat(m_fd, &own) != 0 || own.st_nlink == 0)
        return false;
    if (!checkName)
        return true;
    const int named = ::shm_open(m_name.constData(), O_RDONLY, 0);
    if (named < 0)
        return errno != ENOENT;  // out of descriptors, say, tells nothing about the block
    struct stat other;
    const bool same = ::fstat(named, &other) == 0 && other.st_dev == own.st_dev && other.st_ino == own.st_ino;
    ::close(named);
    return same;
}

bool CSharedBlock::read(void *out, qint64 length) const
{
    if (m_fd < 0 || length <= 0)
        return false;
    char *to = static_cast<char *>(out);
    qint64 done = 0;
    while (done < length) {
        // Asked for 80 bytes of a 50-byte block, the first pass copies 50 and the next gets 0: the
        // result is false, with `out` partly overwritten.
        const ssize_t got = ::pread(m_fd, to + done, size_t(length - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;  // an error, or the end of a block shorter than asked
        done += got;
    }
    return true;
}

void *CSharedBlock::map(qint64 length)
{
    // A pointer from an earlier map() is dead from here on, even when this call then fails.
    unmap();
    if (m_fd < 0) {
        m_error = QStringLiteral("block not open");
        return nullptr;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        fail(QStringLiteral("fstat"));
        return nullptr;
    }
    if (length <= 0 || st.st_size < length) {
        m_error = QString("block holds %1 bytes, %2 needed").arg(qint64(st.st_size)).arg(length);
        return nullptr;
    }
    const int prot = m_writable ? PROT_READ | PROT_WRITE : PROT_READ;
    void *view = ::mmap(nullptr, size_t(length), prot, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED) {
        fail(QStringLiteral("mmap"));
        return nullptr;
    }
    m_view = view;
    m_viewLength = length;
    return m_view;
}

void CSharedBlock::unmap()
{
    if (m_view) {
        ::munmap(m_view, size_t(m_viewLength));
        m_view = nullptr;
        m_viewLength = 0;
    }
}

void CSharedBlock::close()
{
    unmap();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
