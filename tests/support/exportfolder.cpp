/*
 * Looks after the Data folder used by the export tests: the constructor notes whether it was
 * already there, and that flag decides whether removeIfOurs() and the destructor may delete it
 * whole.
 */
#include "exportfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

ExportFolder::ExportFolder()
{
    // Has to be known before make() runs, or a folder made by the test would look like an older
    // one and be kept.
    m_existed = QDir(path()).exists();
}

ExportFolder::~ExportFolder()
{
    for (const QString &f : m_files)
        QFile::remove(f);
    if (!m_existed)
        QDir(path()).removeRecursively();
}

QString ExportFolder::path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Data");
}

bool ExportFolder::make()
{
    return QDir().mkpath(path());
}

bool ExportFolder::removeIfOurs()
{
    if (m_existed)
        return false;
    return QDir(path()).removeRecursively();
}

QString ExportFolder::file(const QString &name)
{
    const QString f = path() + QLatin1Char('/') + name + QStringLiteral(".CSV");
    // Without this, a file left by an earlier run could pass for new output.
    QFile::remove(f);
    m_files << f;
    return f;
}

QByteArray ExportFolder::read(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList ExportFolder::entries()
{
    return QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
