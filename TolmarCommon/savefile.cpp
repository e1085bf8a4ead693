/*
 * Writes a file through a temporary one that replaces the target only once the data is written.
 * The order is open, write, commit; a failure in these functions records its reason and drops the
 * temporary file. writeWholeFile runs the whole sequence for bytes already in memory.
 */
#include "savefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {

bool failed(QSaveFile &file, QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    discardSaveFile(file);
    return false;
}

} // namespace

void discardSaveFile(QSaveFile &file)
{
    // Also reached when opening failed, with nothing to cancel.
    if (!file.isOpen())
        return;
    file.cancelWriting();
    file.commit(); // drops the temporary file now rather than at destruction
}

bool openSaveFile(QSaveFile &file, QString *error)
{
    const QFileInfo target(file.fileName());
    if (target.exists() && !target.isFile())
        return failed(file, error, QStringLiteral("%1 is not a regular file").arg(file.fileName()));
    if (!file.open(QIODevice::WriteOnly))
        return failed(file, error, file.errorString());
    return true;
}

bool commitSaveFile(QSaveFile &file, QString *error)
{
    // A failed flush inside commit() would not stop its rename.
    if (!file.flush())
        return failed(file, error, QStringLiteral("write error: %1").arg(file.errorString()));
    if (!file.commit())
        return failed(file, error, file.errorString());
    return true;
}

bool commitSaveFile(QSaveFile &file, QTextStream &stream, QString *error)
{
    // Text still held by the stream must reach the file before the file's own flush and rename.
    stream.flush();
    if (stream.status() != QTextStream::Ok)
        return failed(file, error, QStringLiteral("write error: %1").arg(file.errorString()));
    return commitSaveFile(file, error);
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!openSaveFile(file, error))
        return false;
    // A short count is a failure just like -1.
    if (file.write(bytes) != bytes.size())
        return failed(file, error, QStringLiteral("write error: %1").arg(file.errorString()));
    return commitSaveFile(file, error);
}
