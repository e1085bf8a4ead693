#ifndef CSVFIXTURE_H
#define CSVFIXTURE_H

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "cglobalvar.h"
#include "fixturedb.h"

// Fixture databases of every kind in a temporary folder, opened the way the
// program opens them (SqlMgr::addDB) and named in a CGlobalVar, for the CSV
// update import and the exporters:
//
//   CsvImportFixture f;
//   f.writeFile("u.csv", "GEN;NAV;-;ukey;K1\n");
//   CIODataBase io;
//   QFile file(f.path("u.csv")); file.open(QIODevice::ReadOnly);
//   io.importDB(file, &f.settings);
//   QCOMPARE(f.rows(FixtureDb::GEN, "SELECT ukey FROM NAV"), QStringList{});
//
// Connection names are unique per fixture (e.g. "GEN_3.db"), and removed with it.
// The OSM database file is made (OSM_3.db, in the folder held by dirOSMDB) but
// not opened: the import opens it.
class CsvImportFixture
{
public:
    // Kinds in skip get no database file and an empty name in settings.
    explicit CsvImportFixture(const QList<FixtureDb::Kind> &skip = {}, bool uniqueKeys = true);
    ~CsvImportFixture();
    CsvImportFixture(const CsvImportFixture &) = delete;
    CsvImportFixture &operator=(const CsvImportFixture &) = delete;

    bool isValid() const { return m_valid; }
    QString dir() const { return m_dir.path(); }
    QString path(const QString &fileName) const { return m_dir.filePath(fileName); }
    // File (= connection) name of a kind's database; empty when skipped.
    QString name(FixtureDb::Kind kind) const { return m_names.value(kind); }
    QSqlDatabase db(FixtureDb::Kind kind) const;

    bool writeFile(const QString &fileName, const QByteArray &contents) const;

    // Rows of a query, each row's values as text joined by "|".
    QStringList rows(FixtureDb::Kind kind, const QString &sql) const;

    CGlobalVar settings;

private:
    QTemporaryDir m_dir;
    QMap<FixtureDb::Kind, QString> m_names;
    bool m_valid = false;
};

// Imports one update file with the program's own import, answering its end box; true when
// the file applied without error: the import succeeded and its only box was the plain
// "Importation" report.
bool importUpdateFile(const QString &path, CGlobalVar *settings);

namespace CsvLines {
// An addition record of a catalogue table: every column "<column>#<seed>"
// (blobs: the hex of those bytes) unless values gives it.
QString addition(const QString &keyword, const QString &table, const QMap<QString, QString> &values = {},
                 int seed = 1);
// "GEN;NAV;+;..." with that ukey (and name "N<ukey>").
QString nav(const QString &ukey);
}

#endif
