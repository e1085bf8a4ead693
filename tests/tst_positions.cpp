// Positions read from the databases or sent by the page that name no place (nan, inf,
// text that is no number, NULL, beyond a pole, beyond 180° west or the full turn) stay out
// of the plan, its grid, the page and every file and row the program writes; the positions
// at the very ends of the ranges go everywhere.
#include <QtTest>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <limits>

#include "mapdata.h"
#include "planwindow.h"

namespace {

const QString refusedText = QStringLiteral("point(s) non ajouté(s) au plan de vol : ");

// The airport of the test: its own position is good, its runway end is the one tested.
const double kAptLat = 175464, kAptLon = 8514;

bool insert(QSqlDatabase db, const char *table, const QVariantMap &row)
{
    return FixtureDb::insertRow(db, QLatin1String(table), row);
}

// What the page would give for the stored value: Qt reads "nan" and "inf" as numbers;
// a value that is no number at all ("abc", "", NULL) has no marker to click, and comes
// as NaN, the slot's own way of naming no place.
double degrees(const QVariant &arcsec)
{
    bool isNumber = false;
    const double value = arcsec.toDouble(&isNumber);
    return !arcsec.isNull() && isNumber ? value / 3600 : std::nan("");
}

// A value written as Qt and the page write what is no number.
bool mentionsNoNumber(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return text.contains(word);
}

QStringList gridTexts(QTableWidget *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (const QTableWidgetItem *item = grid->item(r, c))
                out << item->text();
    return out;
}

} // namespace

class TestPositions : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryPath_data();
    void everyEntryPath();
    void refusedIntoAnEmptyPlan();
    void startFromThePage_data();
    void startFromThePage();
};

void TestPositions::everyEntryPath_data()
{
    QTest::addColumn<QVariant>("lat");
    QTest::addColumn<QVariant>("lon");
    QTest::addColumn<bool>("place");
    // Stored as SQLite keeps field texts in a REAL column: the text itself.
    QTest::newRow("latitude text nan") << QVariant("nan") << QVariant(8600.0) << false;
    QTest::newRow("longitude text inf") << QVariant(175500.0) << QVariant("inf") << false;
    QTest::newRow("longitude text -inf") << QVariant(175500.0) << QVariant("-inf") << false;
    QTest::newRow("latitude text -inf") << QVariant("-inf") << QVariant(8600.0) << false;
    // Text that is no number at all, which Qt would read as 0, a point at 0°,0°; a NULL.
    QTest::newRow("latitude text abc") << QVariant("abc") << QVariant(8600.0) << false;
    QTest::newRow("longitude text abc") << QVariant(175500.0) << QVariant("abc") << false;
    QTest::newRow("latitude empty text") << QVariant("") << QVariant(8600.0) << false;
    QTest::newRow("longitude empty text") << QVariant(175500.0) << QVariant("") << false;
    QTest::newRow("latitude text 12abc") << QVariant("12abc") << QVariant(8600.0) << false;
    QTest::newRow("longitude text 12abc") << QVariant(175500.0) << QVariant("12abc") << false;
    QTest::newRow("latitude NULL") << QVariant() << QVariant(8600.0) << false;
    QTest::newRow("longitude NULL") << QVariant(175500.0) << QVariant() << false;
    // Text that holds a number is that number (a REAL column even stores it as one).
    QTest::newRow("latitude text 12.5") << QVariant("12.5") << QVariant(8600.0) << true;
    QTest::newRow("longitude text 8600.5") << QVariant(175500.0) << QVariant("8600.5") << true;
    // Both sides of every end of the ranges (arc-seconds).
    QTest::newRow("north pole") << QVariant(324000.0) << QVariant(8600.0) << true;
    QTest::newRow("past the north pole") << QVariant(324000.5) << QVariant(8600.0) << false;
    QTest::newRow("south pole") << QVariant(-324000.0) << QVariant(8600.0) << true;
    QTest::newRow("past the south pole") << QVariant(-324000.5) << QVariant(8600.0) << false;
    QTest::newRow("180 west") << QVariant(175500.0) << QVariant(-648000.0) << true;
    QTest::newRow("past 180 west") << QVariant(175500.0) << QVariant(-648000.5) << false;
    QTest::newRow("full turn") << QVariant(175500.0) << QVariant(1296000.0) << true;
    QTest::newRow("past the full turn") << QVariant(175500.0) << QVariant(1296000.5) << false;
    QTest::newRow("190 east") << QVariant(175500.0) << QVariant(684000.0) << true;
}

// One window per position: the airport RWY (whose runway end, airway point, procedure
// point, navaid, waypoint and second airport stand at the position) is picked first, then
// every other path is taken, the plan saved, its start written and a SID made of it.
void TestPositions::everyEntryPath()
{
    QFETCH(QVariant, lat);
    QFETCH(QVariant, lon);
    QFETCH(bool, place);
    PlanWindow w;
    QVERIFY(w.ready());
    const QSqlDatabase gen = w.db(FixtureDb::GEN);
    const QSqlDatabase wpt = w.db(FixtureDb::WPT);
    const QSqlDatabase route = w.db(FixtureDb::ROUTE);
    QVERIFY(w.airport("RWYK", "RWY", kAptLat, kAptLon, 100));
    QVERIFY(insert(gen, "RWY", {{"rapt", "RWYK"}, {"rlen", 3000}, {"rhid", "07"}, {"rhla", lat}, {"rhlo", lon},
                                {"rhht", 120}, {"rhhd", 72.5}}));
    QVERIFY(insert(gen, "APT", {{"ukey", "BADAK"}, {"iden", "BADA"}, {"name", "BADA NAME"}, {"ctry", "FR"},
                                {"alat", lat}, {"alon", lon}}));
    QVERIFY(insert(gen, "NAV", {{"ukey", "BADNK"}, {"iden", "BADN"}, {"name", "BADN NAME"}, {"ctry", "FR"},
                                {"nfrq", 114.3}, {"ntyp", 1}, {"nlat", lat}, {"nlon", lon}}));
    QVERIFY(insert(wpt, "WPT", {{"iden", "BADW"}, {"ukey", "BADWK"}, {"name", "BADW"}, {"ctry", "FR"},
                                {"wlat", lat}, {"wlon", lon}, {"wloc", 78}}));
    QVERIFY(w.procedureRow("RWYK", "SID1", 10, 2, "RWY", 0, kAptLat, kAptLon));
    QVERIFY(w.procedureRow("RWYK", "SID1", 20, 2, "BADS", 4096, lat.toDouble(), lon.toDouble()));
    QVERIFY(FixtureDb::insertRow(route, "SIDSTAR", {{"skey", "SID130"}, {"sapt", "RWYK"}, {"strm", "SID1"},
                                                    {"sqnm", 30}, {"styp", 2}, {"swid", "GOODS"}, {"swpt", 4096},
                                                    {"slat", 176000.0}, {"slon", 9000.0}}));
    // The stored text itself, not what the helper's double makes of it.
    QSqlQuery set(route);
    QVERIFY(set.prepare("UPDATE SIDSTAR SET slat = ?, slon = ? WHERE swid = 'BADS'"));
    set.addBindValue(lat);
    set.addBindValue(lon);
    QVERIFY(set.exec());
    QVERIFY(insert(route, "ATSROUTE", {{"akey", "UBAD1"}, {"aaid", "UBAD"}, {"seqn", 1}, {"levl", "H"},
                                       {"nvi1", "BADN"}, {"nvc1", "FR"}, {"nvi2", "GOODN"}, {"nvc2", "FR"},
                                       {"lat1", lat}, {"lon1", lon}, {"lat2", 176000.0}, {"lon2", 9000.0}}));
    w.takeCalls();
    int boxes = 0;
    auto expectRefusal = [&](const QString &name) {
        if (!place) {
            w.dialogs.answerMessageBox(QMessageBox::Ok, refusedText + name);
            ++boxes;
        }
    };

    // The start: the runway end when it names a place, the airport itself otherwise.
    w.window->sAddAptToFp(QStringLiteral("RWYK"));
    QCOMPARE(w.planIdents(), QStringList{"RWY"});
    const CFpWaypoint &start = w.plan->m_start;
    QCOMPARE(start.latitude, place ? lat.toDouble() : kAptLat);
    QCOMPARE(start.longitude, place ? lon.toDouble() : kAptLon);
    QCOMPARE(start.heading, place ? 72.5 : 0.0);

    // Map picks of database markers, a point clicked on the map, a search result, a procedure.
    expectRefusal(QStringLiteral("BADA"));
    w.window->sAddAptToFp(QStringLiteral("BADAK"));
    expectRefusal(QStringLiteral("BADN"));
    w.window->sAddNavToFp(QStringLiteral("BADN NAME-BADNK"));
    expectRefusal(QStringLiteral("BADW"));
    w.window->sAddWptToFp(QStringLiteral("BADW-BADWK"));
    expectRefusal(QStringLiteral("WP001"));
    w.window->sAddNewWptToFp(QStringLiteral("WP"), degrees(lat), degrees(lon));
    w.child<QLineEdit>("searchData")->setText(QStringLiteral("BADW"));
    w.window->searchInTable(true);
    QTreeWidget *found = w.child<QTreeWidget>("treeWFound");
    QCOMPARE(found->topLevelItemCount(), 1);
    expectRefusal(QStringLiteral("BADW"));
    emit found->itemDoubleClicked(found->topLevelItem(0), 0);
    w.window->fillSidStarTrees(QStringLiteral("RWYK"));
    QCOMPARE(w.sidTree()->topLevelItemCount(), 1);
    w.sidTree()->topLevelItem(0)->setSelected(true);
    expectRefusal(QStringLiteral("BADS"));
    w.child<QPushButton>("btnAddSid")->click();
    QCOMPARE(w.dialogs.seenCount(), boxes);
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));

    const QStringList expected = place ? QStringList{"RWY", "BADA", "BADN", "BADW", "WP001", "BADW", "BADS", "GOODS"}
                                       : QStringList{"RWY", "GOODS"};
    QCOMPARE(w.planIdents(), expected);
    QCOMPARE(w.grid()->rowCount(), expected.size());
    const QStringList cells = gridTexts(w.grid());
    QVERIFY2(!mentionsNoNumber(cells.join(' ')), qPrintable(cells.join(' ')));
    // Every leg is shorter than half the earth's circumference.
    for (const CFpWaypoint *p : w.plan->m_points)
        QVERIFY2(p->distance >= 0 && p->distance <= 10800.001, qPrintable(QString::number(p->distance)));

    // The page: what the plan drew, the markers and the airway of the databases.
    CNavGlobalVar &config = *CNavGlobalVar::instance();
    const QString airports = airportMarkersScript(config, LayerStates()).script;
    const QString navaids = navaidMarkersScript(config, LayerStates()).script;
    const QString waypoints = waypointMarkersScript(config, LayerStates()).script;
    const QString airways = airwaysScript(config, QStringLiteral("FR"), LayerStates()).script;
    QCOMPARE(airports.contains("BADA"), place);
    QCOMPARE(navaids.contains("BADN"), place);
    QCOMPARE(waypoints.contains("BADW"), place);
    QCOMPARE(airways.contains("BADN"), place);
    for (const QString &script : {airports, navaids, waypoints, airways})
        w.window->runJavaScript(script);
    const QStringList calls = w.takeCalls();
    QVERIFY2(!mentionsNoNumber(calls.join(' ')), qPrintable(calls.join(' ')));
    const QVariantMap state =
        QJsonDocument::fromJson(w.window->runJavaScript("brisanelMapState(false)").toString().toUtf8())
            .object()
            .toVariantMap();
    QCOMPARE(state.value("lists").toMap().value("listApt").toInt(), place ? 2 : 1);
    QCOMPARE(state.value("lists").toMap().value("listVOR").toInt(), place ? 1 : 0);
    QCOMPARE(state.value("lists").toMap().value("listWptRte").toInt(), place ? 1 : 0);
    QCOMPARE(state.value("plan").toList().size(), expected.size());
    const QVariantList highAirways = state.value("airways").toMap().value("H").toMap().value("points").toList();
    QCOMPARE(highAirways.size(), place ? 1 : 0);

    // The files: the plan and its start, then a SID made of the plan.
    QDir plans(w.tree().flightplanDir());
    const QStringList before = plans.entryList(QDir::Files);
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré"));
    w.dialogs.answerMessageBox(QMessageBox::Cancel, QStringLiteral("comme départ dans Arvandel"));
    w.child<QPushButton>("btnSaveFlightPlan")->click();
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
    const QString fplName = QStringLiteral("RWY_%1.FPL").arg(expected.last());
    QVERIFY(!before.contains(fplName));
    QFile fpl(plans.filePath(fplName));
    QVERIFY(fpl.open(QIODevice::ReadOnly));
    const QString fplText = QString::fromUtf8(fpl.readAll());
    QCOMPARE(fplText.count(QStringLiteral("<wpnt>")), expected.size());
    QVERIFY2(!mentionsNoNumber(fplText), qPrintable(fplText));
    QFile sit(w.tree().savedSimulationsDir() + QStringLiteral("/RWY NAME.SIT"));
    QVERIFY(sit.open(QIODevice::ReadOnly));
    const QString sitText = QString::fromUtf8(sit.readAll());
    QVERIFY2(!mentionsNoNumber(sitText), qPrintable(sitText));
    QVERIFY2(sitText.contains(place ? "\t\t0.0,1.27,0.0\n" : "\t\t0.0,0.00,0.0\n"), qPrintable(sitText));

    w.dialogs.answerInputText(QStringLiteral("NEWSID"), QStringLiteral("Nom du SID"));
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Le SID NEWSID a été enregistré"));
    w.child<QPushButton>("btnCreateSID")->click();
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
    QSqlQuery rows(route);
    QVERIFY(rows.exec("SELECT count(*), sum(typeof(slat) = 'real' AND typeof(slon) = 'real') FROM SIDSTAR "
                      "WHERE strm = 'NEWSID'"));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), expected.size());
    QCOMPARE(rows.value(1).toInt(), expected.size());
}

// Refused as the plan's first point: no start, no start marker, the plan commands stay off.
void TestPositions::refusedIntoAnEmptyPlan()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QVERIFY(insert(w.db(FixtureDb::GEN), "APT", {{"ukey", "BADAK"}, {"iden", "BADA"}, {"name", "BADA NAME"},
                                                 {"ctry", "FR"}, {"alat", 175464.0}, {"alon", "inf"}}));
    w.takeCalls();
    w.dialogs.answerMessageBox(QMessageBox::Ok, refusedText + QStringLiteral("BADA"));
    w.window->sAddAptToFp(QStringLiteral("BADAK"));
    QCOMPARE(w.dialogs.seenCount(), 1);
    QCOMPARE(w.plan->m_points.size(), 0);
    QCOMPARE(w.takeCalls(), QStringList());
    QCOMPARE(w.plan->m_start.latitude, 0.0);

    CFpWaypoint *found = w.plan->newPoint();
    found->ident = found->name = QStringLiteral("FOUND");
    found->latitude = std::nan("");
    w.plan->m_found << found;
    QTreeWidget *tree = w.child<QTreeWidget>("treeWFound");
    auto *item = new QTreeWidgetItem(tree);
    item->setText(5, QStringLiteral("0"));
    w.dialogs.answerMessageBox(QMessageBox::Ok, refusedText + QStringLiteral("FOUND"));
    emit tree->itemDoubleClicked(item, 0);
    QCOMPARE(w.dialogs.seenCount(), 2);
    QCOMPARE(w.plan->m_points.size(), 0);
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));
    QCOMPARE(w.takeCalls(), QStringList());
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestPositions::startFromThePage_data()
{
    QTest::addColumn<double>("latD");
    QTest::addColumn<double>("lonD");
    QTest::addColumn<bool>("place");
    QTest::newRow("nan") << std::nan("") << 2.0 << false;
    QTest::newRow("inf") << 45.0 << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("north pole") << 90.0 << 2.0 << true;
    QTest::newRow("past the north pole") << 90.0001 << 2.0 << false;
    QTest::newRow("180 west") << 45.0 << -180.0 << true;
    QTest::newRow("past 180 west") << 45.0 << -180.0001 << false;
    QTest::newRow("full turn") << 45.0 << 360.0 << true;
    QTest::newRow("past the full turn") << 45.0 << 360.0001 << false;
}

// The page moves the start (its marker menu, a drag): a position that names no place
// leaves the start and its marker where they were.
void TestPositions::startFromThePage()
{
    QFETCH(double, latD);
    QFETCH(double, lonD);
    QFETCH(bool, place);
    PlanWindow w;
    QVERIFY(w.ready());
    w.plan->m_start.latitude = 3600;
    w.plan->m_start.longitude = 7200;
    w.window->sAddSitToFp(latD, lonD);
    w.window->doMoveSIT(latD, lonD);
    const QStringList calls = w.takeCalls();
    QCOMPARE(calls.size(), place ? 1 : 0);
    QVERIFY2(!mentionsNoNumber(calls.join(' ')), qPrintable(calls.join(' ')));
    QCOMPARE(w.plan->m_start.latitude, place ? latD * 3600 : 3600.0);
    const QString sit = w.window->runJavaScript("JSON.stringify(JSON.parse(brisanelMapState(false)).sit)").toString();
    QCOMPARE(sit == QLatin1String("null"), !place);
}

QTEST_MAIN(TestPositions)
#include "tst_positions.moc"
