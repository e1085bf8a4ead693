#ifndef SAVEFILE_H
#define SAVEFILE_H

#include <QByteArray>
#include <QString>

class QSaveFile;
class QTextStream;

// Files replaced whole or not at all.
//
// QSaveFile alone does not do it: commit() renames its temporary file over the
// target even when the data still waiting in the device's buffer could not be
// written (a full disk leaves the target empty or cut short), and it replaces a
// device or any other special file by a regular file.

// Opens file for writing. False, with the reason in *error, when the target
// exists and is not a regular file, or the temporary file cannot be made.
bool openSaveFile(QSaveFile &file, QString *error = nullptr);

// Flushes what the device still buffers and commits only when that worked;
// on any error the temporary file is dropped, the target stays as it was and
// the result is false.
bool commitSaveFile(QSaveFile &file, QString *error = nullptr);
// The same for a file written through stream, whose buffered text goes first.
bool commitSaveFile(QSaveFile &file, QTextStream &stream, QString *error = nullptr);

// Gives up an open file: the temporary file goes, the target stays as it was.
void discardSaveFile(QSaveFile &file);

// Replaces the file at path by bytes, through the two above.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

#endif // SAVEFILE_H
