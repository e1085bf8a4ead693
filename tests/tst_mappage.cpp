// The map page in the real web engine: its globals, every command the program sends,
// the callbacks it makes into "mainWindow", and that it really draws.
#include <QtTest>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <climits>

namespace {

// Collects what the page writes to its console and its alerts; opens nothing.
class CatchingPage : public QWebPage
{
public:
    using QWebPage::QWebPage;
    // Lines join here as "source:line: message". Each load makes a new CatchingPage, so both lists
    // start empty and hold just what the current page has written; verifyNoPageError fails the
    // test if either has an entry.
    QStringList console;
    QStringList alerts;

protected:
    void javaScriptConsoleMessage(const QString &message, int line, const QString &source) override
    {
        console << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
    }
    // The base class shows an alert in a modal message box, which would hold the run until someone
    // closed it. Recording the text lets the page's script go on at once.
    void javaScriptAlert(QWebFrame *, const QString &msg) override { alerts << msg; }
};

} // namespace

// Stands in for the main window: records every call, and answers a deletion or an edit
// the way the program does, with a command evaluated inside the callback.
class FakeMainWindow : public QObject
{
    Q_OBJECT
public:
    // One entry per slot call, in the order the page made them, as "slot(arg|arg)". The object
    // outlives the pages, so load() empties the list, and a test that compares it exactly clears
    // it again just before the action it looks at.
    QStringList calls;
    // Not owned: it belongs to the page of the current view. It must be set before a page loads
    // and again for each new one, because the deletion slots and answerEdit() run script in it
    // without a null check.
    QWebFrame *frame = nullptr;
    // The marker script to run in reply to the next "new" or "modify" call; empty stands for an
    // editor closed without saving. No load resets it, so a test sets it just before the menu
    // choice and clears it right after.
    QString editScript;

public slots:
    // Being slots makes these callable from the page once the object is added to its window. They
    // do nothing but write the call down, with coordinates at five decimals: 48.5 and 2.25 give
    // "doCenter(48.50000|2.25000)".
    void doCenter(double latD, double lonD) { record("doCenter", {num(latD), num(lonD)}); }
    void doZoom(int zoom) { record("doZoom", {QString::number(zoom)}); }
    void doData(const QString &value) { record("doData", {value}); }
    void doSomething(const QString &param) { record("doSomething", {param}); }
    void doMoveSIT(double latD, double lonD) { record("doMoveSIT", {num(latD), num(lonD)}); }
    void doViewRwy(const QString &value) { record("doViewRwy", {value}); }
    void sAddAptToFp(const QString &param) { record("sAddAptToFp", {param}); }
    void sAddNavToFp(const QString &param) { record("sAddNavToFp", {param}); }
    void sAddWptToFp(const QString &param) { record("sAddWptToFp", {param}); }
    void sAddNewWptToFp(const QString &param, double latD, double lonD) { record("sAddNewWptToFp", {param, num(latD), num(lonD)}); }
    void sAddSitToFp(double latD, double lonD) { record("sAddSitToFp", {num(latD), num(lonD)}); }
    // The call is recorded before the answer runs, since the script may itself make the page call
    // back. That keeps the list in the order things began.
    void sAddWptToDB(const QString &title, double latD, double lonD)
    {
        record("sAddWptToDB", {title, num(latD), num(lonD)});
        answerEdit();
    }
    void sAddNavToDB(const QString &title, double latD, double lonD)
    {
        record("sAddNavToDB", {title, num(latD), num(lonD)});
        answerEdit();
    }
    void sDelNavFromDB(const QString &title)
    {
        record("sDelNavFromDB", {title});
        // This runs while the page is still inside its own call to this slot, so the page must
        // have set theLast before calling: delNavaid() gets no argument and finds the marker to
        // remove there. The value of the last expression is dropped.
        frame->evaluateJavaScript(QStringLiteral("delNavaid();theLast == null;"));
    }
    void sDelWptFromDB(const QString &title)
    {
        record("sDelWptFromDB", {title});
        frame->evaluateJavaScript(QStringLiteral("delWaypoint();theLast == null;"));
    }
    void sATS(const QString &wptName, const QString &navName) { record("sATS", {wptName, navName}); }
    void delAllSIDSTAR(const QString &aptKey) { record("delAllSIDSTAR", {aptKey}); }

public:
    // The opening parenthesis ends the name, so a slot whose name merely begins another's does not
    // match it. The entries come back whole and in call order, which lets tests use first(),
    // last() or an exact list.
    QStringList callsOf(const QString &slot) const
    {
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(slot + '('))
                out << c;
        return out;
    }

private:
    // Fixed notation with five decimals turns 2 into "2.00000" and never gives an exponent, so the
    // expected strings in the tables can be written by hand. Expected values must carry the same
    // five decimals.
    static QString num(double v) { return QString::number(v, 'f', 5); }
    void record(const char *slot, const QStringList &args)
    {
        // The two-argument form of arg() fills both places in one pass, so a percent sign and
        // digit inside a marker's title are not taken for a place to fill. An empty argument
        // leaves its place empty, as in "sAddWptToDB(|48.50000|2.25000)".
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(slot), args.join('|'));
    }
    void answerEdit()
    {
        if (!editScript.isEmpty())
            frame->evaluateJavaScript(editScript);
    }
};

// One FakeMainWindow serves the whole run, while nearly every test calls load() for a page of its
// own, so markers, plan and view never carry over. A test sends commands with js(), as the program
// would, then reads the result through state(), through the recorded calls or from the pixels of
// the view. The two tests that need an unusual start, withoutOutlines() and standalone(), build
// their view by hand.
class TestMapPage : public QObject
{
    Q_OBJECT
private:
    // Owns the page as its parent: deleting the view deletes the page and all the script state in
    // it. Null until the first test loads a page.
    QWebView *m_view = nullptr;
    CatchingPage *m_page = nullptr;
    FakeMainWindow *m_main = nullptr;

    // Runs a script in the page's global scope and returns the value of its last expression. A
    // script that gives no value yields an invalid QVariant, which reads as an empty string, 0 or
    // false.
    QVariant js(const QString &script) { return m_page->mainFrame()->evaluateJavaScript(script); }
    // The page hands its state over as JSON text, which is parsed anew at each call, so the object
    // returned is a snapshot and does not follow later commands. The detailed form is the one read
    // for the "...Items" arrays, with each marker's title, position, code and information text.
    QJsonObject state(bool details = false)
    {
        const QString text = js(details ? "brisanelMapState(true)" : "brisanelMapState()").toString();
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
    // Builds a fresh view and page, then waits in turn for the load to finish and for the map to
    // take the view's size. False means that one of these did not happen in time or that the
    // engine reported a failed load; callers wrap it in QVERIFY so that nothing runs on a
    // half-made page.
    bool load(const QString &file)
    {
        delete m_view;
        m_view = new QWebView;
        // The view as parent ties the page's life to it; setPage() alone does not hand over
        // ownership.
        m_page = new CatchingPage(m_view);
        m_view->setPage(m_page);
        m_view->resize(900, 700);
        m_main->calls.clear();
        // Set before the load begins, because the page may call its slots while it is still
        // loading.
        m_main->frame = m_page->mainFrame();
        // Each load starts with a new window object, and anything added to the old one is gone.
        // Adding "mainWindow" on this signal puts it in place before the page's own scripts run,
        // so they find it from their first line.
        connect(m_page->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, [this] {
            m_page->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("mainWindow"), m_main);
        });
        // The spy is made before load() so that a signal sent early is not missed.
        QSignalSpy loaded(m_view, &QWebView::loadFinished);
        m_view->load(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + '/' + file));
        // A wait() returns true just for a signal that comes while it waits. Without the look at
        // count() first, a load already finished would be waited for in vain for 20 seconds and
        // taken as failed.
        if (!(loaded.count() || loaded.wait(20000)))
            return false;
        m_view->show();
        // The map takes the size of the view shown only at its next frame; mouse positions
        // computed before would miss.
        if (!QTest::qWaitFor([this] { return js("brisanelLeaflet.getSize().x").toInt() == m_view->width(); }, 5000))
            return false;
        // loadFinished carries a flag that is false when the file could not be loaded, so the
        // signal alone is no proof of a good page.
        return loaded.first().first().toBool();
    }
    // The program's airport, navaid and waypoint scripts, as it builds them at each load.
    void sendDatabaseMarkers()
    {
        // Three airports, and the third has a title made to break quoting. After the C++ and then
        // the script escapes are taken away it is LF"Q\<X, and its information text writes the
        // same title with HTML entities. Tests of menus, hover and titles rely on it, and many
        // counts rely on there being three.
        js(QStringLiteral(
            "addAPTMarker(new google.maps.LatLng(48.72528,2.35944),\"LFPO\",1,\"<font color=blue><b>Airport LFPO</b>"
            "<font color=black><br/>PARIS ORLY<br/>N 48 43' 31.00 - E 002 21' 34.00\");"
            "addAPTMarker(new google.maps.LatLng(43.43556,5.21361),\"LFML\",1,\"<font color=blue><b>Airport LFML</b>"
            "<font color=black><br/>MARSEILLE PROVENCE<br/>N 43 26' 08.00 - E 005 12' 49.00\");"
            "addAPTMarker(new google.maps.LatLng(45.72639,5.09083),\"LF\\\"Q\\\\<X\",1,\"<font color=blue><b>Airport LF&quot;Q\\\\&lt;X</b>"
            "<font color=black><br/>A &amp; B<br/>N 45 43' 35.00 - E 005 05' 27.00\");"
            "pushAPT();"));
        // One VOR and two NDBs. The number after the title decides the layer of an NDB: 4 puts OL
        // among the terminal ones, 2 puts NTS on the en-route layer. The script ends by clearing
        // the terminal layer, so OL is in its list yet not shown until a test adds that layer.
        js(QStringLiteral(
            "addVORMarker(new google.maps.LatLng(49.01667,2.52000),\"PON-FR4PON1\",17,\"<font color=blue><b>VOR PON</b>"
            "<font color=black><br/>PONTOISE<br/>111.6 Mhz<br/>N 49 01' 00.00 - E 002 31' 12.00\");"
            "addNDBMarker(new google.maps.LatLng(48.60000,2.10000),\"OL-FR5OL1\",4,\"<font color=blue><b>NDB OL</b>"
            "<font color=black><br/>ORLY<br/>415 Khz<br/>N 48 36' 00.00 - E 002 06' 00.00\");"
            "addNDBMarker(new google.maps.LatLng(47.20000,-1.60000),\"NTS-FR5NTS1\",2,\"<font color=blue><b>NDB NTS</b>"
            "<font color=black><br/>NANTES<br/>388 Khz<br/>N 47 12' 00.00 - W 001 36' 00.00\");"
            "addNavMgr();;VORMgr.addMarkers(listVOR);NDBRteMgr.addMarkers(listNDBRte);NDBTermMgr.clearMarkers()"));
        // One waypoint for each layer: 1 goes to the en-route list, 4 to the terminal list, 6 to
        // the VFR list. All three layers end up shown. Changing a title, position or number here
        // changes what many tables below expect.
        js(QStringLiteral(
            "addWPTMarker(new google.maps.LatLng(48.41667,1.75000),\"ABUDA-ABUDAFR\",1,\"<font color=blue><b>Waypoint ABUDA</b>"
            "<font color=black><br/>ABUDA (1)<br/>N 48 25' 00.00 - E 001 45' 00.00\");"
            "addWPTMarker(new google.maps.LatLng(48.70000,2.20000),\"OL01-OL01FR\",4,\"<font color=blue><b>Waypoint OL01</b>"
            "<font color=black><br/>OL01 (4)<br/>N 48 42' 00.00 - E 002 12' 00.00\");"
            "addWPTMarker(new google.maps.LatLng(48.90000,2.00000),\"SIERRA-SIERRFR\",6,\"<font color=blue><b>Waypoint SIERRA</b>"
            "<font color=black><br/>SIERRA (6)<br/>N 48 54' 00.00 - E 002 00' 00.00\");"
            "addWptMgr();;WPTRteMgr.addMarkers(listWptRte);WPTTermMgr.addMarkers(listWptTerm);WPTVfrMgr.addMarkers(listWptVfr)"));
    }
    // QVERIFY2 returns from this helper alone: the test is marked as failed, but its caller runs
    // on to its next line. Most tests call it last, so it covers everything the page wrote from
    // its load onwards.
    void verifyNoPageError()
    {
        QVERIFY2(m_page->console.isEmpty(), qPrintable(m_page->console.join('\n')));
        QVERIFY2(m_page->alerts.isEmpty(), qPrintable(m_page->alerts.join('\n')));
    }
    // The database markers with every layer shown, the view at a centre and zoom.
    bool loadAllMarkersAt(double lat, double lng, int zoom)
    {
        if (!load("gm_brisanel_fr.html"))
            return false;
        sendDatabaseMarkers();
        // sendDatabaseMarkers() leaves the terminal NDB layer cleared. Adding it here means that a
        // missing terminal symbol or label is the work of the zoom level and not of a hidden
        // layer.
        js("NDBTermMgr.addMarkers(listNDBTerm)");
        js(QStringLiteral("map.setCenter(new google.maps.LatLng(%1,%2));map.setZoom(%3)").arg(lat).arg(lng).arg(zoom));
        return true;
    }
    // Moves the mouse onto the marker at a position and returns the hover text shown.
    QString hoverAt(double lat, double lng)
    {
        // A slow run (sanitizers, a loaded machine) may not have drawn the new view yet: the
        // moves are tried again, each time from the point the map gives now.
        const QString tooltip = QStringLiteral("var t = document.querySelector('.leaflet-tooltip'); t ? t.textContent : ''");
        // Each attempt takes 100 + 60 ms and then up to 1000 ms of waiting, so a test that expects
        // no hover text spends about 5.8 seconds here before it gets its empty string.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QTest::qWait(100); // the view takes its new centre
            // Five decimals keep a marker's position whole. The default form of arg() for a double
            // has six significant digits and would make 48.7253 of 48.72528, which at close zooms
            // is another pixel.
            const QVariantMap p = js(QStringLiteral("brisanelPage.containerPoint(%1, %2)").arg(lat, 0, 'f', 5).arg(lng, 0, 'f', 5)).toMap();
            const QPointF at(p["x"].toDouble(), p["y"].toDouble());
            // First a move to a point 30 px off in both directions, then one onto the marker. The
            // map thus sees the mouse arrive at the marker, even when an earlier attempt had left
            // it there.
            QMouseEvent near(QEvent::MouseMove, at + QPointF(30, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(m_view, &near);
            QTest::qWait(60); // the canvas looks for the hovered marker at most every 32 ms
            QMouseEvent over(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(m_view, &over);
            if (QTest::qWaitFor([&] { return !js(tooltip).toString().isEmpty(); }, 1000))
                return js(tooltip).toString();
        }
        // Also the expected result where a test checks that a marker not drawn takes no mouse.
        return QString(); // no hover text came
    }
    // The view drawn once the page has had time for its next frames; a view shown just now
    // tells the map its size within 200 ms.
    QImage grabView()
    {
        QTest::qWait(300);
        return m_view->grab().toImage();
    }
    // Sorted, so that a comparison does not depend on the order in which the map places its
    // labels. These are the identifiers beside the markers; those of the plan and the procedure
    // come from planLabels().
    QStringList labels()
    {
        QStringList out;
        for (const QJsonValue &v : state()["labels"].toArray())
            out << v.toString();
        out.sort();
        return out;
    }
    // The labels a route drew last.
    QStringList planLabels(const char *route)
    {
        // Not sorted: the order is that of the points along the route, and tests compare it. The
        // argument is a key of the page's state, "planDrawing" or "procedureDrawing".
        QStringList out;
        for (const QJsonValue &v : state()[route].toObject()["labels"].toArray())
            out << v.toString();
        return out;
    }
    // Gives whole pixels, counted from the top left of the view, for reading an image from
    // grabView(). The answer holds for the view as it is now, so it must be asked again after any
    // move or zoom.
    QPoint containerPoint(double lat, double lng)
    {
        const QVariantMap p = js(QStringLiteral("brisanelPage.containerPoint(%1, %2)").arg(lat, 0, 'f', 6).arg(lng, 0, 'f', 6)).toMap();
        return QPoint(qRound(p["x"].toDouble()), qRound(p["y"].toDouble()));
    }
    // The view shows a plan point at a position: its white centre ringed with the plan's colour.
    bool planShownAt(double lat, double lng)
    {
        // The picture is taken first, which gives the page time to draw, and the position is asked
        // afterwards, so both speak of the same view. The ring is read 4 px to the right of the
        // centre; its red must lead its green by more than 60, which white or grey never does.
        const QImage shot = grabView();
        const QPoint at = containerPoint(lat, lng);
        const QRgb centre = shot.pixel(at), ring = shot.pixel(at + QPoint(4, 0));
        const bool ok = qRed(centre) > 240 && qGreen(centre) > 240 && qBlue(centre) > 240 && qRed(ring) > qGreen(ring) + 60;
        if (!ok)
            qWarning("at %d,%d: centre %x, ring %x", at.x(), at.y(), centre, ring);
        return ok;
    }
    // A manager missing from the state gives -1, so a misspelt name cannot pass for an empty
    // layer, which gives 0.
    static int managerCount(const QJsonObject &s, const char *name) { return s["managers"].toObject()[name].toObject()["count"].toInt(-1); }
    // A missing manager reads as not shown. A check that a layer is hidden therefore goes with a
    // check of its count.
    static bool managerShown(const QJsonObject &s, const char *name) { return s["managers"].toObject()[name].toObject()["shown"].toBool(); }

private slots:
    // Runs once, before the first test. The fake window must exist before any load(), which hands
    // it to the page.
    void initTestCase()
    {
        m_main = new FakeMainWindow;
        // A menu of the web view itself would block the run: close any that opens.
        auto *guard = new QTimer(this);
        // A menu opened with exec() runs an event loop of its own, and timers still fire in it.
        // That is what lets this one close the menu from outside while the test is stuck behind
        // it.
        connect(guard, &QTimer::timeout, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        guard->start(200);
    }
    // The view goes first, and with it the page whose window holds m_main, so no script is left
    // that could call a deleted object.
    void cleanupTestCase()
    {
        delete m_view;
        delete m_main;
    }

    // Both language pages go through the same checks; they differ in their texts, which the test
    // looks at near its end.
    void globals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("fr") << "gm_brisanel_fr.html";
        QTest::newRow("en") << "gm_brisanel_en.html";
    }
    void globals()
    {
        QFETCH(QString, file);
        QVERIFY(load(file));
        verifyNoPageError();
        const QStringList functions = {
            "addAPTMarker", "pushAPT", "addVORMarker", "addNDBMarker", "addNavMgr", "addWPTMarker", "addWptMgr",
            "showATS", "addATS", "addToATS", "clearRunway", "drawRwy", "clearFP", "addPointToFp", "pushFP",
            "clearSS", "addPointToSS", "addSitMarker", "addAcftMrkr", "setAcftMrkr", "eraseAcftMrkr",
            "addWPTMarker2", "addVORMarker2", "addNDBMarker2", "delNavaid", "delWaypoint", "clearMarkerKind", "clearATS",
            "brisanelMapState",
            "google.maps.LatLng", "map.setCenter", "map.setZoom", "map.getCenter", "map.getZoom"};
        // These are names the program's scripts use bare, so each has to be reachable from the
        // global scope. For an undeclared name typeof gives "undefined" instead of raising an
        // error, and the message then tells which one is missing.
        for (const QString &f : functions)
            QVERIFY2(js(QStringLiteral("typeof %1").arg(f)).toString() == "function", qPrintable(f));
        const QStringList managers = {"ArptMgr", "VORMgr", "NDBRteMgr", "NDBTermMgr", "WPTRteMgr", "WPTTermMgr", "WPTVfrMgr"};
        for (const QString &m : managers) {
            QCOMPARE(js(QStringLiteral("typeof %1.addMarkers").arg(m)).toString(), QStringLiteral("function"));
            QCOMPARE(js(QStringLiteral("typeof %1.clearMarkers").arg(m)).toString(), QStringLiteral("function"));
        }
        const QStringList lists = {"listApt", "listVOR", "listNDBRte", "listNDBTerm", "listWptRte", "listWptTerm", "listWptVfr"};
        // The lists must exist and be empty from the start, since a layer command may name one
        // before any marker has been sent.
        for (const QString &l : lists)
            QVERIFY2(js(QStringLiteral("%1 instanceof Array && %1.length === 0").arg(l)).toBool(), qPrintable(l));
        // The deletion scripts end with "theLast == null;", and reading an undeclared variable
        // raises an error in script. The test with "in" proves that the variable is declared, the
        // strict comparison that it holds null and not undefined.
        QVERIFY(js("'theLast' in window && theLast === null").toBool());
        QCOMPARE(js("new google.maps.LatLng(48.5,-2.25).lat()").toDouble(), 48.5);
        QCOMPARE(js("new google.maps.LatLng(48.5,-2.25).lng()").toDouble(), -2.25);
        // Shows that the country outlines were found and read, which the page can do without, as
        // withoutOutlines() shows.
        QVERIFY(state()["countries"].toInt() > 200);
        // The texts of the page's language.
        QVERIFY(js("brisanelTexts.newWpt").toString().startsWith(file.contains("_fr") ? "Nouveau" : "New"));
        verifyNoPageError();
    }

    // Centre and zoom set by the program read back exactly, as the shutdown reads them.
    void viewReadBack_data()
    {
        // Position and zoom are kept as text so that the script gets exactly these characters; the
        // expected numbers stand in columns of their own because they can differ from what was
        // sent.
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<double>("expLat");
        QTest::addColumn<double>("expLng");
        QTest::addColumn<double>("expZoom");
        QTest::newRow("saved view") << "49.00000" << "2.00000" << "6" << 49.0 << 2.0 << 6.0;
        QTest::newRow("odd centre") << "43.43556" << "5.21361" << "11" << 43.43556 << 5.21361 << 11.0;
        QTest::newRow("west") << "47.12345" << "-1.98765" << "9" << 47.12345 << -1.98765 << 9.0;
        // A longitude beyond 180 comes back reduced by whole turns: 362.5 - 360 = 2.5.
        QTest::newRow("unreduced longitude") << "46.00000" << "362.50000" << "5" << 46.0 << 2.5 << 5.0;
        // The limit itself stays as it was sent: 180 must not turn into -180.
        QTest::newRow("antimeridian") << "-17.50000" << "180.00000" << "4" << -17.5 << 180.0 << 4.0;
    }
    void viewReadBack()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lng);
        QFETCH(QString, zoom);
        QFETCH(double, expLat);
        QFETCH(double, expLng);
        QFETCH(double, expZoom);
        QVERIFY(load("gm_brisanel_fr.html"));
        js(QStringLiteral("map.setCenter(new google.maps.LatLng(%1,%2));").arg(lat, lng));
        js(QStringLiteral("map.setZoom(%1)").arg(zoom));
        // QCOMPARE on doubles allows a difference of about one part in 10^12. A centre worked back
        // from the map's whole pixels would not pass, so the page has to keep the value it was
        // given.
        QCOMPARE(js("map.getCenter().lat()").toDouble(), expLat);
        QCOMPARE(js("map.getCenter().lng()").toDouble(), expLng);
        QCOMPARE(js("map.getZoom()").toDouble(), expZoom);
        // The page reports the view it was given.
        QVERIFY(!m_main->callsOf("doCenter").isEmpty());
        QVERIFY(!m_main->callsOf("doZoom").isEmpty());
        // The last report is the one that counts: setCenter() reports as well, with the zoom that
        // held before setZoom().
        QCOMPARE(m_main->callsOf("doZoom").last(), QStringLiteral("doZoom(%1)").arg(zoom));
        verifyNoPageError();
    }

    // Follows the markers from the program's scripts into the lists, and from the lists into the
    // layers. The two are separate: a list holds what was sent, a manager holds what is on show.
    void databaseMarkersAndLayers()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        // Layer commands sent before the markers exist do no harm.
        js("ArptMgr.addMarkers(listApt)");
        js("showATS('L',1)");
        sendDatabaseMarkers();
        verifyNoPageError();
        QJsonObject s = state(true);
        const QJsonObject lists = s["lists"].toObject();
        QCOMPARE(lists["listApt"].toInt(), 3);
        QCOMPARE(lists["listVOR"].toInt(), 1);
        QCOMPARE(lists["listNDBTerm"].toInt(), 1); // usage 4: terminal
        QCOMPARE(lists["listNDBRte"].toInt(), 1);
        QCOMPARE(lists["listWptRte"].toInt(), 1);
        QCOMPARE(lists["listWptTerm"].toInt(), 1);
        QCOMPARE(lists["listWptVfr"].toInt(), 1);
        QCOMPARE(managerCount(s, "ArptMgr"), 3);
        QVERIFY(managerShown(s, "ArptMgr"));
        QCOMPARE(managerCount(s, "VORMgr"), 1);
        QCOMPARE(managerCount(s, "NDBRteMgr"), 1);
        // The marker is in listNDBTerm, as checked above, but its layer was cleared at the end of
        // the navaid script. Clearing a layer must not empty the list, or switching it on again
        // would bring nothing back.
        QCOMPARE(managerCount(s, "NDBTermMgr"), 0);
        QVERIFY(!managerShown(s, "NDBTermMgr"));
        QCOMPARE(managerCount(s, "WPTVfrMgr"), 1);
        QVERIFY(s["navLoaded"].toBool() && s["wptLoaded"].toBool());

        // Titles come back as sent, quote, backslash and "<" included.
        const QJsonArray apts = s["listAptItems"].toArray();
        QCOMPARE(apts.at(0).toObject()["title"].toString(), QStringLiteral("LFPO"));
        QCOMPARE(apts.at(2).toObject()["title"].toString(), QStringLiteral("LF\"Q\\<X"));
        // The title is plain text, but the information text is markup and has to stay as it was
        // written, entities included.
        QVERIFY(apts.at(2).toObject()["info"].toString().contains("A &amp; B"));
        QCOMPARE(apts.at(1).toObject()["lat"].toDouble(), 43.43556);
        QCOMPARE(s["listNDBTermItems"].toArray().at(0).toObject()["code"].toInt(), 4);
        QCOMPARE(s["listVORItems"].toArray().at(0).toObject()["code"].toInt(), 17);

        // Every layer switch of the tool bar, off then on again.
        const QList<QPair<QString, QString>> layers = {
            {"ArptMgr", "listApt"}, {"VORMgr", "listVOR"}, {"NDBRteMgr", "listNDBRte"}, {"NDBTermMgr", "listNDBTerm"},
            {"WPTRteMgr", "listWptRte"}, {"WPTTermMgr", "listWptTerm"}, {"WPTVfrMgr", "listWptVfr"}};
        for (const auto &l : layers) {
            js(l.first + ".clearMarkers()");
            QCOMPARE(managerCount(state(), qPrintable(l.first)), 0);
            js(QStringLiteral("%1.addMarkers(%2)").arg(l.first, l.second));
            js(QStringLiteral("%1.addMarkers(%2)").arg(l.first, l.second)); // twice: no duplicates
            // The layer must hold exactly what its list holds after the double call. For the
            // airports that is 3, not 6.
            QCOMPARE(managerCount(state(), qPrintable(l.first)), state()["lists"].toObject()[l.second].toInt());
        }
        // A marker with an impossible position is left out, the rest of the script goes on.
        js("addWPTMarker(new google.maps.LatLng(NaN,2),\"BAD-BADFR\",1,\"x\");"
           "addWPTMarker(new google.maps.LatLng(48.1,2.1),\"GOOD-GOODFR\",1,\"y\")");
        // One position is not a number and is counted as skipped. The waypoint after it in the
        // same script still arrives, so the en-route list grows from ABUDA alone to 2.
        QCOMPARE(state()["skipped"].toInt(), 1);
        QCOMPARE(state()["lists"].toObject()["listWptRte"].toInt(), 2);
        verifyNoPageError();
    }

    // Levels are switched before any airway exists and the airways come later, so the page must
    // remember the choice for each level.
    void airways()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        js("showATS('L',0);showATS('H',1);showATS('B',0)");
        js("addATS('H');addToATS(new google.maps.LatLng(48.1,2.1),'PON');addToATS(new google.maps.LatLng(47.5,3.0),'ABUDA');"
           "addATS('L');addToATS(new google.maps.LatLng(45.0,1.0),'OL')");
        QJsonObject ats = state()["airways"].toObject();
        QVERIFY(ats["H"].toObject()["shown"].toBool());
        // The array has one entry for each airway of the level, and the entry is that airway's
        // number of points: here a single airway with two. clearKind() uses the size of the array
        // to count airways.
        QCOMPARE(ats["H"].toObject()["points"].toArray().at(0).toInt(), 2);
        QVERIFY(!ats["L"].toObject()["shown"].toBool());
        js("showATS('L',1)");
        QVERIFY(state()["airways"].toObject()["L"].toObject()["shown"].toBool());
        // Airways of a level never switched are shown.
        js("addATS('X');addToATS(new google.maps.LatLng(45.0,1.0),'OL')");
        QVERIFY(state()["airways"].toObject()["X"].toObject()["shown"].toBool());
        verifyNoPageError();
    }

    // Runways, plan, procedure, start marker: each family is cleared and sent again whole, so what
    // matters is that nothing of the previous sending stays behind.
    void runwaysPlanProcedure()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        js("clearRunway();drawRwy(new google.maps.LatLng(48.73333,2.33333),new google.maps.LatLng(48.71667,2.40000));"
           "drawRwy(new google.maps.LatLng(48.74000,2.35000),new google.maps.LatLng(48.72000,2.39000));");
        QJsonArray rwy = state()["runways"].toArray();
        QCOMPARE(rwy.size(), 2);
        // A runway is kept as four numbers, latitude and longitude of one end and then of the
        // other. Index 0 is thus the first latitude and index 3 the second longitude.
        QCOMPARE(rwy.at(0).toArray().at(0).toDouble(), 48.73333);
        QCOMPARE(rwy.at(1).toArray().at(3).toDouble(), 2.39);
        js("clearRunway();drawRwy(new google.maps.LatLng(43.4,5.2),new google.maps.LatLng(43.45,5.23));");
        QCOMPARE(state()["runways"].toArray().size(), 1);

        js("clearFP();addPointToFp(new google.maps.LatLng(48.72528,2.35944),\"PARIS ORLY\");"
           "addPointToFp(new google.maps.LatLng(47.20000,-1.60000),\"NTS\");"
           "addPointToFp(new google.maps.LatLng(43.43556,-170.00000),\"WP001\");pushFP();");
        QJsonObject s = state();
        QCOMPARE(s["plan"].toArray().size(), 3);
        QVERIFY(s["planDrawn"].toBool());
        QCOMPARE(s["plan"].toArray().at(1).toObject()["name"].toString(), QStringLiteral("NTS"));
        // The stored point keeps its longitude as sent, although the leg from -1.6 to -170 is a
        // very long one. Whatever the drawing needs must not change the stored plan.
        QCOMPARE(s["plan"].toArray().at(2).toObject()["lng"].toDouble(), -170.0);
        // Redrawn from scratch at every change.
        js("clearFP();addPointToFp(new google.maps.LatLng(48.72528,2.35944),\"PARIS ORLY\");pushFP();");
        QCOMPARE(state()["plan"].toArray().size(), 1);
        js("clearFP();");
        js("clearSS()");
        QCOMPARE(state()["plan"].toArray().size(), 0);
        QVERIFY(!state()["planDrawn"].toBool());

        js("clearSS()");
        js("addPointToSS(new google.maps.LatLng(48.72528,2.35944),\"LFPO\");"
           "addPointToSS(new google.maps.LatLng(48.60000,2.10000),\"OL\");"
           "addPointToSS(new google.maps.LatLng(48.41667,1.75000),\"ABUDA\")");
        // A procedure has no closing command like pushFP(). Each point counts as soon as it is
        // added.
        QCOMPARE(state()["procedure"].toArray().size(), 3);
        QCOMPARE(state()["procedure"].toArray().at(2).toObject()["name"].toString(), QStringLiteral("ABUDA"));
        js("clearSS()");
        QCOMPARE(state()["procedure"].toArray().size(), 0);

        js("addSitMarker(new google.maps.LatLng(48.72777778,2.37944444),\"Robin DR400\", 245);");
        QJsonObject sit = state()["sit"].toObject();
        // The start position arrives with eight decimals and is kept with all of them; the five
        // decimals of the recorded calls are the rounding of this test class.
        QCOMPARE(sit["lat"].toDouble(), 48.72777778);
        QCOMPARE(sit["type"].toString(), QStringLiteral("Robin DR400"));
        QCOMPARE(sit["heading"].toDouble(), 245.0);
        js("addSitMarker(new google.maps.LatLng(43.4,5.2),\"\", 0);"); // moved, not doubled
        QCOMPARE(state()["sit"].toObject()["lat"].toDouble(), 43.4);
        verifyNoPageError();
    }

    // A new centre within the view moves the map by whole pixels, without setting the view
    // anew; one beyond its edge does. The canvases are redrawn only once the pans reach beyond
    // what they hold (a tenth of the view's size on each side). The centre read back (and
    // reported) is the one set.
    void centringWithinTheView_data()
    {
        // The new centre, from the view's centre: a share of half the view's width or height,
        // and pixels more.
        QTest::addColumn<double>("shareX");
        QTest::addColumn<double>("pxX");
        QTest::addColumn<double>("shareY");
        QTest::addColumn<double>("pxY");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("redrawn");
        // The view is 900 by 700, and a share is taken of half of that. So 0.2 across is 90 px and
        // 0.2 down is 70 px, both a tenth of the full size and the reach of the canvases on each
        // side. A share of 1 is 450 or 350 px, the edge of the view.
        QTest::newRow("less than a pixel") << 0.0 << 0.3 << 0.0 << -0.3 << false << false << false;
        QTest::newRow("a pixel") << 0.0 << 1.0 << 0.0 << 0.0 << false << true << false;
        // 90 - 2 = 88 px, still within what the canvases hold. The next row goes to 90 + 1 = 91 px
        // and must bring a redraw.
        QTest::newRow("within the canvases across") << 0.2 << -2.0 << 0.0 << 0.0 << false << true << false;
        QTest::newRow("beyond the canvases across") << 0.2 << 1.0 << 0.0 << 0.0 << false << true << true;
        QTest::newRow("within the canvases up") << 0.0 << 0.0 << -0.2 << 2.0 << false << true << false;
        QTest::newRow("beyond the canvases up") << 0.0 << 0.0 << -0.2 << -1.0 << false << true << true;
        QTest::newRow("inside the right edge") << 1.0 << -1.0 << 0.0 << 0.0 << false << true << true;
        // 450 + 1 = 451 px lies outside the view, so the view is set anew; one pixel inside the
        // edge, at 449 px, it is still a pan.
        QTest::newRow("beyond the right edge") << 1.0 << 1.0 << 0.0 << 0.0 << true << true << true;
        QTest::newRow("inside the left edge") << -1.0 << 1.0 << 0.0 << 0.0 << false << true << true;
        QTest::newRow("beyond the left edge") << -1.0 << -1.0 << 0.0 << 0.0 << true << true << true;
        QTest::newRow("inside the bottom edge") << 0.0 << 0.0 << 1.0 << -1.0 << false << true << true;
        QTest::newRow("beyond the bottom edge") << 0.0 << 0.0 << 1.0 << 1.0 << true << true << true;
        QTest::newRow("inside the top edge") << 0.0 << 0.0 << -1.0 << 1.0 << false << true << true;
        QTest::newRow("beyond the top edge") << 0.0 << 0.0 << -1.0 << -1.0 << true << true << true;
        QTest::newRow("a jump") << 3.0 << 0.0 << 3.0 << 0.0 << true << true << true;
    }
    // Counts the map's own events to tell how a new centre was reached: "viewreset" for a view set
    // anew, "move" for any shift, "moveend" for the point at which the canvases are redrawn.
    void centringWithinTheView()
    {
        QFETCH(double, shareX);
        QFETCH(double, pxX);
        QFETCH(double, shareY);
        QFETCH(double, pxY);
        QFETCH(bool, reset);
        QFETCH(bool, moved);
        QFETCH(bool, redrawn);
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        js("map.setCenter(new google.maps.LatLng(46.5,2.5));map.setZoom(6)");
        // Registered after the first centring and zoom, so the counters start from a settled view
        // and hold just what the commands under test cause.
        js("var testResets = 0, testMoves = 0, testEnds = 0;"
           "brisanelLeaflet.on('viewreset', function () { testResets++; });"
           "brisanelLeaflet.on('move', function () { testMoves++; });"
           "brisanelLeaflet.on('moveend', function () { testEnds++; });");
        // Turns a table row into the position of that pixel, measured from the view's centre at
        // the moment of the call. It comes back as text with five decimals, and the same text
        // serves for the command and for the expected report.
        const auto target = [&](double sx, double px, double sy, double py) {
            const QVariantList at = js(QString("(function () { var m = brisanelLeaflet, s = m.getSize();"
                                               "var c = m.containerPointToLatLng([s.x / 2 * (1 + %1) + %2, s.y / 2 * (1 + %3) + %4]);"
                                               "return [c.lat.toFixed(5), c.lng.toFixed(5)]; })()")
                                           .arg(sx).arg(px).arg(sy).arg(py))
                                        .toList();
            // An evaluation without a result gives an empty list, and the size check that follows
            // stops the test before an index out of range is used.
            return at.size() == 2 ? QStringList{at.at(0).toString(), at.at(1).toString()} : QStringList();
        };
        const QStringList to = target(shareX, pxX, shareY, pxY);
        QCOMPARE(to.size(), 2);
        const QString lat = to.at(0);
        const QString lng = to.at(1);
        m_main->calls.clear();
        // Each place holder stands twice in the script, and arg() fills every occurrence, so the
        // aircraft and the centre get the same text.
        js(QString("setAcftMrkr(new google.maps.LatLng(%1,%2),90);;map.setCenter(new google.maps.LatLng(%1,%2));").arg(lat, lng));
        QCOMPARE(js("testResets").toInt(), reset ? 1 : 0);
        // How many "move" events a shift sends is left open; what matters is whether there was
        // one.
        QCOMPARE(js("testMoves").toInt() > 0, moved);
        QCOMPARE(js("testEnds").toInt(), redrawn ? 1 : 0);
        // Must hold in the row of 0.3 px as well, where the map does not move at all. The centre
        // read back is the one set, not the one drawn.
        QCOMPARE(js("map.getCenter().lat()").toDouble(), lat.toDouble());
        QCOMPARE(js("map.getCenter().lng()").toDouble(), lng.toDouble());
        // Exactly one report for the command, with the text that was sent, even when the shift was
        // too small to move the map.
        QCOMPARE(m_main->callsOf("doCenter"), QStringList{QString("doCenter(%1|%2)").arg(lat, lng)});
        QCOMPARE(m_main->callsOf("doZoom"), QStringList{"doZoom(6)"});
        // The map's own centre is the one set, to within a pixel.
        const auto offCentre = [&](const QString &la, const QString &ln) {
            const QVariantList off = js(QString("(function () { var m = brisanelLeaflet;"
                                                "var p = m.latLngToContainerPoint([%1, %2]), s = m.getSize();"
                                                "return [p.x - s.x / 2, p.y - s.y / 2]; })()").arg(la, ln)).toList();
            return qMax(qAbs(off.at(0).toDouble()), qAbs(off.at(1).toDouble()));
        };
        // The larger of the distances across and down. Moves by whole pixels leave at most half a
        // pixel between the centre set and the centre drawn.
        QVERIFY(offCentre(lat, lng) <= 0.5);
        QCOMPARE(state()["aircraft"].toObject()["lat"].toDouble(), lat.toDouble());
        // Pans add up: the redraw comes once they reach beyond the canvases.
        if (!reset && !redrawn) {
            // 91 px further to the right, measured from where the view is now. Even after the row
            // that did not move the map this is beyond the 90 px of the canvases, so one "moveend"
            // is due, the first in these rows.
            const QStringList further = target(0.2, 1.0, 0.0, 0.0);
            js(QString("map.setCenter(new google.maps.LatLng(%1,%2));").arg(further.at(0), further.at(1)));
            QCOMPARE(js("testEnds").toInt(), 1);
            QCOMPARE(js("testResets").toInt(), 0);
            QVERIFY(offCentre(further.at(0), further.at(1)) <= 0.5);
            QCOMPARE(js("map.getCenter().lng()").toDouble(), further.at(1).toDouble());
            // Back to the row's own centre, which the checks after the zoom compare with.
            js(QString("map.setCenter(new google.maps.LatLng(%1,%2));").arg(lat, lng));
        }
        // A zoom keeps the centre set; a move of the view by hand ends it.
        js("map.setZoom(7)");
        QCOMPARE(js("map.getCenter().lat()").toDouble(), lat.toDouble());
        QCOMPARE(js("map.getCenter().lng()").toDouble(), lng.toDouble());
        js("brisanelLeaflet.panBy([40, 0], { animate: false })");
        // A pan of 40 px moves the view east, so the longitude read back must grow. The centre set
        // before would still read as the old value if the page went on holding it.
        QVERIFY(js("map.getCenter().lng()").toDouble() > lng.toDouble());
        verifyNoPageError();
    }

    // Every point's label is drawn, whatever its name, on the plan and on a procedure.
    void routeLabels_data()
    {
        // The names are awkward on purpose: empty, with markup that must appear as plain
        // characters, with letters outside ASCII. Whatever the page does with them, the number and
        // order of the labels must stay the same.
        QTest::addColumn<QString>("name");
        QTest::newRow("identifier") << "LFPO";
        QTest::newRow("empty") << "";
        QTest::newRow("markup") << "A<b>&amp;";
        QTest::newRow("accents") << QStringLiteral("ÉTÉ ü");
        // Every plain object in script already has this property and the next one. A lookup that
        // uses a point's name as a key would find something there without ever having stored it.
        QTest::newRow("a name the page's objects have") << "__proto__";
        QTest::newRow("another") << "hasOwnProperty";
    }
    void routeLabels()
    {
        QFETCH(QString, name);
        QVERIFY(load("gm_brisanel_fr.html"));
        js("map.setCenter(new google.maps.LatLng(47.0,2.0));map.setZoom(7)");
        // A JSON array of one string does the quoting and escaping. Taking off its first and last
        // character, the brackets, leaves a string literal ready for the script: ["LFPO"] becomes
        // "LFPO" with its quotes.
        const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        js(QStringLiteral("clearFP();addPointToFp(new google.maps.LatLng(47.0,2.0),%1);"
                          "addPointToFp(new google.maps.LatLng(47.3,2.5),\"NEXT\");pushFP();").arg(quoted));
        QCOMPARE(planLabels("planDrawing"), (QStringList{name, "NEXT"}));
        QCOMPARE(state()["plan"].toArray().at(0).toObject()["name"].toString(), name);
        // Sent again whole, as the program does at every change: drawn the same.
        js(QStringLiteral("clearFP();addPointToFp(new google.maps.LatLng(47.0,2.0),%1);"
                          "addPointToFp(new google.maps.LatLng(47.3,2.5),%1);pushFP();").arg(quoted));
        // Both points bear the same name here, and both keep their label; labels belong to points,
        // not to names.
        QCOMPARE(planLabels("planDrawing"), (QStringList{name, name}));
        js("clearFP()");
        QCOMPARE(planLabels("planDrawing"), QStringList());

        js(QStringLiteral("clearSS();addPointToSS(new google.maps.LatLng(47.1,2.1),%1);").arg(quoted));
        // Drawn at once, with no command to close the route. The same holds for the second point
        // below.
        QCOMPARE(planLabels("procedureDrawing"), QStringList{name});
        js("addPointToSS(new google.maps.LatLng(47.2,2.2),\"FIX\")");
        QCOMPARE(planLabels("procedureDrawing"), (QStringList{name, "FIX"}));
        js("clearSS()");
        QCOMPARE(planLabels("procedureDrawing"), QStringList());
        verifyNoPageError();
    }

    // Points added after a drawing wait for the next one; moves and zooms meanwhile show the
    // plan as drawn.
    void planPointsAddedAfterTheDrawing()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        js("map.setCenter(new google.maps.LatLng(47.0,2.0));map.setZoom(8)");
        js("clearFP();addPointToFp(new google.maps.LatLng(47.0,1.8),\"A\");"
           "addPointToFp(new google.maps.LatLng(47.0,2.2),\"B\");pushFP();");
        js("addPointToFp(new google.maps.LatLng(47.1,2.0),\"C\")");
        // The zoom and the two pans of 600 px make the map draw again while the third point waits.
        // The pans cancel out, so the view ends where it was, and the drawing must still be that
        // of the last pushFP().
        js("map.setZoom(9);brisanelLeaflet.panBy([-600,0],{animate:false});brisanelLeaflet.panBy([600,0],{animate:false})");
        QCOMPARE(planLabels("planDrawing"), (QStringList{"A", "B"}));
        // The point itself is stored at once; only its drawing waits.
        QCOMPARE(state()["plan"].toArray().size(), 3);
        js("pushFP()");
        QCOMPARE(planLabels("planDrawing"), (QStringList{"A", "B", "C"}));
        verifyNoPageError();
    }

    // Labels are drawn as far as the canvas reaches, the view and its margin, and no further.
    // An empty label, 14 px wide and 12 high whatever the fonts, starts 6 px right of its point.
    void routeLabelsToTheViewsMargin_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("offset"); // of the point from that side of the canvas, outwards
        QTest::addColumn<bool>("drawn");
        // A point 20 px outside has its label from -20 + 6 = -14 to 0, which just touches the
        // canvas. At 21 px the label ends at -1 and is left out.
        QTest::newRow("left, label reaching in") << "left" << 20 << true;
        QTest::newRow("left, label out") << "left" << 21 << false;
        // Negative means inside: 6 px before the right side the label starts exactly on the edge,
        // and 5 px before it starts one pixel beyond.
        QTest::newRow("right, label starting on the edge") << "right" << -6 << true;
        QTest::newRow("right, label out") << "right" << -5 << false;
        // The label is 12 px high and centred on its point, so it reaches 6 px up and down. A
        // point 6 px outside still touches the canvas; one at 7 px does not.
        QTest::newRow("top, label reaching in") << "top" << 6 << true;
        QTest::newRow("top, label out") << "top" << 7 << false;
        QTest::newRow("bottom, label reaching in") << "bottom" << 6 << true;
        QTest::newRow("bottom, label out") << "bottom" << 7 << false;
        QTest::newRow("far out") << "left" << 5000 << false;
    }
    void routeLabelsToTheViewsMargin()
    {
        QFETCH(QString, side);
        QFETCH(int, offset);
        QFETCH(bool, drawn);
        QVERIFY(load("gm_brisanel_fr.html"));
        js("map.setCenter(new google.maps.LatLng(47.0,2.0));map.setZoom(8)");
        // Read from the page, so the test follows a change of the margin. With a padding of 0.1
        // and the 900 by 700 view the canvas goes from -90 to 990 across and from -70 to 770 down.
        const double padding = js("brisanelPlan.renderer.options.padding").toDouble();
        const int w = m_view->width(), h = m_view->height();
        const int left = qRound(-padding * w), top = qRound(-padding * h);
        const int right = left + qRound(w * (1 + 2 * padding)), bottom = top + qRound(h * (1 + 2 * padding));
        // Starts in the middle and moves along one axis, so a label left out was left out because
        // of the side under test.
        QPoint at(w / 2, h / 2);
        if (side == "left")
            at.setX(left - offset);
        else if (side == "right")
            at.setX(right + offset);
        else if (side == "top")
            at.setY(top - offset);
        else
            at.setY(bottom + offset);
        const QVariantMap p = js(QStringLiteral("brisanelPage.latLngAt(%1,%2)").arg(at.x()).arg(at.y())).toMap();
        // Twelve decimals bring the point back to the intended pixel. The rows differ by a single
        // pixel, which a coarser position could blur.
        js(QStringLiteral("clearFP();addPointToFp(new google.maps.LatLng(%1,%2),\"\");pushFP();")
               .arg(p["lat"].toDouble(), 0, 'f', 12).arg(p["lng"].toDouble(), 0, 'f', 12));
        QCOMPARE(planLabels("planDrawing").size(), drawn ? 1 : 0);
        verifyNoPageError();
    }

    // The plan's canvas covers what the plan shows and stays within the view and its margin:
    // a lone point shows wherever it stands in the view.
    void planPointShownAnywhere_data()
    {
        // Given as shares, so that the rows do not depend on the size of the view. In 900 by 700
        // the share 0.03 across is 27 px from the left, and 0.97 down is 679 px from the top.
        QTest::addColumn<double>("x"); // share of the view's width and height
        QTest::addColumn<double>("y");
        QTest::newRow("centre") << 0.5 << 0.5;
        // Clear of the zoom buttons at the top left and of the credits at the bottom right.
        QTest::newRow("left, under the zoom buttons") << 0.03 << 0.2;
        QTest::newRow("top right") << 0.97 << 0.03;
        QTest::newRow("bottom left") << 0.03 << 0.97;
        QTest::newRow("right, over the credits") << 0.97 << 0.93;
    }
    void planPointShownAnywhere()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QVERIFY(load("gm_brisanel_fr.html"));
        js("map.setCenter(new google.maps.LatLng(47.0,2.0));map.setZoom(8)");
        const QVariantMap p = js(QStringLiteral("brisanelPage.latLngAt(%1,%2)")
                                     .arg(qRound(x * m_view->width())).arg(qRound(y * m_view->height()))).toMap();
        const double lat = p["lat"].toDouble(), lng = p["lng"].toDouble();
        js(QStringLiteral("clearFP();addPointToFp(new google.maps.LatLng(%1,%2),\"P\");pushFP();")
               .arg(lat, 0, 'f', 9).arg(lng, 0, 'f', 9));
        // The point goes from pixel to position and back to pixel, and must then show there with
        // its whole ring.
        QVERIFY(planShownAt(lat, lng));
        verifyNoPageError();
    }

    // A move that brings nothing of the plan into view beyond what is drawn keeps the drawing,
    // which then shows at the plan's new place; one that does brings a new drawing, as a zoom does.
    void planKeptOnSmallMoves()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        js("map.setCenter(new google.maps.LatLng(47.0,2.0));map.setZoom(8)");
        js("clearFP();addPointToFp(new google.maps.LatLng(47.0,1.8),\"A\");"
           "addPointToFp(new google.maps.LatLng(47.0,2.2),\"B\");pushFP();");
        // The page counts its drawings of the plan. Comparing the count before and after a move
        // tells a kept drawing from a new one, which the picture alone cannot.
        const int draws = state()["planDrawing"].toObject()["draws"].toInt();
        QVERIFY(draws > 0);
        js("brisanelLeaflet.panBy([40,30],{animate:false})");
        QCOMPARE(state()["planDrawing"].toObject()["draws"].toInt(), draws);
        // The count did not change, so this checks that the kept drawing moved together with the
        // map.
        QVERIFY(planShownAt(47.0, 1.8));
        QVERIFY(planShownAt(47.0, 2.2));
        // The plan's west point leaves the canvas and comes back: drawn anew.
        js(QStringLiteral("brisanelLeaflet.panBy([%1,0],{animate:false})").arg(-m_view->width()));
        // Brings the view back to where it stood. The plan is again at its old place, but what was
        // drawn for the view in between no longer covers it, so the count has to rise.
        js(QStringLiteral("brisanelLeaflet.panBy([%1,0],{animate:false})").arg(m_view->width()));
        QVERIFY(state()["planDrawing"].toObject()["draws"].toInt() > draws);
        QVERIFY(planShownAt(47.0, 1.8));
        const int afterPans = state()["planDrawing"].toObject()["draws"].toInt();
        js("map.setZoom(9)");
        QVERIFY(state()["planDrawing"].toObject()["draws"].toInt() > afterPans);
        QVERIFY(planShownAt(47.0, 1.8));
        QVERIFY(planShownAt(47.0, 2.2));
        // A zoom as the mouse wheel makes it, animated where the engine can.
        js("brisanelLeaflet.setZoom(10)");
        // The zoom may run as an animation, so the new level is waited for before the positions
        // are asked.
        QTRY_COMPARE(state()["zoom"].toInt(), 10);
        QVERIFY(planShownAt(47.0, 1.8));
        QVERIFY(planShownAt(47.0, 2.2));
        verifyNoPageError();
    }

    // The line is translucent as a whole: where it crosses itself it has the colour it has
    // elsewhere, over the same ground.
    void planLineCrossingItself()
    {
        // The first leg rises from A to B and the last falls from C to D, crossing it near 47.0,
        // 2.0. Strokes laid one over the other, each translucent, would give a stronger colour at
        // that point than elsewhere.
        QVERIFY(load("gm_brisanel_fr.html"));
        js("map.setCenter(new google.maps.LatLng(47.0,2.0));map.setZoom(8)");
        js("clearFP();addPointToFp(new google.maps.LatLng(46.8,1.7),\"A\");"
           "addPointToFp(new google.maps.LatLng(47.2,2.3),\"B\");"
           "addPointToFp(new google.maps.LatLng(47.2,1.7),\"C\");"
           "addPointToFp(new google.maps.LatLng(46.8,2.3),\"D\");pushFP();");
        const QImage shot = grabView();
        const QPoint crossing = containerPoint(47.0, 2.0);
        // A quarter of the way along the first leg, on no other.
        const QPoint a = containerPoint(46.8, 1.7), b = containerPoint(47.2, 2.3);
        // Far enough from the crossing, which is halfway along, and from B, where the next leg
        // begins.
        const QPoint leg = a + (b - a) / 4;
        const QRgb c = shot.pixel(crossing), l = shot.pixel(leg);
        // Three steps in each channel leave room for rounding and smoothing; a second layer of
        // paint is meant to fall outside that.
        QVERIFY2(qAbs(qRed(c) - qRed(l)) <= 3 && qAbs(qGreen(c) - qGreen(l)) <= 3 && qAbs(qBlue(c) - qBlue(l)) <= 3,
                 qPrintable(QStringLiteral("crossing %1, leg %2").arg(c, 0, 16).arg(l, 0, 16)));
        // The plan's colour over the ground, not the ground.
        QVERIFY2(qRed(l) > qGreen(l) + 60, qPrintable(QString::number(l, 16)));
        js("clearFP()");
        const QImage without = grabView();
        // The same pixel without the plan must differ, which proves that the colour compared above
        // was the line's.
        QVERIFY(without.pixel(leg) != l);
        verifyNoPageError();
    }

    // Takes the marker through its life: added, turned, moved together with the view, erased.
    // Erasing a marker that is no longer there has to be harmless.
    void liveAircraft()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        js("addAcftMrkr(new google.maps.LatLng(48.5,2.25),\"\",90);");
        QJsonObject a = state()["aircraft"].toObject();
        QCOMPARE(a["lat"].toDouble(), 48.5);
        QCOMPARE(a["heading"].toDouble(), 90.0);
        js("setAcftMrkr(new google.maps.LatLng(48.6,2.3),95.5);");
        QCOMPARE(state()["aircraft"].toObject()["heading"].toDouble(), 95.5);
        // Following the aircraft: the tick's command, then an empty statement, then the centring.
        js("setAcftMrkr(new google.maps.LatLng(48.7,2.4),100);;map.setCenter(new google.maps.LatLng(48.7,2.4));");
        QCOMPARE(state()["aircraft"].toObject()["lng"].toDouble(), 2.4);
        QCOMPARE(js("map.getCenter().lat()").toDouble(), 48.7);
        js("eraseAcftMrkr();");
        QVERIFY(state()["aircraft"].isNull());
        js("eraseAcftMrkr();"); // again: nothing to erase
        verifyNoPageError();
    }

    // The editor's commands replace a marker where the database commands add one. The counts run
    // on from step to step, so a line added in between shifts all the numbers after it.
    void editorMarkers()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        // New waypoint, then its modification moves it (same title: replaced, not doubled).
        js("addWPTMarker2(new google.maps.LatLng(47.00000,3.00000),\"NEWPT-NEWPTFR\",5,\"<font color=blue><b>Waypoint NEWP</b>\")");
        QCOMPARE(state()["lists"].toObject()["listWptRte"].toInt(), 2);
        js("addWPTMarker2(new google.maps.LatLng(47.50000,3.50000),\"NEWPT-NEWPTFR\",4,\"<b>moved</b>\")");
        QJsonObject s = state(true);
        // The en-route list is back to ABUDA alone and the terminal list holds OL01 and the moved
        // waypoint: with usage 4 the marker changed its layer and left no copy.
        QCOMPARE(s["lists"].toObject()["listWptRte"].toInt(), 1);
        QCOMPARE(s["lists"].toObject()["listWptTerm"].toInt(), 2);
        QCOMPARE(managerCount(s, "WPTTermMgr"), 2);
        QCOMPARE(s["listWptTermItems"].toArray().at(1).toObject()["lat"].toDouble(), 47.5);
        // A VOR turned NDB by the editor leaves the VOR layer; an NDB goes to the layer of
        // the usage it is given (the fourth argument, as for the database markers).
        js("addNDBMarker2(new google.maps.LatLng(49.01667,2.52000),\"PON-FR4PON1\",2,\"<b>NDB PON</b>\")");
        s = state();
        QCOMPARE(s["lists"].toObject()["listVOR"].toInt(), 0);
        // NTS and the former VOR. The title is the same, so the old marker was found although it
        // stood in the list of another type.
        QCOMPARE(s["lists"].toObject()["listNDBRte"].toInt(), 2);
        js("addNDBMarker2(new google.maps.LatLng(48.61000,2.11000),\"OL-FR5OL1\",4,\"<b>NDB OL</b>\")");
        QCOMPARE(state()["lists"].toObject()["listNDBTerm"].toInt(), 1);
        js("addNDBMarker2(new google.maps.LatLng(48.61000,2.11000),\"OL-FR5OL1\",3,\"<b>NDB OL</b>\")");
        QCOMPARE(state()["lists"].toObject()["listNDBTerm"].toInt(), 0);
        // NTS, PON and now OL, whose usage went from 4 to 3 and took it out of the terminal list.
        QCOMPARE(state()["lists"].toObject()["listNDBRte"].toInt(), 3);
        js("addVORMarker2(new google.maps.LatLng(46.00000,4.00000),\"LSE-FR4LSE1\",1,\"<b>VOR LSE</b>\")");
        QCOMPARE(state()["lists"].toObject()["listVOR"].toInt(), 1);
        // delNavaid with nothing chosen removes nothing.
        js("delNavaid();theLast == null;");
        js("delWaypoint();theLast == null;");
        QCOMPARE(state()["lists"].toObject()["listVOR"].toInt(), 1);
        verifyNoPageError();
    }

    // The menus a user opens on the map and on markers, and the slot each entry calls.
    void menus_data()
    {
        // The third column is the whole record of calls, joined by spaces, so a row fails on a
        // missing call as well as on one too many. A new point has no title yet, which shows as an
        // empty first argument.
        QTest::addColumn<QString>("target"); // empty: the map at 48.5, 2.25
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("map new waypoint") << "" << "newWpt" << "sAddWptToDB(|48.50000|2.25000)";
        QTest::newRow("map new navaid") << "" << "newNav" << "sAddNavToDB(|48.50000|2.25000)";
        QTest::newRow("map user point") << "" << "userPoint" << "sAddNewWptToFp(WP|48.50000|2.25000)";
        // Reported as a drag is: the start goes where the marker is drawn.
        QTest::newRow("map start here") << "" << "startHere"
                                        << "sAddSitToFp(48.50000|2.25000) doMoveSIT(48.50000|2.25000)";
        QTest::newRow("airport to plan") << "LFPO" << "addToFp" << "sAddAptToFp(LFPO)";
        QTest::newRow("airport runways") << "LFPO" << "runways" << "doViewRwy(LFPO)";
        // The slot takes two names; from a marker's menu both are the title of that marker.
        QTest::newRow("airport airways") << "LFML" << "airways" << "sATS(LFML|LFML)";
        QTest::newRow("airport procedures") << "LFPO" << "delSidStar" << "delAllSIDSTAR(LFPO)";
        QTest::newRow("odd airport title") << "LF\"Q\\<X" << "addToFp" << "sAddAptToFp(LF\"Q\\<X)";
        QTest::newRow("navaid to plan") << "PON-FR4PON1" << "addToFp" << "sAddNavToFp(PON-FR4PON1)";
        QTest::newRow("navaid modify") << "OL-FR5OL1" << "modify" << "sAddNavToDB(OL-FR5OL1|48.60000|2.10000)";
        QTest::newRow("navaid airways") << "NTS-FR5NTS1" << "airways" << "sATS(NTS-FR5NTS1|NTS-FR5NTS1)";
        QTest::newRow("navaid delete") << "NTS-FR5NTS1" << "remove" << "sDelNavFromDB(NTS-FR5NTS1)";
        QTest::newRow("waypoint to plan") << "ABUDA-ABUDAFR" << "addToFp" << "sAddWptToFp(ABUDA-ABUDAFR)";
        QTest::newRow("waypoint modify") << "SIERRA-SIERRFR" << "modify" << "sAddWptToDB(SIERRA-SIERRFR|48.90000|2.00000)";
        QTest::newRow("waypoint airways") << "OL01-OL01FR" << "airways" << "sATS(OL01-OL01FR|OL01-OL01FR)";
        QTest::newRow("waypoint delete") << "OL01-OL01FR" << "remove" << "sDelWptFromDB(OL01-OL01FR)";
    }
    void menus()
    {
        QFETCH(QString, target);
        QFETCH(QString, action);
        QFETCH(QString, expected);
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        m_main->calls.clear();
        // The backslash is doubled first. The other way round, the backslashes added before the
        // quotes would be doubled too and the string would end early. LF"Q\<X becomes LF\"Q\\<X.
        const QString quoted = QString(target).replace('\\', "\\\\").replace('"', "\\\"");
        if (target.isEmpty())
            js("brisanelPage.openMapMenu(48.5, 2.25)");
        else
            QVERIFY(js(QStringLiteral("brisanelPage.openMarkerMenu(\"%1\")").arg(quoted)).toBool());
        // The entry is clicked in the page's own menu.
        QVERIFY(js(QStringLiteral("var e = document.querySelector('.brisanel-menu [data-action=%1]'); if (e) e.click(); !!e").arg(action)).toBool());
        QCOMPARE(m_main->calls.join(' '), expected);
        // A choice closes the menu, even when the slot answered with a script of its own.
        QVERIFY(state()["menu"].isNull());
        verifyNoPageError();
    }

    // A deletion sets theLast; the program's answer removes that very marker.
    void deletion()
    {
        // Runs the whole round trip: the choice sets theLast and calls the slot, the fake window
        // answers from inside it with delNavaid() or delWaypoint(), and that removes the marker
        // and sets theLast back to null.
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        QVERIFY(js("brisanelPage.openMarkerMenu(\"NTS-FR5NTS1\") && brisanelPage.choose('remove')").toBool());
        QJsonObject s = state();
        QCOMPARE(s["lists"].toObject()["listNDBRte"].toInt(), 0);
        QCOMPARE(managerCount(s, "NDBRteMgr"), 0);
        QCOMPARE(s["lists"].toObject()["listNDBTerm"].toInt(), 1);
        QVERIFY(s["theLast"].isNull());
        QVERIFY(js("brisanelPage.openMarkerMenu(\"SIERRA-SIERRFR\") && brisanelPage.choose('remove')").toBool());
        QCOMPARE(state()["lists"].toObject()["listWptVfr"].toInt(), 0);
        QCOMPARE(state()["lists"].toObject()["listWptRte"].toInt(), 1);
        verifyNoPageError();
    }

    // "Modify" answered by the editor's marker: the edited marker is replaced even when its
    // title changed.
    void modification()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        // The part after the hyphen, SIERRFR, is the key and stays; the name before it changes.
        // The page has to find the old marker by that key.
        m_main->editScript = "addWPTMarker2(new google.maps.LatLng(48.95000,2.05000),\"SIERRA2-SIERRFR\",6,\"<b>renamed</b>\")";
        QVERIFY(js("brisanelPage.openMarkerMenu(\"SIERRA-SIERRFR\") && brisanelPage.choose('modify')").toBool());
        // Cleared at once: a later call to one of the edit slots would otherwise get this answer
        // again.
        m_main->editScript.clear();
        QJsonObject s = state(true);
        QCOMPARE(s["lists"].toObject()["listWptVfr"].toInt(), 1);
        QCOMPARE(s["listWptVfrItems"].toArray().at(0).toObject()["title"].toString(), QStringLiteral("SIERRA2-SIERRFR"));
        // A new waypoint replaces nothing.
        m_main->editScript = "addWPTMarker2(new google.maps.LatLng(48.0,2.0),\"FRESH-FRESHFR\",6,\"<b>new</b>\")";
        js("brisanelPage.openMapMenu(48.0, 2.0); brisanelPage.choose('newWpt')");
        m_main->editScript.clear();
        // The renamed waypoint and the new one. The earlier "modify" must leave no trace that
        // would make this answer replace a marker.
        QCOMPARE(state()["lists"].toObject()["listWptVfr"].toInt(), 2);
        verifyNoPageError();
    }

    // "Modify" (or a new navaid or waypoint) answered by the editor's marker script: the
    // markers of the edited row's key go, the new one goes to its usage's layer; a new key
    // (the identifier, type or country changed) is a new row, and the old row keeps its marker.
    void editorMarkerLayers_data()
    {
        QTest::addColumn<QString>("target"); // the marker whose editor opens; empty: a new one
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("lists");   // the titles of each list afterwards
        // The lists as sendDatabaseMarkers() leaves them. Most rows are written as a change to
        // this text, so it has to follow any change of those markers.
        const QString before = "VOR:PON-FR4PON1 NDBRte:NTS-FR5NTS1 NDBTerm:OL-FR5OL1 "
                               "WptRte:ABUDA-ABUDAFR WptTerm:OL01-OL01FR WptVfr:SIERRA-SIERRFR";
        auto ndb = [](const QString &title, int use) {
            return QStringLiteral("addNDBMarker2(new google.maps.LatLng(48.5,2.5),\"%1\",%2,\"<b>NDB</b>\")").arg(title).arg(use);
        };
        // New markers come last in their list, and the titles are compared in that order.
        QTest::newRow("new terminal NDB") << "" << ndb("NEW-FR4NEW1", 4)
                                          << QString(before).replace("NDBTerm:OL-FR5OL1", "NDBTerm:OL-FR5OL1,NEW-FR4NEW1");
        QTest::newRow("new en-route NDB") << "" << ndb("NEW-FR4NEW1", 1)
                                          << QString(before).replace("NDBRte:NTS-FR5NTS1", "NDBRte:NTS-FR5NTS1,NEW-FR4NEW1");
        // NTS was the one en-route NDB, so that list is empty afterwards. The test leaves empty
        // lists out of the text, and this row is therefore written in full.
        QTest::newRow("usage made terminal") << "NTS-FR5NTS1" << ndb("NTS-FR5NTS1", 4)
                                             << "VOR:PON-FR4PON1 NDBTerm:OL-FR5OL1,NTS-FR5NTS1 WptRte:ABUDA-ABUDAFR "
                                                "WptTerm:OL01-OL01FR WptVfr:SIERRA-SIERRFR";
        QTest::newRow("usage made en route") << "OL-FR5OL1" << ndb("OL-FR5OL1", 3)
                                             << "VOR:PON-FR4PON1 NDBRte:NTS-FR5NTS1,OL-FR5OL1 WptRte:ABUDA-ABUDAFR "
                                                "WptTerm:OL01-OL01FR WptVfr:SIERRA-SIERRFR";
        QTest::newRow("name changed, same key") << "OL-FR5OL1" << ndb("ORLY-FR5OL1", 4)
                                                << QString(before).replace("NDBTerm:OL-FR5OL1", "NDBTerm:ORLY-FR5OL1");
        // FR5OL1 became FR5OX1, which makes it another row of the database: both markers are
        // expected side by side.
        QTest::newRow("identifier changed, new key") << "OL-FR5OL1" << ndb("OL-FR5OX1", 4)
                                                     << QString(before).replace("NDBTerm:OL-FR5OL1",
                                                                                "NDBTerm:OL-FR5OL1,OL-FR5OX1");
        QTest::newRow("VOR identifier changed")
            << "PON-FR4PON1"
            << "addVORMarker2(new google.maps.LatLng(49.0,2.5),\"PON-FR4POX1\",17,\"<b>VOR</b>\")"
            << QString(before).replace("VOR:PON-FR4PON1", "VOR:PON-FR4PON1,PON-FR4POX1");
        // The space after the title goes too, since an emptied list disappears from the text
        // together with its separator.
        QTest::newRow("VOR made NDB, same key") << "PON-FR4PON1" << ndb("PON-FR4PON1", 4)
                                                << QString(before).replace("VOR:PON-FR4PON1 ", "")
                                                       .replace("NDBTerm:OL-FR5OL1", "NDBTerm:OL-FR5OL1,PON-FR4PON1");
        QTest::newRow("waypoint key changed")
            << "SIERRA-SIERRFR"
            << "addWPTMarker2(new google.maps.LatLng(48.9,2.0),\"SIERRB-SIERBFR\",6,\"<b>new key</b>\")"
            << QString(before).replace("WptVfr:SIERRA-SIERRFR", "WptVfr:SIERRA-SIERRFR,SIERRB-SIERBFR");
    }
    void editorMarkerLayers()
    {
        QFETCH(QString, target);
        QFETCH(QString, script);
        QFETCH(QString, lists);
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        m_main->editScript = script;
        if (target.isEmpty()) {
            QVERIFY(js("brisanelPage.openMapMenu(48.5, 2.5); brisanelPage.choose('newNav')").toBool());
        } else {
            QVERIFY(js(QStringLiteral("brisanelPage.openMarkerMenu(\"%1\") && brisanelPage.choose('modify')")
                           .arg(target))
                        .toBool());
        }
        m_main->editScript.clear();
        const QJsonObject s = state(true);
        QStringList shown;
        // The order of these names is the order of the lists in the expected text. Each name gives
        // a key such as "listVORItems" of the detailed state.
        for (const char *name : {"VOR", "NDBRte", "NDBTerm", "WptRte", "WptTerm", "WptVfr"}) {
            QStringList titles;
            for (const QJsonValue &item : s[QStringLiteral("list%1Items").arg(name)].toArray())
                titles << item.toObject()["title"].toString();
            if (!titles.isEmpty())
                shown << QStringLiteral("%1:%2").arg(name, titles.join(','));
        }
        QCOMPARE(shown.join(' '), lists);
        verifyNoPageError();
    }

    // Before a kind is sent again every marker of it goes, and none of another kind.
    void clearKind()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        js("addATS('H');addToATS(new google.maps.LatLng(48.0,2.0),'A');addToATS(new google.maps.LatLng(48.5,2.5),'B')");
        // Points at a navaid that is about to go. It must be null afterwards, or a later
        // delNavaid() would act on a marker that is in no list.
        js("theLast = listNDBRte[0]");
        js("clearMarkerKind('nav')");
        QJsonObject s = state();
        QCOMPARE(s["lists"].toObject()["listVOR"].toInt(), 0);
        QCOMPARE(s["lists"].toObject()["listNDBRte"].toInt(), 0);
        QCOMPARE(s["lists"].toObject()["listNDBTerm"].toInt(), 0);
        QCOMPARE(managerCount(s, "VORMgr"), 0);
        QCOMPARE(managerCount(s, "NDBRteMgr"), 0);
        QVERIFY(s["theLast"].isNull());
        QCOMPARE(s["lists"].toObject()["listApt"].toInt(), 3);
        QCOMPARE(s["lists"].toObject()["listWptRte"].toInt(), 1);
        QCOMPARE(managerCount(s, "ArptMgr"), 3);
        // The airway runs by points of its own and is not a navaid, so it stays. clearATS() is
        // what removes it, at the end of the test.
        QCOMPARE(s["airways"].toObject()["H"].toObject()["points"].toArray().size(), 1);
        // Sent again: each marker once.
        sendDatabaseMarkers();
        // Airports and waypoints have been sent twice by now with no clearing in between. After
        // this and one more sending every marker must be there once.
        js("clearMarkerKind('apt');clearMarkerKind('wpt');clearMarkerKind('nav')");
        sendDatabaseMarkers();
        s = state();
        QCOMPARE(s["lists"].toObject()["listVOR"].toInt(), 1);
        QCOMPARE(managerCount(s, "VORMgr"), 1);
        QCOMPARE(s["lists"].toObject()["listApt"].toInt(), 3);
        QCOMPARE(managerCount(s, "ArptMgr"), 3);
        QCOMPARE(s["lists"].toObject()["listWptVfr"].toInt(), 1);
        js("clearATS()");
        QCOMPARE(state()["airways"].toObject()["H"].toObject()["points"].toArray().size(), 0);
        verifyNoPageError();
    }

    // Real right-clicks on the view: the page's menu opens, the view's own never does.
    void rightClickOnView()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        js("map.setCenter(new google.maps.LatLng(47.0,1.0));map.setZoom(7)");
        // Sent straight to the view, as the window system would send it, with the same point in
        // the view's and in the screen's coordinates.
        QContextMenuEvent onMap(QContextMenuEvent::Mouse, QPoint(100, 100), m_view->mapToGlobal(QPoint(100, 100)));
        QApplication::sendEvent(m_view, &onMap);
        QVERIFY(!QApplication::activePopupWidget());
        QJsonObject menu = state()["menu"].toObject();
        QCOMPARE(menu["kind"].toString(), QStringLiteral("map"));
        // One entry for each of the actions newWpt, newNav, userPoint and startHere, as the rows
        // of menus_data() have them.
        QCOMPARE(menu["entries"].toArray().size(), 4);

        const QVariantMap p = js("brisanelPage.containerPoint(47.2, -1.6)").toMap(); // NDB NTS
        const QPoint at(qRound(p["x"].toDouble()), qRound(p["y"].toDouble()));
        QContextMenuEvent onMarker(QContextMenuEvent::Mouse, at, m_view->mapToGlobal(at));
        QApplication::sendEvent(m_view, &onMarker);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(state()["menu"].toObject()["kind"].toString(), QStringLiteral("nav"));
        // The moves and menus before may have been reported; after this the list must hold the one
        // call of the choice.
        m_main->calls.clear();
        QVERIFY(js("brisanelPage.choose('addToFp')").toBool());
        QCOMPARE(m_main->calls, QStringList{"sAddNavToFp(NTS-FR5NTS1)"});
        verifyNoPageError();
    }

    // Hovering a marker shows its identifier and name as text, clicking it its information text.
    void hoverAndClick()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        js("map.setCenter(new google.maps.LatLng(45.72639,5.09083));map.setZoom(9)");
        QTest::qWait(100);
        const QVariantMap p = js("brisanelPage.containerPoint(45.72639, 5.09083)").toMap();
        const QPointF at(p["x"].toDouble(), p["y"].toDouble());
        // The title has lost nothing, and the entity of the information text has become a plain
        // "&": the hover text is made as text and not as markup.
        QCOMPARE(hoverAt(45.72639, 5.09083), QStringLiteral("LF\"Q\\<X A & B"));
        QCOMPARE(js("document.querySelector('.leaflet-tooltip b').textContent").toString(), QStringLiteral("LF\"Q\\<X"));
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        // innerHTML writes the text back as markup, so a plain "&" on the screen reads as "&amp;"
        // here. The popup may come a little after the click, hence the repeated look.
        QTRY_VERIFY(js("var c = document.querySelector('.leaflet-popup-content'); c ? c.innerHTML : ''").toString().contains("A &amp; B"));
        QCOMPARE(js("document.querySelector('.leaflet-popup-content b').textContent").toString(), QStringLiteral("Airport LF\"Q\\<X"));
        // A hidden layer's marker takes no clicks.
        js("ArptMgr.clearMarkers()");
        // Hiding the layer also closes the popup of its marker, at once. The click that follows
        // then starts with no popup open.
        QVERIFY(!js("!!document.querySelector('.leaflet-popup-content')").toBool());
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        // Gives a popup time to appear, so that its absence below means something.
        QTest::qWait(50);
        QVERIFY(!js("!!document.querySelector('.leaflet-popup-content')").toBool());
        verifyNoPageError();
    }

    // The hover text names the point, never its database key nor a waypoint's usage.
    void hoverText_data()
    {
        QTest::addColumn<QString>("script"); // sent after the database markers
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("expected");
        QTest::newRow("VOR") << QString() << 49.01667 << 2.52 << "PON PONTOISE";
        QTest::newRow("terminal NDB") << "NDBTermMgr.addMarkers(listNDBTerm)" << 48.6 << 2.1 << "OL ORLY";
        // The information says "ABUDA (1)". The usage in brackets is dropped, and what is left
        // equals the identifier, which is then shown once.
        QTest::newRow("waypoint named as its identifier") << QString() << 48.41667 << 1.75 << "ABUDA";
        // Just the last pair of brackets is the usage: "NEW (POINT) (RNAV)" keeps its own
        // "(POINT)".
        QTest::newRow("edited waypoint") << "addWPTMarker2(new google.maps.LatLng(47.00000,3.00000),\"NEWPT-NEWPTFR\",5,"
                                             "\"<font color=blue><b>Waypoint NEWP</b><font color=black><br/>NEW (POINT) (RNAV)<br/>x\")"
                                          << 47.0 << 3.0 << "NEWPT NEW (POINT)";
        // Without a name line the identifier stands alone, with no space after it and nothing of
        // the key FR4ABC.
        QTest::newRow("information without a name") << "addVORMarker2(new google.maps.LatLng(47.00000,3.00000),\"ABC-FR4ABC\",1,\"<b>VOR</b>\")"
                                                     << 47.0 << 3.0 << "ABC";
    }
    void hoverText()
    {
        QFETCH(QString, script);
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, expected);
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        js(script);
        js(QStringLiteral("map.setCenter(new google.maps.LatLng(%1,%2));map.setZoom(11)").arg(lat).arg(lng));
        QCOMPARE(hoverAt(lat, lng), expected);
        verifyNoPageError();
    }

    // With a whole country in view only airports, VORs and en-route NDBs are drawn, the rest
    // from one level closer; a marker not drawn takes no mouse.
    void symbolsByZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("expected"); // family:count of the symbols drawn
        // Families with no symbol drawn are not in the page's state at all, so the far view gives
        // an empty text and not a row of zeros.
        QTest::newRow("world") << 4 << "";
        QTest::newRow("country") << 6 << "apt:3 ndbRte:1 vor:1";
        QTest::newRow("region") << 7 << "apt:3 ndbRte:1 ndbTerm:1 vor:1 wptRte:1 wptTerm:1 wptVfr:1";
    }
    void symbolsByZoom()
    {
        QFETCH(int, zoom);
        QFETCH(QString, expected);
        QVERIFY(loadAllMarkersAt(46.5, 2.5, zoom));
        auto drawn = [this] {
            QStringList out;
            const QJsonObject symbols = state()["symbols"].toObject();
            for (auto it = symbols.begin(); it != symbols.end(); ++it)
                out << QStringLiteral("%1:%2").arg(it.key()).arg(it.value().toInt());
            out.sort();
            return out.join(' ');
        };
        // The counts change with the next drawing after the zoom, so the comparison is repeated
        // until it holds or time runs out.
        QTRY_COMPARE(drawn(), expected);
        // Where the VFR waypoint is not drawn, the mouse on its position must find nothing.
        // hoverAt() tries all its rounds for that, so these rows take several seconds.
        if (!expected.contains("wptVfr"))
            QCOMPARE(hoverAt(48.9, 2.0), QString()); // SIERRA
        verifyNoPageError();
    }

    // Identifiers beside the symbols: airports and navaids from the middle zooms on, terminal
    // NDBs one level and waypoints two levels closer; none with the whole country in view.
    void labelsByZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("country") << 6 << QStringList();
        // LFML and NTS are of kinds that have labels at this zoom, but they lie too far from the
        // centre to be in these views.
        QTest::newRow("region") << 8 << QStringList{"LFPO", "PON"};
        QTest::newRow("closer") << 9 << QStringList{"LFPO", "OL", "PON"};
        QTest::newRow("waypoints") << 10 << QStringList{"ABUDA", "LFPO", "OL", "OL01", "PON", "SIERRA"};
    }
    void labelsByZoom()
    {
        QFETCH(int, zoom);
        QFETCH(QStringList, expected);
        QVERIFY(loadAllMarkersAt(48.7, 2.3, zoom));
        QTRY_COMPARE(labels(), expected);
        verifyNoPageError();
    }

    // A label that would cover a symbol or another label is left out, airports first; it comes
    // back where there is room, and a hidden layer takes no room.
    void labelsLeaveNoOverlap()
    {
        // LFAA, LFBB and LFDD stand 0.0005 degrees apart and LFCC 0.05 degrees away, a hundred
        // times as far. At zoom 11 the three fall together while LFCC has room of its own.
        QVERIFY(load("gm_brisanel_fr.html"));
        js("addAPTMarker(new google.maps.LatLng(47.00000,3.00000),\"LFAA\",1,\"<b>Airport LFAA</b><br/>A\");"
           "addAPTMarker(new google.maps.LatLng(47.00000,3.00050),\"LFBB\",1,\"<b>Airport LFBB</b><br/>B\");"
           "addAPTMarker(new google.maps.LatLng(47.00000,2.99950),\"LFDD\",1,\"<b>Airport LFDD</b><br/>D\");"
           "addAPTMarker(new google.maps.LatLng(47.00000,3.05000),\"LFCC\",1,\"<b>Airport LFCC</b><br/>C\");pushAPT();"
           "addWPTMarker(new google.maps.LatLng(47.00030,2.99970),\"WPX-WPXFR\",1,\"<b>Waypoint WPX</b><br/>WPX (1)\");"
           "addWptMgr();;WPTRteMgr.addMarkers(listWptRte)");
        js("map.setCenter(new google.maps.LatLng(47.0,3.02));map.setZoom(11)");
        // Three airports on one spot: a label on each side of the stack, none for the third
        // nor for the waypoint under them.
        QTRY_COMPARE(labels().size(), 3);
        // LFCC and two of the three in the stack make up the count. Which two is left open; the
        // waypoint must not be among them, because airports are placed first.
        QVERIFY2(labels().contains("LFCC") && !labels().contains("WPX"), qPrintable(labels().join(' ')));
        // Seven levels closer, distances on the screen are 2^7 = 128 times larger. The three
        // airports and the waypoint now have room, and LFCC has left the view.
        js("map.setCenter(new google.maps.LatLng(47.0,3.0));map.setZoom(18)");
        QTRY_COMPARE(labels(), (QStringList{"LFAA", "LFBB", "LFDD", "WPX"}));
        js("map.setCenter(new google.maps.LatLng(47.0,3.02));map.setZoom(11);ArptMgr.clearMarkers()");
        // With the airports hidden, neither their symbols nor their labels keep the waypoint from
        // having its own.
        QTRY_COMPARE(labels(), QStringList{"WPX"});
        verifyNoPageError();
    }

    // Each kind is drawn in the colour of its layer button, the map's legend.
    void symbolsMatchButtons_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("icon");
        // The two NDB layers share one button image and therefore one colour, while each of the
        // three waypoint layers has its own.
        QTest::newRow("airport") << 48.72528 << 2.35944 << "Img08.bmp";
        QTest::newRow("VOR") << 49.01667 << 2.52 << "Img05.bmp";
        QTest::newRow("NDB en route") << 47.2 << -1.6 << "Img06.bmp";
        QTest::newRow("NDB terminal") << 48.6 << 2.1 << "Img06.bmp";
        QTest::newRow("waypoint en route") << 48.41667 << 1.75 << "Img12.bmp";
        QTest::newRow("waypoint terminal") << 48.7 << 2.2 << "Img13.bmp";
        QTest::newRow("waypoint VFR") << 48.9 << 2.0 << "Img33.bmp";
    }
    void symbolsMatchButtons()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, icon);
        // The button's colour: its pixel farthest from the white ground, where a stroke is least
        // blended with it.
        const QImage button(qEnvironmentVariable("BRISANEL_SOURCE_DIR") + "/resources/images/" + icon);
        // The images are read from the source tree, whose place comes from BRISANEL_SOURCE_DIR in
        // the environment. Without it the path leads nowhere, and the test stops here with the
        // name of the image.
        QVERIFY2(!button.isNull(), qPrintable(icon));
        // The distance from white, summed over the channels: 0 for white, 765 for black. Starting
        // from white, the loop keeps the pixel with the most ink, and the first one where several
        // are equal.
        auto ink = [](QRgb c) { return 3 * 255 - qRed(c) - qGreen(c) - qBlue(c); };
        QRgb colour = qRgb(255, 255, 255);
        for (int y = 0; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x)
                if (ink(button.pixel(x, y)) > ink(colour))
                    colour = button.pixel(x, y);

        // The view is centred on the marker, so the square searched below lies well inside the
        // picture.
        QVERIFY(loadAllMarkersAt(lat, lng, 10));
        js("brisanelPage.setLabels(false)"); // a label has the symbol's colour
        const QImage shot = grabView();
        const QVariantMap p = js(QStringLiteral("brisanelPage.containerPoint(%1, %2)").arg(lat).arg(lng)).toMap();
        const QPoint at(qRound(p["x"].toDouble()), qRound(p["y"].toDouble()));
        int nearest = INT_MAX, close = 0;
        // A square of 21 by 21 pixels around the position. Two things are measured in it: how near
        // any pixel comes to the button's colour, and how many come within 60 of it.
        for (int y = at.y() - 10; y <= at.y() + 10; ++y) {
            for (int x = at.x() - 10; x <= at.x() + 10; ++x) {
                const QRgb c = shot.pixel(x, y);
                const int d = qAbs(qRed(c) - qRed(colour)) + qAbs(qGreen(c) - qGreen(colour)) + qAbs(qBlue(c) - qBlue(colour));
                nearest = qMin(nearest, d);
                close += d < 60 ? 1 : 0;
            }
        }
        // Within a few shades, and more than a dot of it.
        QVERIFY2(nearest < 30 && close >= 6, qPrintable(QStringLiteral("%1: nearest %2, %3 pixels")
                                                             .arg(QString::number(colour, 16)).arg(nearest).arg(close)));
        verifyNoPageError();
    }

    // Where labels show, the view draws and the labels are part of it.
    void labelsOnScreen()
    {
        QVERIFY(load("gm_brisanel_en.html"));
        sendDatabaseMarkers();
        js("map.setCenter(new google.maps.LatLng(48.7,2.3));map.setZoom(10)");
        const QImage withLabels = grabView();
        QVERIFY(!labels().isEmpty());
        // Every second pixel both ways is enough to see whether anything is drawn: 900 by 700
        // gives 157500 samples. A view that stayed blank has very few colours.
        QSet<QRgb> colours;
        for (int y = 0; y < withLabels.height(); y += 2)
            for (int x = 0; x < withLabels.width(); x += 2)
                colours.insert(withLabels.pixel(x, y));
        QVERIFY2(colours.size() > 30, qPrintable(QString::number(colours.size())));
        js("brisanelPage.setLabels(false)");
        const QImage without = grabView();
        QVERIFY(labels().isEmpty());
        // Compares every pixel of the two pictures, which were taken of the same view with nothing
        // but the labels switched. More than 600 changed pixels is over 100 for each of the six
        // identifiers.
        int changed = 0;
        for (int y = 0; y < without.height(); ++y)
            for (int x = 0; x < without.width(); ++x)
                changed += withLabels.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        // Six identifiers of a few letters each.
        QVERIFY2(changed > 600, qPrintable(QString::number(changed)));
        // Set the variable to a file name to keep the picture with the labels; unset or empty,
        // nothing is written.
        if (!qEnvironmentVariableIsEmpty("BRISANEL_SHOT"))
            withLabels.save(qEnvironmentVariable("BRISANEL_SHOT"));
        verifyNoPageError();
    }

    void cursorAndDrag()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        js("map.setCenter(new google.maps.LatLng(46.0,2.0));map.setZoom(6)");
        m_main->calls.clear();
        QMouseEvent move(QEvent::MouseMove, QPointF(450, 350), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view, &move);
        const QStringList data = m_main->callsOf("doData");
        QVERIFY(!data.isEmpty());
        // The mouse is in the middle of the view, near 46 N 2 E. The check takes just the leading
        // digits, so the exact pixel and the format of the minutes do not matter.
        QVERIFY2(data.last().startsWith("doData(Curseur N 4") && data.last().contains(" E 00"), qPrintable(data.last()));

        // The start marker dragged with the mouse reports where it was dropped.
        js("addSitMarker(new google.maps.LatLng(46.0,2.0),\"DR400\", 245);");
        const QVariantMap from = js("brisanelPage.containerPoint(46.0, 2.0)").toMap();
        QPoint at(qRound(from["x"].toDouble()), qRound(from["y"].toDouble()));
        // Drops what the cursor's move reported, so that the calls counted below belong to the
        // drag.
        m_main->calls.clear();
        QTest::mousePress(m_view, Qt::LeftButton, Qt::NoModifier, at);
        for (int step = 0; step < 10; ++step) {
            // Ten steps make 100 px to the right and 50 px down, with a short wait after each so
            // that the page handles it as a move of its own.
            at += QPoint(10, 5);
            QMouseEvent drag(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_view, &drag);
            QTest::qWait(20);
        }
        QTest::mouseRelease(m_view, Qt::LeftButton, Qt::NoModifier, at);
        // One report for the whole drag, made when the button is let go, and none for the steps in
        // between.
        QTRY_COMPARE(m_main->callsOf("doMoveSIT").size(), 1);
        const QJsonObject sit = state()["sit"].toObject();
        // Right and down on the map is east and south, so the longitude must have grown and the
        // latitude fallen.
        QVERIFY(sit["lng"].toDouble() > 2.5 && sit["lat"].toDouble() < 46.0);
        QCOMPARE(m_main->callsOf("doMoveSIT").first(),
                 QStringLiteral("doMoveSIT(%1|%2)").arg(sit["lat"].toDouble(), 0, 'f', 5).arg(sit["lng"].toDouble(), 0, 'f', 5));
        // The map itself did not pan under the drag.
        QVERIFY(qAbs(js("map.getCenter().lat()").toDouble() - 46.0) < 0.01);
        // A drag that took hold of the map instead of the marker would have moved the centre by
        // far more than this.
        QVERIFY(qAbs(js("map.getCenter().lng()").toDouble() - 2.0) < 0.01);
        verifyNoPageError();
    }

    // A page whose outline data is missing still runs and says so.
    void withoutOutlines()
    {
        // The page runs from a folder with every file it needs except the outline data. The folder
        // and its copies go away at the end of the test.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const char *f : {"gm_brisanel_fr.html", "brisanel-map.js", "brisanel-map.css", "leaflet.js", "leaflet.css", "topojson-client.min.js"})
            QVERIFY(QFile::copy(bin.filePath(QLatin1String(f)), dir.filePath(QLatin1String(f))));
        delete m_view;
        m_view = new QWebView;
        m_page = new CatchingPage(m_view);
        m_view->setPage(m_page);
        // Emptied before the load, because the message looked for below is sent while the page
        // loads.
        m_main->calls.clear();
        m_main->frame = m_page->mainFrame();
        connect(m_page->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, [this] {
            m_page->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("mainWindow"), m_main);
        });
        QSignalSpy loaded(m_view, &QWebView::loadFinished);
        m_view->load(QUrl::fromLocalFile(dir.filePath("gm_brisanel_fr.html")));
        QVERIFY(loaded.count() || loaded.wait(20000));
        // The page tells the main window in its own language, here French, and writes nothing to
        // the console, as the last line checks.
        QVERIFY(m_main->calls.contains("doSomething(Contours des pays absents)"));
        sendDatabaseMarkers();
        QCOMPARE(state()["lists"].toObject()["listApt"].toInt(), 3);
        verifyNoPageError();
    }

    // Without "mainWindow" the page still works: every call is guarded.
    void standalone()
    {
        // Built like the view in load(), but with nothing connected that would add "mainWindow",
        // so the page runs as it would in an ordinary browser.
        delete m_view;
        m_view = new QWebView;
        m_page = new CatchingPage(m_view);
        m_view->setPage(m_page);
        QSignalSpy loaded(m_view, &QWebView::loadFinished);
        m_view->load(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/gm_brisanel_en.html"));
        QVERIFY(loaded.count() || loaded.wait(20000));
        sendDatabaseMarkers();
        // Covers a report of the view, a slot called from a marker's menu and one from the map's
        // menu. A call that was not guarded would raise an error and end up on the console.
        js("map.setCenter(new google.maps.LatLng(47.0,1.0));map.setZoom(8);"
           "brisanelPage.openMarkerMenu(\"LFPO\"); brisanelPage.choose('addToFp');"
           "brisanelPage.openMapMenu(47, 1); brisanelPage.choose('newNav')");
        // Makes sure that the object really was absent, or the clean console below would prove
        // nothing.
        QCOMPARE(js("typeof mainWindow").toString(), QStringLiteral("undefined"));
        verifyNoPageError();
    }

    // The map really draws: outlines, sea and markers give many colours.
    void screenshot()
    {
        QVERIFY(load("gm_brisanel_fr.html"));
        sendDatabaseMarkers();
        // Plan and start marker are drawn over the outlines and database markers, so the picture
        // holds the main kinds of drawing at once.
        js("clearFP();addPointToFp(new google.maps.LatLng(48.72528,2.35944),\"LFPO\");"
           "addPointToFp(new google.maps.LatLng(47.20000,-1.60000),\"NTS\");"
           "addPointToFp(new google.maps.LatLng(43.43556,5.21361),\"LFML\");pushFP();"
           "addSitMarker(new google.maps.LatLng(48.72777778,2.37944444),\"DR400\", 245);");
        js("map.setCenter(new google.maps.LatLng(46.5,2.5));map.setZoom(6)");
        QTest::qWait(300);
        const QImage image = m_view->grab().toImage();
        QVERIFY(!image.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
        // Kept in the temporary folder for a look by eye, and written over at each run. Whether
        // the file could be saved does not affect the result.
        image.save(QDir::temp().filePath("brisanel-map.png"));
        verifyNoPageError();
    }
};

// Makes the application object, runs the private slots as tests and turns failures into the exit
// code. The include below is needed because classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_MAIN(TestMapPage)
#include "tst_mappage.moc"
