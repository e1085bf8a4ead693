/*
 * Writes one text record to a .CSV file in the Data folder beside the executable, replacing any
 * earlier content. writeExportRecord does not look at separators, so values have to pass
 * recordFieldsWritable before they are joined into a record.
 */
#include "exportrecord.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTextStream>

#include "filename.h"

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
    // Set before the checks, so the caller has the path even when the write is refused.
    if (path)
        *path = filePath;
    // The path is built by plain concatenation, so a name with folder parts must stop here.
    if (!isSingleFileName(exportFileName(name))) {
        qWarning() << Q_FUNC_INFO << "not a file name:" << name;
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << Q_FUNC_INFO << filePath << file.errorString();
        return false;
    }
    QTextStream out(&file);
    out << record;
    out.flush();
    file.close();
    return true;
}
