#ifndef EXPORTRECORD_H
#define EXPORTRECORD_H

#include <QString>
#include <QStringList>

// One-record CSV update files written for export, "<program dir>/Data/<name>.CSV".

// The path of the export file for a record name, as shown to the user.
QString exportRecordPath(const QString &name);

// True when every value can stand as a field of a record: none holds ";"
// (the field separator; the format has no quoting) or a line break.
bool recordFieldsWritable(const QStringList &values);

// Writes record alone, without a line end, into the export file of name,
// replacing an older file whole, and makes the Data folder when it is
// missing. False when the folder cannot be made, the file cannot be written
// whole (an older file then stays as it was) or name would not stay one file
// inside the Data folder. *path receives exportRecordPath(name), *error the
// reason of a failure.
bool writeExportRecord(const QString &name, const QString &record, QString *path = nullptr, QString *error = nullptr);

#endif // EXPORTRECORD_H
