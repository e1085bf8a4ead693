#ifndef SAVEFILE_H
#define SAVEFILE_H

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <functional>

class QTextStream;

// Files replaced whole or not at all.
//
// QSaveFile alone does not do it: commit() renames its temporary file over the
// target even when the data still waiting in the device's buffer could not be
// written (a full disk leaves the target empty or cut short), it replaces a
// device or any other special file by a regular file, and a write the system
// cuts short leaves "Unknown error" as its reason. So the bytes go straight to
// the temporary file's descriptor, each failure keeping the system's reason,
// and the file is renamed into place only when every one of them got there.
//
// A folder where no file can be made (one of another user's, or one locked
// against new entries) still holds files that may be written: when the
// temporary file cannot be made there but the target is a file that can be
// read and written, what is written is kept in memory and goes over the file
// in place when committed (overwriteInPlace).
class SaveFile : public QIODevice
{
public:
    explicit SaveFile(const QString &path, QObject *parent = nullptr);
    ~SaveFile() override; // an open file is discarded

    QString fileName() const { return m_file.fileName(); }
    // True once opened, when the file goes over the target in place.
    bool writesInPlace() const { return m_inPlace; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend bool openSaveFile(SaveFile &file, QString *error);
    friend bool commitSaveFile(SaveFile &file, QString *error);
    friend bool commitSaveFile(SaveFile &file, QTextStream &stream, QString *error);
    friend void discardSaveFile(SaveFile &file);

    QSaveFile m_file;
    bool m_inPlace = false;
    QByteArray m_inPlaceBytes; // what goes over the target when writing in place
    QString m_writeError;      // the first write that failed, with the system's reason
};

// Opens file for writing. False, with the reason in *error, when the target
// exists and is not a regular file, or neither the temporary file can be made
// nor the target be written in place.
bool openSaveFile(SaveFile &file, QString *error = nullptr);

// Puts what was written in place of the target when every write worked; on any
// error the temporary file is dropped, the target stays as it was and the
// result is false.
bool commitSaveFile(SaveFile &file, QString *error = nullptr);
// The same for a file written through stream, whose buffered text goes first.
bool commitSaveFile(SaveFile &file, QTextStream &stream, QString *error = nullptr);

// Gives up an open file: the temporary file goes, the target stays as it was.
void discardSaveFile(SaveFile &file);

// Replaces the file at path by bytes, through the three above.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes bytes over the existing file at path, which keeps its name, owner
// and mode. Its old bytes are read first and kept in memory; when a write
// fails, the part already overwritten is written back and the file is cut back
// to its old size, so that it holds its old bytes again. *error says so, and
// says that the file is damaged when even that fails. beforeWriteBack, when
// given, runs between the failed write and the writing back.
bool overwriteInPlace(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                      const std::function<void()> &beforeWriteBack = nullptr);

#endif // SAVEFILE_H
