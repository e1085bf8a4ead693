/*
 * Builds the folder tree and its files once, in the constructor, and keeps the outcome in m_valid.
 * build() stops at the first failure, so an invalid tree may be half made. The path methods all
 * derive from rootPath(), and build() writes to those same paths, so a renamed folder or file
 * needs changing in one place here.
 */
#include "simtree.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        qWarning() << Q_FUNC_INFO << "cannot write" << path << f.errorString();
        return false;
    }
    return true;
}

} // namespace

SimTree::SimTree()
    : SimTree(Options())
{
}

SimTree::SimTree(const Options &options)
{
    // The temporary folder is checked first, so nothing is created when there is no place to hold
    // it.
    m_valid = m_dir.isValid() && build(options);
}

QString SimTree::defaultIniContents()
{
    return QStringLiteral("[SQL]\n"
                          "GENDB=SQL\n"
                          "M3DDB=SQL\n"
                          "OBJDB=SQL\n"
                          "TXYDB=SQL\n"
                          "WPTDB=SQL\n"
                          "RTEDB=SQL\n"
                          "OSMDB=SQL\n");
}

bool SimTree::build(const Options &options)
{
    // Folders come before files, because opening a file for writing does not make its missing
    // parents.
    for (const QString &dir : {systemDir(), flightplanDir(), savedSimulationsDir(), aircraftDir(), sqlDir(), workingDir()}) {
        if (!QDir().mkpath(dir)) {
            qWarning() << Q_FUNC_INFO << "cannot make" << dir;
            return false;
        }
    }
    if (!writeFile(exePath(), QByteArrayLiteral("placeholder\n")))
        return false;
    if (!options.withoutIni) {
        // Null and empty differ here: an empty but non-null text writes an empty ini file, and
        // only a null one brings in the default.
        const QString ini = options.iniContents.isNull() ? defaultIniContents() : options.iniContents;
        if (!writeFile(iniPath(), ini.toUtf8()))
            return false;
    }
    if (!writeFile(settingsPath(), options.settingsContents.toUtf8()))
        return false;
    for (FixtureDb::Kind kind : FixtureDb::allKinds()) {
        // A skipped kind leaves no file, while dbPath() still returns where it would be.
        if (options.skipDatabases.contains(kind))
            continue;
        if (!FixtureDb::create(dbPath(kind), kind, options.uniqueKeys))
            return false;
    }
    return true;
}

QString SimTree::rootPath() const { return QDir(m_dir.path()).absolutePath(); }
QString SimTree::simDir() const { return rootPath() + QStringLiteral("/Arvandel"); }
QString SimTree::exePath() const { return simDir() + QStringLiteral("/Arvandel.exe"); }
QString SimTree::systemDir() const { return simDir() + QStringLiteral("/system"); }
QString SimTree::iniPath() const { return systemDir() + QStringLiteral("/Arvandel.ini"); }
QString SimTree::flightplanDir() const { return simDir() + QStringLiteral("/Flightplan"); }
QString SimTree::savedSimulationsDir() const { return simDir() + QStringLiteral("/Saved Simulations"); }
QString SimTree::aircraftDir() const { return simDir() + QStringLiteral("/Aircraft"); }
QString SimTree::sqlDir() const { return simDir() + QStringLiteral("/SQL"); }
QString SimTree::dbPath(FixtureDb::Kind kind) const { return sqlDir() + QLatin1Char('/') + FixtureDb::fileName(kind); }
QString SimTree::workingDir() const { return simDir() + QStringLiteral("/Brisanel/bin"); }
QString SimTree::settingsPath() const { return workingDir() + QStringLiteral("/brisanel.ini"); }
