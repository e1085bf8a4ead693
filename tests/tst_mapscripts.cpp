// The marker and airway scripts built from fixture databases, compared text for
// text, and then run in the real map page.
#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QWebFrame>
#include <QWebPage>
#include <memory>

#include "cglobalvar.h"
#include "fixturedb.h"
#include "mapdata.h"
#include "mapview.h"
#include "sqlmgr.h"
#include "modaldialog.h"

namespace {

// The hook below is virtual in QWebPage and runs for each console line, script errors included, so
// a test can evaluate a script and then ask whether the page complained. evaluateJavaScript itself
// gives no error text back.
class CatchingPage : public QWebPage
{
public:
    using QWebPage::QWebPage;
    // Lines in order of arrival as "source:line: message". Nothing clears the list, so it also
    // holds what the page wrote while it was loading.
    QStringList console;

protected:
    // The base class is not called, so a message ends up in the list and nowhere else; a test has
    // to look there to notice it.
    void javaScriptConsoleMessage(const QString &message, int line, const QString &source) override
    {
        console << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
    }
};

// GEN, WPT and ROUTE fixture databases and a configuration that names their connections.
struct MapFixture
{
    // Declared before the connections on purpose: members are destroyed in reverse order, so the
    // connections go first and the directory with the database files is removed last.
    QTemporaryDir dir;
    std::unique_ptr<FixtureConnection> gen, wpt, route;
    CGlobalVar config;

    // Each file must exist with its tables before a connection opens it. The configuration gets
    // the connection names, not the paths, and the script builders find the databases through
    // those names.
    MapFixture()
    {
        FixtureDb::create(dir.filePath("GEN.db"), FixtureDb::GEN);
        FixtureDb::create(dir.filePath("WPT.db"), FixtureDb::WPT);
        FixtureDb::create(dir.filePath("ROUTE.db"), FixtureDb::ROUTE);
        gen.reset(new FixtureConnection(dir.filePath("GEN.db")));
        wpt.reset(new FixtureConnection(dir.filePath("WPT.db")));
        route.reset(new FixtureConnection(dir.filePath("ROUTE.db")));
        config.dbGEN = gen->name();
        config.dbWPT = wpt->name();
        config.dbROUTE = route->name();
    }
    // An open that failed in the constructor is not reported there, so a test that wants a clear
    // failure asks here first.
    bool ok() const { return gen->isOpen() && wpt->isOpen() && route->isOpen(); }

    // Positions are in arc seconds: 175464 is 48.74 degrees, since 48.74 * 3600 = 175464. Country
    // and position are variants so that a test can store text such as "nan", a blob or NULL. The
    // key is the identifier plus "K", so one identifier cannot stand for two separate keys.
    bool airport(const QString &iden, const QString &name, const QVariant &ctry, const QVariant &lat, const QVariant &lon)
    {
        return FixtureDb::insertRow(gen->db(), "APT",
                                    {{"ukey", iden + "K"}, {"iden", iden}, {"name", name}, {"ctry", ctry}, {"alat", lat}, {"alon", lon}});
    }
    // The defaults place the station at 50 degrees north (180000 / 3600) and 2 degrees east (7200
    // / 3600). The country is plain text here; a test that needs a blob or a number in that column
    // updates the row afterwards.
    bool navaid(const QString &iden, const QString &key, int type, int use, double freq, const QString &ctry = "FR",
                const QVariant &lat = 180000.0, const QVariant &lon = 7200.0, const QString &name = "STATION")
    {
        return FixtureDb::insertRow(gen->db(), "NAV",
                                    {{"ukey", key}, {"iden", iden}, {"name", name}, {"nfrq", freq}, {"ctry", ctry},
                                     {"ntyp", type}, {"nuse", use}, {"nlat", lat}, {"nlon", lon}});
    }
    // The default longitude 1292400 is 359 degrees in the stored form, which the scripts show as
    // -1. The default location 78 is the one the waypoint builder picks, so a row is drawn unless
    // the test changes something.
    bool waypoint(const QString &iden, const QString &name, const QString &key, int use, const QVariant &wloc = 78,
                  const QString &ctry = "FR", const QVariant &lat = 162000.0, const QVariant &lon = 1292400.0)
    {
        return FixtureDb::insertRow(wpt->db(), "WPT",
                                    {{"iden", iden}, {"ukey", key}, {"name", name}, {"ctry", ctry}, {"wloc", wloc},
                                     {"wuse", use}, {"wlat", lat}, {"wlon", lon}});
    }
    // The key joins airway and sequence number, so "UN1" with 2 gives "UN12". Names and countries
    // of both ends are stored in the row itself; no navaid or waypoint row is needed for a segment
    // to be drawn.
    bool segment(const QString &airway, int seq, const QVariant &level, const QString &from, const QString &to,
                 double lat1, double lon1, double lat2, double lon2, const QString &ctry1 = "FR", const QString &ctry2 = "FR")
    {
        return FixtureDb::insertRow(route->db(), "ATSROUTE",
                                    {{"akey", airway + QString::number(seq)}, {"aaid", airway}, {"seqn", seq}, {"levl", level},
                                     {"nvi1", from}, {"nvc1", ctry1}, {"nvi2", to}, {"nvc2", ctry2},
                                     {"lat1", lat1}, {"lon1", lon1}, {"lat2", lat2}, {"lon2", lon2}});
    }
};

// The bubble text of an airport: %1 takes the identifier, %2 the name, %3 and %4 the written
// latitude and longitude.
const QString aptInfo = QStringLiteral("<font color=blue><b>Airport %1</b><font color=black><br/>%2<br/>%3 - %4");

// All three values go into one arg() call, which replaces them in a single pass. Chained calls
// would search the inserted text again and could fill a "%1" that came from a name.
QString aptCommand(const QString &pos, const QString &title, const QString &info)
{
    return QStringLiteral("addAPTMarker(new google.maps.LatLng(%1),\"%2\",1,\"%3\")").arg(pos, title, info);
}

// Country codes the builders meet, and whether each is the map's country when read as text:
// only the exact text "FR", or its bytes in a blob.
const QVariant countryCodes[] = {"FR", "fr", "Fr", "FR ", " FR", "", QVariant(QVariant::String), QByteArray("FR"),
                                 "GB", "DE", 12, "FRA", QByteArray("fr")};
// Two of the thirteen codes above pass: the text "FR" and the blob with the same bytes, because
// toString() turns a byte array into text. The number 12 reads as "12" and the null string as "",
// so neither matches. The counts in countryInTheStatement rest on this.
bool isMapCountry(const QVariant &code)
{
    return code.toString() == kMapCountry;
}

// Redeclares a column of a fixture table (the table must still be empty).
bool redeclare(QSqlDatabase db, const QString &table, const QString &column, const QString &declaration)
{
    // The table is rebuilt from its own CREATE statement, which SQLite keeps in sqlite_master, so
    // the other columns and constraints stay as the fixture wrote them.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table)) || !q.next())
        return false;
    QString create = q.value(0).toString();
    // The quotes belong to the search text: for "ctry" it is "ctry" TEXT with the name quoted, so
    // a longer column name that ends the same way cannot match.
    const QString from = QStringLiteral("\"%1\" TEXT").arg(column);
    if (!create.contains(from))
        return false;
    // With "TEXT COLLATE NOCASE" the column becomes "ctry" TEXT COLLATE NOCASE. Called twice on
    // one table, the second call starts from the statement the first one left, so both changes
    // hold.
    create.replace(from, QStringLiteral("\"%1\" %2").arg(column, declaration));
    // Dropping a table drops its indexes too, so indexes have to be created after this call. The
    // column was found before anything is dropped, so an unknown column leaves the table as it
    // was.
    return q.exec(QStringLiteral("DROP TABLE \"%1\"").arg(table)) && q.exec(create);
}

} // namespace

class TestMapScripts : public QObject
{
    Q_OBJECT
private slots:
    void airports();
    void airportsNoneFrench();
    void airportsHidden();
    void navaidTypes_data();
    void navaidTypes();
    void navaidsLayers();
    void navaidsEmptyTable();
    void waypoints();
    void failedSelects();
    void airways();
    void airwaysNone();
    void scriptsRunInPage();
    void viewCommands();
    void centerLabel();
    void storedLongitude_data();
    void storedLongitude();
    void runways();
    void countryInTheStatement_data();
    void countryInTheStatement();
};

// Thirteen rows go in and three come out, in the order they were inserted. The others fail on the
// country or on the position, and each rejected position lies just past a limit, so a limit moved
// by a hair shows up here.
void TestMapScripts::airports()
{
    MapFixture f;
    QVERIFY(f.ok());
    // Expected at 48.74000,2.36500, as 8514 / 3600 = 2.365. The remainder 0.74 * 60 = 44.4 gives
    // 44 minutes and 24 seconds in the bubble.
    QVERIFY(f.airport("LFPO", "PARIS ORLY", "FR", 175464.0, 8514.0));
    // This row and the next differ from "FR" in case or by a blank. A comparison that ignores
    // either would draw them.
    QVERIFY(f.airport("LFXX", "lower case", "fr", 175464.0, 8514.0));
    QVERIFY(f.airport("LFYY", "trailing blank", "FR ", 175464.0, 8514.0));
    QVERIFY(f.airport("EGLL", "LONDON", "GB", 185000.0, -1700.0));
    // Stored as the demo data stores west longitudes (0..1296000).
    QVERIFY(f.airport("LFRB", "BREST", "FR", 156600.0, 1287900.0));
    // 190 degrees east is folded; 90 degrees north is the last latitude of a place.
    QVERIFY(f.airport("ZZ01", "FAR", "FR", 324000.0, 684000.0));
    // Beyond a pole or the full turn, or 180 degrees west and more: no place, left out.
    QVERIFY(f.airport("ZZ05", "NORTH", "FR", 324000.01, 8514.0));
    // The south limit is -324000, which is -90 * 3600; this is a hundredth of an arc second beyond
    // it.
    QVERIFY(f.airport("ZZ06", "SOUTH", "FR", -324000.01, 8514.0));
    // A full turn is 1296000 arc seconds. West longitudes are stored up to there, so the limit on
    // this side is the whole turn and not 180 degrees.
    QVERIFY(f.airport("ZZ07", "TURN", "FR", 175464.0, 1296000.01));
    // For longitudes stored as negative numbers the limit is -648000, or 180 degrees west.
    QVERIFY(f.airport("ZZ08", "WEST", "FR", 175464.0, -648000.01));
    // Text that reads as an infinity or as not-a-number must not reach a LatLng, whichever of the
    // two coordinates holds it.
    QVERIFY(f.airport("ZZ02", "INF", "FR", "inf", 8514.0));
    QVERIFY(f.airport("ZZ03", "NAN", "FR", 175464.0, "nan"));
    QVERIFY(f.airport("ZZ04", "-INF", "FR", 175464.0, "-inf"));

    // A default LayerStates shows the airports, hence addMarkers at the end of the expected
    // script.
    const MarkerScript s = airportMarkersScript(f.config, LayerStates());
    QVERIFY(s.loaded);
    QCOMPARE(s.count, 3);
    const QStringList expected = {
        aptCommand("48.74000,2.36500", "LFPO", aptInfo.arg("LFPO", "PARIS ORLY", "48 44' 24.00 N", "002 21' 54.00 E")),
        aptCommand("43.50000,-2.25000", "LFRB", aptInfo.arg("LFRB", "BREST", "43 30' 00.00 N", "002 15' 00.00 W")),
        aptCommand("90.00000,-170.00000", "ZZ01", aptInfo.arg("ZZ01", "FAR", "90 00' 00.00 N", "170 00' 00.00 W")),
        "pushAPT();",
        "ArptMgr.addMarkers(listApt)",
    };
    // The element "pushAPT();" brings its own semicolon and join() adds another, so the script
    // holds ";;" there. That is an empty statement in JavaScript and is compared as it stands.
    QCOMPARE(s.script, expected.join(';'));
}

// A table with rows but none of the map's country counts as loaded with zero markers. The list is
// still pushed and handed to its manager, which separates this case from an empty table, where
// loaded is false.
void TestMapScripts::airportsNoneFrench()
{
    MapFixture f;
    QVERIFY(f.airport("EGLL", "LONDON", "GB", 185000.0, -1700.0));
    const MarkerScript s = airportMarkersScript(f.config, LayerStates());
    QVERIFY(s.loaded);
    QCOMPARE(s.count, 0);
    QCOMPARE(s.script, QString("pushAPT();;ArptMgr.addMarkers(listApt)"));
}

void TestMapScripts::airportsHidden()
{
    // A saved "airports hidden" must survive the loading of the markers.
    MapFixture f;
    QVERIFY(f.airport("LFPO", "PARIS ORLY", "FR", 175464.0, 8514.0));
    LayerStates layers;
    // The layer state changes the closing command alone: clearMarkers in place of addMarkers.
    layers.set(MapLayer::Airports, false);
    const MarkerScript s = airportMarkersScript(f.config, layers);
    // Hidden airports are still built and counted.
    QCOMPARE(s.count, 1);
    // The leading quote and bracket close the last addAPTMarker call, which shows that the marker
    // commands come before the push and the clearing.
    QVERIFY(s.script.endsWith("\");pushAPT();;ArptMgr.clearMarkers()"));
}

void TestMapScripts::navaidTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("command");
    // The latitude and longitude are those of the helper's defaults. The 4 is the usage that
    // navaidTypes() stores; the type does not appear in an NDB's command.
    const QString ndb = QStringLiteral(
        "addNDBMarker(new google.maps.LatLng(50.00000,2.00000),\"ABC-K1\",4,"
        "\"<font color=blue><b>NDB ABC</b><font color=black><br/>STATION<br/>%1 Khz<br/>50 00' 00.00 N - 002 00' 00.00 E\")");
    // %2 stands before %1 in the text, but arg() fills the lowest number first. The first call
    // therefore sets the frequency and the second the type.
    const QString vor = QStringLiteral(
        "addVORMarker(new google.maps.LatLng(50.00000,2.00000),\"ABC-K1\",%2,"
        "\"<font color=blue><b>VOR ABC</b><font color=black><br/>STATION<br/>%1 Mhz<br/>50 00' 00.00 N - 002 00' 00.00 E\")");
    // An NDB carries its usage (4), a VOR its type.
    QTest::newRow("8 NDB") << 8 << ndb.arg("117.95");
    QTest::newRow("24 NDB") << 24 << ndb.arg("117.95");
    QTest::newRow("0 VOR") << 0 << vor.arg("117.95").arg(0);
    QTest::newRow("1 VOR") << 1 << vor.arg("117.95").arg(1);
    QTest::newRow("9 VOR") << 9 << vor.arg("117.95").arg(9);
    QTest::newRow("16 VOR") << 16 << vor.arg("117.95").arg(16);
}

void TestMapScripts::navaidTypes()
{
    QFETCH(int, type);
    QFETCH(QString, command);
    MapFixture f;
    // The frequency 117.950 must come out as "117.95", without the trailing zero.
    QVERIFY(f.navaid("ABC", "K1", type, 4, 117.950));
    const MarkerScript s = navaidMarkersScript(f.config, LayerStates());
    QVERIFY(s.loaded);
    QCOMPARE(s.count, 1);
    // The first command ends at the first semicolon. This works because the station's text holds
    // none; an escaped "&lt;" in the name would cut it short.
    QCOMPARE(s.script.section(';', 0, 0), command);
}

// Four stations go in and two remain: one is German, one has an infinite latitude. The hidden
// layer touches the closing commands, not the count.
void TestMapScripts::navaidsLayers()
{
    MapFixture f;
    QVERIFY(f.navaid("NDB", "K1", 8, 1, 415));
    QVERIFY(f.navaid("VOR", "K2", 1, 1, 113.6));
    QVERIFY(f.navaid("DE", "K3", 1, 1, 113.6, "DE"));
    QVERIFY(f.navaid("INF", "K4", 1, 1, 113.6, "FR", "inf"));
    LayerStates layers;
    layers.set(MapLayer::NdbTerm, false);
    layers.set(MapLayer::Airports, false); // not the navaids' business
    const MarkerScript s = navaidMarkersScript(f.config, layers);
    QCOMPARE(s.count, 2);
    const QStringList parts = s.script.split(';');
    // Seven parts: two markers, addNavMgr(), the empty part between its two semicolons, and one
    // command for each of the three managers.
    QCOMPARE(parts.size(), 7);
    // The frequency is written as stored, with its unit chosen by kind: 415 gets no decimals, and
    // 113.6 keeps its one.
    QVERIFY(parts.at(0).contains("<br/>415 Khz<br/>"));
    QVERIFY(parts.at(1).contains("<br/>113.6 Mhz<br/>"));
    QVERIFY(s.script.endsWith(";addNavMgr();;VORMgr.addMarkers(listVOR);NDBRteMgr.addMarkers(listNDBRte);"
                              "NDBTermMgr.clearMarkers()"));
}

void TestMapScripts::navaidsEmptyTable()
{
    MapFixture f;
    QVERIFY(f.airport("LFPO", "PARIS ORLY", "FR", 175464.0, 8514.0));
    // The same database holds an airport, so what makes a kind skipped is its own empty table and
    // not an empty file.
    QVERIFY(!navaidMarkersScript(f.config, LayerStates()).loaded);
    // The kinds after it still load.
    QVERIFY(f.waypoint("ABC", "ABC", "W1", 1));
    QVERIFY(waypointMarkersScript(f.config, LayerStates()).loaded);
}

// Five rows go in and two are drawn. The other three fail on the location, the country and the
// latitude in turn, with the rest of each row left valid.
void TestMapScripts::waypoints()
{
    MapFixture f;
    // Escaping: the title keeps its quote, backslash and "<"; the bubble shows them as text;
    // "%2" is not a placeholder once inside.
    QVERIFY(f.waypoint("ODD", "A\"B\\C<D&E %2", "W1", 4));
    // The column may hand the value back as text, so the location has to be compared as a number
    // or in a way that treats "78" and 78 alike.
    QVERIFY(f.waypoint("TXT", "TEXT78", "W2", 1, "78")); // stored as text, still 78
    QVERIFY(f.waypoint("NOT", "NOT78", "W3", 1, 77));
    QVERIFY(f.waypoint("GB", "GBWPT", "W4", 1, 78, "GB"));
    QVERIFY(f.waypoint("NAN", "NANWPT", "W5", 1, 78, "FR", "nan"));
    LayerStates layers;
    layers.set(MapLayer::WptTerm, false);
    const MarkerScript s = waypointMarkersScript(f.config, layers);
    QVERIFY(s.loaded);
    QCOMPARE(s.count, 2);
    // The title is escaped once, for the JavaScript string: quote and backslash get a backslash.
    // The bubble is HTML inside such a string and is escaped twice, so "<" and "&" turn into
    // entities there. The usage 4 appears as an argument and again in brackets.
    const QString first = QStringLiteral(
        "addWPTMarker(new google.maps.LatLng(45.00000,-1.00000),\"A\\\"B\\\\C<D&E %2-W1\",4,"
        "\"<font color=blue><b>Waypoint ODD</b><font color=black><br/>A\\\"B\\\\C&lt;D&amp;E %2 (4)<br/>"
        "45 00' 00.00 N - 001 00' 00.00 W\")");
    const QString second = QStringLiteral(
        "addWPTMarker(new google.maps.LatLng(45.00000,-1.00000),\"TEXT78-W2\",1,"
        "\"<font color=blue><b>Waypoint TXT</b><font color=black><br/>TEXT78 (1)<br/>"
        "45 00' 00.00 N - 001 00' 00.00 W\")");
    // All three managers get a command even though the list of one or the other may be empty. The
    // usage of a waypoint does not decide whether its manager is named.
    QCOMPARE(s.script, QStringList({first, second, "addWptMgr();", "WPTRteMgr.addMarkers(listWptRte)",
                                    "WPTTermMgr.clearMarkers()", "WPTVfrMgr.addMarkers(listWptVfr)"})
                           .join(';'));
}

// The configuration is left without connections, unlike in MapFixture. A builder then has to
// return with loaded false rather than fail or open a message box.
void TestMapScripts::failedSelects()
{
    // No database of any kind: each kind is skipped without a word (the
    // start-up named the missing kinds once).
    CGlobalVar config;
    // It must exist before the first builder runs, or a box opened by that builder would not be
    // counted.
    ModalDialogHelper dialogs;
    QVERIFY(!airportMarkersScript(config, LayerStates()).loaded);
    QVERIFY(!navaidMarkersScript(config, LayerStates()).loaded);
    QVERIFY(!waypointMarkersScript(config, LayerStates()).loaded);
    QVERIFY(!airwaysScript(config, "FR", LayerStates()).loaded);
    QCOMPARE(dialogs.seenCount(), 0);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

// Segments become lines here: consecutive ones share a point when the end of one is the start of
// the next. Latitudes 162000 and 165600 are 45 and 46 degrees, and 3600 arc seconds of longitude
// make one degree.
void TestMapScripts::airways()
{
    MapFixture f;
    const double lat = 162000, lat2 = 165600;
    // Rows out of order in the table: the script follows the sequence numbers.
    QVERIFY(f.segment("UN1", 2, int('L'), "BBB", "CCC", lat2, 3600, lat, 7200));
    // Inserted after number 2 but drawn before it. Its end BBB is the start of number 2, so the
    // two give one line AAA, BBB, CCC with BBB written once. UH2 is inserted later still and comes
    // first in the script, ahead of UN1.
    QVERIFY(f.segment("UN1", 1, int('L'), "AAA", "BBB", lat, 1292400, lat2, 3600));
    // Not joined to the one before: a new line.
    QVERIFY(f.segment("UN1", 3, int('L'), "DDD", "EEE", lat, 10800, lat2, 14400));
    // Level stored as its letter; leaving the country still drawn.
    QVERIFY(f.segment("UH2", 1, "H", "FFF", "GGG", lat, 3600, lat2, 3600, "FR", "ES"));
    // Wholly abroad, no layer for its level, or no finite position: left out.
    QVERIFY(f.segment("UX3", 1, int('L'), "HHH", "III", lat, 3600, lat2, 3600, "DE", "DE"));
    // The level is a letter held as its character code. A quote is chosen as one without a layer;
    // it would also end the quoted argument of addATS if it were written out.
    QVERIFY(f.segment("UX4", 1, int('\''), "JJJ", "KKK", lat, 3600, lat2, 3600));
    QVERIFY(f.segment("UX5", 1, int('B'), "LLL", "MMM", lat, qInf(), lat2, 3600));
    LayerStates layers;
    // Becomes the 0 in showATS('H',0). The points of the line are sent regardless.
    layers.set(MapLayer::AtsHigh, false);
    const MarkerScript s = airwaysScript(f.config, "FR", layers);
    QVERIFY(s.loaded);
    // The count is of points, not of segments: 2 for UH2, 3 for the joined part of UN1 and 2 for
    // its third segment.
    QCOMPARE(s.count, 7);
    const QStringList expected = {
        "addATS('H')",
        "addToATS(new google.maps.LatLng(45.00000,1.00000),\"FFF\")",
        "addToATS(new google.maps.LatLng(46.00000,1.00000),\"GGG\")",
        "addATS('L')",
        "addToATS(new google.maps.LatLng(45.00000,-1.00000),\"AAA\")",
        "addToATS(new google.maps.LatLng(46.00000,1.00000),\"BBB\")",
        "addToATS(new google.maps.LatLng(45.00000,2.00000),\"CCC\")",
        "addATS('L')",
        "addToATS(new google.maps.LatLng(45.00000,3.00000),\"DDD\")",
        "addToATS(new google.maps.LatLng(46.00000,4.00000),\"EEE\")",
        "showATS('L',1)",
        "showATS('H',0)",
        "showATS('B',1)",
    };
    QCOMPARE(s.script.split(';'), expected);
}

void TestMapScripts::airwaysNone()
{
    MapFixture f;
    // No row at all gives loaded false.
    QVERIFY(!airwaysScript(f.config, "FR", LayerStates()).loaded);
    // One row with both ends abroad is enough for loaded to be true. The script then has no line
    // but still sets the three levels, so the page takes on the saved switches.
    QVERIFY(f.segment("UX3", 1, int('L'), "HHH", "III", 162000, 3600, 165600, 3600, "DE", "DE"));
    const MarkerScript s = airwaysScript(f.config, "FR", LayerStates());
    QVERIFY(s.loaded);
    QCOMPARE(s.count, 0);
    QCOMPARE(s.script, QString("showATS('L',1);showATS('H',1);showATS('B',1)"));
}

// The comparisons of text above show what is sent; this shows that the page accepts it. The
// scripts run in the shipped page, and the page's own account of its lists is read back as JSON.
void TestMapScripts::scriptsRunInPage()
{
    MapFixture f;
    // One name with a quote, a backslash, HTML characters, a line break, an apostrophe and a place
    // marker. An unescaped line break inside a JavaScript string is a syntax error, which would
    // lose the whole script.
    const QString odd = QStringLiteral("A\"B\\C<D&E\n'%1");
    QVERIFY(f.airport("LFPO", odd, "FR", 175464.0, 8514.0));
    QVERIFY(f.navaid("NDB", "K1", 8, 4, 415, "FR", 180000.0, 7200.0, odd));
    QVERIFY(f.navaid("VOR", "K2", 1, 1, 113.6));
    // Usage 6 puts the waypoint in the VFR list, which is read back below.
    QVERIFY(f.waypoint("ODD", odd, "W1", 6));
    QVERIFY(f.segment("UN1", 1, int('L'), "AAA", "BBB", 162000, 1292400, 165600, 3600));
    LayerStates layers;
    layers.set(MapLayer::Airports, false);

    CatchingPage page;
    // The spy is made before load() so that a signal sent early is not missed.
    QSignalSpy loaded(&page, &QWebPage::loadFinished);
    page.mainFrame()->load(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/gm_brisanel_fr.html"));
    // The count is asked first because wait() looks for a further signal and would time out if the
    // one wanted had already come.
    QVERIFY(loaded.count() || loaded.wait(20000));
    QWebFrame *frame = page.mainFrame();
    // The list is built in full before the loop body runs, so all four scripts exist before the
    // first is evaluated.
    for (const MarkerScript &s : {airportMarkersScript(f.config, layers), navaidMarkersScript(f.config, layers),
                                  waypointMarkersScript(f.config, layers), airwaysScript(f.config, "FR", layers)}) {
        QVERIFY(s.loaded);
        frame->evaluateJavaScript(s.script);
    }
    // A script error ends that script but not the test, so it is caught here, before the checks on
    // single items that would fail with less to say.
    QVERIFY2(page.console.isEmpty(), qPrintable(page.console.join('\n')));

    const QJsonObject state =
        QJsonDocument::fromJson(frame->evaluateJavaScript("brisanelMapState(true)").toString().toUtf8()).object();
    // at(0) on an empty array gives an undefined value, and from it an empty object. A missing
    // marker therefore fails the title comparison and does not crash.
    const QJsonObject apt = state["listAptItems"].toArray().at(0).toObject();
    QCOMPARE(apt["title"].toString(), QString("LFPO"));
    // In the page the JavaScript escapes are gone, so quote, backslash and line break are back as
    // typed, while the HTML entities remain for the bubble.
    QVERIFY(apt["info"].toString().contains("A\"B\\C&lt;D&amp;E\n'%1<br/>"));
    QCOMPARE(state["managers"].toObject()["ArptMgr"].toObject()["shown"].toBool(), false);
    // Usage 4 is the terminal one.
    const QJsonObject ndb = state["listNDBTermItems"].toArray().at(0).toObject();
    QCOMPARE(ndb["title"].toString(), QString("NDB-K1"));
    QCOMPARE(state["listVORItems"].toArray().at(0).toObject()["title"].toString(), QString("VOR-K2"));
    const QJsonObject wpt = state["listWptVfrItems"].toArray().at(0).toObject();
    QCOMPARE(wpt["title"].toString(), odd + "-W1");
    // The helper's default of 1292400 arc seconds is 359 degrees, folded to -1 on the way.
    QCOMPARE(wpt["lng"].toDouble(), -1.0);
    // The one segment makes one line on the low level, with its two ends as points.
    QCOMPARE(state["airways"].toObject()["L"].toObject()["points"].toArray().at(0).toInt(), 2);
}

void TestMapScripts::viewCommands()
{
    // French writes a decimal comma, and a comma inside LatLng(49,00000,2,00000) would split the
    // numbers into four arguments. The commands must use a point under any default locale.
    QLocale::setDefault(QLocale(QLocale::French));
    QCOMPARE(setCenterCommand(49.0, 2.0), QString("map.setCenter(new google.maps.LatLng(49.00000,2.00000));"));
    QCOMPARE(setCenterCommand(45.2, -160.0), QString("map.setCenter(new google.maps.LatLng(45.20000,-160.00000));"));
    // A whole zoom is written without decimals, and 9.5 below keeps its own.
    QCOMPARE(setZoomCommand(6.0), QString("map.setZoom(6)"));
    QCOMPARE(setZoomCommand(9.5), QString("map.setZoom(9.5)"));
    QCOMPARE(zoomLabelText(12), QString("Zoom: 12"));
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

void TestMapScripts::centerLabel()
{
    CGlobalVar config;
    // The second line of the label is in stored arc seconds: 48.5 * 3600 = 174600, and -2.25
    // becomes 357.75 * 3600 = 1287900. The third line writes the same place in degrees, minutes
    // and seconds, with a letter in place of the sign.
    QCOMPARE(centerLabelText(config, 48.5, -2.25),
             QString("Centre: 48.50000  -2.25000\n 174600.00 1287900.00\n48 30' 00.00\" N 002 15' 00.00\" W"));
    // Just west of the zero meridian: -0.5 is stored as 359.5 * 3600 = 1294200, while the written
    // form below stays at 30 minutes west with three digits for the degrees.
    QCOMPARE(centerLabelText(config, 0, -0.5).section('\n', 1, 1), QString(" 0.00 1294200.00"));
    QVERIFY(centerLabelText(config, 0, -0.5).endsWith("000 30' 00.00\" W"));
}

void TestMapScripts::storedLongitude_data()
{
    QTest::addColumn<double>("lonDeg");
    QTest::addColumn<double>("arcsec");
    QTest::newRow("west") << -1.0 << 1292400.0;
    // Exactly 360 keeps its full turn and is not reduced to 0, though both name one meridian.
    QTest::newRow("360 kept") << 360.0 << 1296000.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("east") << 2.5 << 9000.0;
    // More than one turn is reduced: 725 - 720 = 5 degrees, or 18000 arc seconds.
    QTest::newRow("two turns") << 725.0 << 18000.0;
}

void TestMapScripts::storedLongitude()
{
    QFETCH(double, lonDeg);
    QFETCH(double, arcsec);
    QCOMPARE(storedLongitudeArcsec(lonDeg), arcsec);
}

void TestMapScripts::runways()
{
    MapFixture f;
    // Takes variants so that an end can be text, NULL or not a number. A runway has two ends, and
    // the rejected rows below spoil one coordinate at a time with the other three valid.
    auto runway = [&](const QString &apt, const QString &id, const QVariant &lat1, const QVariant &lon1,
                      const QVariant &lat2, const QVariant &lon2) {
        return FixtureDb::insertRow(f.gen->db(), "RWY", {{"rapt", apt}, {"rhid", id}, {"rhla", lat1}, {"rhlo", lon1},
                                                         {"rlla", lat2}, {"rllo", lon2}});
    };
    // The first end is at 175000 / 3600 = 48.61111 and 359.5 - 360 = -0.5 degrees; the second at
    // 8000 / 3600 = 2.22222 east.
    QVERIFY(runway("LFPO", "06", 175000.0, 1294200.0, 175100.0, 8000.0));
    // 684000 is 190 degrees east and is folded to -170.
    QVERIFY(runway("LFPO", "08", 175200.0, 684000.0, 175300.0, 8100.0));
    // Valid, but it belongs to another airport, so the select must leave it out.
    QVERIFY(runway("LFRB", "07", 1.0, 1.0, 2.0, 2.0));
    // An end without a place leaves its runway out.
    QVERIFY(runway("LFPO", "09", "nan", 8000.0, 175300.0, 8100.0));
    QVERIFY(runway("LFPO", "10", 175300.0, 8100.0, 175300.0, "-inf"));
    QVERIFY(runway("LFPO", "11", 324000.5, 8100.0, 175300.0, 8100.0));
    QVERIFY(runway("LFPO", "12", 175300.0, 8100.0, 175300.0, 1296000.5));
    // So does an end whose position is no number at all, which would be drawn at 0°,0°.
    QVERIFY(runway("LFPO", "13", "abc", 8000.0, 175300.0, 8100.0));
    QVERIFY(runway("LFPO", "14", 175300.0, 8100.0, 175300.0, ""));
    // Begins with digits but is not a number. A lenient conversion would read 12 and draw the
    // runway.
    QVERIFY(runway("LFPO", "15", 175300.0, "12abc", 175300.0, 8100.0));
    QVERIFY(runway("LFPO", "16", 175300.0, 8100.0, QVariant(), 8100.0));
    QSqlQuery q(f.gen->db());
    // The query is filled by the call and then read by runwaysScript(), which needs the same
    // manager and query.
    QVERIFY(f.config.sqlMgr->selectRWY("LFPO", true, q));
    QCOMPARE(runwaysScript(*f.config.sqlMgr, q),
             QString("clearRunway();"
                     "drawRwy(new google.maps.LatLng(48.61111,-0.50000),new google.maps.LatLng(48.63889,2.22222));"
                     "drawRwy(new google.maps.LatLng(48.66667,-170.00000),new google.maps.LatLng(48.69444,2.25000));"));
    // An airport without runways makes the select return false, and the script is then empty: it
    // lacks even clearRunway(), so runways already drawn would stay.
    QVERIFY(!f.config.sqlMgr->selectRWY("NONE", true, q));
    QCOMPARE(runwaysScript(*f.config.sqlMgr, q), QString());
}

void TestMapScripts::countryInTheStatement_data()
{
    // Each row changes how SQLite might compare or order the rows without changing the expected
    // script. NOCASE makes "fr" equal to "FR", RTRIM does so for "FR " with a blank, an index can
    // hand rows back in its own order, and a table without row ids cannot be sorted by one.
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<bool>("withoutRowIds");
    QTest::newRow("text columns") << QString() << false << false;
    QTest::newRow("country columns indexed") << QString() << true << false;
    QTest::newRow("country columns without case") << "TEXT COLLATE NOCASE" << false << false;
    QTest::newRow("country columns without trailing blanks, indexed") << "TEXT COLLATE RTRIM" << true << false;
    QTest::newRow("airways without row ids") << QString() << false << true;
}

void TestMapScripts::countryInTheStatement()
{
    // Every builder gives the script of the rows whose country reads as the map's, in table
    // order: "all" holds the rows of every code, "kept" only those rows, written "FR". Airway
    // segments wholly abroad are in "kept" as segments of no layer, which end a line as they do.
    QFETCH(QString, declaration);
    QFETCH(bool, indexed);
    QFETCH(bool, withoutRowIds);
    // Both start as plain fixtures. Index and missing row ids are given to "all" alone, so "kept"
    // stays the plain reference for the order.
    MapFixture all, kept;
    QVERIFY(all.ok() && kept.ok());
    if (withoutRowIds) {
        // WITHOUT ROWID requires a primary key, so the UNIQUE constraint of the table is turned
        // into one. This comes before the redeclaring and filling, as the table is dropped.
        QSqlQuery q(all.route->db());
        QVERIFY(q.exec("SELECT sql FROM sqlite_master WHERE name = 'ATSROUTE'") && q.next());
        QString create = q.value(0).toString();
        QVERIFY(create.contains("UNIQUE ("));
        create.replace("UNIQUE (", "PRIMARY KEY (");
        QVERIFY(q.exec("DROP TABLE ATSROUTE") && q.exec(create + " WITHOUT ROWID"));
    }
    if (!declaration.isEmpty()) {
        // The new collation goes to both fixtures. In "kept" it changes nothing, as the codes
        // there are "FR" or plainly foreign.
        for (MapFixture *f : {&all, &kept}) {
            QVERIFY(redeclare(f->gen->db(), "APT", "ctry", declaration));
            QVERIFY(redeclare(f->gen->db(), "NAV", "ctry", declaration));
            QVERIFY(redeclare(f->wpt->db(), "WPT", "ctry", declaration));
            QVERIFY(redeclare(f->route->db(), "ATSROUTE", "nvc1", declaration));
            QVERIFY(redeclare(f->route->db(), "ATSROUTE", "nvc2", declaration));
        }
    }
    if (indexed) {
        // After the redeclaring, which would have dropped the indexes with their tables. One query
        // per database, because a query is tied to its connection.
        QSqlQuery gen(all.gen->db()), wpt(all.wpt->db()), route(all.route->db());
        QVERIFY(gen.exec("CREATE INDEX a ON APT (ctry)") && gen.exec("CREATE INDEX n ON NAV (ctry)"));
        QVERIFY(wpt.exec("CREATE INDEX w ON WPT (ctry)") && wpt.exec("CREATE INDEX l ON WPT (wloc)"));
        QVERIFY(route.exec("CREATE INDEX s ON ATSROUTE (nvc1)") && route.exec("CREATE INDEX t ON ATSROUTE (nvc2)"));
    }
    const int n = int(sizeof countryCodes / sizeof countryCodes[0]);
    // Numbers the segments across both rounds, so the airway's sequence follows the order of
    // insertion.
    int written = 0;
    // Twice over, in two orders, so that rows of the country lie between rows abroad.
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < n; ++k) {
            // The second round runs backwards: with 13 codes, k = 0 takes code 12 and k = 12 takes
            // code 0.
            const int i = round ? n - 1 - k : k;
            const QVariant code = countryCodes[i];
            // Round and two-digit code index, such as "107" for code 7 in the second round, so
            // keys and names do not repeat.
            const QString tag = QStringLiteral("%1%2").arg(round).arg(i, 2, 10, QLatin1Char('0'));
            const double lat = 162000 + 60 * i, lon = 7200 + 60 * k;
            QVERIFY(all.airport("A" + tag, "AIRPORT " + tag, code, lat, lon));
            // Even codes make NDBs and odd ones VORs. The two codes that count are 0 and 7, so
            // both kinds appear in the script.
            QVERIFY(all.navaid("N" + tag, "K" + tag, (i % 2) ? 1 : 8, 2, 113.6, QString(), lat, lon));
            // The location is 78 in the first round and 77 in the second, which is why half as
            // many waypoints as airports are expected.
            QVERIFY(all.waypoint("W" + tag, "WPT " + tag, "U" + tag, 1 + i % 3, 78 - round % 2, QString(), lat, lon));
            // The navaid and waypoint helpers take the country as text: set the code as it is.
            QSqlQuery gen(all.gen->db()), wpt(all.wpt->db());
            // Bound as variants, the byte arrays go in as blobs and the null string as NULL, which
            // the text parameter of the helpers could not pass on.
            gen.prepare("UPDATE NAV SET ctry = ? WHERE ukey = ?");
            gen.addBindValue(code);
            gen.addBindValue("K" + tag);
            QVERIFY(gen.exec());
            wpt.prepare("UPDATE WPT SET ctry = ? WHERE ukey = ?");
            wpt.addBindValue(code);
            wpt.addBindValue("U" + tag);
            QVERIFY(wpt.exec());
            if (isMapCountry(code)) {
                QVERIFY(kept.airport("A" + tag, "AIRPORT " + tag, "FR", lat, lon));
                QVERIFY(kept.navaid("N" + tag, "K" + tag, (i % 2) ? 1 : 8, 2, 113.6, "FR", lat, lon));
                QVERIFY(kept.waypoint("W" + tag, "WPT " + tag, "U" + tag, 1 + i % 3, 78 - round % 2, "FR", lat, lon));
            }
            // One airway through points of one name: only a break starts a new line.
            const QVariant other = countryCodes[(i + 3) % n];
            // Counted for each code, drawn or not, so that both fixtures give a segment the same
            // number.
            ++written;
            QVERIFY(all.segment("UN1", written, int('L'), "PPP", "PPP", lat, lon, lat + 60, lon, QString(), QString()));
            QSqlQuery route(all.route->db());
            route.prepare("UPDATE ATSROUTE SET nvc1 = ?, nvc2 = ? WHERE seqn = ?");
            route.addBindValue(code);
            route.addBindValue(other);
            route.addBindValue(written);
            QVERIFY(route.exec());
            // One end in the country is enough. With the code three places on as the other end,
            // that holds for codes 0, 4, 7 and 10 in each round.
            const bool first = isMapCountry(code), second = isMapCountry(other);
            if (first || second)
                QVERIFY(kept.segment("UN1", written, int('L'), "PPP", "PPP", lat, lon, lat + 60, lon,
                                     first ? "FR" : "XX", second ? "FR" : "XX"));
            else
                QVERIFY(kept.segment("UN1", written, int('\''), "PPP", "PPP", lat, lon, lat + 60, lon));
        }
    }

    const LayerStates layers;
    const MarkerScript airports = airportMarkersScript(all.config, layers);
    const MarkerScript navaids = navaidMarkersScript(all.config, layers);
    const MarkerScript waypoints = waypointMarkersScript(all.config, layers);
    const MarkerScript airways = airwaysScript(all.config, kMapCountry, layers);
    // Two codes read as the map's country, each inserted in two rounds. These fixed numbers matter
    // because the comparisons below would also hold if both sides were empty.
    QCOMPARE(airports.count, 4);
    QCOMPARE(navaids.count, 4);
    QCOMPARE(waypoints.count, 2);
    // A loose bound that only shows that lines were drawn; the exact number is compared with that
    // of "kept" below.
    QVERIFY(airways.count > 4);
    QCOMPARE(airports.script, airportMarkersScript(kept.config, layers).script);
    QCOMPARE(navaids.script, navaidMarkersScript(kept.config, layers).script);
    QCOMPARE(waypoints.script, waypointMarkersScript(kept.config, layers).script);
    QCOMPARE(airways.script, airwaysScript(kept.config, kMapCountry, layers).script);
    QCOMPARE(airways.count, airwaysScript(kept.config, kMapCountry, layers).count);

    // Rows all abroad: the kind still loads, with no marker; no row at all (no waypoint of
    // location 78 either): the kind is skipped.
    MapFixture abroad;
    // No airport is added here, which is what the last check on this fixture relies on.
    QVERIFY(abroad.navaid("DE1", "K1", 1, 1, 113.6, "DE"));
    QVERIFY(abroad.waypoint("DE2", "DE2", "W1", 1, 78, "DE"));
    QVERIFY(abroad.waypoint("FR3", "FR3", "W2", 1, 77, "FR"));
    const MarkerScript noNavaid = navaidMarkersScript(abroad.config, layers);
    QVERIFY(noNavaid.loaded);
    QCOMPARE(noNavaid.count, 0);
    QVERIFY(noNavaid.script.startsWith("addNavMgr();"));
    const MarkerScript noWaypoint = waypointMarkersScript(abroad.config, layers);
    QVERIFY(noWaypoint.loaded);
    QCOMPARE(noWaypoint.count, 0);
    QVERIFY(noWaypoint.script.startsWith("addWptMgr();"));
    // APT is empty in a database that has a NAV row.
    QVERIFY(!airportMarkersScript(abroad.config, layers).loaded);
    // A waypoint of the right country at another location leaves the kind unloaded, whereas one at
    // location 78 from abroad loaded it above. The two conditions are thus not interchangeable.
    MapFixture elsewhere;
    QVERIFY(elsewhere.waypoint("FR3", "FR3", "W2", 1, 77, "FR"));
    QVERIFY(!waypointMarkersScript(elsewhere.config, layers).loaded);
}

QTEST_MAIN(TestMapScripts)
#include "tst_mapscripts.moc"
