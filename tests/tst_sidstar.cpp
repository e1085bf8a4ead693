// SID/STAR procedures: the rows written from a plan, the trees, the map display, and the
// main window's creation and tree commands.
#include <QtTest>
#include <QInputDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <memory>

#include "cfpwaypoint.h"
#include "planwindow.h"
#include "sidstar.h"
#include "sqlmgr.h"

namespace {

// Latitude and longitude are in arc-seconds, so the defaults 180000 and 7200 stand for 50 degrees
// north and 2 degrees east (180000 / 3600 and 7200 / 3600). Any point made without a position is
// therefore a valid place and lets a test vary something else.
CFpWaypoint point(const QString &ident, const QString &usage, int navaidType = 0, int elevation = 0,
                  double lat = 180000, double lon = 7200)
{
    CFpWaypoint p;
    p.ident = p.name = ident;
    p.usage = usage;
    p.navaidType = navaidType;
    p.elevation = elevation;
    p.latitude = lat;
    p.longitude = lon;
    return p;
}

// Every SIDSTAR row, in table order, each as its values joined with "|".
QStringList sidStarRows(QSqlDatabase db, const QString &where = QString())
{
    QStringList rows;
    QSqlQuery q(db);
    // The filter is pasted in as it stands, so it has to be a whole clause with its own WHERE, as
    // in "WHERE strm = 'D1'". A failed query gives an empty list as well, and the warning in the
    // test log tells it from an empty table.
    if (!q.exec(QStringLiteral("SELECT * FROM SIDSTAR ") + where + QStringLiteral(" ORDER BY rowid"))) {
        qWarning() << q.lastError().text();
        return rows;
    }
    while (q.next()) {
        QStringList values;
        // The first eleven columns, in the order that procedureRowValues() uses: sequence at index
        // 4, kind at 5, point name at 6, position at 9 and 10. Numbers come back in their shortest
        // form, so a stored 175464.0 reads "175464".
        for (int c = 0; c < 11; ++c)
            values << q.value(c).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Adds a row straight to the table, past writeProcedure(). Its skey also carries airport and
// point: D1, 10, LFPOK and OLD give "D110LFPOKOLD", where the writer makes "D110". That difference
// lets the tests tell an old row from a new one. styp 1 is a STAR and 2 a SID. The default
// position is 48.75 north, 2.22222 east.
bool addRow(QSqlDatabase db, const QString &sapt, const QString &strm, int sqnm, int styp, const QString &swid,
            int swpt, const QVariant &lat = 175500.0, const QVariant &lon = 8000.0)
{
    return FixtureDb::insertRow(db, QStringLiteral("SIDSTAR"),
                                {{"skey", strm + QString::number(sqnm) + sapt + swid}, {"sapt", sapt},
                                 {"strm", strm}, {"sqnm", sqnm}, {"styp", styp}, {"swid", swid},
                                 {"swpt", swpt}, {"slat", lat}, {"slon", lon}});
}

// The trees as text: "procedure: point point ..." per top-level item.
QStringList treeText(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *proc = tree->topLevelItem(i);
        QStringList points;
        // The point names stand in column 1 and the procedure names in column 0. A procedure S1
        // with the single point LFPO gives "S1: LFPO".
        for (int c = 0; c < proc->childCount(); ++c)
            points << proc->child(c)->text(1);
        out << proc->text(0) + QStringLiteral(": ") + points.join(QLatin1Char(' '));
    }
    return out;
}

// Gives each dialog as "title|text", in the order shown. The helper's list grows over the whole
// test, so a later check skips the earlier entries with mid().
QStringList dialogTexts(const ModalDialogHelper &dialogs)
{
    QStringList out;
    for (const ModalDialogHelper::Seen &s : dialogs.seen())
        out << s.title + QLatin1Char('|') + s.text;
    return out;
}

// A ROUTE database in a directory of its own, with one open connection. Check ok() before calling
// db(): conn stays null when the database could not be created, and db() dereferences it
// unchecked.
struct RouteDb
{
    // Must stay declared before conn. Members are destroyed in reverse order, so the connection
    // goes first and the directory is removed once this connection no longer holds the database.
    QTemporaryDir dir;
    std::unique_ptr<FixtureConnection> conn;
    RouteDb()
    {
        if (FixtureDb::create(dir.filePath(QStringLiteral("ROUTE.db")), FixtureDb::ROUTE))
            conn.reset(new FixtureConnection(dir.filePath(QStringLiteral("ROUTE.db"))));
    }
    bool ok() const { return conn && conn->isOpen(); }
    QSqlDatabase db() const { return conn->db(); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, each once per row of its _data
// slot if it has one. The class has no fields, and each test builds the database or window it
// needs, so no test relies on what another one left. The first group calls the procedure functions
// directly, the second works through the main window.
class TestSidStar : public QObject
{
    Q_OBJECT

private slots:
    void pointType_data();
    void pointType();
    void rowValues();
    void writeReplacesByName();
    void writeFailureKeepsOldRows();
    void pointWithoutPlaceWritesNothing_data();
    void pointWithoutPlaceWritesNothing();
    void lockedCommitRollsBack();
    void icons_data();
    void icons();
    void treesFromRows();
    void mapScript_data();
    void mapScript();

    void gridClickFillsTrees();
    void itemClickShowsProcedure();
    void createSid();
    void createStar();
    void creationGuards();
    void creationWithoutRouteDatabase();
    void removeNodeFromTree();
};

void TestSidStar::pointType_data()
{
    QTest::addColumn<QString>("usage");
    QTest::addColumn<int>("navaidType");
    QTest::addColumn<int>("swpt");
    // The navaid type 5 is there to be ignored: an airport gives 0 whatever that field holds. The
    // waypoint row does the same with 3, which must still give 4096.
    QTest::newRow("airport") << "airp" << 5 << 0;
    QTest::newRow("NDB") << "snav" << 8 << 8;
    QTest::newRow("VOR-DME") << "snav" << 17 << 17;
    QTest::newRow("waypoint") << "uswp" << 3 << 4096;
    // The usage is compared with its case, so "SNAV" is not a navaid and falls back to 0, the same
    // value an airport has.
    QTest::newRow("case counts") << "SNAV" << 8 << 0;
    QTest::newRow("unknown") << "wayp" << 8 << 0;
    QTest::newRow("none") << "" << 8 << 0;
}

void TestSidStar::pointType()
{
    QFETCH(QString, usage);
    QFETCH(int, navaidType);
    QFETCH(int, swpt);
    QCOMPARE(procedurePointType(point("X", usage, navaidType)), swpt);
}

void TestSidStar::rowValues()
{
    // The fifth decimal is there to show the rounding: positions are written with exactly three,
    // so 175464.12345 becomes "175464.123" and 8514 becomes "8514.000".
    const CFpWaypoint airport = point("LFPO", "airp", 0, 291, 175464.12345, 8514);
    const CFpWaypoint ndb = point("OL", "snav", 8, 0, 175000, 1290600.5);
    const CFpWaypoint wpt = point("ALPHA", "uswp", 0, -12, -3600, 0);
    // The fourth argument is the point's index in the procedure, counted from 0. The sequence
    // number is (index + 1) * 10, so index 0 gives 10 and index 11 gives 120. The key is the name
    // followed by that number, here "D1" and "10".
    QCOMPARE(procedureRowValues("D1", "LFPOK", ProcedureKind::Sid, 0, airport),
             QStringList({"0", "D110", "LFPOK", "D1", "10", "2", "LFPO", "0", "291", "175464.123", "8514.000"}));
    QCOMPARE(procedureRowValues("D1", "LFPOK", ProcedureKind::Sid, 1, ndb),
             QStringList({"0", "D120", "LFPOK", "D1", "20", "2", "OL", "8", "0", "175000.000", "1290600.500"}));
    // The blanks of the name are kept both in the key and in the name column: " x " with 120 gives
    // " x 120". A STAR has kind 1. The negative elevation and latitude keep their signs.
    QCOMPARE(procedureRowValues(" x ", "LFPOK", ProcedureKind::Star, 11, wpt),
             QStringList({"0", " x 120", "LFPOK", " x ", "120", "1", "ALPHA", "4096", "-12", "-3600.000", "0.000"}));
}

void TestSidStar::writeReplacesByName()
{
    RouteDb route;
    QVERIFY(route.ok());
    // This D1 belongs to another airport and is a STAR, yet the new SID D1 must replace it: the
    // name alone decides what is deleted. The KEEP row shares the new procedure's airport and kind
    // and must survive.
    QVERIFY(addRow(route.db(), "EGLL", "D1", 10, 1, "OLD", 0));
    QVERIFY(addRow(route.db(), "LFPOK", "KEEP", 10, 2, "K", 0));

    CFpWaypoint a = point("LFPO", "airp", 0, 291, 175464, 8514);
    CFpWaypoint b = point("OL", "snav", 8);
    CFpWaypoint c = point("ALPHA", "uswp");
    SqlMgr sql;
    ModalDialogHelper dialogs;
    QVERIFY(writeProcedure(sql, route.db(), "D1", "LFPOK", ProcedureKind::Sid, {&a, &b, &c}));
    QCOMPARE(dialogs.seenCount(), 0);
    QCOMPARE(sidStarRows(route.db(), "WHERE strm = 'D1'"),
             QStringList({"0|D110|LFPOK|D1|10|2|LFPO|0|291|175464|8514",
                          "0|D120|LFPOK|D1|20|2|OL|8|0|180000|7200",
                          "0|D130|LFPOK|D1|30|2|ALPHA|4096|0|180000|7200"}));
    QCOMPARE(sidStarRows(route.db(), "WHERE strm = 'KEEP'").size(), 1);
    // Stored by the columns' affinities, as the simulator reads them.
    QSqlQuery q(route.db());
    // procedureRowValues() yields texts such as "175464.000", but slat has to end up as a real.
    // This is why the rows compared above read 175464 without decimals.
    QVERIFY(q.exec("SELECT typeof(tile), typeof(sqnm), typeof(slat), typeof(strm) FROM SIDSTAR WHERE skey = 'D120'"));
    QVERIFY(q.next());
    QCOMPARE(QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}),
             QStringList({"integer", "integer", "real", "text"}));
}

void TestSidStar::writeFailureKeepsOldRows()
{
    RouteDb route;
    QVERIFY(route.ok());
    QVERIFY(addRow(route.db(), "LFPOK", "D1", 10, 2, "OLD", 0));
    QSqlQuery trigger(route.db());
    // The trigger refuses just the point named BAD, so the insert of the first point has already
    // succeeded when the second one fails. RAISE(ABORT) undoes only the statement that failed and
    // leaves the transaction open, so the writer has to roll back the rest itself.
    QVERIFY(trigger.exec("CREATE TRIGGER refuse BEFORE INSERT ON SIDSTAR WHEN NEW.swid = 'BAD' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    CFpWaypoint a = point("LFPO", "airp");
    CFpWaypoint bad = point("BAD", "uswp");
    SqlMgr sql;
    ModalDialogHelper dialogs;
    // The answer is set up before the call because a message box is modal: writeProcedure() does
    // not return until the box is closed.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    QVERIFY(!writeProcedure(sql, route.db(), "D1", "LFPOK", ProcedureKind::Sid, {&a, &bad}));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().first().title, QStringLiteral("SQL Error"));
    QVERIFY2(dialogs.seen().first().text.contains("refused"), qPrintable(dialogs.seen().first().text));
    // The old procedure is still whole; none of the new rows stayed.
    QCOMPARE(sidStarRows(route.db()), QStringList{"0|D110LFPOKOLD|LFPOK|D1|10|2|OLD|0|0|175500|8000"});

    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(writeProcedure(sql, route.db(), "D1", "LFPOK", ProcedureKind::Sid, {&a}));
    QCOMPARE(sidStarRows(route.db()).size(), 1);
    // The bar after D110 matters: the old row's key "D110LFPOKOLD" begins the same way and would
    // pass without it.
    QVERIFY(sidStarRows(route.db()).first().startsWith("0|D110|"));

    // No database at all: one report, nothing claimed.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    QVERIFY(!writeProcedure(sql, QSqlDatabase(), "D1", "LFPOK", ProcedureKind::Sid, {&a}));
    QCOMPARE(dialogs.seenCount(), 2);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

void TestSidStar::pointWithoutPlaceWritesNothing_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<bool>("written");
    // NaN compares false with every limit, so a check of the form "outside the range" would let it
    // through. It needs a test of its own or a check written as "inside the range".
    QTest::newRow("nan") << std::nan("") << 7200.0 << false;
    QTest::newRow("inf") << 180000.0 << std::numeric_limits<double>::infinity() << false;
    // The limits themselves are valid: 90 degrees is 90 * 3600 = 324000. The next row exceeds it
    // by 0.001, the smallest step that three written decimals can show.
    QTest::newRow("north pole") << 324000.0 << 7200.0 << true;
    QTest::newRow("past the north pole") << 324000.001 << 7200.0 << false;
    QTest::newRow("180 west") << 180000.0 << -648000.0 << true;
    QTest::newRow("past 180 west") << 180000.0 << -648000.001 << false;
    // Longitudes may come as -180 to 180 or as 0 to 360 degrees, so the accepted range runs from
    // -648000 (-180 * 3600) to 1296000 (360 * 3600), both ends included.
    QTest::newRow("full turn") << 180000.0 << 1296000.0 << true;
    QTest::newRow("past the full turn") << 180000.0 << 1296000.001 << false;
}

// No "nan" text in slat: the procedure is refused whole and the old rows stay, without a box.
void TestSidStar::pointWithoutPlaceWritesNothing()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, written);
    RouteDb route;
    QVERIFY(route.ok());
    QVERIFY(addRow(route.db(), "LFPOK", "D1", 10, 2, "OLD", 0));
    CFpWaypoint a = point("LFPO", "airp");
    // The point under test comes second, after a valid one. A refusal must therefore also keep the
    // first point's row out of the table.
    CFpWaypoint b = point("B", "uswp", 0, 0, lat, lon);
    SqlMgr sql;
    ModalDialogHelper dialogs;
    QCOMPARE(writeProcedure(sql, route.db(), "D1", "LFPOK", ProcedureKind::Sid, {&a, &b}), written);
    // No box is shown in either case, so the return value is all that tells the caller of a
    // refusal.
    QCOMPARE(dialogs.seenCount(), 0);
    const QStringList rows = sidStarRows(route.db());
    if (written) {
        // Two rows are the two new points; the OLD row of the same name has been replaced.
        QCOMPARE(rows.size(), 2);
    } else {
        QCOMPARE(rows, QStringList{"0|D110LFPOKOLD|LFPOK|D1|10|2|OLD|0|0|175500|8000"});
    }
}

// Another program reading the ROUTE database holds its lock past the busy
// wait: the COMMIT fails. The transaction must not stay open, hiding the old
// rows behind rows never written and refusing every later creation.
void TestSidStar::lockedCommitRollsBack()
{
    RouteDb route;
    QVERIFY(route.ok());
    QVERIFY(addRow(route.db(), "LFPOK", "D1", 10, 2, "OLD", 0));
    QSqlQuery quick(route.db());
    QVERIFY(quick.exec("PRAGMA busy_timeout = 50")); // instead of the driver's 5 s

    // A second connection to the same database plays the other program. It is held by a pointer so
    // that it can be closed before the test ends.
    auto reader = std::make_unique<FixtureConnection>(route.dir.filePath(QStringLiteral("ROUTE.db")));
    QSqlQuery hold(reader->db());
    // A plain BEGIN takes no lock yet; the SELECT that follows takes the shared one, and the open
    // transaction keeps it. SQLite lets another connection insert meanwhile and needs the reader
    // gone only when the change is committed, so the failure comes at COMMIT and not at the first
    // statement.
    QVERIFY(hold.exec("BEGIN"));
    QVERIFY(hold.exec("SELECT count(*) FROM SIDSTAR") && hold.next());

    CFpWaypoint a = point("LFPO", "airp");
    CFpWaypoint b = point("NEW", "uswp");
    SqlMgr sql;
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    // After a COMMIT refused because of a lock, SQLite keeps the transaction active. Unless it is
    // rolled back, this connection goes on seeing its own unsaved rows, and its next BEGIN fails.
    QVERIFY(!writeProcedure(sql, route.db(), "D1", "LFPOK", ProcedureKind::Sid, {&a, &b}));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("SQL Error"));
    QVERIFY2(dialogs.seen().at(0).text.contains("locked"), qPrintable(dialogs.seen().at(0).text));
    // The program's own connection sees the old procedure, not the refused one.
    QCOMPARE(sidStarRows(route.db()), QStringList{"0|D110LFPOKOLD|LFPOK|D1|10|2|OLD|0|0|175500|8000"});

    QVERIFY(hold.exec("COMMIT"));
    // A QSqlQuery keeps its connection in use. It is replaced by an empty one before the reader
    // goes away, so that no query outlives its connection.
    hold = QSqlQuery();
    reader.reset();
    // The same call now succeeds on the same connection, which shows that the failed try left no
    // transaction open. The count of boxes stays at 1.
    QVERIFY(writeProcedure(sql, route.db(), "D1", "LFPOK", ProcedureKind::Sid, {&a, &b}));
    QCOMPARE(sidStarRows(route.db(), "WHERE strm = 'D1'").size(), 2);
    QCOMPARE(dialogs.seenCount(), 1);
}

void TestSidStar::icons_data()
{
    QTest::addColumn<int>("swpt");
    QTest::addColumn<QString>("icon");
    QTest::newRow("airport") << 0 << ":/icon/images/Img08.bmp";
    QTest::newRow("VOR") << 1 << ":/icon/images/Img05.bmp";
    QTest::newRow("VOR-DME") << 17 << ":/icon/images/Img05.bmp";
    QTest::newRow("NDB") << 8 << ":/icon/images/Img03.bmp";
    QTest::newRow("waypoint") << 4096 << ":/icon/images/Img35.bmp";
    // Types without an icon give an empty path. 24 contains the bit 8 of the NDB row (16 + 8) and
    // still has none, so testing for that bit alone would be wrong.
    QTest::newRow("type 4") << 4 << "";
    QTest::newRow("type 24") << 24 << "";
}

void TestSidStar::icons()
{
    QFETCH(int, swpt);
    QFETCH(QString, icon);
    QCOMPARE(procedurePointIcon(swpt), icon);
}

void TestSidStar::treesFromRows()
{
    RouteDb route;
    QVERIFY(route.ok());
    QSqlDatabase db = route.db();
    // Sequence 10 opens a procedure, and a later row joins it only if name and kind both match. Of
    // these nine rows three are dropped: LOST, the STAR row of S1 and the SID row of A1.
    QVERIFY(addRow(db, "LFPO", "LOST", 20, 2, "ORPHAN", 4096));  // before any sequence 10
    QVERIFY(addRow(db, "LFPO", "S1", 10, 2, "LFPO", 0));
    QVERIFY(addRow(db, "LFPO", "S1", 20, 1, "P4", 4));           // STAR S1, which has no sequence 10
    QVERIFY(addRow(db, "LFPO", "A1", 10, 1, "V1", 17));
    QVERIFY(addRow(db, "LFPO", "A1", 20, 2, "LFPO", 0));         // SID A1, no sequence 10 either
    // Kinds 0 and 5 land in the SID tree just as 2 does; the STAR tree takes the rows of kind 1.
    QVERIFY(addRow(db, "LFPO", "Z0", 10, 0, "N1", 8));
    QVERIFY(addRow(db, "LFPO", "Z0", 20, 0, "T4", 4));
    QVERIFY(addRow(db, "LFPO", "Z5", 10, 5, "W1", 4096));
    // A repeated sequence 10 opens a second item of the same name instead of adding to the first,
    // so S1 appears twice in the SID tree.
    QVERIFY(addRow(db, "LFPO", "S1", 10, 2, "LFPO2", 0));        // a second S1

    QTreeWidget sid;
    QTreeWidget star;
    // Two columns are needed: the procedure name and the point icons go in column 0, the point
    // names in column 1.
    sid.setColumnCount(2);
    star.setColumnCount(2);
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT * FROM SIDSTAR ORDER BY rowid"));
    QVERIFY(q.first());
    SqlMgr sql;
    addProceduresToTrees(sql, q, &sid, &star);
    QCOMPARE(treeText(&sid), QStringList({"S1: LFPO", "Z0: N1 T4", "Z5: W1", "S1: LFPO2"}));
    QCOMPARE(treeText(&star), QStringList({"A1: V1"}));

    // Each procedure item knows its procedure: a name alone may be shared.
    const ProcedureId id = procedureOfItem(star.topLevelItem(0));
    QVERIFY(id.valid);
    QCOMPARE(id.airport.toString(), QStringLiteral("LFPO"));
    QCOMPARE(id.name.toString(), QStringLiteral("A1"));
    QVERIFY(id.star);
    QVERIFY(!procedureOfItem(sid.topLevelItem(0)).star);
    // An item that was not made by addProceduresToTrees() carries no procedure and is reported as
    // not valid. The tree owns this new item and appends it at the end, so the indexes 0 and 1
    // used below still mean S1 and Z0.
    QVERIFY(!procedureOfItem(new QTreeWidgetItem(&sid)).valid);

    QTreeWidgetItem *proc = sid.topLevelItem(0);
    QVERIFY(proc->icon(0).isNull());
    QCOMPARE(proc->text(1), QString());
    QVERIFY(!proc->isExpanded());
    QTreeWidgetItem *airportPoint = proc->child(0);
    // The second point of Z0 has type 4, which has no icon. It must still be listed, with its name
    // in blue like any other point.
    QTreeWidgetItem *type4 = sid.topLevelItem(1)->child(1);
    QCOMPARE(airportPoint->text(0), QString());
    QVERIFY(!airportPoint->icon(0).isNull());
    QVERIFY(type4->icon(0).isNull());
    QCOMPARE(type4->foreground(1).color(), QColor(Qt::blue));
    QCOMPARE(airportPoint->foreground(1).color(), QColor(Qt::blue));
    // Only column 1 is coloured; an unset brush in column 0 leaves the default colour there.
    QCOMPARE(airportPoint->foreground(0), QBrush());
}

void TestSidStar::mapScript_data()
{
    QTest::addColumn<QVariant>("lat");
    QTest::addColumn<QVariant>("lon");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("script");
    // Arc-seconds become degrees with five decimals, and longitudes above 180 are brought down by
    // a full turn: 1290600 / 3600 = 358.5, which gives -1.5.
    QTest::newRow("west") << QVariant(175500.0) << QVariant(1290600.0) << "ALPHA"
                          << "addPointToSS(new google.maps.LatLng(48.75000,-1.50000),\"ALPHA\")";
    QTest::newRow("half turn") << QVariant(0.0) << QVariant(648000.0) << "E"
                               << "addPointToSS(new google.maps.LatLng(0.00000,180.00000),\"E\")";
    // Both half turns give 180, so the resulting longitude lies above -180 and goes up to 180
    // inclusive.
    QTest::newRow("minus half turn") << QVariant(0.0) << QVariant(-648000.0) << "W"
                                     << "addPointToSS(new google.maps.LatLng(0.00000,180.00000),\"W\")";
    QTest::newRow("full turn") << QVariant(-3600.0) << QVariant(1296000.0) << "P"
                               << "addPointToSS(new google.maps.LatLng(-1.00000,0.00000),\"P\")";
    // Beyond the full turn or a pole: no place, left out.
    QTest::newRow("past a turn") << QVariant(-3600.0) << QVariant(1300000.0) << "P" << "";
    QTest::newRow("past the south pole") << QVariant(-324000.5) << QVariant(0.0) << "P" << "";
    // The name is A"B\C. It goes into a JavaScript string between double quotes, so quote and
    // backslash each need a backslash before them; otherwise the quote would end the string early.
    QTest::newRow("quoted name") << QVariant(0.0) << QVariant(0.0) << "A\"B\\C"
                                 << "addPointToSS(new google.maps.LatLng(0.00000,0.00000),\"A\\\"B\\\\C\")";
    // SQLite cannot turn the text "inf" into a number and stores it as text even in a real column.
    // Qt then reads that text as infinity, so a successful conversion is not enough to accept a
    // position.
    QTest::newRow("no number") << QVariant("inf") << QVariant(0.0) << "X" << "";
}

void TestSidStar::mapScript()
{
    QFETCH(QVariant, lat);
    QFETCH(QVariant, lon);
    QFETCH(QString, name);
    QFETCH(QString, script);
    RouteDb route;
    QVERIFY(route.ok());
    QVERIFY(addRow(route.db(), "LFPO", "P1", 10, 2, name, 0, lat, lon));
    QSqlQuery q(route.db());
    QVERIFY(q.exec("SELECT * FROM SIDSTAR"));
    // The query is handed over standing on its first row, and that row belongs to the result.
    // Calling next() again before handing it over would lose the first point.
    QVERIFY(q.first());
    SqlMgr sql;
    QCOMPARE(procedureMapScript(sql, q), script);

    // Two points: joined with ";", none at the end.
    QVERIFY(addRow(route.db(), "LFPO", "P1", 20, 2, "B", 4096, 3600.0, 3600.0));
    QVERIFY(q.exec("SELECT * FROM SIDSTAR ORDER BY rowid"));
    QVERIFY(q.first());
    const QString second = QStringLiteral("addPointToSS(new google.maps.LatLng(1.00000,1.00000),\"B\")");
    // When the first point has no place, the result is the second call alone, without a leading
    // ";". The separator therefore depends on the points written, not on the rows read.
    QCOMPARE(procedureMapScript(sql, q), script.isEmpty() ? second : script + ';' + second);
}

void TestSidStar::gridClickFillsTrees()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QSqlDatabase route = w.db(FixtureDb::ROUTE);
    QVERIFY(addRow(route, "LFPOK", "OKRI1A", 10, 2, "LFPO", 0));
    QVERIFY(addRow(route, "LFPOK", "OKRI1A", 20, 2, "OKRIX", 4096));
    QVERIFY(addRow(route, "LFPOK", "MOBR1B", 10, 1, "MOBRA", 4096));
    QVERIFY(addRow(route, "LFPOK", "MOBR1B", 20, 1, "LFPO", 0));
    // The procedure's name equals the key of the airport LFML, while its own airport is OTHER. No
    // row has LFMLK as its airport, so only a search by name can find this one.
    QVERIFY(addRow(route, "OTHER", "LFMLK", 10, 2, "BYNAME", 4096));

    CFlightPlan *plan = w.plan;
    // Puts points into the plan directly, without looking them up, so no airport or waypoint rows
    // are needed. The plan has to be refreshed afterwards before the grid shows them.
    auto add = [plan](const QString &ident, const QString &key, const QString &usage) {
        CFpWaypoint *p = plan->newPoint();
        p->ident = p->name = ident;
        p->dbKey = key;
        p->usage = usage;
        plan->m_points << p;
    };
    add("LFPO", "LFPOK", "airp");
    // The waypoint has the same key as the airport LFPO on purpose: a click on it must do nothing
    // because of its usage, although procedures exist for that key.
    add("WPT", "LFPOK", "uswp");
    add("LFML", "LFMLK", "airp");
    add("LFRB", "LFRBK", "airp");
    plan->refresh();
    QDockWidget *sidDock = w.child<QDockWidget>("dockWSid");
    QDockWidget *starDock = w.child<QDockWidget>("dockWStar");

    // A click on a grid cell of an airport row lists its procedures.
    QTableWidget *grid = w.grid();
    const QRect cell = grid->visualItemRect(grid->item(0, 2));
    // One real mouse click covers the path from the grid's signal to the slot; the later clicks
    // call the slot directly with a row and a column.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(treeText(w.sidTree()), QStringList{"OKRI1A: LFPO OKRIX"});
    QCOMPARE(treeText(w.starTree()), QStringList{"MOBR1B: MOBRA LFPO"});
    QCOMPARE(sidDock->windowTitle(), QStringLiteral("SID : LFPO"));
    QCOMPARE(starDock->windowTitle(), QStringLiteral("STAR : LFPO"));

    // Not an airport, or no row: nothing changes.
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 1), Q_ARG(int, 0));
    // The plan has four points, rows 0 to 3, so row 7 does not exist and the slot has to check the
    // row before it looks up the point.
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 7), Q_ARG(int, 0));
    QCOMPARE(w.sidTree()->topLevelItemCount(), 1);
    QCOMPARE(sidDock->windowTitle(), QStringLiteral("SID : LFPO"));

    // An airport key that names a procedure lists that procedure.
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 2), Q_ARG(int, 0));
    QCOMPARE(treeText(w.sidTree()), QStringList{"LFMLK: BYNAME"});
    QCOMPARE(treeText(w.starTree()), QStringList());
    QCOMPARE(starDock->windowTitle(), QStringLiteral("STAR : LFML"));

    // No rows: both trees emptied.
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 3), Q_ARG(int, 0));
    QCOMPARE(w.sidTree()->topLevelItemCount(), 0);
    QCOMPARE(w.starTree()->topLevelItemCount(), 0);
    // The titles follow the clicked airport even when it has no procedures, so the empty trees are
    // labelled LFRB and not the airport shown before.
    QCOMPARE(sidDock->windowTitle(), QStringLiteral("SID : LFRB"));
    QCOMPARE(w.dialogs.seenCount(), 0);
}

void TestSidStar::itemClickShowsProcedure()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QSqlDatabase route = w.db(FixtureDb::ROUTE);
    QVERIFY(addRow(route, "LFPOK", "OKRI1A", 10, 2, "LFPO", 0, 175500.0, 1290600.0));
    QVERIFY(addRow(route, "LFPOK", "OKRI1A", 20, 2, "OK\"RI", 4096, 176000.0, 4000.0));
    QVERIFY(addRow(route, "LFPOK", "MOBR1B", 10, 1, "MOBRA", 4096, 0.0, 648000.0));
    QVERIFY(addRow(route, "LFPOK", "MOBR1B", 20, 1, "LFPO", 0, 175500.0, 1290600.0));
    // A procedure named like an airport key.
    QVERIFY(addRow(route, "LFMLK", "LFPOK", 10, 2, "LFML", 0));
    w.window->fillSidStarTrees(QStringLiteral("LFPOK"));
    // One item: the procedure named LFPOK stays out because rows with LFPOK as their airport
    // exist, and the search by name is not reached.
    QCOMPARE(w.sidTree()->topLevelItemCount(), 1);
    // Drops the map calls recorded so far, so that the comparisons below see only what each click
    // sends.
    w.takeCalls();

    const QStringList okri{"clearSS()", "addPointToSS(48.75000,-1.50000|LFPO)",
                           "addPointToSS(48.88889,1.11111|OK\"RI)"};
    QTreeWidgetItem *proc = w.sidTree()->topLevelItem(0);
    // A click on a point shows its whole procedure, with the same calls as a click on the
    // procedure itself. The old drawing is cleared first, or the two would be mixed on the map.
    emit w.sidTree()->itemClicked(proc->child(1), 1);
    QCOMPARE(w.takeCalls(), okri);
    emit w.sidTree()->itemClicked(proc, 0);
    QCOMPARE(w.takeCalls(), okri);
    // The page got the names unchanged.
    QCOMPARE(w.window->runJavaScript("JSON.parse(brisanelMapState()).procedure[1].name").toString(),
             QStringLiteral("OK\"RI"));

    QTreeWidgetItem *star = w.starTree()->topLevelItem(0);
    emit w.starTree()->itemClicked(star->child(0), 0);
    QCOMPARE(w.takeCalls(), QStringList({"clearSS()", "addPointToSS(0.00000,180.00000|MOBRA)",
                                         "addPointToSS(48.75000,-1.50000|LFPO)"}));

    // The airport column is tried first: a name equal to an airport key shows that airport.
    w.window->showSidStarOnMap(QStringLiteral("LFMLK"));
    QCOMPARE(w.takeCalls(), QStringList({"clearSS()", "addPointToSS(48.75000,2.22222|LFML)"}));
    // An unknown name still sends the clearing call, so the map ends up empty instead of keeping
    // the procedure shown before.
    w.window->showSidStarOnMap(QStringLiteral("NONE"));
    QCOMPARE(w.takeCalls(), QStringList{"clearSS()"});
    QCOMPARE(w.window->runJavaScript("JSON.parse(brisanelMapState()).procedure.length").toInt(), 0);
    QCOMPARE(w.dialogs.seenCount(), 0);
}

void TestSidStar::createSid()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QSqlDatabase route = w.db(FixtureDb::ROUTE);
    // An older procedure of that name, elsewhere and of the other kind, goes first.
    QVERIFY(addRow(route, "EGLLK", "D1", 10, 1, "OLD", 0));
    QVERIFY(addRow(route, "LFPOK", "KEEP", 10, 2, "LFPO", 0));
    QVERIFY(w.airport("LFPOK", "LFPO", 175464, 8514, 291));
    QVERIFY(w.navaid("OLK", "OL", 8, 175000, 1290600));
    QVERIFY(w.waypoint("ALPHAK", "ALPHA", 176000, 7200));
    // An airport is added by its key alone, a navaid or waypoint by "ident-key". The plan then
    // holds the idents, and the keys remain available for the procedure's airport column.
    w.window->sAddAptToFp(QStringLiteral("LFPOK"));
    w.window->sAddNavToFp(QStringLiteral("OL-OLK"));
    w.window->sAddWptToFp(QStringLiteral("ALPHA-ALPHAK"));
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "OL", "ALPHA"}));
    // Read from the plan because the test sets no elevation for the navaid; the written row must
    // carry whatever the plan's point holds.
    const int elevationOfNavaid = w.plan->m_points.at(1)->elevation;

    // Both answers are set up before the click, since the button's slot runs through the name
    // question and the confirmation before click() returns.
    w.dialogs.answerInputText(QStringLiteral("D1"), QStringLiteral("Nom du SID"));
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré"));
    w.child<QPushButton>("btnCreateSID")->click();
    QCOMPARE(dialogTexts(w.dialogs), QStringList({"Nouveau SID|Nom du SID", "Enregistrement SID|Le SID D1 a été enregistré"}));
    QCOMPARE(sidStarRows(route, "WHERE strm = 'D1'"),
             QStringList({"0|D110|LFPOK|D1|10|2|LFPO|0|291|175464|8514",
                          QStringLiteral("0|D120|LFPOK|D1|20|2|OL|8|%1|175000|1290600").arg(elevationOfNavaid),
                          "0|D130|LFPOK|D1|30|2|ALPHA|4096|0|176000|7200"}));
    // One KEEP row and three new ones; the D1 of EGLLK is gone.
    QCOMPARE(sidStarRows(route).size(), 4);
    // The trees show the airport's procedures again, the new one included.
    QCOMPARE(treeText(w.sidTree()), QStringList({"D1: LFPO OL ALPHA", "KEEP: LFPO"}));
    QCOMPARE(w.child<QDockWidget>("dockWSid")->windowTitle(), QStringLiteral("SID : LFPO"));
    // The plan is not changed.
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "OL", "ALPHA"}));

    // As a STAR this plan is refused: its last point is no airport.
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("doit finir par un aéroport"));
    w.child<QPushButton>("btnCreateSTAR")->click();
    // Just one dialog follows the first two: the plan is checked before the name is asked for, so
    // a refused plan brings no name question.
    QCOMPARE(dialogTexts(w.dialogs).mid(2),
             QStringList{"Création d'un STAR|Le nouveau STAR doit finir par un aéroport"});
    QCOMPARE(sidStarRows(route).size(), 4);
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestSidStar::createStar()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QSqlDatabase route = w.db(FixtureDb::ROUTE);
    QVERIFY(w.airport("LFMLK", "LFML", 156600, 18000, 69));
    QVERIFY(w.waypoint("MTLK", "MTL", 157000, 18500));
    // Here the position is given in degrees, and the plan turns it into arc-seconds: 44 * 3600 =
    // 158400 and 5 * 3600 = 18000, as the first row below shows. The new point is named WP001.
    w.window->sAddNewWptToFp(QStringLiteral("WP"), 44, 5);
    w.window->sAddWptToFp(QStringLiteral("MTL-MTLK"));
    w.window->sAddAptToFp(QStringLiteral("LFMLK"));
    QCOMPARE(w.planIdents(), QStringList({"WP001", "MTL", "LFML"}));

    // The name is used as typed, blanks inside and at the ends included.
    w.dialogs.answerInputText(QStringLiteral(" A 1"), QStringLiteral("Nom du STAR"));
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré"));
    w.child<QPushButton>("btnCreateSTAR")->click();
    // The two blanks in "STAR  A 1" are the one of the message and the one the name starts with.
    QCOMPARE(dialogTexts(w.dialogs),
             QStringList({"Nouveau STAR|Nom du STAR", "Enregistrement STAR|Le STAR  A 1 a été enregistré"}));
    // In plan order, not reversed; the arrival last with type 0.
    QCOMPARE(sidStarRows(route),
             QStringList({"0| A 110|LFMLK| A 1|10|1|WP001|4096|0|158400|18000",
                          "0| A 120|LFMLK| A 1|20|1|MTL|4096|0|157000|18500",
                          "0| A 130|LFMLK| A 1|30|1|LFML|0|69|156600|18000"}));
    QCOMPARE(treeText(w.starTree()), QStringList{" A 1: WP001 MTL LFML"});
    QCOMPARE(w.child<QDockWidget>("dockWStar")->windowTitle(), QStringLiteral("STAR : LFML"));

    // As a SID it is refused: its first point is no airport.
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("doit commencé par un aéroport"));
    w.child<QPushButton>("btnCreateSID")->click();
    QCOMPARE(dialogTexts(w.dialogs).mid(2),
             QStringList{"Création d'un SID|Le nouveau SID doit commencé par un aéroport"});
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestSidStar::creationGuards()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QSqlDatabase route = w.db(FixtureDb::ROUTE);
    QPushButton *sid = w.child<QPushButton>("btnCreateSID");
    QPushButton *star = w.child<QPushButton>("btnCreateSTAR");
    // click() does nothing on a disabled button. Enabling both makes sure that the slots run and
    // that their own check for an empty plan is what is tested.
    sid->setEnabled(true);
    star->setEnabled(true);

    // An empty plan: nothing asked, nothing written.
    sid->click();
    star->click();
    QCOMPARE(w.dialogs.seenCount(), 0);

    QVERIFY(w.airport("LFPOK", "LFPO", 175464, 8514));
    // A plan of one airport both begins and ends with an airport, so it passes the check for a SID
    // as well as that for a STAR.
    w.window->sAddAptToFp(QStringLiteral("LFPOK"));
    // Cancelled, or left empty: nothing written, nothing said.
    w.dialogs.answerReject(QStringLiteral("Nom du SID"));
    sid->click();
    w.dialogs.answerInputText(QString(), QStringLiteral("Nom du STAR"));
    star->click();
    QCOMPARE(w.dialogs.seenCount(), 2);
    QCOMPARE(w.dialogs.seen().at(1).title, QStringLiteral("Nouveau STAR"));
    QCOMPARE(sidStarRows(route), QStringList());
    // A name blank once trimmed, as the empty one: such a procedure could be
    // deleted only without a deletion record.
    const QStringList blankNames{QStringLiteral("  "), QStringLiteral("\t "), QString(QChar(0x00a0))};
    for (const QString &blank : blankNames) {
        w.dialogs.answerInputText(blank, QStringLiteral("Nom du SID"));
        sid->click();
        w.dialogs.answerInputText(blank, QStringLiteral("Nom du STAR"));
        star->click();
    }
    // Each blank name brings one question for the SID and one for the STAR and no message after
    // it: 2 + 2 * 3 = 8 dialogs in all.
    QCOMPARE(w.dialogs.seenCount(), 2 + 2 * blankNames.size());
    QCOMPARE(sidStarRows(route), QStringList());

    // One airport point makes one row.
    w.dialogs.answerInputText(QStringLiteral("ONE"), QStringLiteral("Nom du STAR"));
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré"));
    star->click();
    QCOMPARE(sidStarRows(route), QStringList{"0|ONE10|LFPOK|ONE|10|1|LFPO|0|0|175464|8514"});
    QCOMPARE(treeText(w.starTree()), QStringList{"ONE: LFPO"});
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestSidStar::creationWithoutRouteDatabase()
{
    SimTree::Options options;
    // Leaves the ROUTE database out of the simulator tree, so the window starts without it and the
    // write is the step that fails.
    options.skipDatabases << FixtureDb::ROUTE;
    PlanWindow w(options);
    QVERIFY(w.ready());
    QVERIFY(w.airport("LFPOK", "LFPO", 175464, 8514));
    w.window->sAddAptToFp(QStringLiteral("LFPOK"));

    // The failure is shown and nothing is claimed.
    w.dialogs.answerInputText(QStringLiteral("D1"), QStringLiteral("Nom du SID"));
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    w.child<QPushButton>("btnCreateSID")->click();
    // The start named the missing database; the failed write says so again.
    QCOMPARE(w.dialogs.seenCount(), 3);
    QCOMPARE(w.dialogs.seen().at(0).title, QStringLiteral("Base de données absente"));
    QVERIFY2(w.dialogs.seen().at(0).text.contains("ROUTE : aucun fichier ROUTE*.db"), qPrintable(w.dialogs.seen().at(0).text));
    QCOMPARE(w.dialogs.seen().at(2).title, QStringLiteral("SQL Error"));
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestSidStar::removeNodeFromTree()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QSqlDatabase route = w.db(FixtureDb::ROUTE);
    QVERIFY(addRow(route, "LFPOK", "A1", 10, 2, "LFPO", 0));
    QVERIFY(addRow(route, "LFPOK", "A1", 20, 2, "P2", 4096));
    QVERIFY(addRow(route, "LFPOK", "B1", 10, 2, "LFPO", 0));
    QVERIFY(addRow(route, "LFPOK", "S1", 10, 1, "P9", 4096));
    CFpWaypoint *airport = w.plan->newPoint();
    airport->ident = QStringLiteral("LFPO");
    airport->dbKey = QStringLiteral("LFPOK");
    airport->usage = QStringLiteral("airp");
    w.plan->m_points << airport;
    w.plan->refresh();
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 0), Q_ARG(int, 0));
    QCOMPARE(treeText(w.sidTree()), QStringList({"A1: LFPO P2", "B1: LFPO"}));
    w.takeCalls();

    QPushButton *delAll = w.child<QPushButton>("pbDelAllSID");
    // Nothing is selected in the freshly filled tree, so the button must leave both procedures in
    // place.
    delAll->click();
    QCOMPARE(w.sidTree()->topLevelItemCount(), 2);

    // A point item takes its whole procedure out of the tree, not out of the database.
    w.sidTree()->clearSelection();
    w.sidTree()->topLevelItem(0)->child(1)->setSelected(true);
    delAll->click();
    QCOMPARE(treeText(w.sidTree()), QStringList{"B1: LFPO"});
    w.sidTree()->topLevelItem(0)->setSelected(true);
    // The SID item is still selected, but the STAR button looks at its own tree, so B1 stays.
    w.child<QPushButton>("pbDelAllSTAR")->click();
    QCOMPARE(w.sidTree()->topLevelItemCount(), 1);
    w.starTree()->topLevelItem(0)->setSelected(true);
    w.child<QPushButton>("pbDelAllSTAR")->click();
    QCOMPARE(w.starTree()->topLevelItemCount(), 0);
    QCOMPARE(sidStarRows(route).size(), 4);
    // Taking procedures out of the trees sends nothing to the map: a procedure drawn there would
    // stay.
    QCOMPARE(w.takeCalls(), QStringList());

    // Clicking the airport again reads the database and brings back what was removed, which
    // confirms that the removal touched the display alone.
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 0), Q_ARG(int, 0));
    QCOMPARE(treeText(w.sidTree()), QStringList({"A1: LFPO P2", "B1: LFPO"}));
    QCOMPARE(w.dialogs.seenCount(), 0);
}

// QTEST_MAIN creates the application object that the widgets in these tests need. The moc output
// is included at the end because the class with Q_OBJECT is declared here and not in a header.
QTEST_MAIN(TestSidStar)
#include "tst_sidstar.moc"
