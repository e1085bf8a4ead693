#include "exportrecord.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include "csvrecord.h"
#include "filename.h"
#include "savefile.h"

namespace {

QString exportFileName(const QString &name)
{
    return name + QStringLiteral(".CSV");
}

// The row a record changes, as "keyword;table;key column;key", the same for
// an addition and a deletion of one key; empty for a record that names no
// single key (a whole-table deletion, a table without a "ukey" column).
// *applied: whether the import applies the line as a record.
QString changedRow(const QString &record, bool *applied)
{
    const QStringList fields = CsvRecord::splitLine(CsvRecord::trimAsciiBlanks(record));
    const CsvRecord::Parsed parsed = CsvRecord::parse(fields);
    *applied = parsed.status == CsvRecord::Parsed::Addition || parsed.status == CsvRecord::Parsed::Deletion
        || parsed.status == CsvRecord::Parsed::TableDeletion;
    int keyColumn = -1;
    QString key;
    if (parsed.status == CsvRecord::Parsed::Deletion) {
        keyColumn = parsed.keyColumn;
        key = parsed.keyValue;
    } else if (parsed.status == CsvRecord::Parsed::Addition) {
        keyColumn = parsed.table->columnIndex(QStringLiteral("ukey"));
        key = fields.value(3 + keyColumn);
    }
    if (keyColumn < 0)
        return QString();
    return QStringList{parsed.table->keyword, parsed.table->name, parsed.table->columns.at(keyColumn), key}.join(
        QLatin1Char(';'));
}

// The lines of an older file that stay before record: its records of other
// rows, with their bytes as they were. A line the import would not apply
// goes, since it could stop the import before the new record.
QList<QByteArray> keptLines(const QByteArray &old, const QString &record, const QString &filePath)
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    bool applied = false;
    const QString row = changedRow(record, &applied);
    QList<QByteArray> kept;
    const QList<QByteArray> lines = old.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the line end of the last record
        const QString oldRow = changedRow(codec->toUnicode(line), &applied);
        if (!applied) {
            qWarning() << "writeExportRecord: not a record, left out of" << filePath << line.left(80);
            continue;
        }
        if (row.isEmpty() || oldRow != row)
            kept << line;
    }
    return kept;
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
    // Several points may share a name, and so the file: the records of the
    // others stay, so that an import of the file replays every change.
    QList<QByteArray> lines;
    const QFileInfo existing(filePath);
    if (existing.isFile()) {
        QFile old(filePath);
        if (!old.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read the older file: %1").arg(old.errorString()));
        const QByteArray bytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot read the older file: %1").arg(old.errorString()));
        lines = keptLines(bytes, record, filePath);
    }
    lines << QTextCodec::codecForLocale()->fromUnicode(record);
    QString reason;
    if (!writeWholeFile(filePath, lines.join('\n'), &reason))
        return fail(reason);
    return true;
}
