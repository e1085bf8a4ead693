// Times the map page with many markers: the program's own airport, navaid,
// waypoint and airway scripts, built from a generated database, evaluated in the
// real page, then drawn.
// Usage: mapbench [size ...]   (default 1000 10000 50000; run with QT_QPA_PLATFORM=offscreen)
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
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <cstdio>

#include "cglobalvar.h"
#include "fielddefs.h"
#include "geo.h"
#include "mapdata.h"

namespace {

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
        columns << fields[i].code + (t == 'I' ? " INTEGER" : t == 'C' ? " TEXT" : t == 'B' ? " BLOB" : " REAL");
    }
    return QSqlQuery(db).exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(',')));
}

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

// Rows spread over France, one marker kind per share of the total; one airway per
// twenty navaids. Longitudes stored in 0..1296000 as the simulator's databases do.
bool fillDatabase(QSqlDatabase db, int total, Scripts &s)
{
    s.apt = total / 10;
    s.nav = total / 5;
    s.wpt = total - s.apt - s.nav;
    // 64-bit products: i * 104729 passes the int range from i = 20506 on.
    auto lat = [](int i, int n) { return (42.5 + 8.5 * ((qint64(i) * 7919) % n) / double(n)) * 3600.0; };
    auto lon = [](int i, int n) {
        return wrapLongitudeArcsec((-4.8 + 13.0 * ((qint64(i) * 104729) % n) / double(n)) * 3600.0);
    };
    if (!createTable(db, "APT", fieldsAPT, fieldsAPTCount) || !createTable(db, "NAV", fieldsNAV, fieldsNAVCount)
        || !createTable(db, "WPT", fieldsWPT, fieldsWPTCount)
        || !createTable(db, "ATSROUTE", fieldsATSROUTE, fieldsATSROUTECount))
        return false;
    db.transaction();
    bool ok = true;
    for (int i = 0; i < s.apt && ok; ++i) {
        const QString id = QStringLiteral("LF%1").arg(i, 4, 10, QChar('0'));
        ok = insert(db, "APT", {{"ukey", id}, {"iden", id}, {"name", "AERODROME " + id}, {"ctry", "FR"},
                                {"alat", lat(i, s.apt)}, {"alon", lon(i, s.apt)}});
    }
    for (int i = 0; i < s.nav && ok; ++i) {
        const QString id = QStringLiteral("N%1").arg(i);
        ok = insert(db, "NAV", {{"ukey", "FR5" + id}, {"iden", id}, {"name", "STATION " + id}, {"nfrq", 115.3},
                                {"ctry", "FR"}, {"ntyp", i % 2 ? 8 : 1}, {"nuse", 1 + i % 5},
                                {"nlat", lat(i, s.nav)}, {"nlon", lon(i, s.nav)}});
    }
    for (int i = 0; i < s.wpt && ok; ++i) {
        const QString name = QStringLiteral("W%1").arg(i);
        ok = insert(db, "WPT", {{"iden", name}, {"ukey", name + "FR"}, {"name", name}, {"ctry", "FR"}, {"wloc", 78},
                                {"wuse", 1 + i % 6}, {"wlat", lat(i, s.wpt)}, {"wlon", lon(i, s.wpt)}});
    }
    for (int i = 0; i + 1 < s.nav && ok; ++i) {
        if (i % 20 == 19)
            continue; // the last navaid of each group ends its airway
        const QString airway = QStringLiteral("UN%1").arg(i / 20);
        ok = insert(db, "ATSROUTE", {{"aaid", airway}, {"seqn", i % 20}, {"levl", int("LHB"[(i / 20) % 3])},
                                     {"nvi1", QStringLiteral("N%1").arg(i)}, {"nvc1", "FR"},
                                     {"nvi2", QStringLiteral("N%1").arg(i + 1)}, {"nvc2", "FR"},
                                     {"lat1", lat(i, s.nav)}, {"lon1", lon(i, s.nav)},
                                     {"lat2", lat(i + 1, s.nav)}, {"lon2", lon(i + 1, s.nav)}});
    }
    return db.commit() && ok;
}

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
    frame->evaluateJavaScript(script + QStringLiteral(";window.brisanelBenchDone = false;"
                                                     "L.Util.requestAnimFrame(function () { window.brisanelBenchDone = true; });"));
    while (!frame->evaluateJavaScript("window.brisanelBenchDone").toBool() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    view.grab();
    return t.elapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (int n = QString(argv[i]).toInt(); n > 0)
            sizes << n;
    if (sizes.isEmpty())
        sizes = {1000, 10000, 50000};

    QTextStream out(stdout);
    out << "Times in ms. build: the program's four scripts from the database; eval: one script per kind as\n"
           "the program sends it; draw: first frame after them; wpt off/on: the largest layer switched off then\n"
           "on; pan: a 300 px move; zoom: one level in.\n"
           "markers  build  eval-apt  eval-nav  eval-wpt  eval-ats  draw  wpt-off  wpt-on   pan  zoom  script-MB\n";
    for (int k = 0; k < sizes.size(); ++k) {
        const int n = sizes.at(k);
        QWebView view;
        view.resize(1200, 900);
        view.show();
        bool done = false;
        QEventLoop loop;
        QObject::connect(&view, &QWebView::loadFinished, &loop, [&] { done = true; loop.quit(); });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        view.load(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/gm_brisanel_fr.html"));
        if (!done)
            loop.exec();
        if (!done) {
            fprintf(stderr, "page did not load\n");
            return 1;
        }
        QWebFrame *frame = view.page()->mainFrame();
        timeWithDraw(view, "map.setCenter(new google.maps.LatLng(46.6,2.4));map.setZoom(6)");
        if (k == 0) {
            const qint64 pan0 = timeWithDraw(view, "brisanelLeaflet.panBy([300,0],{animate:false})");
            const qint64 zoom0 = timeWithDraw(view, "brisanelLeaflet.setZoom(7,{animate:false})");
            timeWithDraw(view, "map.setCenter(new google.maps.LatLng(46.6,2.4));map.setZoom(6)");
            out << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11  %12\n")
                       .arg(0, 7).arg("-", 5).arg("-", 8).arg("-", 8).arg("-", 8).arg("-", 8).arg("-", 4).arg("-", 7)
                       .arg("-", 6).arg(pan0, 5).arg(zoom0, 4).arg("-", 9);
        }

        QTemporaryDir dir;
        const QString connection = QStringLiteral("mapbench%1").arg(k);
        Scripts s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
            db.setDatabaseName(dir.filePath("bench.db"));
            if (!db.open() || !fillDatabase(db, n, s)) {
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
        const qint64 drawMs = timeWithDraw(view, QString());
        const qint64 offMs = timeWithDraw(view, "WPTRteMgr.clearMarkers()");
        const qint64 onMs = timeWithDraw(view, "WPTRteMgr.addMarkers(listWptRte)");
        const qint64 panMs = timeWithDraw(view, "brisanelLeaflet.panBy([300,0],{animate:false})");
        const qint64 zoomMs = timeWithDraw(view, "brisanelLeaflet.setZoom(7,{animate:false})");

        const QVariant count = frame->evaluateJavaScript(
            "listApt.length+listVOR.length+listNDBRte.length+listNDBTerm.length+listWptRte.length+listWptTerm.length+listWptVfr.length");
        if (count.toInt() != n)
            fprintf(stderr, "warning: %d markers on the page, %d sent\n", count.toInt(), n);
        const double mb = (s.airports.size() + s.navaids.size() + s.waypoints.size() + s.airways.size()) / 1e6;
        out << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11  %12\n")
                   .arg(n, 7).arg(buildMs, 5).arg(aptMs, 8).arg(navMs, 8).arg(wptMs, 8).arg(atsMs, 8).arg(drawMs, 4)
                   .arg(offMs, 7).arg(onMs, 6).arg(panMs, 5).arg(zoomMs, 4).arg(mb, 9, 'f', 2);
        out.flush();
        QSqlDatabase::removeDatabase(connection);
    }
    return 0;
}
