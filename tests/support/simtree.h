#ifndef SIMTREE_H
#define SIMTREE_H

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "fixturedb.h"

// A throw-away simulator installation in a temporary folder, removed with
// the object:
//
//   <root>/Arvandel/                   simDir()      (the simulator directory)
//     Arvandel.exe                     exePath()     (placeholder file)
//     system/Arvandel.ini              iniPath()     [SQL] GENDB..OSMDB = SQL
//     Flightplan/                      flightplanDir()
//     Saved Simulations/               savedSimulationsDir()
//     Aircraft/                        aircraftDir()
//     SQL/                             sqlDir()
//       GEN.db WPT.db ROUTE.db M3D.db OBJ.db TXY.db OSM.db   dbPath(kind)
//     Brisanel/bin/                    workingDir()  (two levels down, so the
//       brisanel.ini                   settingsPath() simulator is its grand-parent)
//
// The ini's seven keys GENDB, M3DDB, OBJDB, TXYDB, WPTDB, RTEDB and OSMDB hold
// the relative value "SQL", which the program resolves against the simulator
// directory. Databases are made by FixtureDb::create with each kind's
// user_version. Paths are absolute and use "/".
class SimTree
{
public:
    struct Options
    {
        // Kinds whose database file is not made.
        QList<FixtureDb::Kind> skipDatabases;
        // Written verbatim as system/Arvandel.ini when not null.
        QString iniContents;
        // No system/Arvandel.ini at all.
        bool withoutIni = false;
        // Written verbatim as brisanel.ini (empty by default).
        QString settingsContents;
        // Passed on to FixtureDb::create.
        bool uniqueKeys = true;
    };

    SimTree();
    explicit SimTree(const Options &options);

    // False when a folder or file could not be made (a qWarning says which).
    bool isValid() const { return m_valid; }

    QString rootPath() const;
    QString simDir() const;
    QString exePath() const;
    QString systemDir() const;
    QString iniPath() const;
    QString flightplanDir() const;
    QString savedSimulationsDir() const;
    QString aircraftDir() const;
    QString sqlDir() const;
    QString dbPath(FixtureDb::Kind kind) const;
    QString workingDir() const;
    QString settingsPath() const;

    // The ini text written when Options::iniContents is null.
    static QString defaultIniContents();

private:
    bool build(const Options &options);

    QTemporaryDir m_dir;
    bool m_valid = false;
};

#endif
