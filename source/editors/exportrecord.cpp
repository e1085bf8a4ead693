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

bool writeExportRecord(const QString &name, const QString &record, QString *path, QString *error)
{
    const QString filePath = exportRecordPath(name);
    if (path)
        *path = filePath;
    auto fail = [error, filePath](const QString &reason) {
        qWarning() << "writeExportRecord" << filePath << reason;
        if (error)
            *error = reason;
        return false;
    };
    if (!isSingleFileName(exportFileName(name)))
        return fail(QStringLiteral("not a file name: %1").arg(name));
    // A fresh installation has no Data folder, and nothing else makes it.
    const QString folder = QFileInfo(filePath).path();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create the folder %1").arg(folder));
    QString reason;
    if (!writeWholeFile(filePath, QTextCodec::codecForLocale()->fromUnicode(record), &reason))
        return fail(reason);
    return true;
}
