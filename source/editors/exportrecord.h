#ifndef EXPORTRECORD_H
#define EXPORTRECORD_H

#include <QString>
#include <QStringList>

// CSV update files written for export, "<program dir>/Data/<name>.CSV", one
// per name, one record per line.

// The path of the export file for a record name, as shown to the user.
QString exportRecordPath(const QString &name);

// True when every value can stand as a field of a record: none holds ";"
// (the field separator; the format has no quoting) or a line break.
bool recordFieldsWritable(const QStringList &values);

// Adds record, without a line end, as the last line of the export file of
// name, and makes the Data folder when it is missing. The records an older
// file holds for other rows stay, before it, as they were; one for the row
// record changes (same table and key), and any line that is no record the
// import applies, are dropped. The file is replaced
// whole. False when the folder cannot be made, the older file cannot be
// read, the file cannot be written whole (an older file then stays as it
// was) or name would not stay one file inside the Data folder. *path
// receives exportRecordPath(name), *error the reason of a failure.
bool writeExportRecord(const QString &name, const QString &record, QString *path = nullptr, QString *error = nullptr);

#endif // EXPORTRECORD_H
