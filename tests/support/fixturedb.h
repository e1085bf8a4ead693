#ifndef FIXTUREDB_H
#define FIXTUREDB_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "fielddefs.h"

// Builds SQLite fixture databases shaped like the simulator's.
//
// Every table is created from the field dictionary (or, for the tables the
// dictionary does not describe, from the column lists kept here), so the
// fixtures and the program's row readers share one column order. Declared
// types follow the type letter, which gives SQLite the affinities the
// program relies on:
//   'I' -> INTEGER, 'C' -> TEXT, 'D'/'F' -> REAL, 'B' -> BLOB
// (so a WPT row whose wloc was written as the text "78" matches wloc = 78).
//
// Typical use:
//   QVERIFY(FixtureDb::create(dir.filePath("GEN.db"), FixtureDb::GEN));
//   FixtureConnection conn(dir.filePath("GEN.db"));
//   QVariantMap apt = FixtureDb::distinctRow("APT", 1);
//   apt["ukey"] = "LFPG";
//   QVERIFY(FixtureDb::insertRow(conn.db(), "APT", apt));
class FixtureDb
{
public:
    // One per database file kind; the expected PRAGMA user_version of each
    // is userVersion(kind). OSM is never version-checked by the program.
    enum Kind { GEN, WPT, ROUTE, M3D, OBJ, TXY, OSM };

    static QList<Kind> allKinds();

    // "GEN", "WPT", "ROUTE", "M3D", "OBJ", "TXY", "OSM": the word a database
    // file's base name begins with.
    static QString kindWord(Kind kind);
    // kindWord(kind) + ".db"
    static QString fileName(Kind kind);
    // GEN 0, WPT 0, ROUTE 0, M3D 3, OBJ 4, TXY 1, OSM 0.
    static int userVersion(Kind kind);

    // Tables created for a kind, in creation order:
    //   GEN   APT, RWY, NAV, COM, ILS, CTY
    //   WPT   WPT
    //   ROUTE SIDSTAR, ATSROUTE, BDRY
    //   M3D   MOD, TEXTURE, SCN
    //   OBJ   OBJ, FNM, Light (the placed-object light table)
    //   TXY   Arcs, Node, Light (the airport light-spot table), Pave
    //   OSM   OSM_OBJ
    static QStringList tablesOf(Kind kind);

    // Column layout of a table of a kind, in column order; nullptr (and
    // *count = 0) for a table the kind does not hold.
    static const FieldDef *fieldsOf(Kind kind, const QString &table, int *count);
    // Same, looked up by table name alone; "Light" means the TXY table
    // (the one fieldsLight describes). Use the form above for the OBJ one.
    static const FieldDef *fieldsOf(const QString &table, int *count);

    // Creates a new database file of the kind at filePath (parent folders
    // are made), with every table of tablesOf(kind) and its user_version.
    // With uniqueKeys the natural keys are declared UNIQUE so that a REPLACE
    // by key replaces:
    //   APT ukey, NAV ukey, WPT ukey, RWY (rapt, rhid), COM ckey, ILS ikey,
    //   CTY cuid, SIDSTAR skey, ATSROUTE (aaid, seqn), BDRY (bkey, bseg),
    //   MOD name, TEXTURE xname, SCN key, FNM key.
    // The other tables never get a key. Refuses an existing file. Opens and
    // closes its own uniquely named connection. Returns false, with a
    // qWarning saying why, on failure.
    static bool create(const QString &filePath, Kind kind, bool uniqueKeys = true);

    // Rewrites a database file's PRAGMA user_version (to fake a database of
    // another version). Returns false with a qWarning on failure.
    static bool setUserVersion(const QString &filePath, int version);

    // Plain INSERT of one row into table on an open database. Columns that
    // values does not name get their type's default: 0, 0.0, "" or an empty
    // (non-null) blob. Keys of values are column names (matched without
    // regard to case); a key that is no column of the table is a failure.
    // Returns false with a qWarning on failure.
    static bool insertRow(QSqlDatabase db, const QString &table, const QVariantMap &values);

    // A row in which every column holds a value different from every other
    // column's (and, for another seed, from the same column's), typed by its
    // letter, so that a reader taking the wrong column number fails visibly,
    // and numbers that need every digit of their type, so that a value passed
    // through a double, a 32-bit integer or a rounded text comes back changed.
    // With n = seed * 1000 + index + 1:
    //   C  "<code>#<seed>"                  e.g. "ukey#1"
    //   I  2^53 + 1 + 2n                    e.g. 9007199254742997
    //   D,F even index: n * 1000 + 0.891234567891234   e.g. 1001000.8912345679
    //       odd index: -(n / 1000 + 8.91234567891234e-7) e.g. -1.002000891234568
    //       each nudged to the next double until 15 significant digits
    //       no longer give it back
    //   B  the bytes of "<code>#<seed>"
    // Override what a reader filters on or reads as a small number (wloc = 78,
    // a type code, an elevation) before inserting.
    static QVariantMap distinctRow(Kind kind, const QString &table, int seed = 1);
    static QVariantMap distinctRow(const QString &table, int seed = 1);
    // The value distinctRow gives one column.
    static QVariant distinctValue(const FieldDef &field, int seed);
    // A row's values in the table's column order (an invalid QVariant for a
    // column the row does not name), e.g. to compare with what a reader or
    // a writer made of it.
    static QVariantList rowValues(Kind kind, const QString &table, const QVariantMap &row);

    // Column names of a table as the database reports them, in order.
    static QStringList columnNames(QSqlDatabase db, const QString &table);
};

// A QSqlDatabase connection on a file for the life of the object, under a
// unique name (or the name given), removed from the process-wide registry on
// destruction. Check isOpen() before use.
class FixtureConnection
{
public:
    explicit FixtureConnection(const QString &filePath, const QString &connectionName = QString());
    ~FixtureConnection();
    FixtureConnection(const FixtureConnection &) = delete;
    FixtureConnection &operator=(const FixtureConnection &) = delete;

    QSqlDatabase db() const;
    QString name() const { return m_name; }
    bool isOpen() const;

private:
    QString m_name;
};

#endif
