/*
 * Runs the select and delete methods of SqlMgr against throw-away databases and checks which rows
 * come back, which rows remain and which error boxes appear. The table-driven tests carry a
 * method's name as text; two maps turn that name into a member pointer, which is called on a local
 * SqlMgr with a query bound to the fixture's connection. That query is also the way results come
 * back: a successful select leaves it standing on the first match, and columnFromHere reads on
 * from there. Each test function builds its own Fixture before it makes queries, so no rows carry
 * over from one data row to the next.
 */
#include <QtTest>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "fixturedb.h"
#include "modaldialog.h"
#include "sqlmgr.h"

// Lets a Kind travel through QVariant, which addColumn and QFETCH need. The macro must stand at
// global scope and before the first use of the type in a test table.
Q_DECLARE_METATYPE(FixtureDb::Kind)

namespace {

using Lookup = bool (SqlMgr::*)(QString, bool, QSqlQuery &);
using Delete = bool (SqlMgr::*)(QString, QSqlQuery &);

// The map is built at the first call and then shared. An unknown name makes value() return a null
// member pointer, so cascadeEveryLookup verifies the pointer before it calls through it.
// selectOBJByScn takes a number, does not fit the Lookup type and has its own test in
// objectsBySceneNumber.
const QMap<QString, Lookup> &lookups()
{
    static const QMap<QString, Lookup> map{
        {"selectAPT", &SqlMgr::selectAPT},         {"selectNAV", &SqlMgr::selectNAV},
        {"selectWPT", &SqlMgr::selectWPT},         {"selectILS", &SqlMgr::selectILS},
        {"selectCOM", &SqlMgr::selectCOM},         {"selectRWY", &SqlMgr::selectRWY},
        {"selectArcs", &SqlMgr::selectArcs},       {"selectNode", &SqlMgr::selectNode},
        {"selectPAVE", &SqlMgr::selectPAVE},       {"selectLIGHT", &SqlMgr::selectLIGHT},
        {"selectMOD", &SqlMgr::selectMOD},         {"selectTEXTURE", &SqlMgr::selectTEXTURE},
        {"selectOBJByMday", &SqlMgr::selectOBJByMday}, {"selectFNM", &SqlMgr::selectFNM},
        {"selectATSROUTE", &SqlMgr::selectATSROUTE}, {"selectSIDSTAR", &SqlMgr::selectSIDSTAR},
        {"selectBDRY", &SqlMgr::selectBDRY},
    };
    return map;
}

// Delete methods have no exact flag, hence a second pointer type and map. OBJ and SIDSTAR have two
// entries each, one for each column their rows can be deleted by: mday or scn, strm or sapt.
const QMap<QString, Delete> &deletes()
{
    static const QMap<QString, Delete> map{
        {"deleteAPT", &SqlMgr::deleteAPT},         {"deleteNAV", &SqlMgr::deleteNAV},
        {"deleteWPT", &SqlMgr::deleteWPT},         {"deleteILS", &SqlMgr::deleteILS},
        {"deleteCOM", &SqlMgr::deleteCOM},         {"deleteRWY", &SqlMgr::deleteRWY},
        {"deletePAVE", &SqlMgr::deletePAVE},       {"deleteLIGHT", &SqlMgr::deleteLIGHT},
        {"deleteMOD", &SqlMgr::deleteMOD},         {"deleteTEXTURE", &SqlMgr::deleteTEXTURE},
        {"deleteOBJByMday", &SqlMgr::deleteOBJByMday}, {"deleteOBJByScn", &SqlMgr::deleteOBJByScn},
        {"deleteFNM", &SqlMgr::deleteFNM},         {"deleteATSROUTE", &SqlMgr::deleteATSROUTE},
        {"deleteSIDSTARByStrm", &SqlMgr::deleteSIDSTARByStrm},
        {"deleteSIDSTARBySapt", &SqlMgr::deleteSIDSTARBySapt},
        {"deleteBDRY", &SqlMgr::deleteBDRY},
    };
    return map;
}

// Values of one column over the rows from where the query stands on.
QStringList columnFromHere(QSqlQuery &q, const QString &column)
{
    QStringList out;
    // indexOf gives -1 for a column that is not in the result. That case and a query without a
    // current row both return the empty list, so a failed lookup compares equal to an expected
    // empty list.
    const int i = q.record().indexOf(column);
    if (i < 0 || !q.isValid())
        return out;
    // The select methods have already stepped onto the first match, so the value is read before
    // next(); a loop that starts with next() would lose that row. Afterwards the query is past its
    // end, and reading it again needs first().
    do
        out << q.value(i).toString();
    while (q.next());
    return out;
}

// Returns -1 when the statement fails, so a missing table cannot be taken for an empty one. The
// table name is joined into the text because SQL does not allow an identifier to be bound as a
// value.
int rowCount(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// A fixture database of a kind in its own temporary folder, open for the test.
struct Fixture
{
    // Members are destroyed in reverse order: the connection goes first, then the folder with the
    // database file. Moving dir below conn would remove the folder while the connection still
    // exists.
    QTemporaryDir dir;
    QString path;
    QScopedPointer<FixtureConnection> conn;

    // A failed create leaves conn null, and ok() is the only sign of it. Tests must check ok()
    // before they use db() or insert(), because both dereference conn. With uniqueKeys false a
    // table accepts two rows with the same key, which everyDelete needs.
    explicit Fixture(FixtureDb::Kind kind, bool uniqueKeys = true)
    {
        path = dir.filePath(FixtureDb::fileName(kind));
        if (FixtureDb::create(path, kind, uniqueKeys))
            conn.reset(new FixtureConnection(path));
    }
    bool ok() const { return conn && conn->isOpen(); }
    QSqlDatabase db() const { return conn->db(); }
    bool insert(const QString &table, const QVariantMap &row) const
    {
        return FixtureDb::insertRow(db(), table, row);
    }
};

} // namespace

// QtTest runs the private slots in order. A slot whose name ends in _data fills a table, and the
// slot without the suffix then runs once for each row of that table.
class TestSqlCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void cascadeEveryLookup_data();
    void cascadeEveryLookup();
    void airportModes_data();
    void airportModes();
    void sidStarByAirportOrProcedure_data();
    void sidStarByAirportOrProcedure();
    void objectsBySceneNumber();
    void missingTableReportsEachColumn_data();
    void missingTableReportsEachColumn();
    void everyDelete_data();
    void everyDelete();
};

// For every lookup: the key of column c (in cascade order) is written only in
// that column of row c; exact and near lookups must find exactly that row.
void TestSqlCatalogue::cascadeEveryLookup_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<FixtureDb::Kind>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns"); // "~" before a contains column

    // The method name serves twice: as the tag shown in the log and as the key into lookups().
    auto row = [](const char *fn, FixtureDb::Kind k, const char *t, QStringList cols) {
        QTest::newRow(fn) << QString(fn) << k << QString(t) << cols;
    };
    // The order of the columns is part of the expectation: it is the order in which the method
    // must try them. The first column also serves as the marker that tells which row was found.
    row("selectAPT", FixtureDb::GEN, "APT", {"ukey", "iden", "~name"});
    row("selectNAV", FixtureDb::GEN, "NAV", {"ukey", "iden", "~name"});
    row("selectWPT", FixtureDb::WPT, "WPT", {"ukey", "iden", "~name"});
    row("selectILS", FixtureDb::GEN, "ILS", {"iapt", "iils", "~name", "~ikey"});
    row("selectCOM", FixtureDb::GEN, "COM", {"capt", "cnam", "~ckey"});
    row("selectRWY", FixtureDb::GEN, "RWY", {"rapt"});
    row("selectArcs", FixtureDb::TXY, "Arcs", {"aKey"});
    row("selectNode", FixtureDb::TXY, "Node", {"aKey"});
    row("selectPAVE", FixtureDb::TXY, "Pave", {"aKey"});
    row("selectLIGHT", FixtureDb::TXY, "Light", {"aKey"});
    row("selectMOD", FixtureDb::M3D, "MOD", {"name"});
    row("selectTEXTURE", FixtureDb::M3D, "TEXTURE", {"xname"});
    row("selectOBJByMday", FixtureDb::OBJ, "OBJ", {"mday"});
    row("selectFNM", FixtureDb::OBJ, "FNM", {"scene"});
    row("selectATSROUTE", FixtureDb::ROUTE, "ATSROUTE", {"aaid"});
    row("selectSIDSTAR", FixtureDb::ROUTE, "SIDSTAR", {"sapt", "strm"});
    row("selectBDRY", FixtureDb::ROUTE, "BDRY", {"bkey"});
}

// Row c + 1 stands for column c. For selectAPT, row 1 is looked up by its ukey, row 2 by its iden
// and row 3 by its name. Finding row 3 therefore also shows that the method went on after ukey and
// iden gave nothing. This rests on distinctRow giving every row texts of its own.
void TestSqlCatalogue::cascadeEveryLookup()
{
    QFETCH(QString, function);
    QFETCH(FixtureDb::Kind, kind);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);

    Fixture fx(kind);
    QVERIFY(fx.ok());
    for (int c = 0; c < columns.size(); ++c)
        QVERIFY(fx.insert(table, FixtureDb::distinctRow(kind, table, c + 1)));
    const Lookup fn = lookups().value(function);
    QVERIFY(fn);

    // No answer is queued, so the seenCount check at the end shows that no lookup raised a box,
    // not even while earlier columns came up empty.
    ModalDialogHelper dialogs;
    dialogs.arm();
    SqlMgr mgr;
    for (int c = 0; c < columns.size(); ++c) {
        const bool contains = columns.at(c).startsWith('~');
        const QString column = contains ? columns.at(c).mid(1) : columns.at(c);
        // The row is computed again instead of being kept from the insert loop; the test relies on
        // distinctRow giving the same values for the same arguments.
        const QString value = FixtureDb::distinctRow(kind, table, c + 1).value(column).toString();
        // Row c + 1 is the only one holding this text in this column; its
        // first key column tells the rows apart.
        const QString first = columns.at(0);
        const QString marker = FixtureDb::distinctRow(kind, table, c + 1).value(first).toString();

        QSqlQuery q(fx.db());
        QVERIFY2((mgr.*fn)(value, true, q), qPrintable(column));
        // Callers rewind with first(), which a forward-only query cannot do.
        QVERIFY(!q.isForwardOnly());
        // Comparing the whole list, not just the first value, also rules out a second match.
        QCOMPARE(columnFromHere(q, first), QStringList{marker});

        // Near: the full text for a begins-with column, an inner piece for a
        // contains column (which no begins-with column would find).
        const QString nearKey = contains ? value.mid(1) : value;
        QSqlQuery n(fx.db());
        QVERIFY2((mgr.*fn)(nearKey, false, n), qPrintable(column));
        QCOMPARE(columnFromHere(n, first), QStringList{marker});

        // A begins-with column does not match inside the text.
        if (!contains) {
            QSqlQuery inner(fx.db());
            const bool found = (mgr.*fn)(value.mid(1), false, inner);
            // The shortened text may still be found by a later contains column, so a hit alone is
            // no error. It is wrong only if the result is exactly the row whose text was
            // shortened. If nothing was found, the query must have no row at all.
            if (found)
                QVERIFY2(columnFromHere(inner, column) != QStringList{value}, qPrintable(column));
            else
                QVERIFY(!inner.first());
        }
    }
    // The same text in a later column of another row: the earlier column wins.
    for (int c = 0; c + 1 < columns.size(); ++c) {
        // Worked through for selectAPT: at c = 0 the ukey text of row 1 is also written into iden
        // of row 100, and at c = 1 the iden text of row 2 goes into name of row 101. The exact
        // lookup must return row 1, then row 2, without the decoy. Seeds from 100 keep decoys
        // apart from the first rows. The last column has no later one, so a lookup with one column
        // skips this loop.
        const QString column = columns.at(c).startsWith('~') ? columns.at(c).mid(1) : columns.at(c);
        const QString later = QString(columns.at(c + 1)).remove('~');
        const QString value = FixtureDb::distinctRow(kind, table, c + 1).value(column).toString();
        QVariantMap decoy = FixtureDb::distinctRow(kind, table, 100 + c);
        decoy[later] = value;
        QVERIFY(fx.insert(table, decoy));
        QSqlQuery q(fx.db());
        QVERIFY((mgr.*fn)(value, true, q));
        QCOMPARE(columnFromHere(q, columns.at(0)),
                 QStringList{FixtureDb::distinctRow(kind, table, c + 1).value(columns.at(0)).toString()});
    }
    // Nothing matches: false, and the query has no row to go back to.
    QSqlQuery q(fx.db());
    QVERIFY(!(mgr.*fn)(QStringLiteral("no such key"), true, q));
    QVERIFY(!q.first());
    // Finding nothing is an ordinary answer and not an SQL error, so it raises no box either.
    QCOMPARE(dialogs.seenCount(), 0);
}

// Airports (ukey, iden, name~) in both modes.
void TestSqlCatalogue::airportModes_data()
{
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("key");
    // The expected ukeys, in the order the rows are stored; an empty list means that the lookup
    // must return false.
    QTest::addColumn<QStringList>("ukeys");

    // "LFP" begins the ukey of LFPG and LFPO. The name of XLF1 contains it too, but once ukey has
    // matched the name column is not reached, so XLF1 stays out.
    QTest::newRow("near: first column wins over a name")
        << false << "LFP" << QStringList{"LFPG", "LFPO"};
    QTest::newRow("near: ident") << false << "ABC" << QStringList{"XLF1"};
    QTest::newRow("near: name contains, any case") << false << "orly" << QStringList{"LFPO"};
    QTest::newRow("near: key any case") << false << "lfpg" << QStringList{"LFPG"};
    QTest::newRow("exact: case matters") << true << "lfpg" << QStringList{};
    QTest::newRow("exact: key") << true << "LFPG" << QStringList{"LFPG"};
    QTest::newRow("exact: whole name") << true << "Paris Orly" << QStringList{"LFPO"};
    // Every text begins with the empty text, so the first column tried already gives all five
    // rows.
    QTest::newRow("near: empty key finds all")
        << false << "" << QStringList{"LFPG", "LFPO", "XLF1", "EMPT", "KORD"};
    // No ukey is empty, so the exact search moves on to iden, where only EMPT has an empty text.
    QTest::newRow("exact: empty key finds empty ident") << true << "" << QStringList{"EMPT"};
    // A null QString bound as SQL NULL would equal no row; here it must find what the empty text
    // finds.
    QTest::newRow("exact: null key is the empty text") << true << QString() << QStringList{"EMPT"};
    // The underscore stands for any one character, here the P of LFPG. The exact search compares
    // it as a character and finds nothing.
    QTest::newRow("near: underscore is a wildcard") << false << "LF_G" << QStringList{"LFPG"};
    QTest::newRow("exact: underscore is plain") << true << "LF_G" << QStringList{};
    QTest::newRow("near: percent is a wildcard") << false << "%rly" << QStringList{"LFPO"};
    QTest::newRow("exact: percent is plain") << true << "%" << QStringList{};
    // Pasted into the statement, this text would make the condition true for every row. As a bound
    // value it is a key that no row has.
    QTest::newRow("exact: quotes are a value") << true << "x' OR '1'='1" << QStringList{};
    QTest::newRow("near: SQL words are a value")
        << false << "'; DROP TABLE APT; --" << QStringList{};
    QTest::newRow("exact: odd text stored as is")
        << true << "O'Hare; \"1\"" << QStringList{"KORD"};
}

void TestSqlCatalogue::airportModes()
{
    QFETCH(bool, exact);
    QFETCH(QString, key);
    QFETCH(QStringList, ukeys);

    Fixture fx(FixtureDb::GEN);
    QVERIFY(fx.ok());
    // Each entry is ukey, iden, name; the remaining columns of the table come from distinctRow.
    const QList<QStringList> rows{
        {"LFPG", "LFPG", "Paris Charles de Gaulle"}, {"LFPO", "LFPO", "Paris Orly"},
        {"XLF1", "ABC", "Village LFP field"},          {"EMPT", "", "Blank ident"},
        {"KORD", "KORD", "O'Hare; \"1\""},
    };
    for (int i = 0; i < rows.size(); ++i) {
        QVariantMap r = FixtureDb::distinctRow(QStringLiteral("APT"), i + 1);
        r["ukey"] = rows[i][0];
        r["iden"] = rows[i][1];
        r["name"] = rows[i][2];
        QVERIFY(fx.insert(QStringLiteral("APT"), r));
    }
    ModalDialogHelper dialogs;
    dialogs.arm();
    SqlMgr mgr;
    QSqlQuery q(fx.db());
    const bool found = mgr.selectAPT(key, exact, q);
    QCOMPARE(found, !ukeys.isEmpty());
    QCOMPARE(columnFromHere(q, QStringLiteral("ukey")), ukeys);
    if (found) { // callers go back to the first row and read on
        QVERIFY(q.first());
        QCOMPARE(q.value(q.record().indexOf(QStringLiteral("ukey"))).toString(), ukeys.first());
    }
    QCOMPARE(q.record().count(), fieldsAPTCount); // whole rows, in table order
    // A key that ran as SQL would show here as another count, or as -1 if the table were gone.
    QCOMPARE(rowCount(fx.db(), QStringLiteral("APT")), rows.size());
    QCOMPARE(dialogs.seenCount(), 0);
}

void TestSqlCatalogue::sidStarByAirportOrProcedure_data()
{
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("key");
    // Each expected entry reads "name type sequence", the form in which the test joins the three
    // columns.
    QTest::addColumn<QStringList>("procedures");

    // Each procedure's rows together and in sequence order, whatever the stored order.
    QTest::newRow("airport key") << true << "LFPG" << QStringList{"OKIPA2 1 10", "OKIPA2 1 20", "OKIPA2 2 10",
                                                                  "RANUX1 2 10", "RANUX1 2 20"};
    QTest::newRow("procedure name") << true << "OKIPA2"
                                    << QStringList{"OKIPA2 1 10", "OKIPA2 1 20", "OKIPA2 2 10"};
    // "LFPG" also begins the procedure LFPG9X of airport LFPO. Since the airport column has
    // already matched, that procedure is not in the list.
    QTest::newRow("near: airport before procedure")
        << false << "LFPG" << QStringList{"OKIPA2 1 10", "OKIPA2 1 20", "OKIPA2 2 10", "RANUX1 2 10", "RANUX1 2 20"};
    // No airport begins with "LFPG9", so the search falls through to the procedure name.
    QTest::newRow("near: procedure") << false << "LFPG9" << QStringList{"LFPG9X 2 10"};
}

void TestSqlCatalogue::sidStarByAirportOrProcedure()
{
    QFETCH(bool, exact);
    QFETCH(QString, key);
    QFETCH(QStringList, procedures);

    Fixture fx(FixtureDb::ROUTE);
    QVERIFY(fx.ok());
    // airport, name, type, sequence
    const QList<QStringList> legs{{"LFPG", "RANUX1", "2", "20"}, {"LFPG", "OKIPA2", "2", "10"},
                                  {"LFPG", "OKIPA2", "1", "20"}, {"LFPG", "RANUX1", "2", "10"},
                                  {"LFPO", "LFPG9X", "2", "10"}, {"LFPG", "OKIPA2", "1", "10"}};
    // The legs are inserted out of order on purpose. If the select did not sort, OKIPA2 and RANUX1
    // would come back mixed, with sequence 20 before 10.
    for (int i = 0; i < legs.size(); ++i) {
        QVariantMap r = FixtureDb::distinctRow(QStringLiteral("SIDSTAR"), i + 1);
        r["sapt"] = legs[i][0];
        r["strm"] = legs[i][1];
        r["styp"] = legs[i][2].toInt();
        r["sqnm"] = legs[i][3].toInt();
        QVERIFY(fx.insert(QStringLiteral("SIDSTAR"), r));
    }
    SqlMgr mgr;
    QSqlQuery q(fx.db());
    QVERIFY(mgr.selectSIDSTAR(key, exact, q));
    QStringList found;
    // The query already stands on the first leg. Values are read by position, 3 for the name, 5
    // for the type and 4 for the sequence, so the test also depends on the column order of the
    // table.
    do {
        found << QStringLiteral("%1 %2 %3").arg(q.value(3).toString(), q.value(5).toString(), q.value(4).toString());
    } while (q.next());
    QCOMPARE(found, procedures);
}

void TestSqlCatalogue::objectsBySceneNumber()
{
    Fixture fx(FixtureDb::OBJ);
    QVERIFY(fx.ok());
    int seed = 1;
    for (const char *scn : {"12", "120", "1234", "21", "312"}) {
        QVariantMap r = FixtureDb::distinctRow(FixtureDb::OBJ, QStringLiteral("OBJ"), seed++);
        r["scn"] = QString(scn);
        QVERIFY(fx.insert(QStringLiteral("OBJ"), r));
    }
    SqlMgr mgr;
    QSqlQuery q(fx.db());
    // The number is matched as the beginning of a text: 12 finds "12", "120" and "1234", but not
    // "312", where it stands at the end, nor "21".
    QVERIFY(mgr.selectOBJByScn(12, false, q));
    QCOMPARE(columnFromHere(q, QStringLiteral("scn")), (QStringList{"12", "120", "1234"}));
    // The same query object is used again; running a new statement on it replaces the earlier
    // result.
    QVERIFY(mgr.selectOBJByScn(12, true, q));
    QCOMPARE(columnFromHere(q, QStringLiteral("scn")), QStringList{"12"});
    QVERIFY(!mgr.selectOBJByScn(7, false, q));
}

// A connection without the table: one report per column tried, then false.
void TestSqlCatalogue::missingTableReportsEachColumn_data()
{
    QTest::addColumn<QString>("function");
    // One report for each column in the cascade, so these numbers must follow the column lists in
    // cascadeEveryLookup_data: three for APT, four for ILS, two for SIDSTAR, one for RWY.
    QTest::addColumn<int>("reports");
    QTest::newRow("selectAPT") << "selectAPT" << 3;
    QTest::newRow("selectILS") << "selectILS" << 4;
    QTest::newRow("selectSIDSTAR") << "selectSIDSTAR" << 2;
    QTest::newRow("selectRWY") << "selectRWY" << 1;
}

void TestSqlCatalogue::missingTableReportsEachColumn()
{
    QFETCH(QString, function);
    QFETCH(int, reports);

    // A WPT database holds only the WPT table, so none of the four lookups finds its own. An error
    // on one column must not stop the method from trying the next.
    Fixture fx(FixtureDb::WPT);
    QVERIFY(fx.ok());
    ModalDialogHelper dialogs;
    for (int i = 0; i < reports; ++i)
        dialogs.answerMessageBox(QMessageBox::Ok);
    SqlMgr mgr;
    QSqlQuery q(fx.db());
    QVERIFY(!(mgr.*lookups().value(function))(QStringLiteral("LFPG"), false, q));
    QCOMPARE(dialogs.seenCount(), reports);
    for (const ModalDialogHelper::Seen &s : dialogs.seen()) {
        QCOMPARE(s.title, QStringLiteral("SQL Error"));
        QVERIFY2(s.text.startsWith(QStringLiteral("One of the query failed to execute.Error detail: SELECT * FROM ")),
                 qPrintable(s.text));
    }
    QVERIFY(dialogs.problems().isEmpty());
}

void TestSqlCatalogue::everyDelete_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<FixtureDb::Kind>("kind");
    QTest::addColumn<QString>("table");
    // The column the delete method matches on, which need not be the unique key of the table: ILS
    // rows go by iapt and RWY rows by rapt, so one call can remove several rows.
    QTest::addColumn<QString>("column");

    auto row = [](const char *fn, FixtureDb::Kind k, const char *t, const char *c) {
        QTest::newRow(fn) << QString(fn) << k << QString(t) << QString(c);
    };
    row("deleteAPT", FixtureDb::GEN, "APT", "ukey");
    row("deleteNAV", FixtureDb::GEN, "NAV", "ukey");
    row("deleteWPT", FixtureDb::WPT, "WPT", "ukey");
    row("deleteILS", FixtureDb::GEN, "ILS", "iapt");
    row("deleteCOM", FixtureDb::GEN, "COM", "capt");
    row("deleteRWY", FixtureDb::GEN, "RWY", "rapt");
    row("deletePAVE", FixtureDb::TXY, "Pave", "aKey");
    row("deleteLIGHT", FixtureDb::TXY, "Light", "aKey");
    row("deleteMOD", FixtureDb::M3D, "MOD", "name");
    row("deleteTEXTURE", FixtureDb::M3D, "TEXTURE", "xname");
    row("deleteOBJByMday", FixtureDb::OBJ, "OBJ", "mday");
    row("deleteOBJByScn", FixtureDb::OBJ, "OBJ", "scn");
    row("deleteFNM", FixtureDb::OBJ, "FNM", "scene");
    row("deleteATSROUTE", FixtureDb::ROUTE, "ATSROUTE", "aaid");
    row("deleteSIDSTARByStrm", FixtureDb::ROUTE, "SIDSTAR", "strm");
    row("deleteSIDSTARBySapt", FixtureDb::ROUTE, "SIDSTAR", "sapt");
    row("deleteBDRY", FixtureDb::ROUTE, "BDRY", "bkey");
}

void TestSqlCatalogue::everyDelete()
{
    QFETCH(QString, function);
    QFETCH(FixtureDb::Kind, kind);
    QFETCH(QString, table);
    QFETCH(QString, column);

    // Created without unique keys, because the second row takes over the key of the first. With
    // keys declared, a table such as APT could not hold both.
    Fixture fx(kind, false);
    QVERIFY(fx.ok());
    // Two rows share the key (with other columns apart), a third does not.
    QVariantMap a = FixtureDb::distinctRow(kind, table, 1);
    QVariantMap b = FixtureDb::distinctRow(kind, table, 2);
    b[column] = a.value(column);
    const QVariantMap c = FixtureDb::distinctRow(kind, table, 3);
    QVERIFY(fx.insert(table, a) && fx.insert(table, b) && fx.insert(table, c));
    const Delete fn = deletes().value(function);
    QVERIFY(fn);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok); // for the wrong connection below
    SqlMgr mgr;
    QSqlQuery q(fx.db());
    // The first two rows share the key and must both go. The count of 1 and the column value read
    // below show that the third row is the one left.
    QVERIFY((mgr.*fn)(a.value(column).toString(), q));
    QCOMPARE(rowCount(fx.db(), table), 1);
    QSqlQuery left(fx.db());
    QVERIFY(left.exec(QStringLiteral("SELECT %1 FROM %2").arg(column, table)) && left.next());
    QCOMPARE(left.value(0), c.value(column));

    // Pasted into the statement, this text would delete every row; the count must stay at 1.
    QVERIFY((mgr.*fn)(QStringLiteral("' OR 1=1 --"), q)); // no match: ran, nothing reported
    QCOMPARE(rowCount(fx.db(), table), 1);
    QCOMPARE(dialogs.seenCount(), 0);

    // An OSM database holds only OSM_OBJ, so the delete fails there for each table listed. The
    // conditional keeps the second database of a different kind from the first. The answer queued
    // above is used up by this one failure.
    Fixture other(kind == FixtureDb::OSM ? FixtureDb::GEN : FixtureDb::OSM);
    QVERIFY(other.ok());
    QSqlQuery wrong(other.db());
    QVERIFY(!(mgr.*fn)(a.value(column).toString(), wrong));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("SQL Error"));
    QVERIFY(dialogs.seen().at(0).text.contains(QStringLiteral("DELETE FROM ")));
}

QTEST_MAIN(TestSqlCatalogue)
#include "tst_sqlcatalogue.moc"
