#ifndef EXPORTFOLDER_H
#define EXPORTFOLDER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The "Data" folder beside the test executable, where export record files go.
// A folder that was there before is kept (only the files asked for through
// file() are removed again); one made by the test is removed with the object.
// Tests that use it share one folder: ctest runs them one at a time
// (RESOURCE_LOCK exportData).
class ExportFolder
{
public:
    ExportFolder();
    ~ExportFolder();
    ExportFolder(const ExportFolder &) = delete;
    ExportFolder &operator=(const ExportFolder &) = delete;

    static QString path();
    // True when the folder was there before this object.
    bool existedBefore() const { return m_existed; }
    bool make();
    // Removes the folder when this object made it; false when it was there before.
    bool removeIfOurs();
    // Path of the export file of a record name; an older file is removed now
    // and the file again with the object.
    QString file(const QString &name);
    // Bytes of a file; empty when it cannot be read.
    static QByteArray read(const QString &filePath);
    // Names of the files in the folder.
    static QStringList entries();

private:
    bool m_existed = false;
    QStringList m_files;
};

#endif
