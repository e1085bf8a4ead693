// The real main window with the real map page, offscreen: load order, callbacks from
// the page, layer switches, view callbacks and the demo map on screen.
#include <QtTest>
#include <QAction>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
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
#include "mainwindow.h"
#include "modaldialog.h"
#include "mywebpage.h"
#include "simtree.h"

namespace {

// The view text goes behind the [directory] group, so it has to open with its own [view] header,
// or its keys would count as part of [directory]. It is joined on after arg() has run, so a
// percent sign in it stays as written.
QString settingsText(const QString &dirWork, const QString &view = QString())
{
    return QStringLiteral("[directory]\ndirWork=%1\n").arg(dirWork) + view;
}

// French airport with two runways, a VOR, a terminal NDB, two waypoints and an airway.
bool fillTree(const SimTree &tree)
{
    // The tables are spread over three database files, so a row has to go through the connection
    // of its own file.
    FixtureConnection gen(tree.dbPath(FixtureDb::GEN));
    FixtureConnection wpt(tree.dbPath(FixtureDb::WPT));
    FixtureConnection route(tree.dbPath(FixtureDb::ROUTE));
    // The first failure is carried through to the return value: && stops at false, so after one
    // failed insert the later ones are not tried and start() gives up.
    bool ok = gen.isOpen() && wpt.isOpen() && route.isOpen();
    // Positions are in seconds of arc: 175464 is 48 * 3600 + 44 * 60 + 24, and 8514 is 2 * 3600 +
    // 21 * 60 + 54. The angle brackets in the name serve loadOrderAndMarkers(), which expects them
    // escaped in the marker's text.
    ok = ok && FixtureDb::insertRow(gen.db(), "APT", {{"ukey", "LFPOK"}, {"iden", "LFPO"}, {"name", "PARIS <ORLY>"},
                                                     {"ctry", "FR"}, {"alat", 175464.0}, {"alon", 8514.0}});
    // West longitudes are stored as a full turn of 1296000 minus the distance west, so 1294000
    // stands for -2000 seconds, a little over half a degree west. loadOrderAndMarkers() counts one
    // airport, so this second row must not reach the page.
    ok = ok && FixtureDb::insertRow(gen.db(), "APT", {{"ukey", "EGLLK"}, {"iden", "EGLL"}, {"name", "LONDON"},
                                                     {"ctry", "GB"}, {"alat", 185000.0}, {"alon", 1294000.0}});
    // Both runway rows name the airport by its ukey and not by its identifier. runwaysOnRequest()
    // asks for LFPO and expects exactly these two.
    ok = ok && FixtureDb::insertRow(gen.db(), "RWY", {{"rapt", "LFPOK"}, {"rhid", "06"}, {"rhla", 175400.0},
                                                     {"rhlo", 8400.0}, {"rlla", 175500.0}, {"rllo", 8600.0}});
    ok = ok && FixtureDb::insertRow(gen.db(), "RWY", {{"rapt", "LFPOK"}, {"rhid", "08"}, {"rhla", 175450.0},
                                                     {"rhlo", 8300.0}, {"rlla", 175480.0}, {"rllo", 8700.0}});
    // This record has to arrive in the page's listVOR and the next one in listNDBTerm. With one
    // record for each list, a navaid sorted wrongly shows up as a count of 0 or 2.
    ok = ok && FixtureDb::insertRow(gen.db(), "NAV", {{"ukey", "FR01"}, {"iden", "RBT"}, {"name", "RAMBOUILLET"},
                                                     {"nfrq", 114.7}, {"ctry", "FR"}, {"ntyp", 1}, {"nuse", 1},
                                                     {"nlat", 174000.0}, {"nlon", 6300.0}});
    ok = ok && FixtureDb::insertRow(gen.db(), "NAV", {{"ukey", "FR02"}, {"iden", "OL"}, {"name", "ORLY"},
                                                     {"nfrq", 415.0}, {"ctry", "FR"}, {"ntyp", 8}, {"nuse", 4},
                                                     {"nlat", 175000.0}, {"nlon", 8000.0}});
    // The wuse value separates the two waypoints: 1 is expected in listWptRte, 6 in listWptVfr.
    // The longitude gives 1295000 - 1296000 = -1000 seconds, about -0.28 degrees, which the load
    // test wants to see as a negative number on the page.
    ok = ok && FixtureDb::insertRow(wpt.db(), "WPT", {{"iden", "ABBEY"}, {"ukey", "W1"}, {"name", "ABBEY"},
                                                     {"ctry", "FR"}, {"wloc", 78}, {"wuse", 1},
                                                     {"wlat", 176000.0}, {"wlon", 1295000.0}});
    ok = ok && FixtureDb::insertRow(wpt.db(), "WPT", {{"iden", "VFR1"}, {"ukey", "W2"}, {"name", "VFR1"},
                                                     {"ctry", "FR"}, {"wloc", 78}, {"wuse", 6},
                                                     {"wlat", 176500.0}, {"wlon", 9000.0}});
    // One segment has two ends, which is why the load test reads "ATS: 2" in the pane and two
    // points under H on the page. The level is stored as the character's number, 72 for 'H'.
    ok = ok && FixtureDb::insertRow(route.db(), "ATSROUTE",
                                    {{"akey", "UN1001"}, {"aaid", "UN1"}, {"seqn", 1}, {"levl", int('H')},
                                     {"nvi1", "RBT"}, {"nvc1", "FR"}, {"nvi2", "OL"}, {"nvc2", "FR"},
                                     {"lat1", 174000.0}, {"lon1", 6300.0}, {"lat2", 175000.0}, {"lon2", 8000.0}});
    return ok;
}

// The page answers with JSON text. Text that is no JSON parses to an empty object, and there the
// lookups of the tests yield 0, false or an empty array instead of an error.
QJsonObject pageState(MainWindow &window)
{
    return QJsonDocument::fromJson(window.runJavaScript("brisanelMapState(true)").toString().toUtf8()).object();
}

// A manager that the state does not name counts as not shown, because a lookup in an absent object
// ends in false.
bool managerShown(const QJsonObject &state, const char *manager)
{
    return state["managers"].toObject()[manager].toObject()["shown"].toBool();
}

// The page's console lines that the program writes to the warning stream, from the start of the
// program: they come before the test could connect to the page.
class PageWarnings
{
public:
    // The handler is global to the program and the state is static, so one object at a time can be
    // in use. Create it before the window whose start-up is to be watched.
    PageWarnings() { s_previous = qInstallMessageHandler(&PageWarnings::handle); }
    ~PageWarnings() { qInstallMessageHandler(s_previous); }
    // Handing the list over also empties it, so a second call returns just the lines logged since
    // the first.
    QStringList take() { return std::exchange(s_lines, QStringList()); }

private:
    // The message handler must be a plain function pointer, which carries no object. That is why
    // the function and the data it writes to are static.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // The prefix picks the page's lines out of the other warnings; a warning that starts
        // differently is passed on but not collected.
        if (type == QtWarningMsg && message.startsWith(QLatin1String("page ")))
            s_lines << message;
        // Passing the message on keeps the test log complete and lets QTest::ignoreMessage() still
        // see it.
        s_previous(type, context, message);
    }
    static QtMessageHandler s_previous;
    static QStringList s_lines;
};
QtMessageHandler PageWarnings::s_previous = nullptr;
QStringList PageWarnings::s_lines;

} // namespace

// Apart from demoScreenshot(), which builds a window on generated demo data, the cases call
// start() for a fresh tree and window. cleanup() takes these down and then fails the case if the
// page's console or the dialog helper noted a problem, so a case that provokes console lines on
// purpose has to clear m_console itself.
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
    void alertAndUserAgent();
    void demoScreenshot();

private:
    // A window on a fresh tree, its page loaded; the page's console is collected.
    bool start(const QString &view = QString(), const QPointF &center = QPointF());

    QString m_startDir;
    // The members are declared in the order start() fills them. Destruction runs in reverse, so
    // the window would go before the dialogs, the tree and the work directory even without
    // cleanup().
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<SimTree> m_tree;
    std::unique_ptr<ModalDialogHelper> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    // Both widgets belong to the window, so these pointers are stale from cleanup() until the next
    // start().
    QWebView *m_view = nullptr;
    QTextEdit *m_debug = nullptr;
    QStringList m_console;
};

// start() moves the process into the temporary tree, so the directory to return to has to be noted
// before each case.
void TestMapWindow::init()
{
    m_startDir = QDir::currentPath();
    m_console.clear();
}

void TestMapWindow::cleanup()
{
    // Checked once the window is gone, so that a failure leaves nothing behind.
    const QStringList problems = m_dialogs ? m_dialogs->problems() : QStringList();
    const QStringList console = m_console; // the shutdown reads of a page without map are no fault
    // The window goes first because the tree and the work directory hold the files it was started
    // on, and the dialog helper should still be there while it shuts down.
    m_window.reset();
    m_dialogs.reset();
    m_tree.reset();
    m_work.reset();
    // Without the way back, the next init() would note a directory that has just been deleted.
    QDir::setCurrent(m_startDir);
    // Connections are registered by name for the whole process. Dropping them gives the next
    // window a clean register; connectionNames() returns a copy, so the loop may remove entries.
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    // A failing QVERIFY2 returns from the function at once, which is why both checks stand after
    // the teardown and why the second is not reached when the first fails.
    QVERIFY2(console.isEmpty(), qPrintable(console.join('\n')));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

// The order matters: the tree is filled, the working directory changed and the saved centre
// written before the window is made, because the window loads its settings and data from there.
// The result is false when the tree cannot be prepared or no load ends within 20 seconds.
bool TestMapWindow::start(const QString &view, const QPointF &center)
{
    m_work.reset(new QTemporaryDir);
    SimTree::Options options;
    options.settingsContents = settingsText(m_work->path(), view);
    m_tree.reset(new SimTree(options));
    if (!m_tree->isValid() || !fillTree(*m_tree) || !QDir::setCurrent(m_tree->workingDir()))
        return false;
    // isNull() is true for (0, 0), so that point means "no saved centre" and cannot be asked for.
    // The x value is the longitude and y the latitude.
    if (!center.isNull()) {
        // A point is kept in Qt's own encoding, which only QSettings writes.
        QSettings settings(m_tree->settingsPath(), QSettings::IniFormat);
        settings.setValue("view/mapCenter", center);
    }
    m_dialogs.reset(new ModalDialogHelper);
    m_dialogs->arm();
    m_window.reset(new MainWindow);
    // The widgets are found by object name; renaming them in the window would give null pointers
    // here.
    m_view = m_window->findChild<QWebView *>("map");
    m_debug = m_window->findChild<QTextEdit *>("debugText");
    // The connection can exist only once the window has made its page, so lines logged during
    // construction do not arrive here. nothingSentBeforeLoad() catches those through PageWarnings.
    connect(m_view->page(), &QWebPage::consoleMessageReceived, this,
            [this](QWebPage::MessageSource, QWebPage::MessageLevel, const QString &message, int line, const QString &source) {
                m_console << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
            });
    m_window->resize(1100, 800);
    m_window->show();
    // wait() answers true just for a signal that comes while it waits, so an earlier one is looked
    // for with count(). The signal's success flag is not examined: a failed load ends the wait
    // too.
    QSignalSpy loaded(m_view, &QWebView::loadFinished);
    return loaded.count() || loaded.wait(20000);
}

void TestMapWindow::loadOrderAndMarkers()
{
    // Three layers are saved as hidden and the others have no key, so the checks below cover both
    // a stored false and the default of a layer without an entry.
    QVERIFY(start(QStringLiteral("[view]\nshowAirport=false\nshowNdbTerm=false\nshowATSH=false\n"
                                 "zoom=7\n"),
                  QPointF(2.5, 48.5)));
    // Markers first, then the saved view.
    QCOMPARE(m_debug->toPlainText().split('\n'),
             QStringList({"Chargement en cours..", "Airport: 1 éléments chargés", "Navaid: 2 éléments chargés",
                          "Waypoint: 2 élément chargés", "ATS: 2 élément chargés", "Chargement terminé"}));
    const QJsonObject state = pageState(*m_window);
    // The counts include hidden layers: the airport and the terminal NDB are in their lists
    // although their switches are off, because hiding a layer does not keep its markers from being
    // sent.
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
    QCOMPARE(state["airways"].toObject()["H"].toObject()["points"].toArray(), QJsonArray({2}));
    // A stored west longitude arrives folded.
    for (const QJsonValue &w : state["listWptRteItems"].toArray())
        QVERIFY(w.toObject()["lng"].toDouble() < 0);
    QCOMPARE(state["listAptItems"].toArray().at(0).toObject()["info"].toString(),
             QString("<font color=blue><b>Airport LFPO</b><font color=black><br/>PARIS &lt;ORLY&gt;<br/>"
                     "48 44' 24.00 N - 002 21' 54.00 E"));
    // The zoom and centre must be the stored ones; a small tolerance on the centre leaves room for
    // the map settling on whole pixels.
    QCOMPARE(state["zoom"].toInt(), 7);
    const QJsonObject center = state["center"].toObject();
    QVERIFY2(qAbs(center["lat"].toDouble() - 48.5) < 0.05 && qAbs(center["lng"].toDouble() - 2.5) < 0.05,
             qPrintable(QJsonDocument(center).toJson()));
}

void TestMapWindow::failedLoadStillSends()
{
    QVERIFY(start());
    // With the pane emptied first, what it holds afterwards comes from the second load alone.
    m_debug->clear();
    QSignalSpy loaded(m_view, &QWebView::loadFinished);
    m_view->load(QUrl::fromLocalFile(m_work->filePath("missing.html")));
    QVERIFY(loaded.count() || loaded.wait(10000));
    // Five lines and not the six of loadOrderAndMarkers(): "Chargement en cours.." is not written
    // for this load.
    QCOMPARE(m_debug->toPlainText().split('\n').size(), 5);
    QVERIFY(m_debug->toPlainText().startsWith("Airport: 1 éléments chargés"));
    QVERIFY(m_debug->toPlainText().endsWith("Chargement terminé"));
    // With no page functions, the scripts fail inside the page, unreported.
    QVERIFY(!m_console.isEmpty());
    // The errors were expected here; left in the list they would make cleanup() fail the case.
    m_console.clear();
}

// The warnings object is made before start(), so it also sees what the page logs while the window
// is being constructed.
void TestMapWindow::nothingSentBeforeLoad()
{
    PageWarnings warnings;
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
    // An invalid QVariant tells a command that was held back from one that ran, since the same
    // expression gives a number on the loaded page.
    QVERIFY(!m_window->runJavaScript(QStringLiteral("ArptMgr.count()")).isValid());
    QVERIFY(loaded.count() || loaded.wait(20000));
    // typeof turns the answer into a text that does not depend on how many airports the tree
    // holds.
    QCOMPARE(m_window->runJavaScript(QStringLiteral("typeof ArptMgr.count()")).toString(), QStringLiteral("number"));
    const QStringList reload = warnings.take();
    QVERIFY2(reload.isEmpty(), qPrintable(reload.join('\n')));
}

// A page load throws away the script objects of the old page, so the window has to hand itself
// over again each time. The case checks that the new page has the object, sees the public slot and
// cannot see the private ones.
void TestMapWindow::reloadExposesWindowAgain()
{
    QVERIFY(start());
    QSignalSpy loaded(m_view, &QWebView::loadFinished);
    m_view->reload();
    QVERIFY(loaded.count() || loaded.wait(20000));
    QCOMPARE(m_window->runJavaScript("typeof mainWindow").toString(), QString("object"));
    QCOMPARE(m_window->runJavaScript("typeof mainWindow.doZoom").toString(), QString("function"));
    // Private slots stay out of the page's reach.
    QCOMPARE(m_window->runJavaScript("typeof mainWindow.readDataFromDB").toString(), QString("undefined"));
    QCOMPARE(m_window->runJavaScript("typeof mainWindow.populateJavaScriptWindowObject").toString(), QString("undefined"));
    // The reloaded page starts with empty lists and is filled once, so the count is 1 again and
    // not 2. The pane, by contrast, keeps both loads' lines.
    QCOMPARE(pageState(*m_window)["lists"].toObject()["listApt"].toInt(), 1);
    QCOMPARE(m_debug->toPlainText().count("Chargement terminé"), 2);
}

void TestMapWindow::callbacksReachSlots()
{
    QVERIFY(start());
    // The text has to match exactly, the two spaces and the quotes included, and the case fails if
    // the message does not come.
    QTest::ignoreMessage(QtDebugMsg, "Message de la page HTML:  \"from the page\"");
    m_window->runJavaScript("mainWindow.doSomething('from the page')");

    // A layer slot called by the page applies its action's state.
    m_window->runJavaScript("ArptMgr.clearMarkers()");
    QVERIFY(!managerShown(pageState(*m_window), "ArptMgr"));
    m_window->runJavaScript("mainWindow.sViewApt()");
    QVERIFY(managerShown(pageState(*m_window), "ArptMgr"));
}

// Degrees become seconds of arc in the range up to a full turn: 45.5 * 3600 = 163800, and -1 gives
// 1296000 - 3600 = 1292400. Exactly 360 stays 1296000 and is not turned into 0. The heading set
// beforehand must survive the move.
void TestMapWindow::pageMovesStart()
{
    QVERIFY(start());
    CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
    QVERIFY(plan);
    plan->m_start.heading = 270;
    m_window->runJavaScript("mainWindow.doMoveSIT(45.5, -1)");
    QCOMPARE(plan->m_start.latitude, 163800.0);
    QCOMPARE(plan->m_start.longitude, 1292400.0);
    m_window->runJavaScript("mainWindow.doMoveSIT(45.5, 360)");
    QCOMPARE(plan->m_start.longitude, 1296000.0);
    QCOMPARE(plan->m_start.heading, 270.0);
}

void TestMapWindow::viewLabels()
{
    QVERIFY(start());
    // Labels are recognised by how their text begins; the first match wins, and without a match
    // the empty string makes the comparison fail.
    auto label = [this](const QString &begin) -> QString {
        for (QLabel *l : m_window->statusBar()->findChildren<QLabel *>())
            if (l->text().startsWith(begin))
                return l->text();
        return QString();
    };
    m_window->runJavaScript("mainWindow.doCenter(48.5, -2.25)");
    // One position in three forms: signed degrees, seconds of arc (48.5 * 3600 = 174600 and
    // 1296000 - 8100 = 1287900), then degrees and minutes with a hemisphere letter in place of the
    // sign.
    QCOMPARE(label("Centre:"), QString("Centre: 48.50000  -2.25000\n 174600.00 1287900.00\n48 30' 00.00\" N 002 15' 00.00\" W"));
    m_window->runJavaScript("mainWindow.doZoom(12)");
    QCOMPARE(label("Zoom:"), QString("Zoom: 12"));
    m_window->runJavaScript("mainWindow.doZoom(7.9)");
    // A fractional zoom is rounded, so 7.9 shows as 8 and is not cut to 7.
    QCOMPARE(label("Zoom:"), QString("Zoom: 8"));
    m_window->runJavaScript("mainWindow.doData('Curseur <b>1</b>')");
    QCOMPARE(label("Curseur"), QString("Curseur <b>1</b>"));
    // The page reports its own moves as well.
    m_window->runJavaScript("brisanelLeaflet.setView([45, 5], 9, {reset: true})");
    QTRY_COMPARE(label("Zoom:"), QString("Zoom: 9"));
    QVERIFY(label("Centre:").startsWith("Centre: 45.00000  5.00000"));
}

// The page passes the identifier LFPO, while the status bar shows the database key LFPOK that was
// found for it. An unknown title clears the message but leaves the map alone.
void TestMapWindow::runwaysOnRequest()
{
    QVERIFY(start());
    m_window->runJavaScript("mainWindow.doViewRwy('LFPO')");
    QCOMPARE(m_window->statusBar()->currentMessage(), QString("LFPOK"));
    QCOMPARE(pageState(*m_window)["runways"].toArray().size(), 2);
    // No airport of that title: nothing sent, the drawn runways stay.
    m_window->runJavaScript("mainWindow.doViewRwy('NONE')");
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    QCOMPARE(pageState(*m_window)["runways"].toArray().size(), 2);
    // The page's own way there: the airport marker's menu.
    m_window->runJavaScript("clearRunway()");
    QVERIFY(m_window->runJavaScript("brisanelPage.openMarkerMenu('LFPO') && brisanelPage.choose('runways')").toBool());
    QCOMPARE(m_window->statusBar()->currentMessage(), QString("LFPOK"));
    QCOMPARE(pageState(*m_window)["runways"].toArray().size(), 2);
}

void TestMapWindow::centerOnPoint()
{
    QVERIFY(start());
    CFpWaypoint point;
    // 162000 / 3600 is 45 degrees north and 720000 / 3600 is 200 degrees east, which folds to 200
    // - 360 = -160. A null pointer must leave the stored centre untouched.
    point.latitude = 162000;
    point.longitude = 720000; // 200 degrees east
    m_window->centerOnPoint(&point);
    QCOMPARE(CNavGlobalVar::instance()->m_mapCenter, QPointF(-160, 45));
    const QJsonObject center = pageState(*m_window)["center"].toObject();
    QVERIFY(qAbs(center["lng"].toDouble() + 160) < 1e-3);
    m_window->centerOnPoint(nullptr);
    QCOMPARE(CNavGlobalVar::instance()->m_mapCenter, QPointF(-160, 45));
}

void TestMapWindow::layerSwitches_data()
{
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
    // An empty expression means that the page is not asked; the row covers the action and its
    // saved key.
    QTest::newRow("boundary") << "Zone de contôle" << "view/showBoundary" << QString();
    // The word mainWindowDocks is no script: layerSwitches() recognises it and counts the docks of
    // the window instead.
    QTest::newRow("dock") << "Plein écran" << "view/showDock" << "mainWindowDocks";
}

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
    QVERIFY(action);
    // The tree has no [view] entries here, so a checked action is the default; the loop below
    // relies on starting from "on".
    QVERIFY(action->isChecked());
    auto docksShown = [this] {
        int shown = 0;
        // isVisibleTo() asks whether the dock itself was hidden, whatever the state of the window
        // around it.
        for (QDockWidget *d : m_window->findChildren<QDockWidget *>())
            shown += d->isVisibleTo(m_window.get()) ? 1 : 0;
        return shown;
    };

    for (bool on : {false, true}) {
        action->trigger();
        QCOMPARE(action->isChecked(), on);
        // Saving is forced here so that a new QSettings object can read the value from the file.
        // An absent key reads as false, so the second round, which expects true, is the one that
        // proves the key is written.
        CNavGlobalVar::instance()->saveSettings();
        QCOMPARE(QSettings(m_tree->settingsPath(), QSettings::IniFormat).value(key).toBool(), on);
        if (check == "mainWindowDocks")
            QCOMPARE(docksShown(), on ? 6 : 0);
        else if (!check.isEmpty())
            QCOMPARE(m_window->runJavaScript(check).toBool(), on);
    }
}

void TestMapWindow::docksClearProcedure()
{
    QVERIFY(start());
    // The page is asked anew on each call, so the lambda can be polled by QTRY_COMPARE below.
    auto procedurePoints = [this] {
        return pageState(*m_window)["procedure"].toArray().size();
    };
    m_window->runJavaScript("addPointToSS(new google.maps.LatLng(48.7,2.3),\"PO\")");
    QCOMPARE(procedurePoints(), 1);
    // Hiding sends nothing.
    m_window->findChild<QDockWidget *>("dockWSid")->hide();
    QCOMPARE(procedurePoints(), 1);
    m_window->findChild<QDockWidget *>("dockWSid")->show();
    m_window->findChild<QDockWidget *>("dockWSid")->raise();
    // The clearing follows from events that come after raise() has returned, hence the polling.
    QTRY_COMPARE(procedurePoints(), 0);
}

void TestMapWindow::alertAndUserAgent()
{
    QVERIFY(start());
    // A page alert is expected as a warning in the log, and the dialog count of 0 below shows that
    // no box was opened for it.
    QTest::ignoreMessage(QtWarningMsg, "MainWindow::receiveData \"hello from the page\"");
    m_window->runJavaScript("alert('hello from the page')");
    QCOMPARE(m_dialogs->seenCount(), 0);
    QCOMPARE(m_window->runJavaScript("navigator.userAgent").toString(), myWebPage::userAgentText());
    // Nothing of the page is kept between loads.
    QCOMPARE(QWebSettings::maximumPagesInCache(), 0);
}

// This case uses a local window and leaves m_window and m_dialogs empty, so it checks its own
// console and dialogs at the end. cleanup() still restores the working directory if it stops
// early.
void TestMapWindow::demoScreenshot()
{
    QTemporaryDir root;
    const QString sim = root.filePath("demo-sim");
    QProcess makedemo;
    // The generator is expected in the same directory as this test program, so it has to be built
    // along with it.
    makedemo.start(QCoreApplication::applicationDirPath() + "/makedemo", {sim});
    QVERIFY(makedemo.waitForFinished(60000));
    QCOMPARE(makedemo.exitCode(), 0);
    const QString working = sim + "/Tools/Brisanel";
    QVERIFY(QDir().mkpath(working));
    QTemporaryDir work;
    {
        // The inner block ends the QSettings object, which writes the file before the window reads
        // it.
        QSettings settings(working + "/brisanel.ini", QSettings::IniFormat);
        settings.setValue("directory/dirWork", work.path());
    }
    QVERIFY(QDir::setCurrent(working));
    ModalDialogHelper dialogs;
    dialogs.arm();
    MainWindow window;
    QWebView *view = window.findChild<QWebView *>("map");
    QStringList console;
    connect(view->page(), &QWebPage::consoleMessageReceived, this,
            [&console](QWebPage::MessageSource, QWebPage::MessageLevel, const QString &message, int, const QString &) {
                console << message;
            });
    window.resize(1200, 900);
    window.show();
    QSignalSpy loaded(view, &QWebView::loadFinished);
    QVERIFY(loaded.count() || loaded.wait(20000));
    const QString pane = window.findChild<QTextEdit *>("debugText")->toPlainText();
    QVERIFY2(!pane.contains("Airport: 0 ") && pane.contains("Airport: "), qPrintable(pane));
    QVERIFY2(pane.contains("Waypoint: ") && pane.contains("ATS: "), qPrintable(pane));
    QTest::qWait(300);

    const QImage shot = view->grab().toImage();
    QVERIFY(!shot.isNull());
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough to tell a drawn map from a blank or nearly
    // plain one, at a ninth of the work.
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    // The picture is stored only when the variable names a file; the result of saving is not part
    // of the test.
    if (!qEnvironmentVariableIsEmpty("BRISANEL_SHOT"))
        shot.save(qEnvironmentVariable("BRISANEL_SHOT"));
    // What is drawn is the markers and airways: switched off, the picture changes.
    for (QAction *a : window.findChild<QToolBar *>("mainToolBar")->actions())
        if (a->isCheckable() && a->text() != QLatin1String("Plein écran"))
            a->trigger();
    QTest::qWait(300);
    QVERIFY(view->grab().toImage() != shot);
    QVERIFY2(console.isEmpty(), qPrintable(console.join('\n')));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QDir::setCurrent(m_startDir);
}

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestMapWindow)
#include "tst_mapwindow.moc"
