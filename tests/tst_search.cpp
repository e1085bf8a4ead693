// The search of the navigation databases, on small fixture databases.

#include "cfpwaypoint.h"
#include "fixturedb.h"
#include "modaldialog.h"
#include "navsearch.h"
#include "sqlmgr.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// These names open the fixture connections and are also handed to the search, which finds its
// databases by them.
const char *genConn = "tst_search_GEN.db";
const char *wptConn = "tst_search_WPT.db";

// Speed and altitude the records get from their maker, as the plan's aircraft would give them.
const int makerSpeed = 111;
// Lower than every runway elevation near Paris in the fixtures (280 to 340), so an altitude left
// over from the maker cannot pass for an elevation in dockValues.
const int makerAltitude = 222;

struct Airport { const char *ukey, *iden, *name, *ctry; };
// rapt holds the key (ukey) of the airport, not its identifier. One row describes both ends of a
// runway and so yields two results.
struct Runway { const char *rapt, *high, *low; int highElev, lowElev; };
struct Navaid { const char *ukey, *iden, *name; int type; };
struct Waypoint { const char *ukey, *iden, *name; };

// The rows are chosen to collide. Key LFPGH begins with key LFPG, so a near search finds both
// airports and must keep their runways apart. FR00012 can be found as LFQQ only through its
// identifier. FR00099 has LFPB only in its name. Expected results follow the order of these rows,
// so a new or moved row changes the strings in search_data.
const Airport airports[] = {
    {"LFPG", "LFPG", "PARIS CHARLES DE GAULLE", "FR"},
    {"LFPGH", "LFPH", "HELIPORT LFPG", "FR"},
    {"LFPO", "LFPO", "PARIS ORLY", "FR"},
    {"FR00012", "LFQQ", "LILLE LESQUIN", "FR"},
    {"FR00099", "LFXX", "ANCIEN LFPB", "FR"},
    {"EGLL", "EGLL", "LONDON HEATHROW", "GB"},
};
const Runway runways[] = {
    {"LFPG", "08R", "26L", 330, 340},
    {"LFPG", "09L", "27R", 310, 320},
    {"LFPGH", "H1", "H2", 350, 360},
    {"LFPO", "06", "24", 290, 280},
    {"EGLL", "09L", "27R", 80, 79},
};
// Key LFPGN makes a navaid answer to an airport's text. Its type 2 has no icon in icons_data, yet
// it must still be listed.
const Navaid navaids[] = {
    {"PGSFR", "PGS", "PONTOISE", 1},
    {"OLFR", "OL", "PARIS ORLY NDB", 8},
    {"LFPGN", "CGZ", "CHARLES", 2},
    {"ZZFR", "ZZ", "NOWHERE", 32},
};
// Identifier and name of the last row are equal; an exact search for XAMAN must still list it
// once.
const Waypoint waypoints[] = {
    {"W0001", "BOBSA", "PARIS EAST"},
    {"W0002", "LFPGW", "GATE"},
    {"W0003", "XAMAN", "XAMAN"},
};

// One line per result: kind letter, ident, and for a runway end its airport's ident.
QString describe(const QList<NavSearchResult> &results)
{
    // A result's parent is an index into the same list, negative for a result that stands alone.
    // The first end of LFPG becomes "R 08R <LFPG".
    QStringList lines;
    for (const NavSearchResult &r : results) {
        const char kind = r.kind == NavSearchKind::Airport ? 'A'
                          : r.kind == NavSearchKind::RunwayEnd ? 'R'
                          : r.kind == NavSearchKind::Navaid ? 'N' : 'W';
        QString line = QStringLiteral("%1 %2").arg(QLatin1Char(kind)).arg(r.point->ident);
        if (r.parent >= 0)
            line += QStringLiteral(" <%1").arg(results.at(r.parent).point->ident);
        lines << line;
    }
    return lines.join(QLatin1Char(','));
}

// The tree in the same form, from its items: children carry their parent's ident.
QString describe(const QTreeWidget &tree, const QList<NavSearchResult> &results, QString *problem)
{
    // Walks each top item and then its children, which is the order of the result list: airport 0,
    // its ends 1, 2 and so on. Idents come from the items, so the returned string shows what the
    // tree displays, while problem receives mismatches with the records.
    QStringList lines;
    int expectedIndex = 0;
    auto add = [&](const QTreeWidgetItem *item) {
        const int index = searchResultIndex(item);
        // The increment stands left of the && so that it runs for every item, even once a problem
        // is noted. Only the first wrong index is reported, as later ones usually follow from it.
        if (index != expectedIndex++ && problem->isEmpty())
            *problem = QStringLiteral("item %1 carries index %2").arg(item->text(1)).arg(index);
        // An item without a usable index adds no line, and there is no record to read for it.
        if (index < 0 || index >= results.size())
            return;
        const CFpWaypoint *p = results.at(index).point;
        if (item->text(1) != p->ident || item->text(3) != p->name || item->text(4) != p->dbKey)
            *problem = QStringLiteral("item %1 does not show its record").arg(index);
        const char kind = results.at(index).kind == NavSearchKind::Airport ? 'A'
                          : results.at(index).kind == NavSearchKind::RunwayEnd ? 'R'
                          : results.at(index).kind == NavSearchKind::Navaid ? 'N' : 'W';
        QString line = QStringLiteral("%1 %2").arg(QLatin1Char(kind)).arg(item->text(1));
        if (item->parent())
            line += QStringLiteral(" <%1").arg(item->parent()->text(1));
        lines << line;
    };
    // Two levels are enough: runway ends are children of airports and have no children themselves.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = tree.topLevelItem(i);
        add(top);
        for (int c = 0; c < top->childCount(); ++c)
            add(top->child(c));
    }
    return lines.join(QLatin1Char(','));
}

} // namespace

// Fills two small databases once in initTestCase, then searches them in the other slots and
// compares both the result list and the tree made from it. The slots insert nothing more, so they
// do not depend on each other's order. Results hold plain pointers to records that this object
// owns.
class TestSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void search_data();
    void search();
    void recordsAndTree();
    void dockValues_data();
    void dockValues();
    void secondSearchReplacesTheTree();
    void missingDatabaseIsLeftOut();
    void icons_data();
    void icons();

private:
    QList<NavSearchResult> run(const QString &text, bool exact, int speed = 0, int altitude = 0,
                               const QString &wpt = QString(wptConn));

    // Declared before the connections, so it is destroyed after them and the database files are
    // deleted last.
    QTemporaryDir m_dir;
    std::unique_ptr<FixtureConnection> m_gen;
    std::unique_ptr<FixtureConnection> m_wpt;
    SqlMgr m_sql;
    // Owns every record made by run() until cleanupTestCase. Growing the vector moves the pointers
    // but not the records, so results of earlier searches stay valid.
    std::vector<std::unique_ptr<CFpWaypoint>> m_points;
};

// Creates the files, opens them under the connection names and inserts the fixture rows. If a
// check fails here, Qt Test skips the other test slots.
void TestSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString genPath = m_dir.filePath("GEN.db");
    const QString wptPath = m_dir.filePath("WPT.db");
    QVERIFY(FixtureDb::create(genPath, FixtureDb::GEN));
    QVERIFY(FixtureDb::create(wptPath, FixtureDb::WPT));
    m_gen = std::make_unique<FixtureConnection>(genPath, genConn);
    m_wpt = std::make_unique<FixtureConnection>(wptPath, wptConn);
    QVERIFY(m_gen->isOpen() && m_wpt->isOpen());

    // One counter runs through all four tables: airports get 1 to 6, runways 7 to 11, navaids 12
    // to 15, waypoints 16 to 18. The loops overwrite just the columns whose values the tests rely
    // on.
    int seed = 1;
    for (const Airport &a : airports) {
        QVariantMap row = FixtureDb::distinctRow("APT", seed);
        row["ukey"] = a.ukey;
        row["iden"] = a.iden;
        row["name"] = a.name;
        row["ctry"] = a.ctry;
        // Positions are in seconds of arc; the first airport gets 49 * 3600 + 1 = 176401.
        row["alat"] = 49.0 * 3600 + seed;
        row["alon"] = 2.0 * 3600 + seed;
        row["aele"] = 100 + seed;
        QVERIFY(FixtureDb::insertRow(m_gen->db(), "APT", row));
        ++seed;
    }
    for (const Runway &r : runways) {
        QVariantMap row = FixtureDb::distinctRow("RWY", seed);
        row["rapt"] = r.rapt;
        row["rhid"] = r.high;
        row["rlid"] = r.low;
        row["rhht"] = r.highElev;
        row["rlht"] = r.lowElev;
        // The two ends lie 0.1° or 360 seconds apart, so reading one column for both shows up in
        // recordsAndTree.
        row["rhla"] = 49.1 * 3600 + seed;
        row["rlla"] = 49.2 * 3600 + seed;
        QVERIFY(FixtureDb::insertRow(m_gen->db(), "RWY", row));
        ++seed;
    }
    for (const Navaid &n : navaids) {
        QVariantMap row = FixtureDb::distinctRow("NAV", seed);
        row["ukey"] = n.ukey;
        row["iden"] = n.iden;
        row["name"] = n.name;
        row["ntyp"] = n.type;
        row["ctry"] = "FR";
        QVERIFY(FixtureDb::insertRow(m_gen->db(), "NAV", row));
        ++seed;
    }
    for (const Waypoint &w : waypoints) {
        QVariantMap row = FixtureDb::distinctRow("WPT", seed);
        row["ukey"] = w.ukey;
        row["iden"] = w.iden;
        row["name"] = w.name;
        row["ctry"] = "FR";
        // Waypoints live in a database of their own, which lets missingDatabaseIsLeftOut drop them
        // and keep the airports.
        QVERIFY(FixtureDb::insertRow(m_wpt->db(), "WPT", row));
        ++seed;
    }
}

// Releases the records and both connections before the temporary directory goes with the test
// object.
void TestSearch::cleanupTestCase()
{
    m_points.clear();
    m_gen.reset();
    m_wpt.reset();
}

// Runs one search on the fixture connections. Passing another wpt name stands for a waypoint
// database that is not open.
QList<NavSearchResult> TestSearch::run(const QString &text, bool exact, int speed, int altitude,
                                       const QString &wpt)
{
    NavSearchSources sources;
    sources.sql = &m_sql;
    sources.genConnection = genConn;
    sources.wptConnection = wpt;
    // The search calls this maker for the records it fills. Speed and altitude are preset so that
    // a test can tell which records had them replaced.
    return searchNavData(sources, text, exact, speed, altitude, [this] {
        m_points.push_back(std::make_unique<CFpWaypoint>());
        CFpWaypoint *p = m_points.back().get();
        p->speed = makerSpeed;
        p->altitude = makerAltitude;
        return p;
    });
}

void TestSearch::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("expected");

    // Runways come in the order of the fixture rows, the high end before the low one.
    const QString lfpg = "A LFPG,R 08R <LFPG,R 26L <LFPG,R 09L <LFPG,R 27R <LFPG";
    QTest::newRow("exact key, runway ends high then low per row") << "LFPG" << true << lfpg;
    QTest::newRow("exact identifier") << "LFQQ" << true << "A LFQQ";
    // An exact name must match whole: the navaid PARIS ORLY NDB is not listed.
    QTest::newRow("exact name") << "PARIS ORLY" << true << "A LFPO,R 06 <LFPO,R 24 <LFPO";
    QTest::newRow("exact misses a prefix") << "LFP" << true << "";
    QTest::newRow("exact keeps a trailing blank") << "LFPG " << true << "";
    QTest::newRow("near key lists each airport with its own runways only")
        << "LFPG" << false << lfpg + ",A LFPH,R H1 <LFPH,R H2 <LFPH,N CGZ,W LFPGW";
    // LFXX is absent although its name contains LFPB, because airport keys already matched. Each
    // kind decides this for itself: CGZ comes in by its key LFPGN, but no waypoint key matches, so
    // LFPGW comes in by its identifier.
    QTest::newRow("near key wins over names containing the text")
        << "LFP" << false << lfpg + ",A LFPH,R H1 <LFPH,R H2 <LFPH,A LFPO,R 06 <LFPO,R 24 <LFPO,N CGZ,W LFPGW";
    QTest::newRow("near identifier") << "LFQ" << false << "A LFQQ";
    QTest::newRow("near name contains, any case") << "lesq" << false << "A LFQQ";
    QTest::newRow("airport without runways") << "FR00099" << true << "A LFXX";
    QTest::newRow("navaid, exact key") << "PGSFR" << true << "N PGS";
    QTest::newRow("navaid, exact identifier") << "OL" << true << "N OL";
    QTest::newRow("navaid, exact name") << "NOWHERE" << true << "N ZZ";
    QTest::newRow("navaid, near key") << "PGSF" << false << "N PGS";
    QTest::newRow("navaid, near identifier") << "CG" << false << "N CGZ";
    QTest::newRow("navaid, near name") << "PONT" << false << "N PGS";
    QTest::newRow("waypoint, exact key") << "W0003" << true << "W XAMAN";
    QTest::newRow("waypoint, exact identifier") << "BOBSA" << true << "W BOBSA";
    QTest::newRow("waypoint, exact name") << "GATE" << true << "W LFPGW";
    QTest::newRow("waypoint, near key") << "W000" << false << "W BOBSA,W LFPGW,W XAMAN";
    QTest::newRow("waypoint, near identifier") << "BOB" << false << "W BOBSA";
    QTest::newRow("waypoint, near name") << "EAST" << false << "W BOBSA";
    // No key or identifier contains PARIS, so every kind falls back to its names.
    QTest::newRow("every kind at once, airports first")
        << "PARIS" << false
        << lfpg + ",A LFPO,R 06 <LFPO,R 24 <LFPO,N OL,W BOBSA";
    QTest::newRow("nothing matches") << "QQQQ" << false << "";
    QTest::newRow("empty near text matches every row")
        << "" << false
        << lfpg + ",A LFPH,R H1 <LFPH,R H2 <LFPH,A LFPO,R 06 <LFPO,R 24 <LFPO,A LFQQ,A LFXX,"
                  "A EGLL,R 09L <EGLL,R 27R <EGLL,N PGS,N OL,N CGZ,N ZZ,W BOBSA,W LFPGW,W XAMAN";
    QTest::newRow("empty exact text finds no empty key") << "" << true << "";
}

void TestSearch::search()
{
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(QString, expected);

    // Set up before the search so that it is already in place if a message box opens during it.
    ModalDialogHelper dialogs;
    const QList<NavSearchResult> results = run(text, exact);
    QCOMPARE(describe(results), expected);

    QTreeWidget tree;
    tree.setColumnCount(5);
    fillSearchTree(&tree, results);
    QString problem;
    // The same expected string serves list and tree, so both must agree in order and in parents.
    QCOMPARE(describe(tree, results, &problem), expected);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

void TestSearch::recordsAndTree()
{
    const QList<NavSearchResult> results = run("LFPO", true, 140, 5500);
    QCOMPARE(results.size(), 3);

    const CFpWaypoint *apt = results.at(0).point;
    QCOMPARE(apt->dbKey, QString("LFPO"));
    QCOMPARE(apt->country, QString("FR"));
    QCOMPARE(apt->kind, QString("airp"));
    const CFpWaypoint *high = results.at(1).point;
    const CFpWaypoint *low = results.at(2).point;
    QCOMPARE(high->name, QString("RWY 06"));
    QCOMPARE(low->name, QString("RWY 24"));
    // A runway end has no key of its own and carries the text NONE, which the tree shows as well.
    QCOMPARE(high->dbKey, QString("NONE"));
    // Latitudes are in seconds of arc, so the fixture's 0.1° gives 360 here; the same latitude for
    // both ends would give 0.
    QVERIFY(qAbs(high->latitude - low->latitude) > 1.0);

    QTreeWidget tree;
    tree.setColumnCount(5);
    fillSearchTree(&tree, results);
    QCOMPARE(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem *top = tree.topLevelItem(0);
    QCOMPARE(top->text(2), QString("FR"));
    QCOMPARE(top->text(4), QString("LFPO"));
    QCOMPARE(top->text(searchIndexColumn), QString("0"));
    QVERIFY(!top->icon(0).isNull());
    QCOMPARE(top->childCount(), 2);
    // The country is shown on the airport alone; its runway ends leave that column empty.
    QCOMPARE(top->child(0)->text(2), QString());
    QCOMPARE(top->child(0)->text(4), QString("NONE"));
    QCOMPARE(top->child(1)->text(searchIndexColumn), QString("2"));
    // The index column is for the program and stays hidden, while the key in column 4 remains
    // visible.
    QVERIFY(tree.isColumnHidden(searchIndexColumn));
    QVERIFY(!tree.isColumnHidden(4));

    QCOMPARE(searchResultIndex(top->child(1)), 2);
    QCOMPARE(searchResultIndex(nullptr), -1);
    // An item whose index text is not a number gives -1, as a null item does, so callers can test
    // for one value.
    QTreeWidgetItem stray;
    stray.setText(searchIndexColumn, "x");
    QCOMPARE(searchResultIndex(&stray), -1);
}

void TestSearch::dockValues_data()
{
    QTest::addColumn<QString>("speedText");
    QTest::addColumn<QString>("altitudeText");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("altitude");
    QTest::newRow("numbers") << "140" << "5500" << 140 << 5500;
    QTest::newRow("blanks around") << " 95 " << "-300" << 95 << -300;
    QTest::newRow("empty") << "" << "" << 0 << 0;
    // Text that is not wholly an integer counts as 0; 12.5 is not cut to 12.
    QTest::newRow("not integers") << "12.5" << "FL100" << 0 << 0;
}

void TestSearch::dockValues()
{
    QFETCH(QString, speedText);
    QFETCH(QString, altitudeText);
    QFETCH(int, speed);
    QFETCH(int, altitude);
    QCOMPARE(dockNumber(speedText), speed);
    QCOMPARE(dockNumber(altitudeText), altitude);

    // Airports, navaids and waypoints take the dock's values; runway ends keep the maker's speed
    // and their own elevation.
    const QList<NavSearchResult> results = run("PARIS", false, speed, altitude);
    // Without this check an empty result would pass the loop below untested. PARIS finds all four
    // kinds, so both branches are reached.
    QVERIFY(!results.isEmpty());
    for (const NavSearchResult &r : results) {
        if (r.kind == NavSearchKind::RunwayEnd) {
            QCOMPARE(r.point->speed, makerSpeed);
            QCOMPARE(r.point->altitude, r.point->elevation);
            // 280 is the lowest runway elevation at LFPG and LFPO; an elevation that was never
            // filled in would fail.
            QVERIFY(r.point->altitude >= 280);
        } else {
            QCOMPARE(r.point->speed, speed);
            QCOMPARE(r.point->altitude, altitude);
        }
    }
}

void TestSearch::secondSearchReplacesTheTree()
{
    QTreeWidget tree;
    tree.setColumnCount(5);
    const QList<NavSearchResult> first = run("LFPG", true);
    fillSearchTree(&tree, first);
    // A copy by value, taken before the second search, to compare the first record against
    // afterwards.
    const CFpWaypoint kept = *first.at(0).point;

    const QList<NavSearchResult> second = run("XAMAN", true);
    fillSearchTree(&tree, second);
    QCOMPARE(tree.topLevelItemCount(), 1);
    QCOMPARE(tree.topLevelItem(0)->text(1), QString("XAMAN"));
    // The index counts within the second list, so it starts at 0 again; used with the first list
    // it would name the wrong record.
    QCOMPARE(tree.topLevelItem(0)->text(searchIndexColumn), QString("0"));
    // The first search's records are untouched.
    QCOMPARE(first.at(0).point->dbKey, kept.dbKey);
    QCOMPARE(first.at(0).point->name, kept.name);
}

void TestSearch::missingDatabaseIsLeftOut()
{
    // No connection of that name: the waypoints are left out without a box per statement (the
    // start-up named the missing kind once); the airports are still listed.
    ModalDialogHelper dialogs;
    const QList<NavSearchResult> results = run("LFPO", true, 0, 0, "tst_search_missing.db");
    QCOMPARE(describe(results), QString("A LFPO,R 06 <LFPO,R 24 <LFPO"));
    QCOMPARE(dialogs.seenCount(), 0);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

void TestSearch::icons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("navaidType");
    QTest::addColumn<QString>("icon");
    const QString vor = ":/icon/images/Img05.bmp";
    const QString ndb = ":/icon/images/Img03.bmp";
    QTest::newRow("airport") << int(NavSearchKind::Airport) << 0 << ":/icon/images/Img08.bmp";
    QTest::newRow("runway end") << int(NavSearchKind::RunwayEnd) << 0 << ":/icon/images/Img10.bmp";
    // 8 is a type that has an icon as a navaid; the waypoint must ignore it.
    QTest::newRow("waypoint") << int(NavSearchKind::Waypoint) << 8 << ":/icon/images/Img12.bmp";
    for (int type : {1, 4, 16, 17})
        QTest::addRow("navaid type %d", type) << int(NavSearchKind::Navaid) << type << vor;
    for (int type : {8, 32})
        QTest::addRow("navaid type %d", type) << int(NavSearchKind::Navaid) << type << ndb;
    // 24 is 16 + 8 and has no icon, although 16 and 8 each have one and 17 does too, so testing
    // single bits would give wrong answers.
    for (int type : {0, 2, 24, 64})
        QTest::addRow("navaid type %d", type) << int(NavSearchKind::Navaid) << type << QString();
}

void TestSearch::icons()
{
    QFETCH(int, kind);
    QFETCH(int, navaidType);
    QFETCH(QString, icon);
    QCOMPARE(navSearchIcon(NavSearchKind(kind), navaidType), icon);

    // A navaid without an icon is still listed, with no decoration.
    if (kind == int(NavSearchKind::Navaid) && icon.isEmpty()) {
        // Declared before the tree, so the record outlives the items made from it. The parent -1
        // puts the result at the top level.
        CFpWaypoint p;
        p.navaidType = navaidType;
        QTreeWidget tree;
        fillSearchTree(&tree, {{NavSearchKind::Navaid, &p, -1}});
        QCOMPARE(tree.topLevelItemCount(), 1);
        QVERIFY(tree.topLevelItem(0)->icon(0).isNull());
    }
}

// The tree widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
