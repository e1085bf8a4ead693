/*
 * Builds the path of an export file from a record name, tests whether values fit the format, and
 * writes the record. writeExportRecord does not test the fields itself, so callers run
 * recordFieldsWritable first.
 */
#include "exportrecord.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include "filename.h"
#include "savefile.h"

namespace {

QString exportFileName(const QString &name)
{
    return name + QStringLiteral(".CSV");
}

} // namespace

QString exportRecordPath(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Data/") + exportFileName(name);
}

bool recordFieldsWritable(const QStringList &values)
{
    for (const QString &value : values) {
        if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('\n'))
            || value.contains(QLatin1Char('\r')))
            return false;
    }
    return true;
}

bool writeExportRecord(const QString &name, const QString &record, QString *path)
{
    const QString filePath = exportRecordPath(name);
    // Set before the first check, so the caller can name the path in a message even when the write
    // fails.
    if (path)
        *path = filePath;
    if (!isSingleFileName(exportFileName(name))) {
        qWarning() << Q_FUNC_INFO << "not a file name:" << name;
        return false;
    }
    // A fresh installation has no Data folder, and nothing else makes it.
    const QString folder = QFileInfo(filePath).path();
    if (!QDir().mkpath(folder)) {
        qWarning() << Q_FUNC_INFO << "cannot create the folder" << folder;
        return false;
    }
    QString error;
    // The bytes follow the encoding of the system's locale, so the same record can differ between
    // machines.
    if (!writeWholeFile(filePath, QTextCodec::codecForLocale()->fromUnicode(record), &error)) {
        qWarning() << Q_FUNC_INFO << filePath << error;
        return false;
    }
    return true;
}
