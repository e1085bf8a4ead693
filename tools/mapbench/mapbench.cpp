// Times the map page with many markers: the program's own airport, navaid,
// waypoint and airway scripts, built from a generated database, evaluated in the
// real page, then drawn; then pans and zooms with every layer shown against the
// same with every layer hidden.
// Usage: mapbench [size[:segments] ...]   (default 1000 10000 50000 2600:3000; run with
// QT_QPA_PLATFORM=offscreen). A size alone has one airway per twenty navaids, joining
// navaids across the country; with segments, airways are chains of that many short legs,
// the shape of real ones.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextStream>
#include <QVariant>
#include <QVector>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "cglobalvar.h"
#include "fielddefs.h"
#include "geo.h"
#include "mapdata.h"

namespace {

// Carries one size's data from step to step: fillDatabase() sets the numbers of airports, navaids
// and waypoints it will insert, then buildScripts() compares them with what the builders report
// and adds the scripts and the airway point count.
struct Scripts
{
    QString airports, navaids, waypoints, airways;
    int apt = 0, nav = 0, wpt = 0, ats = 0;
};

// A table laid out as the dictionary says, so that the builders' column numbers hold.
bool createTable(QSqlDatabase db, const QString &table, const FieldDef *fields, int count)
{
    QStringList columns;
    for (int i = 0; i < count; ++i) {
        const char t = fields[i].type;
        // I, C and B become INTEGER, TEXT and BLOB; every other type letter becomes REAL.
        columns << fields[i].code + (t == 'I' ? " INTEGER" : t == 'C' ? " TEXT" : t == 'B' ? " BLOB" : " REAL");
    }
    return QSqlQuery(db).exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(',')));
}

// A QVariantMap is sorted by key, and keys() and the loop over the values follow the same order,
// so each value meets its own column however the caller listed them. An airport row becomes INSERT
// INTO APT (alat,alon,ctry,iden,name,ukey) with six question marks.
bool insert(QSqlDatabase db, const QString &table, const QVariantMap &values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << "?";
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, values.keys().join(','), marks.join(',')));
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// Takes coordinates in arc seconds, with longitudes already wrapped by the caller. The level
// letter is stored as its character code, so 'L' goes in as 76.
bool insertSegment(QSqlDatabase db, const QString &airway, int seqn, char level, const QString &from, const QString &to,
                   double lat1, double lon1, double lat2, double lon2)
{
    return insert(db, "ATSROUTE", {{"aaid", airway}, {"seqn", seqn}, {"levl", int(level)}, {"nvi1", from},
                                   {"nvc1", "FR"}, {"nvi2", to}, {"nvc2", "FR"}, {"lat1", lat1}, {"lon1", lon1},
                                   {"lat2", lat2}, {"lon2", lon2}});
}

// Airways as real ones run: twelve legs of 20 to 55 NM each, turning a little at every
// point and kept inside France, until the number of segments is reached.
bool fillChainedAirways(QSqlDatabase db, int segments)
{
    // The fixed seed gives the same airways on each run with the same standard library, so timings
    // from two builds can be compared.
    std::mt19937 random(15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double south = 42.5, north = 51.0, west = -4.8, east = 8.2;
    bool ok = true;
    // done counts segments over all airways, so the last airway may be shorter: 30 segments give
    // airways of 12, 12 and 6 legs.
    for (int done = 0, airway = 0; done < segments && ok; ++airway) {
        const QString name = QStringLiteral("UT%1").arg(airway);
        // Levels take turns by airway: UT0 is L, UT1 is H, UT2 is B, then L again.
        const char level = "LHB"[airway % 3];
        double lat = south + (north - south) * unit(random), lon = west + (east - west) * unit(random);
        double course = 2 * M_PI * unit(random);
        for (int leg = 0; leg < 12 && done < segments && ok; ++leg, ++done) {
            // Changes the course by at most 0.4 radians either way, about 23 degrees. Course 0 is
            // north, since its cosine goes into the latitude.
            course += (unit(random) - 0.5) * 0.8;
            // One degree of latitude is 60 NM, so a leg of 30 NM is 0.5 degrees.
            const double lengthDeg = (20 + 35 * unit(random)) / 60.0;
            double nextLat = lat + lengthDeg * std::cos(course);
            // Degrees of longitude shrink with the cosine of the latitude, so the eastward part is
            // stretched: at 46 degrees north, 0.5 becomes about 0.72 degrees.
            double nextLon = lon + lengthDeg * std::sin(course) / std::cos(lat * M_PI / 180);
            if (nextLat < south || nextLat > north || nextLon < west || nextLon > east) {
                // A leg that would cross the border is flown the opposite way with the same
                // length. The course itself is changed, so the legs after it also carry on from
                // the new direction.
                course += M_PI;
                nextLat = lat + lengthDeg * std::cos(course);
                nextLon = lon + lengthDeg * std::sin(course) / std::cos(lat * M_PI / 180);
            }
            // The end of one leg and the start of the next share a name and a position (UT0P0 to
            // UT0P1, then UT0P1 to UT0P2), which is what makes the rows a chain.
            ok = insertSegment(db, name, leg, level, QStringLiteral("%1P%2").arg(name).arg(leg),
                               QStringLiteral("%1P%2").arg(name).arg(leg + 1), lat * 3600, wrapLongitudeArcsec(lon * 3600),
                               nextLat * 3600, wrapLongitudeArcsec(nextLon * 3600));
            lat = nextLat;
            lon = nextLon;
        }
    }
    return ok;
}

// Rows spread over France, one marker kind per share of the total; one airway per
// twenty navaids, or chained airways of the given number of segments. Longitudes
// stored in 0..1296000 as the simulator's databases do.
bool fillDatabase(QSqlDatabase db, int total, int segments, Scripts &s)
{
    // Waypoints take what the two divisions leave over, so the three always add up to total: 1000
    // gives 100, 200 and 700. main() relies on this sum when it counts the markers on the page.
    s.apt = total / 10;
    s.nav = total / 5;
    s.wpt = total - s.apt - s.nav;
    // 64-bit products: i * 104729 passes the int range from i = 20506 on.
    auto lat = [](int i, int n) { return (42.5 + 8.5 * ((qint64(i) * 7919) % n) / double(n)) * 3600.0; };
    // Multiplying by a prime modulo n scatters neighbouring rows, and gives each row its own
    // longitude unless n is a multiple of that prime. For i = 1 and n = 100 the remainder is 29,
    // so the longitude is -1.03 degrees or -3708 arc seconds before wrapping. The latitude uses
    // another prime so that the points do not fall on one diagonal.
    auto lon = [](int i, int n) {
        return wrapLongitudeArcsec((-4.8 + 13.0 * ((qint64(i) * 104729) % n) / double(n)) * 3600.0);
    };
    if (!createTable(db, "APT", fieldsAPT, fieldsAPTCount) || !createTable(db, "NAV", fieldsNAV, fieldsNAVCount)
        || !createTable(db, "WPT", fieldsWPT, fieldsWPTCount)
        || !createTable(db, "ATSROUTE", fieldsATSROUTE, fieldsATSROUTECount))
        return false;
    // One transaction for all rows; without it SQLite would commit each insert on its own, which
    // is far slower for tens of thousands of rows.
    db.transaction();
    bool ok = true;
    for (int i = 0; i < s.apt && ok; ++i) {
        const QString id = QStringLiteral("LF%1").arg(i, 4, 10, QChar('0'));
        ok = insert(db, "APT", {{"ukey", id}, {"iden", id}, {"name", "AERODROME " + id}, {"ctry", "FR"},
                                {"alat", lat(i, s.apt)}, {"alon", lon(i, s.apt)}});
    }
    for (int i = 0; i < s.nav && ok; ++i) {
        const QString id = QStringLiteral("N%1").arg(i);
        // ntyp alternates between 1 and 8 while nuse runs from 1 to 5, so ten rows in a row cover
        // each pairing of the two.
        ok = insert(db, "NAV", {{"ukey", "FR5" + id}, {"iden", id}, {"name", "STATION " + id}, {"nfrq", 115.3},
                                {"ctry", "FR"}, {"ntyp", i % 2 ? 8 : 1}, {"nuse", 1 + i % 5},
                                {"nlat", lat(i, s.nav)}, {"nlon", lon(i, s.nav)}});
    }
    for (int i = 0; i < s.wpt && ok; ++i) {
        const QString name = QStringLiteral("W%1").arg(i);
        ok = insert(db, "WPT", {{"iden", name}, {"ukey", name + "FR"}, {"name", name}, {"ctry", "FR"}, {"wloc", 78},
                                {"wuse", 1 + i % 6}, {"wlat", lat(i, s.wpt)}, {"wlon", lon(i, s.wpt)}});
    }
    if (segments > 0)
        ok = ok && fillChainedAirways(db, segments);
    // Each row joins navaid i to i + 1, hence the bound. With 200 navaids, i runs from 0 to 198
    // and nine values are skipped, which leaves 190 segments: ten airways of 19 each.
    for (int i = 0; segments == 0 && i + 1 < s.nav && ok; ++i) {
        if (i % 20 == 19)
            continue; // the last navaid of each group ends its airway
        ok = insertSegment(db, QStringLiteral("UN%1").arg(i / 20), i % 20, "LHB"[(i / 20) % 3],
                           QStringLiteral("N%1").arg(i), QStringLiteral("N%1").arg(i + 1), lat(i, s.nav), lon(i, s.nav),
                           lat(i + 1, s.nav), lon(i + 1, s.nav));
    }
    // commit() stands first so that the transaction is closed even after a failed insert; ok still
    // makes the result false.
    return db.commit() && ok;
}

// Needs the counts from fillDatabase() in s. Airports, navaids and waypoints must match them
// exactly, so a builder that drops rows cannot pass for a fast one. The airway count is only kept
// for the report.
bool buildScripts(CGlobalVar &config, Scripts &s)
{
    const LayerStates layers;
    const MarkerScript apt = airportMarkersScript(config, layers);
    const MarkerScript nav = navaidMarkersScript(config, layers);
    const MarkerScript wpt = waypointMarkersScript(config, layers);
    const MarkerScript ats = airwaysScript(config, kMapCountry, layers);
    s.airports = apt.script;
    s.navaids = nav.script;
    s.waypoints = wpt.script;
    s.airways = ats.script;
    s.ats = ats.count;
    return apt.loaded && nav.loaded && wpt.loaded && ats.loaded && apt.count == s.apt && nav.count == s.nav
           && wpt.count == s.wpt;
}

// Runs script, lets the page draw its next frames, and returns the milliseconds taken.
qint64 timeWithDraw(QWebView &view, const QString &script)
{
    QWebFrame *frame = view.page()->mainFrame();
    QElapsedTimer t;
    t.start();
    // The added text begins with a semicolon, so callers may leave out their last one. The flag is
    // cleared before the frame is requested and set by the frame's callback.
    frame->evaluateJavaScript(script + QStringLiteral(";window.brisanelBenchDone = false;"
                                                     "L.Util.requestAnimFrame(function () { window.brisanelBenchDone = true; });"));
    // The callback can only run while events are processed, so this polls in turns of up to 5 ms.
    // After 60 seconds it gives up, and the time returned is then simply that long.
    while (!frame->evaluateJavaScript("window.brisanelBenchDone").toBool() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // grab() paints the widget at once, so the cost of painting is part of the time returned.
    view.grab();
    return t.elapsed();
}

// Works on its own copy, so the caller's order is kept. With an even count it takes the upper of
// the two middle values: the fourth smallest of six.
qint64 median(QVector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

struct ViewTimes
{
    qint64 pan = 0, zoom = 0;
};

// Pans and zooms at one zoom with every layer shown and with every layer hidden, the two
// taken in turn so that both see the same machine; medians of each.
void shownAgainstHidden(QWebView &view, int zoom, ViewTimes &shown, ViewTimes &hidden)
{
    // Uses the lists that the marker scripts define on the page, so those scripts must have been
    // evaluated before shownAgainstHidden() is called.
    const QString showAll = QStringLiteral(
        "ArptMgr.addMarkers(listApt);VORMgr.addMarkers(listVOR);NDBRteMgr.addMarkers(listNDBRte);"
        "NDBTermMgr.addMarkers(listNDBTerm);WPTRteMgr.addMarkers(listWptRte);WPTTermMgr.addMarkers(listWptTerm);"
        "WPTVfrMgr.addMarkers(listWptVfr);showATS('L',1);showATS('H',1);showATS('B',1)");
    const QString hideAll = QStringLiteral(
        "ArptMgr.clearMarkers();VORMgr.clearMarkers();NDBRteMgr.clearMarkers();NDBTermMgr.clearMarkers();"
        "WPTRteMgr.clearMarkers();WPTTermMgr.clearMarkers();WPTVfrMgr.clearMarkers();"
        "showATS('L',0);showATS('H',0);showATS('B',0)");
    timeWithDraw(view, QStringLiteral("map.setCenter(new google.maps.LatLng(46.6,2.4));map.setZoom(%1)").arg(zoom));
    // Index 0 holds the times with the layers shown, index 1 those with them hidden. Three rounds
    // of two moves give six values in each.
    QVector<qint64> pans[2], zooms[2];
    for (int round = 0; round < 3; ++round) {
        for (int state = 0; state < 2; ++state) {
            // The time for switching the layers is thrown away; only the moves after it are
            // recorded.
            timeWithDraw(view, state == 0 ? showAll : hideAll);
            // The two pans cancel each other, as do the two zooms below, so each state and round
            // starts from the same view. Animation is off because its fixed duration would hide
            // the real cost.
            pans[state] << timeWithDraw(view, "brisanelLeaflet.panBy([300,0],{animate:false})")
                        << timeWithDraw(view, "brisanelLeaflet.panBy([-300,0],{animate:false})");
            zooms[state] << timeWithDraw(view, QStringLiteral("brisanelLeaflet.setZoom(%1,{animate:false})").arg(zoom + 1))
                         << timeWithDraw(view, QStringLiteral("brisanelLeaflet.setZoom(%1,{animate:false})").arg(zoom));
        }
    }
    // The last state was hidden, so the layers are put back for whatever the caller measures next.
    timeWithDraw(view, showAll);
    shown.pan = median(pans[0]);
    shown.zoom = median(zooms[0]);
    hidden.pan = median(pans[1]);
    hidden.zoom = median(zooms[1]);
}

// Times are whole milliseconds and can be 0, in which case a dash stands in for the division.
QString ratio(qint64 a, qint64 b)
{
    return b > 0 ? QString::number(double(a) / b, 'f', 2) : QStringLiteral("-");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<QPair<int, int>> sizes; // markers, chained airway segments (0: one airway per twenty navaids)
    for (int i = 1; i < argc; ++i) {
        const QStringList parts = QString(argv[i]).split(':');
        const int n = parts.at(0).toInt(), segments = parts.size() > 1 ? parts.at(1).toInt() : 0;
        // "2600:3000" gives 2600 markers and 3000 segments. Text that is not a number reads as 0,
        // so "abc" is dropped, as is anything with more than two parts.
        if (n > 0 && segments >= 0 && parts.size() <= 2)
            sizes << qMakePair(n, segments);
    }
    // Also reached when none of the arguments given could be used.
    if (sizes.isEmpty())
        sizes = {{1000, 0}, {10000, 0}, {50000, 0}, {2600, 3000}};
    QStringList comparison;

    QTextStream out(stdout);
    out << "Times in ms. build: the program's four scripts from the database; eval: one script per kind as\n"
           "the program sends it; draw: first frame after them; wpt off/on: the largest layer switched off then\n"
           "on; pan: a 300 px move; zoom: one level in.\n"
           "  markers  build  eval-apt  eval-nav  eval-wpt  eval-ats  draw  wpt-off  wpt-on   pan  zoom  script-MB\n";
    for (int k = 0; k < sizes.size(); ++k) {
        const int n = sizes.at(k).first, segments = sizes.at(k).second;
        // A new view for each size, so no markers or scripts from the size before are left on the
        // page.
        QWebView view;
        view.resize(1200, 900);
        view.show();
        bool done = false;
        QEventLoop loop;
        QObject::connect(&view, &QWebView::loadFinished, &loop, [&] { done = true; loop.quit(); });
        // Ends the wait after 30 seconds at the latest; done is then still false and the run stops
        // with an error.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        view.load(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/gm_brisanel_fr.html"));
        // If the load has already finished, quit() was called before the loop ran and would have
        // no effect, so the loop is entered only while there is something to wait for.
        if (!done)
            loop.exec();
        if (!done) {
            fprintf(stderr, "page did not load\n");
            return 1;
        }
        QWebFrame *frame = view.page()->mainFrame();
        timeWithDraw(view, "map.setCenter(new google.maps.LatLng(46.6,2.4));map.setZoom(6)");
        // Before the first size, the page is timed without markers. This gives the first row of
        // the table, with dashes in the columns that need data, and the view is then set back to
        // zoom 6.
        if (k == 0) {
            const qint64 pan0 = timeWithDraw(view, "brisanelLeaflet.panBy([300,0],{animate:false})");
            const qint64 zoom0 = timeWithDraw(view, "brisanelLeaflet.setZoom(7,{animate:false})");
            timeWithDraw(view, "map.setCenter(new google.maps.LatLng(46.6,2.4));map.setZoom(6)");
            out << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11  %12\n")
                       .arg(0, 9).arg("-", 5).arg("-", 8).arg("-", 8).arg("-", 8).arg("-", 8).arg("-", 4).arg("-", 7)
                       .arg("-", 6).arg(pan0, 5).arg(zoom0, 4).arg("-", 9);
        }

        QTemporaryDir dir;
        // Each round has its own connection name, which the builders later use to reach the
        // database.
        const QString connection = QStringLiteral("mapbench%1").arg(k);
        Scripts s;
        {
            // The handle is confined to this block because removeDatabase() at the end of the
            // round expects no handle still in use. The connection itself stays open under its
            // name.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
            db.setDatabaseName(dir.filePath("bench.db"));
            if (!db.open() || !fillDatabase(db, n, segments, s)) {
                fprintf(stderr, "cannot make the bench database\n");
                return 1;
            }
        }
        CGlobalVar config;
        // The three settings take a connection name, and all four tables are in one file, so the
        // same name serves for each.
        config.dbGEN = config.dbWPT = config.dbROUTE = connection;

        QElapsedTimer t;
        t.start();
        if (!buildScripts(config, s)) {
            fprintf(stderr, "the scripts lack markers\n");
            return 1;
        }
        // restart() returns the time so far and starts again from zero, so each reading covers
        // just the step before it. No events are processed between the four scripts, which leaves
        // the drawing to the step after them.
        const qint64 buildMs = t.restart();
        frame->evaluateJavaScript(s.airports);
        const qint64 aptMs = t.restart();
        frame->evaluateJavaScript(s.navaids);
        const qint64 navMs = t.restart();
        frame->evaluateJavaScript(s.waypoints);
        const qint64 wptMs = t.restart();
        frame->evaluateJavaScript(s.airways);
        const qint64 atsMs = t.restart();
        // With an empty script, what is timed is the wait for the next frame and the painting of
        // what the four scripts added.
        const qint64 drawMs = timeWithDraw(view, QString());
        const qint64 offMs = timeWithDraw(view, "WPTRteMgr.clearMarkers()");
        const qint64 onMs = timeWithDraw(view, "WPTRteMgr.addMarkers(listWptRte)");
        const qint64 panMs = timeWithDraw(view, "brisanelLeaflet.panBy([300,0],{animate:false})");
        const qint64 zoomMs = timeWithDraw(view, "brisanelLeaflet.setZoom(7,{animate:false})");

        const QVariant count = frame->evaluateJavaScript(
            "listApt.length+listVOR.length+listNDBRte.length+listNDBTerm.length+listWptRte.length+listWptTerm.length+listWptVfr.length");
        // A wrong count gives a warning and the run goes on. Airways are not in the sum, as n
        // covers only airports, navaids and waypoints.
        if (count.toInt() != n)
            fprintf(stderr, "warning: %d markers on the page, %d sent\n", count.toInt(), n);
        // size() counts UTF-16 units, so this is millions of characters, not the memory the
        // strings take.
        const double mb = (s.airports.size() + s.navaids.size() + s.waypoints.size() + s.airways.size()) / 1e6;
        const QString label = segments ? QStringLiteral("%1:%2").arg(n).arg(segments) : QString::number(n);
        out << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11  %12\n")
                   .arg(label, 9).arg(buildMs, 5).arg(aptMs, 8).arg(navMs, 8).arg(wptMs, 8).arg(atsMs, 8).arg(drawMs, 4)
                   .arg(offMs, 7).arg(onMs, 6).arg(panMs, 5).arg(zoomMs, 4).arg(mb, 9, 'f', 2);
        // Shows the row now, since the comparison that follows can take long.
        out.flush();
        for (int zoom : {6, 10}) {
            ViewTimes shown, hidden;
            shownAgainstHidden(view, zoom, shown, hidden);
            // Kept back until all sizes are done, so that the second table does not break up the
            // first.
            comparison << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9")
                              .arg(label, 10).arg(s.ats, 6).arg(zoom, 4).arg(shown.pan, 9).arg(hidden.pan, 10)
                              .arg(ratio(shown.pan, hidden.pan), 5).arg(shown.zoom, 10).arg(hidden.zoom, 11)
                              .arg(ratio(shown.zoom, hidden.zoom), 5);
        }
        // Closes the database before dir goes out of scope and deletes its folder; some systems
        // refuse to delete a file that is still open.
        QSqlDatabase::removeDatabase(connection);
    }
    out << "\nEvery layer shown against every layer hidden, medians of six moves (ms): pan 300 px, zoom one level\n"
           "in or out, at the zoom given; points: airway points sent.\n"
           "   markers  points  zoom  pan-shown  pan-hidden  ratio  zoom-shown  zoom-hidden  ratio\n";
    for (const QString &line : comparison)
        out << line << "\n";
    return 0;
}
