// Times the map page with many markers: scripts of the program's shape for airports,
// navaids and waypoints, evaluated in the real page, then drawn.
// Usage: mapbench [size ...]   (default 1000 10000 50000; run with QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTextStream>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <cstdio>

namespace {

QString deg(double arcsec) { return QString::number(arcsec / 3600.0, 'f', 5); }

struct Scripts
{
    QString airports, navaids, waypoints;
    int apt = 0, nav = 0, wpt = 0;
};

// Positions spread over France, one marker kind per share of the total.
Scripts buildScripts(int total)
{
    Scripts s;
    s.apt = total / 10;
    s.nav = total / 5;
    s.wpt = total - s.apt - s.nav;
    // 64-bit products: i * 104729 passes the int range from i = 20506 on.
    auto lat = [](int i, int n) { return (42.5 + 8.5 * ((qint64(i) * 7919) % n) / double(n)) * 3600.0; };
    auto lon = [](int i, int n) { return (-4.8 + 13.0 * ((qint64(i) * 104729) % n) / double(n)) * 3600.0; };
    const QString info = QStringLiteral("<font color=blue><b>%1 %2</b><font color=black><br/>%3<br/>N 48 43' 31.00 - E 002 21' 34.00");

    QStringList cmds;
    for (int i = 0; i < s.apt; ++i) {
        const QString id = QStringLiteral("LF%1").arg(i, 4, 10, QChar('0'));
        cmds << QStringLiteral("addAPTMarker(new google.maps.LatLng(%1,%2),\"%3\",%4,\"%5\")")
                    .arg(deg(lat(i, s.apt)), deg(lon(i, s.apt)), id).arg(1).arg(info.arg("Airport", id, "AERODROME " + id));
    }
    cmds << "pushAPT();";
    s.airports = cmds.join(';');

    cmds.clear();
    for (int i = 0; i < s.nav; ++i) {
        const QString id = QStringLiteral("N%1").arg(i);
        const bool ndb = i % 2;
        cmds << QStringLiteral("add%1Marker(new google.maps.LatLng(%2,%3),\"%4-%5\",%6,\"%7\")")
                    .arg(ndb ? "NDB" : "VOR", deg(lat(i, s.nav)), deg(lon(i, s.nav)), id, "FR5" + id)
                    .arg(ndb ? 1 + i % 5 : 17).arg(info.arg(ndb ? "NDB" : "VOR", id, "STATION " + id));
    }
    cmds << "addNavMgr();" << "VORMgr.addMarkers(listVOR)" << "NDBRteMgr.addMarkers(listNDBRte)" << "NDBTermMgr.addMarkers(listNDBTerm)";
    s.navaids = cmds.join(';');

    cmds.clear();
    for (int i = 0; i < s.wpt; ++i) {
        const QString name = QStringLiteral("W%1").arg(i);
        const QString head = QStringLiteral("addWPTMarker(new google.maps.LatLng(%1,%2),\"%3-%4\",%6")
                                 .arg(deg(lat(i, s.wpt)), deg(lon(i, s.wpt)), name, name + "FR").arg(1 + i % 6);
        cmds << QStringLiteral("%1,\"%2\")").arg(head, info.arg("Waypoint", name, name));
    }
    cmds << "addWptMgr();" << "WPTRteMgr.addMarkers(listWptRte)" << "WPTTermMgr.addMarkers(listWptTerm)" << "WPTVfrMgr.addMarkers(listWptVfr)";
    s.waypoints = cmds.join(';');
    return s;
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
    out << "Times in ms. eval: one script per kind as the program sends it; draw: first frame after the three;\n"
           "wpt off/on: the largest layer switched off then on; pan: a 300 px move; zoom: one level in.\n"
           "markers  build  eval-apt  eval-nav  eval-wpt  draw  wpt-off  wpt-on   pan  zoom  script-MB\n";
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
            out << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11\n")
                       .arg(0, 7).arg("-", 5).arg("-", 8).arg("-", 8).arg("-", 8).arg("-", 4).arg("-", 7).arg("-", 6)
                       .arg(pan0, 5).arg(zoom0, 4).arg("-", 9);
        }

        QElapsedTimer t;
        t.start();
        const Scripts s = buildScripts(n);
        const qint64 buildMs = t.restart();
        frame->evaluateJavaScript(s.airports);
        const qint64 aptMs = t.restart();
        frame->evaluateJavaScript(s.navaids);
        const qint64 navMs = t.restart();
        frame->evaluateJavaScript(s.waypoints);
        const qint64 wptMs = t.restart();
        const qint64 drawMs = timeWithDraw(view, QString());
        const qint64 offMs = timeWithDraw(view, "WPTRteMgr.clearMarkers()");
        const qint64 onMs = timeWithDraw(view, "WPTRteMgr.addMarkers(listWptRte)");
        const qint64 panMs = timeWithDraw(view, "brisanelLeaflet.panBy([300,0],{animate:false})");
        const qint64 zoomMs = timeWithDraw(view, "brisanelLeaflet.setZoom(7,{animate:false})");

        const QVariant count = frame->evaluateJavaScript(
            "listApt.length+listVOR.length+listNDBRte.length+listNDBTerm.length+listWptRte.length+listWptTerm.length+listWptVfr.length");
        if (count.toInt() != n)
            fprintf(stderr, "warning: %d markers on the page, %d sent\n", count.toInt(), n);
        const double mb = (s.airports.size() + s.navaids.size() + s.waypoints.size()) / 1e6;
        out << QString("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11\n")
                   .arg(n, 7).arg(buildMs, 5).arg(aptMs, 8).arg(navMs, 8).arg(wptMs, 8).arg(drawMs, 4)
                   .arg(offMs, 7).arg(onMs, 6).arg(panMs, 5).arg(zoomMs, 4).arg(mb, 9, 'f', 2);
        out.flush();
    }
    return 0;
}
