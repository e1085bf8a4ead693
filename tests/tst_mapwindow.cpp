// The real main window with the real map page, offscreen: load order, callbacks from
// the page, layer switches, view callbacks and the demo map on screen.
#include <QtTest>
#include <QScopeGuard>
#include <QAction>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

#include <memory>
#include <utility>

#include "cflightplan.h"
#include "cfpwaypoint.h"
#include "cnavglobalvar.h"
#include "csvfixture.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "mywebpage.h"
#include "simtree.h"
#include "windowfixture.h"

namespace {

// French airport with two runways, a VOR, a terminal NDB, two waypoints and an airway.
bool fillTree(const SimTree &tree)
{
    // Local connections: they go out of scope when the function returns, before the window opens
    // the same files.
    FixtureConnection gen(tree.dbPath(FixtureDb::GEN));
    FixtureConnection wpt(tree.dbPath(FixtureDb::WPT));
    FixtureConnection route(tree.dbPath(FixtureDb::ROUTE));
    // Each step below starts with "ok &&", so after one failure no further row is inserted and the
    // function returns false.
    bool ok = gen.isOpen() && wpt.isOpen() && route.isOpen();
    ok = ok && FixtureDb::insertRow(gen.db(), "APT", {{"ukey", "LFPOK"}, {"iden", "LFPO"}, {"name", "PARIS <ORLY>"},
                                                     {"ctry", "FR"}, {"alat", 175464.0}, {"alon", 8514.0}});
    // A foreign airport, so that the expected "Airport: 1" proves the selection by country.
    ok = ok && FixtureDb::insertRow(gen.db(), "APT", {{"ukey", "EGLLK"}, {"iden", "EGLL"}, {"name", "LONDON"},
                                                     {"ctry", "GB"}, {"alat", 185000.0}, {"alon", 1294000.0}});
    // Runways refer to the airport's key LFPOK and not to its identifier LFPO; runwaysOnRequest()
    // passes the identifier and depends on this step between the two.
    ok = ok && FixtureDb::insertRow(gen.db(), "RWY", {{"rapt", "LFPOK"}, {"rhid", "06"}, {"rhla", 175400.0},
                                                     {"rhlo", 8400.0}, {"rlla", 175500.0}, {"rllo", 8600.0}});
    ok = ok && FixtureDb::insertRow(gen.db(), "RWY", {{"rapt", "LFPOK"}, {"rhid", "08"}, {"rhla", 175450.0},
                                                     {"rhlo", 8300.0}, {"rlla", 175480.0}, {"rllo", 8700.0}});
    ok = ok && FixtureDb::insertRow(gen.db(), "NAV", {{"ukey", "FR01"}, {"iden", "RBT"}, {"name", "RAMBOUILLET"},
                                                     {"nfrq", 114.7}, {"ctry", "FR"}, {"ntyp", 1}, {"nuse", 1},
                                                     {"nlat", 174000.0}, {"nlon", 6300.0}});
    // Type 8 makes it an NDB and usage 4 puts it in the terminal list.
    ok = ok && FixtureDb::insertRow(gen.db(), "NAV", {{"ukey", "FR02"}, {"iden", "OL"}, {"name", "ORLY"},
                                                     {"nfrq", 415.0}, {"ctry", "FR"}, {"ntyp", 8}, {"nuse", 4},
                                                     {"nlat", 175000.0}, {"nlon", 8000.0}});
    // Stored beyond half a turn: 1295000 - 1296000 = -1000 arc seconds, about 0.28 degrees west.
    // It is the row behind the check that longitudes arrive negative.
    ok = ok && FixtureDb::insertRow(wpt.db(), "WPT", {{"iden", "ABBEY"}, {"ukey", "W1"}, {"name", "ABBEY"},
                                                     {"ctry", "FR"}, {"wloc", 78}, {"wuse", 1},
                                                     {"wlat", 176000.0}, {"wlon", 1295000.0}});
    ok = ok && FixtureDb::insertRow(wpt.db(), "WPT", {{"iden", "VFR1"}, {"ukey", "W2"}, {"name", "VFR1"},
                                                     {"ctry", "FR"}, {"wloc", 78}, {"wuse", 6},
                                                     {"wlat", 176500.0}, {"wlon", 9000.0}});
    // One segment with two ends, which is why the window reports 2 for the airways.
    ok = ok && FixtureDb::insertRow(route.db(), "ATSROUTE",
                                    {{"akey", "UN1001"}, {"aaid", "UN1"}, {"seqn", 1}, {"levl", int('H')},
                                     {"nvi1", "RBT"}, {"nvc1", "FR"}, {"nvi2", "OL"}, {"nvc2", "FR"},
                                     {"lat1", 174000.0}, {"lon1", 6300.0}, {"lat2", 175000.0}, {"lon2", 8000.0}});
    return ok;
}

// The state goes through the window's own runJavaScript(), which gives an invalid value while the
// page is loading. The result is then an empty object, so callers need a loaded page.
QJsonObject pageState(MainWindow &window)
{
    return QJsonDocument::fromJson(window.runJavaScript("brisanelMapState(true)").toString().toUtf8()).object();
}

// A name that is not in the state reads as false as well, so a misspelt manager would pass a check
// that it is hidden.
bool managerShown(const QJsonObject &state, const char *manager)
{
    return state["managers"].toObject()[manager].toObject()["shown"].toBool();
}

// The page's console lines that the program writes to the warning stream, from the start of the
// program: they come before the test could connect to the page.
class PageWarnings
{
public:
    // Has to be created before the window for the start-up lines to be caught. The handler that
    // was active is kept, to be called for each message and put back at the end.
    PageWarnings() { s_previous = qInstallMessageHandler(&PageWarnings::handle); }
    ~PageWarnings() { qInstallMessageHandler(s_previous); }
    // Hands over the lines and leaves the list empty, so a second call reports only what came
    // since the first.
    QStringList take() { return std::exchange(s_lines, QStringList()); }

private:
    // Static because qInstallMessageHandler() takes a plain function pointer. The collected lines
    // and the former handler are static for the same reason, so two objects at once would share
    // and overwrite them.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("page ")))
            s_lines << message;
        // Passing the message on keeps Qt Test's own handler at work, which ignoreMessage() needs.
        s_previous(type, context, message);
    }
    static QtMessageHandler s_previous;
    static QStringList s_lines;
};
QtMessageHandler PageWarnings::s_previous = nullptr;
QStringList PageWarnings::s_lines;

} // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows, so every
// run gets its own fixture. A test then calls start() with the settings it wants; demoScreenshot()
// builds its own tree and opens the window itself.
class TestMapWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadOrderAndMarkers();
    void failedLoadStillSends();
    void nothingSentBeforeLoad();
    void reloadExposesWindowAgain();
    void callbacksReachSlots();
    void pageMovesStart();
    void viewLabels();
    void runwaysOnRequest();
    void centerOnPoint();
    void layerSwitches_data();
    void layerSwitches();
    void docksClearProcedure();
    void importReloadsMarkers_data();
    void importReloadsMarkers();
    void alertAndUserAgent();
    void demoScreenshot();

private:
    // A window on a fresh tree, its page loaded; the page's console is collected.
    bool start(const QString &view = QString(), const QPointF &center = QPointF());

    // Owns the simulator tree, the window and the dialog helper.
    std::unique_ptr<WindowFixture> m_fixture;
    // This pointer and the two after it are borrowed from the fixture's window. They are set by a
    // successful start() and must not be used after cleanup() has destroyed the fixture.
    MainWindow *m_window = nullptr;
    QWebView *m_view = nullptr;
    QTextEdit *m_debug = nullptr;
};

void TestMapWindow::init()
{
    m_fixture.reset(new WindowFixture);
}

void TestMapWindow::cleanup()
{
    // Destroys the window along with the fixture, so nothing of it is left when the next row
    // starts.
    m_fixture.reset();
    m_window = nullptr;
}

// The order matters: settings and database rows have to be in place before the window opens,
// because it reads both as it starts. False means that some step failed and the window pointers
// were not set.
bool TestMapWindow::start(const QString &view, const QPointF &center)
{
    SimTree::Options tree;
    tree.settingsContents = m_fixture->workSettings(view);
    // makeTree() creates the files that fillTree() then opens; the short circuit keeps the second
    // from running without the first.
    if (!m_fixture->makeTree(tree) || !fillTree(m_fixture->tree()))
        return false;
    // QPointF(0, 0) is null to Qt, so it means "no centre" here and cannot be asked for as a
    // place.
    if (!center.isNull()) {
        // A point is kept in Qt's own encoding, which only QSettings writes.
        QSettings settings(m_fixture->tree().settingsPath(), QSettings::IniFormat);
        // The settings object lives in this block, and its destructor writes the file before the
        // window reads it. x is the longitude and y the latitude.
        settings.setValue("view/mapCenter", center);
    }
    WindowFixture::Options options;
    options.size = QSize(1100, 800);
    if (!m_fixture->open(options))
        return false;
    m_window = m_fixture->window.get();
    m_view = m_fixture->view();
    m_debug = m_window->findChild<QTextEdit *>("debugText");
    return true;
}

// The window starts with three layers off, a zoom and a centre. The debug pane gives the order of
// loading, and the page's state shows that the data arrived and that the saved view was applied to
// it.
void TestMapWindow::loadOrderAndMarkers()
{
    QVERIFY(start(QStringLiteral("[view]\nshowAirport=false\nshowNdbTerm=false\nshowATSH=false\n"
                                 "zoom=7\n"),
                  QPointF(2.5, 48.5)));
    // Markers first, then the saved view.
    QCOMPARE(m_debug->toPlainText().split('\n'),
             QStringList({"Chargement en cours..", "Airport: 1 éléments chargés", "Navaid: 2 éléments chargés",
                          "Waypoint: 2 élément chargés", "ATS: 2 élément chargés", "Chargement terminé"}));
    const QJsonObject state = pageState(*m_window);
    // One of the two airports is French. The airport layer is off, and its marker is in the list
    // all the same: lists hold what was loaded, managers what is shown.
    QCOMPARE(state["lists"].toObject()["listApt"].toInt(), 1);
    QCOMPARE(state["lists"].toObject()["listVOR"].toInt(), 1);
    QCOMPARE(state["lists"].toObject()["listNDBTerm"].toInt(), 1);
    QCOMPARE(state["lists"].toObject()["listWptRte"].toInt(), 1);
    QCOMPARE(state["lists"].toObject()["listWptVfr"].toInt(), 1);
    // The saved switches hold after the load, the airports' included.
    QVERIFY(!managerShown(state, "ArptMgr"));
    QVERIFY(!managerShown(state, "NDBTermMgr"));
    QVERIFY(managerShown(state, "VORMgr"));
    QVERIFY(managerShown(state, "WPTRteMgr"));
    QCOMPARE(state["airways"].toObject()["H"].toObject()["shown"].toBool(), false);
    // One line of two points on the hidden high level.
    QCOMPARE(state["airways"].toObject()["H"].toObject()["points"].toArray(), QJsonArray({2}));
    // A stored west longitude arrives folded.
    for (const QJsonValue &w : state["listWptRteItems"].toArray())
        QVERIFY(w.toObject()["lng"].toDouble() < 0);
    // The angle brackets of the name arrive as entities. 175464 arc seconds are 48 degrees 44
    // minutes 24 seconds.
    QCOMPARE(state["listAptItems"].toArray().at(0).toObject()["info"].toString(),
             QString("<font color=blue><b>Airport LFPO</b><font color=black><br/>PARIS &lt;ORLY&gt;<br/>"
                     "48 44' 24.00 N - 002 21' 54.00 E"));
    QCOMPARE(state["zoom"].toInt(), 7);
    const QJsonObject center = state["center"].toObject();
    // Compared within 0.05 degree, since the map need not give back the very numbers it was set
    // to. The message prints the centre that was found.
    QVERIFY2(qAbs(center["lat"].toDouble() - 48.5) < 0.05 && qAbs(center["lng"].toDouble() - 2.5) < 0.05,
             qPrintable(QJsonDocument(center).toJson()));
}

// loadFinished is also sent for a load that failed. The window goes through its whole loading
// sequence then, and the pane ends as after a good load.
void TestMapWindow::failedLoadStillSends()
{
    QVERIFY(start());
    // Drops the lines of the first load, so the ones counted below come from the second.
    m_debug->clear();
    QSignalSpy loaded(m_view, &QWebView::loadFinished);
    m_view->load(QUrl::fromLocalFile(m_fixture->workPath() + "/missing.html"));
    QVERIFY(loaded.count() || loaded.wait(10000));
    // One line less than after a start: the four kinds and the closing line, without the opening
    // "Chargement en cours..".
    QCOMPARE(m_debug->toPlainText().split('\n').size(), 5);
    QVERIFY(m_debug->toPlainText().startsWith("Airport: 1 éléments chargés"));
    QVERIFY(m_debug->toPlainText().endsWith("Chargement terminé"));
    // With no page functions, the scripts fail inside the page, unreported.
    QVERIFY(!m_fixture->takePageErrors().isEmpty());
}

void TestMapWindow::nothingSentBeforeLoad()
{
    // Before start(), as the lines of interest appear while the window is being built.
    PageWarnings warnings;
    // Two layers off means that the start-up has switches to apply; if they were sent too early,
    // the page would not know their functions and would report errors.
    QVERIFY(start(QStringLiteral("[view]\nshowAirport=false\nshowATSH=false\n")));
    // The start-up's layer commands waited for the page, and nothing else raised an error.
    const QStringList startup = warnings.take();
    QVERIFY2(startup.isEmpty(), qPrintable(startup.join('\n')));
    const QJsonObject state = pageState(*m_window);
    QVERIFY(!managerShown(state, "ArptMgr"));
    QVERIFY(managerShown(state, "VORMgr"));
    QCOMPARE(state["airways"].toObject()["H"].toObject()["shown"].toBool(), false);
    QCOMPARE(state["airways"].toObject()["L"].toObject()["shown"].toBool(), true);

    // While the page loads again, a command is not run; once it has loaded, it is.
    QSignalSpy loaded(m_view, &QWebView::loadFinished);
    m_view->reload();
    // Asked right after reload(), before the event loop has run. An invalid variant shows that the
    // command was not evaluated, since count() would have given a value.
    QVERIFY(!m_window->runJavaScript(QStringLiteral("ArptMgr.count()")).isValid());
    QVERIFY(loaded.count() || loaded.wait(20000));
    // typeof gives a string whatever the count is, so this proves that commands run again without
    // depending on the number of markers.
    QCOMPARE(m_window->runJavaScript(QStringLiteral("typeof ArptMgr.count()")).toString(), QStringLiteral("number"));
    const QStringList reload = warnings.take();
    QVERIFY2(reload.isEmpty(), qPrintable(reload.join('\n')));
}

// A new load clears the page's window object and with it the objects the program put there, so
// they have to be added each time.
void TestMapWindow::reloadExposesWindowAgain()
{
    QVERIFY(start());
    QSignalSpy loaded(m_view, &QWebView::loadFinished);
    m_view->reload();
    QVERIFY(loaded.count() || loaded.wait(20000));
    QCOMPARE(m_window->runJavaScript("typeof mainWindow").toString(), QString("object"));
    // The callback must be there as well as the object, since the page calls it as a function.
    QCOMPARE(m_window->runJavaScript("typeof mainWindow.doZoom").toString(), QString("function"));
    // Private slots stay out of the page's reach.
    QCOMPARE(m_window->runJavaScript("typeof mainWindow.readDataFromDB").toString(), QString("undefined"));
    QCOMPARE(m_window->runJavaScript("typeof mainWindow.populateJavaScriptWindowObject").toString(), QString("undefined"));
    // Still 1 and not 2: the reloaded page starts with empty lists and the markers are sent
    // afresh.
    QCOMPARE(pageState(*m_window)["lists"].toObject()["listApt"].toInt(), 1);
    // Once for the start and once for the reload.
    QCOMPARE(m_debug->toPlainText().count("Chargement terminé"), 2);
}

void TestMapWindow::callbacksReachSlots()
{
    QVERIFY(start());
    // Announced before the call. Qt Test fails the function if the message does not come, so this
    // line is itself the check. The inner quotes are those QDebug puts around a QString.
    QTest::ignoreMessage(QtDebugMsg, "Message de la page HTML:  \"from the page\"");
    m_window->runJavaScript("mainWindow.doSomething('from the page')");

    // A layer slot called by the page applies its action's state.
    m_window->runJavaScript("ArptMgr.clearMarkers()");
    // The markers were cleared behind the program's back, so page and tool bar disagree at this
    // point. The slot below brings the page back to the action, which is still checked.
    QVERIFY(!managerShown(pageState(*m_window), "ArptMgr"));
    m_window->runJavaScript("mainWindow.sViewApt()");
    QVERIFY(managerShown(pageState(*m_window), "ArptMgr"));
}

void TestMapWindow::pageMovesStart()
{
    QVERIFY(start());
    CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
    QVERIFY(plan);
    // Set to a value of its own, so that the last check can tell whether a move leaves the heading
    // alone.
    plan->m_start.heading = 270;
    // 45.5 * 3600 = 163800, and -1 is stored as 359 * 3600 = 1292400.
    m_window->runJavaScript("mainWindow.doMoveSIT(45.5, -1)");
    QCOMPARE(plan->m_start.latitude, 163800.0);
    QCOMPARE(plan->m_start.longitude, 1292400.0);
    // A full turn is kept as 1296000 and not reduced to 0.
    m_window->runJavaScript("mainWindow.doMoveSIT(45.5, 360)");
    QCOMPARE(plan->m_start.longitude, 1296000.0);
    QCOMPARE(plan->m_start.heading, 270.0);
}

void TestMapWindow::viewLabels()
{
    QVERIFY(start());
    // Finds a label of the status bar by the start of its text and gives an empty string when
    // there is none, which then fails the comparison.
    auto label = [this](const QString &begin) -> QString {
        for (QLabel *l : m_window->statusBar()->findChildren<QLabel *>())
            if (l->text().startsWith(begin))
                return l->text();
        return QString();
    };
    m_window->runJavaScript("mainWindow.doCenter(48.5, -2.25)");
    // The label shows the same place three ways. West longitude is negative in degrees, 357.75 *
    // 3600 = 1287900 in stored form, and "W" in the last line.
    QCOMPARE(label("Centre:"), QString("Centre: 48.50000  -2.25000\n 174600.00 1287900.00\n48 30' 00.00\" N 002 15' 00.00\" W"));
    m_window->runJavaScript("mainWindow.doZoom(12)");
    QCOMPARE(label("Zoom:"), QString("Zoom: 12"));
    // Rounded to 8, where cutting off the decimals would give 7.
    m_window->runJavaScript("mainWindow.doZoom(7.9)");
    QCOMPARE(label("Zoom:"), QString("Zoom: 8"));
    m_window->runJavaScript("mainWindow.doData('Curseur <b>1</b>')");
    QCOMPARE(label("Curseur"), QString("Curseur <b>1</b>"));
    // The page reports its own moves as well.
    m_window->runJavaScript("brisanelLeaflet.setView([45, 5], 9, {reset: true})");
    // The page reports its move through an event that may come later, so the label is polled.
    QTRY_COMPARE(label("Zoom:"), QString("Zoom: 9"));
    QVERIFY(label("Centre:").startsWith("Centre: 45.00000  5.00000"));
}

// The page knows an airport by its marker title, the identifier. The window turns it into the key,
// shows that in the status bar and draws the runways of that key.
void TestMapWindow::runwaysOnRequest()
{
    QVERIFY(start());
    m_window->runJavaScript("mainWindow.doViewRwy('LFPO')");
    QCOMPARE(m_window->statusBar()->currentMessage(), QString("LFPOK"));
    QCOMPARE(pageState(*m_window)["runways"].toArray().size(), 2);
    // No airport of that title: nothing sent, the drawn runways stay.
    m_window->runJavaScript("mainWindow.doViewRwy('NONE')");
    // The message is emptied although nothing is drawn, while the two runways from before remain.
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    QCOMPARE(pageState(*m_window)["runways"].toArray().size(), 2);
    // The page's own way there: the airport marker's menu.
    m_window->runJavaScript("clearRunway()");
    // The runways were removed just before, so the count of 2 below proves that this route drew
    // them again. Both page calls have to return true.
    QVERIFY(m_window->runJavaScript("brisanelPage.openMarkerMenu('LFPO') && brisanelPage.choose('runways')").toBool());
    QCOMPARE(m_window->statusBar()->currentMessage(), QString("LFPOK"));
    QCOMPARE(pageState(*m_window)["runways"].toArray().size(), 2);
}

void TestMapWindow::centerOnPoint()
{
    QVERIFY(start());
    CFpWaypoint point;
    point.latitude = 162000;
    // 720000 / 3600 = 200 degrees, which the map is given as 200 - 360 = -160.
    point.longitude = 720000; // 200 degrees east
    m_window->centerOnPoint(&point);
    // The point is kept with the longitude as x and the latitude as y.
    QCOMPARE(CNavGlobalVar::instance()->m_mapCenter, QPointF(-160, 45));
    const QJsonObject center = pageState(*m_window)["center"].toObject();
    QVERIFY(qAbs(center["lng"].toDouble() + 160) < 1e-3);
    // A null point is accepted and leaves the kept centre as it was.
    m_window->centerOnPoint(nullptr);
    QCOMPARE(CNavGlobalVar::instance()->m_mapCenter, QPointF(-160, 45));
}

void TestMapWindow::layerSwitches_data()
{
    // The text of the action as shown in the tool bar, by which layerSwitches() finds it. The
    // settings key must hold the new state after saving. An empty check means that nothing is
    // asked of the page, as for the boundary row; "mainWindowDocks" asks for the docks instead.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("check"); // page expression true when the layer shows
    QTest::newRow("airports") << "Aéroport" << "view/showAirport" << "ArptMgr.shown";
    QTest::newRow("vor") << "VOR" << "view/showVor" << "VORMgr.shown";
    QTest::newRow("ndb rte") << "NDB Rte" << "view/showNdbRte" << "NDBRteMgr.shown";
    QTest::newRow("ndb ter") << "NDB Ter" << "view/showNdbTerm" << "NDBTermMgr.shown";
    QTest::newRow("wpt rte") << "Waypoint en route" << "view/showWaypointRte" << "WPTRteMgr.shown";
    QTest::newRow("wpt term") << "Waypoint terminaux" << "view/showWaypointTerm" << "WPTTermMgr.shown";
    QTest::newRow("wpt vfr") << "Waypoint VFR" << "view/showWaypointVfr" << "WPTVfrMgr.shown";
    QTest::newRow("ats low") << "ATS Low" << "view/showATSL" << "brisanelAirwayShown['L']";
    QTest::newRow("ats high") << "ATS High" << "view/showATSH" << "brisanelAirwayShown['H']";
    QTest::newRow("ats both") << "ATS High/Low" << "view/showATSB" << "brisanelAirwayShown['B']";
    QTest::newRow("boundary") << "Zone de contôle" << "view/showBoundary" << QString();
    QTest::newRow("dock") << "Plein écran" << "view/showDock" << "mainWindowDocks";
}

// Starts from a window without saved switches, where each action must be on, and then follows one
// action off and on again through the tool bar, the settings file and the page.
void TestMapWindow::layerSwitches()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, check);
    QVERIFY(start());
    QAction *action = nullptr;
    for (QAction *a : m_window->findChild<QToolBar *>("mainToolBar")->actions())
        if (a->text() == text)
            action = a;
    // No action with that text means a renamed action or a wrong row, and the lines below would
    // use a null pointer.
    QVERIFY(action);
    QVERIFY(action->isChecked());
    // isVisibleTo() asks whether a dock would show along with the window, so it reflects the
    // dock's own switch and not whether the window is on a screen.
    auto docksShown = [this] {
        int shown = 0;
        for (QDockWidget *d : m_window->findChildren<QDockWidget *>())
            shown += d->isVisibleTo(m_window) ? 1 : 0;
        return shown;
    };

    // Off comes first because each trigger flips the state and the action starts checked.
    for (bool on : {false, true}) {
        action->trigger();
        QCOMPARE(action->isChecked(), on);
        // Writes the settings now; without it the file would not yet hold the switch, as the
        // window is still open.
        CNavGlobalVar::instance()->saveSettings();
        // Read through a new QSettings object on the file, to check what was saved and not what
        // the program holds in memory.
        QCOMPARE(QSettings(m_fixture->tree().settingsPath(), QSettings::IniFormat).value(key).toBool(), on);
        if (check == "mainWindowDocks")
            QCOMPARE(docksShown(), on ? 6 : 0);
        else if (!check.isEmpty())
            QCOMPARE(m_window->runJavaScript(check).toBool(), on);
    }
}

void TestMapWindow::docksClearProcedure()
{
    QVERIFY(start());
    auto procedurePoints = [this] {
        return pageState(*m_window)["procedure"].toArray().size();
    };
    // Draws a point of the procedure straight in the page, so there is something for the docks to
    // clear.
    m_window->runJavaScript("addPointToSS(new google.maps.LatLng(48.7,2.3),\"PO\")");
    QCOMPARE(procedurePoints(), 1);
    // Hiding sends nothing.
    m_window->findChild<QDockWidget *>("dockWSid")->hide();
    // Guards against a reaction to every change of visibility, where hiding would clear the
    // procedure too.
    QCOMPARE(procedurePoints(), 1);
    m_window->findChild<QDockWidget *>("dockWSid")->show();
    m_window->findChild<QDockWidget *>("dockWSid")->raise();
    // Polled, because the dock may report its new visibility only once events are processed.
    QTRY_COMPARE(procedurePoints(), 0);
}

void TestMapWindow::importReloadsMarkers_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("boxes");   // titles of the boxes the import shows, in order
    QTest::addColumn<bool>("wptRefused");     // a trigger refuses every new waypoint row
    QTest::addColumn<QString>("kept");        // the kinds whose markers were not sent again
    QTest::addColumn<QString>("titles");      // every marker title afterwards, by list
    QTest::addColumn<int>("airwayPoints");
    // A French waypoint at location 78 with usage 1, so once added it belongs in the list of en
    // route waypoints.
    const QString newWaypoint = CsvLines::addition(
        "WPT", "WPT", {{"iden", "NEWPT"}, {"ukey", "NEWPTFR"}, {"name", "NEWPT"}, {"ctry", "FR"}, {"wloc", "78"},
                       {"wuse", "1"}, {"wlat", "177000"}, {"wlon", "7000"}});
    const QString newAirport = CsvLines::addition(
        "GEN", "APT", {{"ukey", "LFMLK"}, {"iden", "LFML"}, {"name", "MARSEILLE"}, {"ctry", "FR"},
                       {"alat", "156600"}, {"alon", "18000"}});
    // The markers that fillTree() gives, in the format in which importReloadsMarkers() writes
    // them: list name, colon, titles joined by commas, and lists without markers left out.
    const QString before = "apt:LFPO vor:RBT-FR01 ndbTerm:OL-FR02 wptRte:ABBEY-W1 wptVfr:VFR1-W2";
    QTest::newRow("navaid deleted, waypoint added")
        << QStringList{"GEN;NAV;-;ukey;FR02", newWaypoint} << QStringList{"Importation"} << false << "apt,ats"
        << "apt:LFPO vor:RBT-FR01 wptRte:ABBEY-W1,NEWPT-NEWPTFR wptVfr:VFR1-W2" << 2;
    // Each record takes effect on its own: the deletion stays when the addition fails.
    QTest::newRow("addition refused after a deletion")
        << QStringList{"GEN;NAV;-;ukey;FR02", newWaypoint} << QStringList{"SQL Error", "Erreur SQL"} << true
        << "apt,wpt,ats" << "apt:LFPO vor:RBT-FR01 wptRte:ABBEY-W1 wptVfr:VFR1-W2" << 2;
    // The record names a table that does not exist, so no kind may be reloaded and all four are
    // expected as kept.
    QTest::newRow("nothing applied") << QStringList{"GEN;NOSUCH;+;x"} << QStringList{"Erreur SQL"} << false
                                     << "apt,nav,wpt,ats" << before << 2;
    QTest::newRow("airport added, airway deleted")
        << QStringList{newAirport, "RTE;ATSROUTE;-;akey;UN1001"} << QStringList{"Importation"} << false
        << "nav,wpt" << "apt:LFPO,LFML vor:RBT-FR01 ndbTerm:OL-FR02 wptRte:ABBEY-W1 wptVfr:VFR1-W2" << 0;
}

// After an import the map shows the databases as they now are: the markers of each kind an
// applied record changed are loaded again (stale ones gone, new ones there, none twice); the
// other kinds keep theirs.
void TestMapWindow::importReloadsMarkers()
{
    QFETCH(QStringList, records);
    QFETCH(QStringList, boxes);
    QFETCH(bool, wptRefused);
    QFETCH(QString, kept);
    QFETCH(QString, titles);
    QFETCH(int, airwayPoints);
    // The rows of fillTree() are in the database from here on, so the trigger created next meets
    // only the waypoint of the import.
    QVERIFY(start());
    if (wptRefused) {
        // A connection of its own, limited to this block, so it is gone before the import writes.
        FixtureConnection wpt(m_fixture->tree().dbPath(FixtureDb::WPT));
        QSqlQuery trigger(wpt.db());
        // RAISE(ABORT) makes the insertion fail with an SQL error. It fires on INSERT alone, so
        // deletions still work.
        QVERIFY(trigger.exec("CREATE TRIGGER refuse BEFORE INSERT ON WPT BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    const QString path = m_fixture->workPath() + QStringLiteral("/update.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(records.join('\n').toUtf8() + '\n');
    // Closing flushes the buffer; the import would otherwise find an empty or partial file.
    file.close();
    // Keeps the first marker object of each kind in a global of the page. A reload makes new
    // objects even for unchanged rows, so identity tells what equal titles could not: whether a
    // kind was sent again.
    m_window->runJavaScript("window.keptMarkers = { apt: listApt[0], nav: listVOR[0], wpt: listWptRte[0],"
                            " ats: brisanelAirways.H.getLayers()[0] }");

    // The dialogs are modal and run inside trigger(), so file name and answers have to be queued
    // beforehand.
    m_fixture->dialogs.answerFileDialog(path, QStringLiteral("Ouvrir un fichier d'import"));
    for (const QString &box : boxes)
        m_fixture->dialogs.answerMessageBox(QMessageBox::Ok, box);
    m_window->findChild<QAction *>(QStringLiteral("actImport"))->trigger();
    // Covers a box that appeared without being expected; the pending count on the next line covers
    // one that was expected and did not appear.
    QVERIFY2(m_fixture->dialogs.problems().isEmpty(), qPrintable(m_fixture->dialogs.problems().join('\n')));
    QCOMPARE(m_fixture->dialogs.pendingCount(), 0);

    QStringList keptKinds;
    // The navaids are judged by a VOR although the deleted station is an NDB: both come from one
    // table and are reloaded together. Airports share a database with navaids but are expected to
    // stay when the navaid table changes.
    const QList<QPair<QString, QString>> kinds{{"apt", "listApt.indexOf(keptMarkers.apt) >= 0"},
                                               {"nav", "listVOR.indexOf(keptMarkers.nav) >= 0"},
                                               {"wpt", "listWptRte.indexOf(keptMarkers.wpt) >= 0"},
                                               {"ats", "brisanelAirways.H.hasLayer(keptMarkers.ats)"}};
    for (const auto &kind : kinds) {
        if (m_window->runJavaScript(kind.second).toBool())
            keptKinds << kind.first;
    }
    QCOMPARE(keptKinds.join(','), kept);

    const QJsonObject state = pageState(*m_window);
    QStringList shown;
    // Goes with the list of names below, index by index, so a list added to one needs its name at
    // the same place in the other.
    const QStringList lists{"listApt", "listVOR", "listNDBRte", "listNDBTerm", "listWptRte", "listWptTerm", "listWptVfr"};
    const QStringList names{"apt", "vor", "ndbRte", "ndbTerm", "wptRte", "wptTerm", "wptVfr"};
    for (int i = 0; i < lists.size(); ++i) {
        QStringList inList;
        for (const QJsonValue &item : state[lists[i] + "Items"].toArray())
            inList << item.toObject()["title"].toString();
        if (!inList.isEmpty())
            shown << names[i] + ':' + inList.join(',');
    }
    QCOMPARE(shown.join(' '), titles);
    // Summed over the lines of the high level, so the result is 2 for the one segment and 0 once
    // it is deleted.
    int points = 0;
    for (const QJsonValue &line : state["airways"].toObject()["H"].toObject()["points"].toArray())
        points += line.toInt();
    QCOMPARE(points, airwayPoints);
    // The managers show the reloaded markers as the tool bar says.
    QCOMPARE(state["managers"].toObject()["WPTRteMgr"].toObject()["count"].toInt(),
             int(titles.section("wptRte:", 1).section(' ', 0, 0).split(',', Qt::SkipEmptyParts).size()));
}

void TestMapWindow::alertAndUserAgent()
{
    QVERIFY(start());
    // An alert of the page becomes a warning in the log. The announcement comes before the call
    // and fails the test if the warning is not written.
    QTest::ignoreMessage(QtWarningMsg, "MainWindow::receiveData \"hello from the page\"");
    m_window->runJavaScript("alert('hello from the page')");
    // No box may open, since it would stop the program until someone answered.
    QCOMPARE(m_fixture->dialogs.seenCount(), 0);
    QCOMPARE(m_window->runJavaScript("navigator.userAgent").toString(), myWebPage::userAgentText());
    // Nothing of the page is kept between loads.
    QCOMPARE(QWebSettings::maximumPagesInCache(), 0);
}

void TestMapWindow::demoScreenshot()
{
    QTemporaryDir root;
    // The window saves its settings beside the program when it closes: before the tree goes.
    const auto closeFirst = qScopeGuard([this] { m_fixture->close(); });
    const QString sim = root.filePath("demo-sim");
    QProcess makedemo;
    // The demo tree comes from the makedemo program beside the test, not from fillTree(), so this
    // run has the data a user of the demo would see.
    makedemo.start(QCoreApplication::applicationDirPath() + "/makedemo", {sim});
    QVERIFY(makedemo.waitForFinished(60000));
    // A crash or an error in makedemo stops the test here, before an incomplete tree can make the
    // picture fail for no clear reason.
    QCOMPARE(makedemo.exitCode(), 0);
    const QString working = sim + "/Tools/Brisanel";
    QVERIFY(QDir().mkpath(working));
    {
        QSettings settings(working + "/brisanel.ini", QSettings::IniFormat);
        settings.setValue("directory/dirWork", m_fixture->workPath());
    }
    WindowFixture::Options options;
    options.startDir = working;
    options.size = QSize(1200, 900);
    QVERIFY(m_fixture->open(options));
    MainWindow &window = *m_fixture->window;
    QWebView *view = m_fixture->view();
    const QString pane = window.findChild<QTextEdit *>("debugText")->toPlainText();
    // The blank after the 0 belongs to the search text. The second half makes sure that a line on
    // airports is there at all, as the first also holds for an empty pane.
    QVERIFY2(!pane.contains("Airport: 0 ") && pane.contains("Airport: "), qPrintable(pane));
    QVERIFY2(pane.contains("Waypoint: ") && pane.contains("ATS: "), qPrintable(pane));
    // Gives the page time to paint, since loading being over does not mean that the picture is
    // drawn.
    QTest::qWait(300);

    const QImage shot = view->grab().toImage();
    QVERIFY(!shot.isNull());
    QSet<QRgb> colours;
    // Every third pixel in both directions, a ninth of the picture, is enough to tell a drawn map
    // from a blank one.
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    // A blank or single-coloured page has few colours. On failure the number found is printed.
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    // Saves the picture for a person to look at when the variable holds a file name. The checks do
    // not depend on it.
    if (!qEnvironmentVariableIsEmpty("BRISANEL_SHOT"))
        shot.save(qEnvironmentVariable("BRISANEL_SHOT"));
    // What is drawn is the markers and airways: switched off, the picture changes.
    for (QAction *a : window.findChild<QToolBar *>("mainToolBar")->actions())
        if (a->isCheckable() && a->text() != QLatin1String("Plein écran"))
            a->trigger();
    // The full screen switch was left out above because hiding the docks can resize the view, and
    // pictures of different size differ whatever the markers do.
    QTest::qWait(300);
    QVERIFY(view->grab().toImage() != shot);
}

QTEST_MAIN(TestMapWindow)
#include "tst_mapwindow.moc"
