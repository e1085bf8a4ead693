/*
 * Collects a file's new bytes away from the target, in a temporary file beside it or, where none
 * can be made, in memory, and puts them over it at commit. openSaveFile chooses between the two
 * and resets the state, writeData follows that choice, and commitSaveFile either renames the
 * temporary file or hands the bytes to overwriteInPlace. The first write error is remembered,
 * refuses later writes and makes the commit fail. Failing paths end in discardSaveFile, which
 * leaves the target alone and may run on a file that is not open.
 */
#include "savefile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool failed(SaveFile &file, QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    discardSaveFile(file);
    return false;
}

// Writes size bytes at offset; the count written, short of size only when a
// write failed, errno then holding its reason.
qint64 writeAt(int fd, const char *data, qint64 size, qint64 offset)
{
    // A call may take fewer bytes than asked: of 10 bytes with 6 written, the next turn asks for 4
    // at offset + 6.
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so one is supplied for the callers that turn errno into
            // a message.
            if (n == 0)
                errno = EIO;
            break;
        }
        done += n;
    }
    return done;
}

// Reads from the descriptor's current position to the end. On false, errno holds the reason and
// bytes may hold a first part.
bool readWhole(int fd, QByteArray *bytes)
{
    bytes->clear();
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes->append(chunk, int(n));
    }
}

// A file that can be written where its folder takes no new file: another
// user's folder, or one locked against new entries. The folder is that of the
// file a link leads to, where the temporary file would have been made.
bool writableInPlace(const QString &path)
{
    const QFileInfo target(path);
    if (!target.isFile() || !target.isReadable() || !target.isWritable())
        return false;
    // In a folder that takes new files, the temporary file failed for some other reason, so the
    // target is not touched and that reason is reported.
    return !QFileInfo(QFileInfo(target.canonicalFilePath()).absolutePath()).isWritable();
}

} // namespace

SaveFile::SaveFile(const QString &path, QObject *parent) : QIODevice(parent), m_file(path) {}

SaveFile::~SaveFile()
{
    discardSaveFile(*this);
}

qint64 SaveFile::writeData(const char *data, qint64 size)
{
    // Sticky: once bytes are lost, anything added after them would leave a gap in the file.
    if (!m_writeError.isEmpty())
        return -1;
    if (m_inPlace) {
        m_inPlaceBytes.append(data, int(size));
        return size;
    }
    // Past QSaveFile's own buffer, whose failures would lose their reason.
    const int fd = m_file.handle();
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_writeError = QStringLiteral("write error: %1").arg(systemReason(n == 0 ? EIO : errno));
            // Callers that see just the QIODevice, such as writeWholeFile, get the reason through
            // errorString().
            setErrorString(m_writeError);
            return -1;
        }
        done += n;
    }
    return size;
}

void discardSaveFile(SaveFile &file)
{
    if (file.m_file.isOpen()) {
        file.m_file.cancelWriting();
        file.m_file.commit(); // drops the temporary file now rather than at destruction
    }
    // m_inPlace and m_writeError stay as they are until the next open.
    file.m_inPlaceBytes.clear();
    if (file.isOpen())
        file.close();
}

bool openSaveFile(SaveFile &file, QString *error)
{
    const QFileInfo target(file.fileName());
    if (target.exists() && !target.isFile())
        return failed(file, error, QStringLiteral("%1 is not a regular file").arg(file.fileName()));
    // Lets one object be opened again: an uncommitted earlier writing is dropped first.
    discardSaveFile(file);
    file.m_inPlace = false;
    file.m_writeError.clear();
    if (!file.m_file.open(QIODevice::WriteOnly)) {
        const QString reason = file.m_file.errorString();
        if (!writableInPlace(file.fileName()))
            return failed(file, error, reason);
        qInfo().noquote() << "openSaveFile" << file.fileName() << "no temporary file beside it (" + reason
                                                                         + "): written in place";
        file.m_inPlace = true;
    }
    // Opens the QIODevice side alone, so that write() reaches writeData; the temporary file, if
    // there is one, is already open.
    file.open(QIODevice::WriteOnly);
    return true;
}

bool commitSaveFile(SaveFile &file, QString *error)
{
    if (!file.isOpen())
        return failed(file, error, QStringLiteral("%1 is not open for writing").arg(file.fileName()));
    // Catches failed writes whose return value the caller did not look at.
    if (!file.m_writeError.isEmpty())
        return failed(file, error, file.m_writeError);
    if (file.m_inPlace) {
        // Taken before the discard, which empties m_inPlaceBytes.
        const QByteArray bytes = file.m_inPlaceBytes;
        discardSaveFile(file);
        QString reason;
        if (overwriteInPlace(file.fileName(), bytes, &reason))
            return true;
        if (error)
            *error = QStringLiteral("no temporary file could be made beside it, so it was written in place: %1")
                         .arg(reason);
        return false;
    }
    if (!file.m_file.commit())
        return failed(file, error, file.m_file.errorString());
    file.close();
    return true;
}

bool commitSaveFile(SaveFile &file, QTextStream &stream, QString *error)
{
    // Pushes the stream's remaining text through writeData, so an error there shows before
    // anything is renamed.
    stream.flush();
    if (stream.status() != QTextStream::Ok)
        return failed(file, error,
                      file.m_writeError.isEmpty() ? QStringLiteral("write error: %1").arg(file.errorString())
                                                  : file.m_writeError);
    return commitSaveFile(file, error);
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    SaveFile file(path);
    if (!openSaveFile(file, error))
        return false;
    if (file.write(bytes) != bytes.size())
        return failed(file, error, file.errorString());
    return commitSaveFile(file, error);
}

bool overwriteInPlace(const QString &path, const QByteArray &bytes, QString *error,
                      const std::function<void()> &beforeWriteBack)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Without O_CREAT a missing file is an error, and without O_TRUNC the old bytes are still
    // there to be read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(systemReason(errno));
    QByteArray old;
    if (!readWhole(fd, &old)) {
        const QString reason = systemReason(errno);
        ::close(fd);
        return fail(QStringLiteral("cannot read its contents to keep them: %1").arg(reason));
    }
    // Written over the old bytes rather than after cutting them: past the point
    // where a write fails, the file still holds its old bytes.
    const qint64 written = writeAt(fd, bytes.constData(), bytes.size(), 0);
    bool ok = written == bytes.size();
    // With 100 old bytes and 60 new ones, bytes 60 to 99 are cut off here; a longer or equal text
    // needs no cut.
    if (ok && bytes.size() < old.size() && ::ftruncate(fd, off_t(bytes.size())) != 0)
        ok = false;
    if (ok) {
        if (::close(fd) == 0)
            return true;
        return fail(QStringLiteral("write error: %1; the file may be damaged").arg(systemReason(errno)));
    }
    // Saved now, since the callback and the writing back may change errno.
    const QString reason = systemReason(errno);
    if (beforeWriteBack)
        beforeWriteBack();
    // With 100 old bytes and a failure after 120 new ones, 100 are written back and the ftruncate
    // below drops the other 20; after 40, just those 40 are.
    const qint64 overwritten = std::min(written, qint64(old.size()));
    bool restored = writeAt(fd, old.constData(), overwritten, 0) == overwritten;
    if (restored && ::ftruncate(fd, off_t(old.size())) != 0)
        restored = false;
    // Read before close, which may set errno itself.
    const QString restoreReason = restored ? QString() : systemReason(errno);
    ::close(fd);
    if (restored)
        return fail(QStringLiteral("write error: %1; the old contents were written back").arg(reason));
    qWarning().noquote() << "overwriteInPlace" << path << reason << "and writing the old contents back:"
                         << restoreReason;
    return fail(QStringLiteral("write error: %1; writing the old contents back failed too (%2): the file is damaged")
                    .arg(reason, restoreReason));
}
