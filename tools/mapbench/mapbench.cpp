// Times the map page with many markers: the program's own airport, navaid,
// waypoint and airway scripts, built from a generated database, evaluated in the
// real page, then drawn; then pans and zooms with every layer shown against the
// same with every layer hidden, with the country outlines and without, and with a
// flight plan of 0, 100 and 500 points. Each figure is the page's own cost: the
// script, then the view painted at once into an image, with no wait for a frame.
// Usage: mapbench [size[:segments] ...]   (default 1000 10000 50000 2600:3000; run with
// QT_QPA_PLATFORM=offscreen). A size alone has one airway per twenty navaids, joining
// navaids across the country; with segments, airways are chains of that many short legs,
// the shape of real ones. The outline and plan figures are taken on the empty page and
// on the last size.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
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

// The page's own cost of one change: the script, the frames it asked for run at once
// (the drawings Leaflet leaves to the next frame), then the whole view painted into an
// image. No frame's wait is counted.
struct Cost
{
    double script = 0, repaint = 0;
    double total() const { return script + repaint; }
};

const char *const kBenchHelpers =
    "window.brisanelBench = {"
    // Redraws the canvases that wait for a frame, now.
    "  flush: function () {"
    "    brisanelLeaflet.eachLayer(function (l) {"
    "      if (l instanceof L.Canvas && l._redrawRequest) {"
    "        L.Util.cancelAnimFrame(l._redrawRequest); l._redrawRequest = null; l._redraw();"
    "      }"
    "    });"
    "  },"
    // The country outlines and their canvas, taken off the map and put back.
    "  outlines: null,"
    "  showOutlines: function (on) {"
    "    if (!this.outlines) {"
    "      var self = this;"
    "      brisanelLeaflet.eachLayer(function (l) { if (l instanceof L.GeoJSON) { self.outlines = l; } });"
    "      this.outlineRenderer = this.outlines.getLayers()[0].options.renderer;"
    "    }"
    "    if (on && !brisanelLeaflet.hasLayer(this.outlines)) { brisanelLeaflet.addLayer(this.outlines); }"
    "    if (!on && brisanelLeaflet.hasLayer(this.outlines)) {"
    "      brisanelLeaflet.removeLayer(this.outlines); brisanelLeaflet.removeLayer(this.outlineRenderer);"
    "    }"
    "  },"
    // A plan of n points named as the program names them: a walk of 15 to 40 NM legs,
    // turning a little at every point and kept inside France, or points anywhere in
    // France, each leg across the country.
    "  plan: function (n, spread) {"
    "    var seed = 24, lat = 46.6, lng = 2.4, course = 0.7;"
    "    function unit() { seed = (seed * 16807) % 2147483647; return seed / 2147483647; }"
    "    clearFP();"
    "    for (var i = 0; i < n; i++) {"
    "      var name = i % 7 === 0 ? 'LF' + String.fromCharCode(65 + i % 26) + String.fromCharCode(65 + (i * 7) % 26)"
    "                 : (i % 3 === 0 ? 'WP' + ('00' + i).slice(-3) : 'P' + i + 'X');"
    "      addPointToFp(new google.maps.LatLng(lat, lng), name);"
    "      if (spread) { lat = 42.8 + 8 * unit(); lng = -4.5 + 12.3 * unit(); continue; }"
    "      course += (unit() - 0.5) * 0.8;"
    "      var d = (15 + 25 * unit()) / 60, nlat = lat + d * Math.cos(course),"
    "          nlng = lng + d * Math.sin(course) / Math.cos(lat * Math.PI / 180);"
    "      if (nlat < 42.8 || nlat > 50.8 || nlng < -4.5 || nlng > 7.8) {"
    "        course += Math.PI; nlat = lat + d * Math.cos(course); nlng = lng + d * Math.sin(course) / Math.cos(lat * Math.PI / 180);"
    "      }"
    "      lat = nlat; lng = nlng;"
    "    }"
    "    pushFP();"
    "  }"
    "};";

// Lets the page settle: its pending frames are drawn, outside any figure.
void settle(QWebView &view)
{
    QWebFrame *frame = view.page()->mainFrame();
    QElapsedTimer t;
    t.start();
    frame->evaluateJavaScript(QStringLiteral("window.brisanelBenchDone = false;"
                                             "L.Util.requestAnimFrame(function () { window.brisanelBenchDone = true; });"));
    while (!frame->evaluateJavaScript("window.brisanelBenchDone").toBool() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

Cost timeCost(QWebView &view, const QString &script)
{
    settle(view);
    QWebFrame *frame = view.page()->mainFrame();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    Cost cost;
    QElapsedTimer t;
    t.start();
    frame->evaluateJavaScript(script + QStringLiteral(";brisanelBench.flush()"));
    cost.script = t.nsecsElapsed() / 1e6;
    {
        QPainter painter(&image);
        t.restart();
        frame->render(&painter);
        cost.repaint = t.nsecsElapsed() / 1e6;
    }
    return cost;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Medians of script and of repaint, each on its own.
struct Costs
{
    QVector<double> script, repaint;
    void add(const Cost &c)
    {
        script << c.script;
        repaint << c.repaint;
    }
    Cost median() const
    {
        Cost c;
        c.script = ::median(script);
        c.repaint = ::median(repaint);
        return c;
    }
};

struct ViewTimes
{
    Cost pan, zoom;
};

// Pans of 300 px right and back and zooms one level in and out, from the view as it is.
void addMoves(QWebView &view, int zoom, Costs &pans, Costs &zooms)
{
    pans.add(timeCost(view, "brisanelLeaflet.panBy([300,0],{animate:false})"));
    pans.add(timeCost(view, "brisanelLeaflet.panBy([-300,0],{animate:false})"));
    zooms.add(timeCost(view, QStringLiteral("brisanelLeaflet.setZoom(%1,{animate:false})").arg(zoom + 1)));
    zooms.add(timeCost(view, QStringLiteral("brisanelLeaflet.setZoom(%1,{animate:false})").arg(zoom)));
}

QString centreAt(int zoom)
{
    return QStringLiteral("map.setCenter(new google.maps.LatLng(46.6,2.4));map.setZoom(%1)").arg(zoom);
}

const QString kShowAll = QStringLiteral(
    "ArptMgr.addMarkers(listApt);VORMgr.addMarkers(listVOR);NDBRteMgr.addMarkers(listNDBRte);"
    "NDBTermMgr.addMarkers(listNDBTerm);WPTRteMgr.addMarkers(listWptRte);WPTTermMgr.addMarkers(listWptTerm);"
    "WPTVfrMgr.addMarkers(listWptVfr);showATS('L',1);showATS('H',1);showATS('B',1)");
const QString kHideAll = QStringLiteral(
    "ArptMgr.clearMarkers();VORMgr.clearMarkers();NDBRteMgr.clearMarkers();NDBTermMgr.clearMarkers();"
    "WPTRteMgr.clearMarkers();WPTTermMgr.clearMarkers();WPTVfrMgr.clearMarkers();"
    "showATS('L',0);showATS('H',0);showATS('B',0)");

// Pans and zooms at one zoom with every layer shown and with every layer hidden, the two
// taken in turn so that both see the same machine; medians of each.
void shownAgainstHidden(QWebView &view, int zoom, ViewTimes &shown, ViewTimes &hidden)
{
    timeCost(view, centreAt(zoom));
    Costs pans[2], zooms[2];
    for (int round = 0; round < 3; ++round) {
        for (int state = 0; state < 2; ++state) {
            timeCost(view, state == 0 ? kShowAll : kHideAll);
            addMoves(view, zoom, pans[state], zooms[state]);
        }
    }
    timeCost(view, kShowAll);
    shown = {pans[0].median(), zooms[0].median()};
    hidden = {pans[1].median(), zooms[1].median()};
}

QString ms(double v)
{
    return QString::number(v, 'f', v < 10 ? 1 : 0);
}

// "script+repaint" in ms.
QString cost(const Cost &c)
{
    return ms(c.script) + '+' + ms(c.repaint);
}

QString ratio(double a, double b)
{
    return b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("-");
}

bool loadPage(QWebView &view)
{
    bool done = false;
    QEventLoop loop;
    QObject::connect(&view, &QWebView::loadFinished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    view.load(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/gm_brisanel_fr.html"));
    if (!done)
        loop.exec();
    if (done)
        view.page()->mainFrame()->evaluateJavaScript(kBenchHelpers);
    return done;
}

// Pans and zooms with the country outlines and without them, in turn.
void outlineRows(QWebView &view, const QString &label, QStringList &rows)
{
    for (int zoom : {6, 10}) {
        timeCost(view, centreAt(zoom));
        Costs pans[2], zooms[2];
        for (int round = 0; round < 3; ++round) {
            for (int state = 0; state < 2; ++state) {
                timeCost(view, QStringLiteral("brisanelBench.showOutlines(%1)").arg(state == 0 ? "true" : "false"));
                addMoves(view, zoom, pans[state], zooms[state]);
            }
        }
        timeCost(view, "brisanelBench.showOutlines(true)");
        const Cost withPan = pans[0].median(), withoutPan = pans[1].median();
        const Cost withZoom = zooms[0].median(), withoutZoom = zooms[1].median();
        rows << QString("%1  %2  %3  %4  %5  %6")
                    .arg(label, 9).arg(zoom, 4).arg(cost(withPan), 11).arg(cost(withoutPan), 11)
                    .arg(cost(withZoom), 11).arg(cost(withoutZoom), 11);
    }
}

// A plan of 0, 100 and 500 points of each shape drawn, then pans and zooms at two zooms;
// the three sizes taken in turn so that all see the same machine.
void planRows(QWebView &view, const QString &label, QStringList &rows)
{
    const int sizes[] = {0, 100, 500};
    for (int spread = 0; spread < 2; ++spread) {
        for (int zoom : {6, 10}) {
            Costs draws[3], pans[3], zooms[3];
            for (int round = 0; round < 3; ++round) {
                for (int k = 0; k < 3; ++k) {
                    timeCost(view, centreAt(zoom));
                    draws[k].add(timeCost(view, QStringLiteral("brisanelBench.plan(%1,%2)").arg(sizes[k]).arg(spread)));
                    addMoves(view, zoom, pans[k], zooms[k]);
                }
            }
            const Cost base = pans[0].median();
            for (int k = 0; k < 3; ++k) {
                const Cost pan = pans[k].median();
                rows << QString("%1  %2  %3  %4  %5  %6  %7  %8")
                            .arg(label, 9).arg(spread ? "spread" : "walk", 6).arg(sizes[k], 6).arg(zoom, 4)
                            .arg(cost(draws[k].median()), 11).arg(cost(pan), 11).arg(ratio(pan.total(), base.total()), 5)
                            .arg(cost(zooms[k].median()), 11);
            }
            timeCost(view, "clearFP()");
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<QPair<int, int>> sizes; // markers, chained airway segments (0: one airway per twenty navaids)
    for (int i = 1; i < argc; ++i) {
        const QStringList parts = QString(argv[i]).split(':');
        const int n = parts.at(0).toInt(), segments = parts.size() > 1 ? parts.at(1).toInt() : 0;
        if (n > 0 && segments >= 0 && parts.size() <= 2)
            sizes << qMakePair(n, segments);
    }
    if (sizes.isEmpty())
        sizes = {{1000, 0}, {10000, 0}, {50000, 0}, {2600, 3000}};
    QStringList comparison, outlines, plans;

    QTextStream out(stdout);
    for (int k = 0; k < sizes.size(); ++k) {
        const int n = sizes.at(k).first, segments = sizes.at(k).second;
        QWebView view;
        view.resize(1200, 900); // the offscreen platform's own window size is small
        view.show();
        if (!loadPage(view)) {
            fprintf(stderr, "page did not load\n");
            return 1;
        }
        QWebFrame *frame = view.page()->mainFrame();
        timeCost(view, centreAt(6));
        if (k == 0) {
            const QVariantMap size = frame->evaluateJavaScript("brisanelLeaflet.getSize()").toMap();
            out << QString("Map of %1 x %2 px. Times in ms, script+repaint: the script with the drawings it leaves to the\n"
                           "next frame done at once, then the whole view painted into an image; no frame's wait counted.\n"
                           "build and eval: script alone. build: the program's four scripts from the database; eval: one\n"
                           "script per kind as the program sends it; draw: the drawing after them; wpt off/on: the largest\n"
                           "layer switched off then on; pan: a 300 px move; zoom: one level in.\n")
                       .arg(size.value("x").toInt()).arg(size.value("y").toInt());
            out << "  markers  build  eval-apt  eval-nav  eval-wpt  eval-ats      draw   wpt-off    wpt-on       pan      zoom  script-MB\n";
            const Cost pan0 = timeCost(view, "brisanelLeaflet.panBy([300,0],{animate:false})");
            const Cost zoom0 = timeCost(view, "brisanelLeaflet.setZoom(7,{animate:false})");
            timeCost(view, centreAt(6));
            out << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11  %12\n")
                       .arg(0, 9).arg("-", 5).arg("-", 8).arg("-", 8).arg("-", 8).arg("-", 8).arg("-", 8).arg("-", 8)
                       .arg("-", 8).arg(cost(pan0), 8).arg(cost(zoom0), 8).arg("-", 9);
            out.flush();
            outlineRows(view, "0", outlines);
            planRows(view, "0", plans);
            timeCost(view, centreAt(6));
        }

        QTemporaryDir dir;
        const QString connection = QStringLiteral("mapbench%1").arg(k);
        Scripts s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
            db.setDatabaseName(dir.filePath("bench.db"));
            if (!db.open() || !fillDatabase(db, n, segments, s)) {
                fprintf(stderr, "cannot make the bench database\n");
                return 1;
            }
        }
        CGlobalVar config;
        config.dbGEN = config.dbWPT = config.dbROUTE = connection;

        QElapsedTimer t;
        t.start();
        if (!buildScripts(config, s)) {
            fprintf(stderr, "the scripts lack markers\n");
            return 1;
        }
        const qint64 buildMs = t.restart();
        frame->evaluateJavaScript(s.airports);
        const qint64 aptMs = t.restart();
        frame->evaluateJavaScript(s.navaids);
        const qint64 navMs = t.restart();
        frame->evaluateJavaScript(s.waypoints);
        const qint64 wptMs = t.restart();
        frame->evaluateJavaScript(s.airways);
        const qint64 atsMs = t.restart();
        const Cost draw = timeCost(view, QString());
        const Cost off = timeCost(view, "WPTRteMgr.clearMarkers()");
        const Cost on = timeCost(view, "WPTRteMgr.addMarkers(listWptRte)");
        const Cost pan = timeCost(view, "brisanelLeaflet.panBy([300,0],{animate:false})");
        const Cost zoom = timeCost(view, "brisanelLeaflet.setZoom(7,{animate:false})");

        const QVariant count = frame->evaluateJavaScript(
            "listApt.length+listVOR.length+listNDBRte.length+listNDBTerm.length+listWptRte.length+listWptTerm.length+listWptVfr.length");
        if (count.toInt() != n)
            fprintf(stderr, "warning: %d markers on the page, %d sent\n", count.toInt(), n);
        const double mb = (s.airports.size() + s.navaids.size() + s.waypoints.size() + s.airways.size()) / 1e6;
        const QString label = segments ? QStringLiteral("%1:%2").arg(n).arg(segments) : QString::number(n);
        out << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11  %12\n")
                   .arg(label, 9).arg(buildMs, 5).arg(aptMs, 8).arg(navMs, 8).arg(wptMs, 8).arg(atsMs, 8)
                   .arg(cost(draw), 8).arg(cost(off), 8).arg(cost(on), 8).arg(cost(pan), 8).arg(cost(zoom), 8)
                   .arg(mb, 9, 'f', 2);
        out.flush();
        for (int zoom : {6, 10}) {
            ViewTimes shown, hidden;
            shownAgainstHidden(view, zoom, shown, hidden);
            comparison << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9")
                              .arg(label, 10).arg(s.ats, 6).arg(zoom, 4).arg(cost(shown.pan), 11)
                              .arg(cost(hidden.pan), 11).arg(ratio(shown.pan.total(), hidden.pan.total()), 5)
                              .arg(cost(shown.zoom), 11).arg(cost(hidden.zoom), 11)
                              .arg(ratio(shown.zoom.total(), hidden.zoom.total()), 5);
        }
        if (k == sizes.size() - 1) { // every layer shown
            outlineRows(view, label, outlines);
            planRows(view, label, plans);
        }
        QSqlDatabase::removeDatabase(connection);
    }
    out << "\nEvery layer shown against every layer hidden, medians of six moves (script+repaint, ms): pan 300 px,\n"
           "zoom one level in or out, at the zoom given; points: airway points sent.\n"
           "   markers  points  zoom    pan-shown   pan-hidden  ratio   zoom-shown  zoom-hidden  ratio\n";
    for (const QString &line : comparison)
        out << line << "\n";
    out << "\nThe country outlines apart: the same moves with the outlines and with them taken off the map, on the\n"
           "empty page and on the last size with every layer shown; medians of six moves.\n"
           "  markers  zoom    pan-with  pan-without    zoom-with  zoom-without\n";
    for (const QString &line : outlines)
        out << line << "\n";
    out << "\nA flight plan of 0, 100 and 500 points, on the empty page and on the last size with every layer\n"
           "shown; walk: legs of 15-40 NM over France; spread: points anywhere in France, legs across it; draw: the\n"
           "plan sent and drawn (median of three); ratio: pan against the same pan without a plan; medians of six\n"
           "moves, the three sizes taken in turn.\n"
           "  markers   shape  points  zoom         draw          pan  ratio         zoom\n";
    for (const QString &line : plans)
        out << line << "\n";
    return 0;
}
