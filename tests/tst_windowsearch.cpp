// The main window's search, airways, aircraft dock and live trace, on a throw-away simulator.

#include "aircraftrecord.h"
#include "caircrafttrace.h"
#include "cflightplan.h"
#include "cfpwaypoint.h"
#include "cnavglobalvar.h"
#include "cpodmgr.h"
#include "csharedblock.h"
#include "fixturedb.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "mywebpage.h"
#include "navblock.h"
#include "navsearch.h"
#include "podwriter.h"
#include "simtree.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QSqlDatabase>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebView>
#include <QtTest>

#include <memory>

namespace {

// T is named by the caller, the widget is looked up by object name and type. A missing child gives
// null and a warning that carries its name.
template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning() << "no child" << name;
    return c;
}

// A page that only records what the program asks of it.
const char stubPage[] = R"(<html><body><script>
var calls = [];
var google = { maps: { LatLng: function (lat, lng) { this.lat = lat; this.lng = lng; } } };
function at(p) { return p.lat.toFixed(5) + ',' + p.lng.toFixed(5); }
function addAcftMrkr(p, label, heading) { calls.push('add ' + at(p) + ' "' + label + '" ' + heading); }
function setAcftMrkr(p, heading) { calls.push('set ' + at(p) + ' ' + heading); }
function eraseAcftMrkr() { calls.push('erase'); }
var map = { setCenter: function (p) { calls.push('center ' + at(p)); }, setZoom: function () {} };
// The plan and procedure drawing that taking a result into the plan asks for.
function clearFP() {}
function addPointToFp() {}
function pushFP() {}
function clearSS() {}
</script></body></html>)";

// The process id keeps test runs going on at the same time apart, the counter keeps the tests of
// one run apart: the second name made in process 4242 ends in -4242-2.
QString uniqueBlockName()
{
    static int counter = 0;
    return QString("Local\\BrisanelWindowTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace

// Each test gets its own simulator tree from init and loses it in cleanup. The window is not
// opened by init, because some tests first add rows or archives that it has to find on opening. A
// test then calls openWindow, works the widgets or slots, and reads the effect in the plan, the
// result tree, the dialogs or the calls recorded by the stub page. The trace tests add a shared
// block, written by the simside program or by the test itself.
class TestWindowSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void searchFromTheDock();
    void searchKeepsInsertedRecords();
    void repeatedSearchesKeepMemoryFlat();
    void centreOnAResult();
    void airwaysThroughAPoint();
    void chosenAircraftFillsThePlan();
    void aircraftEntryReadInPartIsNamed();
    void liveTrace();
    void traceWithoutBlock();
    void traceBeforeThePageLoads();

private:
    // The window on the tree, and a page that records its calls.
    bool openWindow();
    // Calls recorded since the list was last emptied, oldest first.
    QStringList pageCalls();

    QString m_simside;
    // Owns the tree and the window; m_window merely borrows the window and is valid from
    // openWindow to cleanup.
    std::unique_ptr<WindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
};

// The simside program must lie beside the test binary. A failure here stops the whole run before
// the first test, rather than in the middle of the trace.
void TestWindowSearch::initTestCase()
{
    m_simside = QCoreApplication::applicationDirPath() + "/simside";
    QVERIFY2(QFileInfo(m_simside).isExecutable(), qPrintable(m_simside));
}

// Fills the three databases with a few rows whose keys and names the tests rely on; columns not
// set here keep the values of distinctRow, for which each row has its own seed.
void TestWindowSearch::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->makeTree());
    const SimTree &tree = m_fixture->tree();
    QVERIFY(PodWriter::writeDemoAircraft(tree.aircraftDir()));

    // Local to init, so these connections are gone before a test opens the window.
    FixtureConnection gen(tree.dbPath(FixtureDb::GEN));
    FixtureConnection wpt(tree.dbPath(FixtureDb::WPT));
    FixtureConnection route(tree.dbPath(FixtureDb::ROUTE));
    QVERIFY(gen.isOpen() && wpt.isOpen() && route.isOpen());
    const struct { const char *ukey, *name; } airports[] = {{"LFPO", "PARIS ORLY"}, {"LFPG", "PARIS CDG"}};
    int seed = 1;
    for (const auto &a : airports) {
        QVariantMap row = FixtureDb::distinctRow("APT", seed++);
        row["ukey"] = row["iden"] = a.ukey;
        row["name"] = a.name;
        QVERIFY(FixtureDb::insertRow(gen.db(), "APT", row));
    }
    QVariantMap rwy = FixtureDb::distinctRow("RWY", seed++);
    // Ties the runway to LFPO, so that a search lists this airport with two children, the ends 06
    // and 24. LFPG has none.
    rwy["rapt"] = "LFPO";
    rwy["rhid"] = "06";
    rwy["rlid"] = "24";
    // Ends at positions that need every digit of a double.
    rwy["rhla"] = 175312.0123456789;
    // In arcseconds, like the other positions: 8494.0978 / 3600 is about 2.35947 degrees.
    rwy["rhlo"] = 8494.097761234569;
    rwy["rlla"] = 175680.98765432109;
    rwy["rllo"] = 8521.123456789011;
    QVERIFY(FixtureDb::insertRow(gen.db(), "RWY", rwy));
    QVariantMap nav = FixtureDb::distinctRow("NAV", seed++);
    // Key and ident differ on purpose: the airway test passes both, and the segments below know
    // the point by its ident.
    nav["ukey"] = "PGSFR";
    nav["iden"] = "PGS";
    nav["name"] = "PONTOISE";
    // A place of its own: the plan takes only points whose position names one.
    nav["nlat"] = 176400.0;
    nav["nlon"] = 7400.0;
    QVERIFY(FixtureDb::insertRow(gen.db(), "NAV", nav));
    QVariantMap way = FixtureDb::distinctRow("WPT", seed++);
    way["ukey"] = "W1";
    // Starts with LFP but is not LFPO, so a near search for LFP finds it and an exact one for LFPO
    // does not.
    way["iden"] = "LFPOW";
    way["name"] = "ORLY GATE";
    QVERIFY(FixtureDb::insertRow(wpt.db(), "WPT", way));
    for (const char *aaid : {"UN857", "UM616"}) {
        QVariantMap seg = FixtureDb::distinctRow("ATSROUTE", seed++);
        seg["aaid"] = aaid;
        // Both airways touch PGS and none is given LFPO, which gives the airway test one point
        // with a choice and one without.
        seg["nvi1"] = "PGS";
        QVERIFY(FixtureDb::insertRow(route.db(), "ATSROUTE", seg));
    }
}

void TestWindowSearch::cleanup()
{
    // Destroys the window with its fixture; the borrowed pointer is cleared so that it does not
    // dangle into the next test.
    m_fixture.reset();
    m_window = nullptr;
}

// Opens the window on the stub page, after the test has made its changes to the tree. False means
// that the window did not open or that no flight plan exists.
bool TestWindowSearch::openWindow()
{
    WindowFixture::Options options;
    options.stubPage = QString::fromUtf8(stubPage);
    if (!m_fixture->open(options) || !CNavGlobalVar::instance()->m_flightPlan)
        return false;
    m_window = m_fixture->window.get();
    // Drops what the window asked of the page while starting, so that tests count from an empty
    // list.
    m_window->runJavaScript("calls = []");
    return true;
}

QStringList TestWindowSearch::pageCalls()
{
    // With no calls the joined text is empty, and splitting it would give one empty entry;
    // skipping empty parts makes isEmpty() true instead.
    return m_window->runJavaScript("calls.join('|')").toString().split('|', Qt::SkipEmptyParts);
}

// Follows the dock from typed text to result tree and checks that the index kept in each tree row
// leads to the right record in m_found.
void TestWindowSearch::searchFromTheDock()
{
    QVERIFY(openWindow());
    CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
    auto *text = child<QLineEdit>(*m_window, "searchData");
    auto *tree = child<QTreeWidget>(*m_window, "treeWFound");
    child<QLineEdit>(*m_window, "leSpeedCruise")->setText("140");
    child<QLineEdit>(*m_window, "leAltCruise")->setText("5500");
    // Differs from the 140 in the dock's field, so the test can tell the two sources apart: the
    // airport result takes 140, the runway end 77.
    plan->m_aircraftInfo->speedCruise = 77;

    // Return searches exactly, upper-cased; the field then shows the text upper-cased.
    text->setText("lfpo");
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(text->text(), QString("LFPO"));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    // The airport at index 0, then its two runway ends at 1 and 2. The tree nests the ends under
    // the airport, while m_found is flat.
    QCOMPARE(plan->m_found.size(), 3);
    QCOMPARE(plan->m_found.at(0)->dbKey, QString("LFPO"));
    QCOMPARE(plan->m_found.at(0)->speed, 140);
    QCOMPARE(plan->m_found.at(0)->altitude, 5500);
    QCOMPARE(plan->m_found.at(2)->name, QString("RWY 24"));
    QCOMPARE(plan->m_found.at(2)->speed, 77);
    QCOMPARE(searchResultIndex(tree->topLevelItem(0)->child(1)), 2);

    // A trailing blank is searched with it.
    text->setText("lfpo ");
    // No ident ends in a blank, so nothing matches, and the results of the search before must be
    // gone as well.
    QTest::mouseClick(child<QPushButton>(*m_window, "btnSearchExact"), Qt::LeftButton);
    QCOMPARE(text->text(), QString("LFPO "));
    QCOMPARE(tree->topLevelItemCount(), 0);
    QVERIFY(plan->m_found.isEmpty());

    // Near: every kind, airports first, the indexes counting up in that order.
    text->setText("lfp");
    QTest::mouseClick(child<QPushButton>(*m_window, "btnSearchNear"), Qt::LeftButton);
    QStringList listed;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        listed << tree->topLevelItem(i)->text(1) + '#' + tree->topLevelItem(i)->text(searchIndexColumn);
    // The jump from 0 to 3 comes from the two runway ends of LFPO, which hold 1 and 2 as children.
    QCOMPARE(listed, QStringList({"LFPO#0", "LFPG#3", "LFPOW#4"}));
    QCOMPARE(plan->m_found.size(), 5);
    QCOMPARE(plan->m_found.at(4)->ident, QString("LFPOW"));

    // Centring without a current item changes nothing (and does not crash).
    tree->setCurrentItem(nullptr);
    m_window->sFndCenterAt();
    QVERIFY(pageCalls().isEmpty());
}

// A new search discards the old results, except a record that insertPoint has handed to the plan.
void TestWindowSearch::searchKeepsInsertedRecords()
{
    QVERIFY(openWindow());
    CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
    auto *text = child<QLineEdit>(*m_window, "searchData");
    text->setText("PGS");
    m_window->searchInTable(true);
    QCOMPARE(plan->m_found.size(), 1);
    // The pointer is kept over the next search, to show that the very same record lives on in the
    // plan.
    CFpWaypoint *inserted = plan->m_found.at(0);
    plan->insertPoint(inserted, 0);

    text->setText("LFPG");
    m_window->searchInTable(true);
    QCOMPARE(plan->m_found.size(), 1);
    // The record must have left the result list but still be in the plan. Had the search released
    // it, the reads of ident and name would touch freed memory.
    QVERIFY(!plan->m_found.contains(inserted));
    QCOMPARE(plan->m_points.at(0), inserted);
    QCOMPARE(inserted->ident, QString("PGS"));
    QCOMPARE(inserted->name, QString("PONTOISE"));
}

// A search releases the results of the one before: only what the plan took stays.
void TestWindowSearch::repeatedSearchesKeepMemoryFlat()
{
    {
        // The block ends this connection before the window opens the same database.
        FixtureConnection wpt(m_fixture->tree().dbPath(FixtureDb::WPT));
        QVERIFY(wpt.isOpen());
        // One transaction for all rows; otherwise each of the 3000 inserts would be committed on
        // its own.
        QVERIFY(wpt.db().transaction());
        for (int i = 0; i < 3000; ++i) {
            // Seeds from 100 up stay clear of the small ones used in init.
            QVariantMap row = FixtureDb::distinctRow("WPT", 100 + i);
            row["ukey"] = row["iden"] = QStringLiteral("MANY%1").arg(i);
            // One arcsecond apart, so that each row has a place of its own and can be taken into
            // the plan.
            row["wlat"] = 170000.0 + i;
            row["wlon"] = 8000.0;
            QVERIFY(FixtureDb::insertRow(wpt.db(), "WPT", row));
        }
        QVERIFY(wpt.db().commit());
    }
    QVERIFY(openWindow());
    CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
    auto *text = child<QLineEdit>(*m_window, "searchData");
    auto *tree = child<QTreeWidget>(*m_window, "treeWFound");

    // Empty near text: every row of every kind.
    text->clear();
    m_window->searchInTable(false);
    const int found = plan->m_found.size();
    QVERIFY(found > 3000);
    // The first search sets the measure. Repeating it makes as many new records as it releases, so
    // the count must stand still.
    const int live = CFpWaypoint::liveCount();
    for (int i = 0; i < 3; ++i) {
        m_window->searchInTable(false);
        QCOMPARE(plan->m_found.size(), found);
        QCOMPARE(CFpWaypoint::liveCount(), live);
    }

    // A result taken into the plan is the plan's own record, and the only one to stay.
    emit tree->itemDoubleClicked(tree->topLevelItem(tree->topLevelItemCount() - 1), 0);
    QCOMPARE(plan->m_points.size(), 1);
    // Taking a result adds one record: the plan gets its own, and the one in the result list stays
    // until the next search.
    QCOMPARE(CFpWaypoint::liveCount(), live + 1);
    const QString taken = plan->m_points.first()->ident;
    text->setText("PGS");
    m_window->searchInTable(true);
    QCOMPARE(plan->m_found.size(), 1);
    // live - found is what existed besides the results; one is added for the PGS result and one
    // for the plan's point. If live and found were both 3006, exactly 2 would have to remain.
    QCOMPARE(CFpWaypoint::liveCount(), live - found + 1 + 1);
    QCOMPARE(plan->m_points.first()->ident, taken);
}

// Checks both effects of centring: the call to the page and the centre that the program keeps for
// itself.
void TestWindowSearch::centreOnAResult()
{
    QVERIFY(openWindow());
    CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
    auto *tree = child<QTreeWidget>(*m_window, "treeWFound");
    child<QLineEdit>(*m_window, "searchData")->setText("LFPO");
    m_window->searchInTable(true);
    QCOMPARE(plan->m_found.size(), 3);

    // A runway end centres on that end, not on its airport.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    m_window->sFndCenterAt();
    const CFpWaypoint *low = plan->m_found.at(2);
    // The page rounds to five decimals, as the expected text does. An end at 175680.98765432109,
    // 8521.123456789011 arcseconds gives "center 48.80027,2.36698".
    QCOMPARE(pageCalls(), QStringList({QString("center %1,%2")
                                            .arg(low->latitude / 3600.0, 0, 'f', 5)
                                            .arg(low->longitude / 3600.0, 0, 'f', 5)}));
    const QPointF centre = CNavGlobalVar::instance()->m_mapCenter;
    // x is the longitude and y the latitude. The tolerance of 1e-9 degrees shows that the stored
    // centre was not rounded like the page's text.
    QVERIFY(qAbs(centre.y() - low->latitude / 3600.0) < 1e-9 && qAbs(centre.x() - low->longitude / 3600.0) < 1e-9);

    // An index outside the found list changes nothing.
    m_window->runJavaScript("calls = []");
    // Three results have the indexes 0 to 2, so 3 is the first one outside.
    tree->topLevelItem(0)->setText(searchIndexColumn, "3");
    tree->setCurrentItem(tree->topLevelItem(0));
    m_window->sFndCenterAt();
    QVERIFY(pageCalls().isEmpty());
}

// The first call must offer a list of airways, the second must say that there are none. Both open
// modal dialogs, so the answers are queued before the calls.
void TestWindowSearch::airwaysThroughAPoint()
{
    QVERIFY(openWindow());
    ModalDialogHelper dialogs;
    QStringList offered;
    dialogs.answerWith([&](QWidget *w) {
        if (auto *dialog = qobject_cast<QInputDialog *>(w)) {
            // Copied while the dialog is open, because its items can no longer be read once sATS
            // has returned.
            offered = dialog->comboBoxItems();
            dialog->setTextValue("UM616");
            dialog->accept();
        } else {
            // A widget of another kind is closed, so that sATS returns and the checks below can
            // fail instead of the test hanging.
            w->close();
        }
    }, QStringLiteral("Liste des voies passant par le point"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'appartient à aucune voie aérienne"));
    m_window->sATS("PGS-PGSFR", "");
    QCOMPARE(offered, QStringList({"UN857", "UM616"}));
    // With a second argument it is that point which is looked up: the box names LFPO, not LFPG. In
    // the call before, the empty second argument left PGS from the first.
    m_window->sATS("LFPG", "LFPO");
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).text, QString("Liste des voies passant par le point PGS"));
    QCOMPARE(dialogs.seen().at(1).text, QString("Le point LFPO n'appartient à aucune voie aérienne"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QVERIFY(pageCalls().isEmpty());
}

// An aircraft entry larger than the list needs is read in part, and the debug
// pane names it; the aircraft is still listed.
void TestWindowSearch::aircraftEntryReadInPartIsNamed()
{
    const QString path = m_fixture->tree().aircraftDir() + "/Zulu/zulu.pod";
    // The entry is 14 bytes over the limit: two lines of 7 bytes, then maxEntryBytes newlines. The
    // useful text comes first and so lies in the part that is read.
    const QByteArray svh = "<acid>\nF-ZULU\n" + QByteArray(CPodMgr::maxEntryBytes, '\n');
    // Written before the window opens, since the aircraft list and its messages are checked right
    // after opening.
    QVERIFY(PodWriter::write(path, {{"ZULU.NFO", "<make>\nZulu\n"}, {"ZULU.SVH", svh}}));
    QVERIFY(openWindow());
    const QString pane = child<QTextEdit>(*m_window, "debugText")->toPlainText();
    const QString told = QStringLiteral("L'entrée ZULU.SVH de l'archive %1 fait %2 octets")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(svh.size());
    QVERIFY2(pane.contains(told), qPrintable(pane));
    // The small ZULU.NFO and the demo aircraft must not be named.
    QCOMPARE(pane.count(QStringLiteral("L'entrée ")), 1);
    QVERIFY(child<QComboBox>(*m_window, "cbAircraftType")->findText("Zulu") >= 0);
}

// Loads the same records as a reference. Their order must be that of the combo box, because the
// chosen index is used to pick the record.
void TestWindowSearch::chosenAircraftFillsThePlan()
{
    QVERIFY(openWindow());
    const QList<AircraftRecord> records = loadAircraftRecords(m_fixture->tree().simDir());
    QVERIFY(records.size() >= 2);
    auto *type = child<QComboBox>(*m_window, "cbAircraftType");
    QCOMPARE(type->count(), records.size());
    child<QLineEdit>(*m_window, "leAltCruise")->setText("7500");

    // At start the plan flies the type the combo box shows.
    CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
    QCOMPARE(type->currentIndex(), 0);
    QCOMPARE(plan->m_aircraftInfo->make, records.at(0).make);
    QCOMPARE(plan->m_aircraftInfo->speedCruise, records.at(0).speedCruise);

    // The slot is called by name with an index. Setting the current index from code would not do,
    // as QComboBox emits activated for a user's choice only.
    QVERIFY(QMetaObject::invokeMethod(m_window, "on_cbAircraftType_activated", Q_ARG(int, 1)));
    QCOMPARE(plan->m_aircraftInfo->make, records.at(1).make);
    QCOMPARE(plan->m_aircraftInfo->speedCruise, records.at(1).speedCruise);
    QVERIFY(plan->m_aircraftInfo->speedCruise > 0);
    QCOMPARE(plan->m_aircraftInfo->ceiling, records.at(1).ceiling);
    // A point picked on the map now flies at the aircraft's cruise speed and altitude.
    CFpWaypoint *point = plan->newPoint();
    QCOMPARE(point->speed, records.at(1).speedCruise);
    // The altitude comes from the dock's field, not from the aircraft.
    QCOMPARE(point->altitude, 7500);

    // An index outside the list changes nothing.
    QVERIFY(QMetaObject::invokeMethod(m_window, "on_cbAircraftType_activated", Q_ARG(int, 99)));
    QCOMPARE(plan->m_aircraftInfo->make, records.at(1).make);
}

// Runs a separate simulator process that writes the block while the window traces it, through
// start, centring, loss of the block, its return and the stop. The aircraft stands still at speed
// 0, which makes the number of page calls predictable.
void TestWindowSearch::liveTrace()
{
    const QString name = uniqueBlockName();
    QProcess simside;
    // Returns true once the process has printed "ready", so that the block is there before the
    // window looks for it. Each wait is bounded at 5 seconds. It is used again for the restart,
    // with the same block name.
    const auto startSimside = [&](const QStringList &args) {
        simside.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simside.start(m_simside, QStringList{"--name", name, "--speed", "0", "--interval", "10"} + args);
        if (!simside.waitForStarted(5000))
            return false;
        QByteArray out;
        while (!out.contains("ready") && simside.waitForReadyRead(5000))
            out += simside.readAllStandardOutput();
        return out.contains("ready");
    };
    QVERIFY(startSimside({"--start", "45.5,-1.5", "--heading", "90"}));

    QVERIFY(openWindow());
    // Set before the button is pressed; the timer period checked below must be this value.
    CNavGlobalVar::instance()->m_traceInterval = 20;
    m_window->aircraftTrace()->setBlockName(name);
    auto *traceButton = child<QPushButton>(*m_window, "pbTraceAcft");
    auto *centreButton = child<QPushButton>(*m_window, "pbCenterAcft");
    auto *pane = child<QTextEdit>(*m_window, "debugText");

    traceButton->click();
    QVERIFY(traceButton->isChecked());
    QVERIFY(m_window->aircraftTrace()->isTracing());
    QCOMPARE(m_window->aircraftTrace()->timerPeriod(), 20);
    // An aircraft that stands still is drawn once, not at every tick.
    QTest::qWait(200);
    QCOMPARE(pageCalls(), QStringList{"add 45.50000,-1.50000 \"\" 90"});

    // Centring: the map goes to the aircraft once, then waits for it to move.
    m_window->runJavaScript("calls = []");
    centreButton->click();
    // Centring sends the marker and then the map, even though the aircraft has not moved. The wait
    // after it shows that later ticks add nothing.
    QTRY_COMPARE(pageCalls().size(), 2);
    QTest::qWait(100);
    QCOMPARE(pageCalls(), (QStringList{"set 45.50000,-1.50000 90", "center 45.50000,-1.50000"}));
    // Centring is switched off again, so the move after the restart must give a "set" without a
    // "center".
    centreButton->click();

    // The simulator restarts: its old block goes, the marker stays, the new block moves it.
    m_window->runJavaScript("calls = []");
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    const QString lost = "Trace : bloc de navigation d'Arvandel perdu, nouvel essai chaque seconde.";
    QTRY_VERIFY(pane->toPlainText().contains(lost));
    QVERIFY(traceButton->isChecked());
    QVERIFY(pageCalls().isEmpty());
    QVERIFY(startSimside({"--start", "46,3", "--heading", "270"}));
    // "set" and not "add": the marker outlived the loss of the block and is moved to the new
    // place.
    QTRY_COMPARE_WITH_TIMEOUT(pageCalls(), QStringList{"set 46.00000,3.00000 270"}, 5000);
    QVERIFY(pane->toPlainText().endsWith("Trace : bloc de navigation d'Arvandel retrouvé."));
    // The loss is told once, not again at each new try.
    QCOMPARE(pane->toPlainText().count(lost), 1);

    // Stop: the marker goes, and no tick follows.
    traceButton->click();
    QVERIFY(!traceButton->isChecked());
    // Only the last call is compared, as the move of the marker is still in the list.
    QCOMPARE(pageCalls().last(), QString("erase"));
    const int count = pageCalls().size();
    QTest::qWait(100);
    QCOMPARE(pageCalls().size(), count);

    // A period of 0 runs at the timer's smallest one.
    CNavGlobalVar::instance()->m_traceInterval = 0;
    traceButton->click();
    QVERIFY(traceButton->isChecked());
    QCOMPARE(m_window->aircraftTrace()->timerPeriod(), 1);
    traceButton->click();
    QVERIFY(!traceButton->isChecked());

    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
}

// Covers the two ways to start without a simulator: the block can be made and the trace waits, or
// it cannot and the button must spring back.
void TestWindowSearch::traceWithoutBlock()
{
    QVERIFY(openWindow());
    CNavGlobalVar::instance()->m_traceInterval = 20;
    const QString name = uniqueBlockName();
    // Runs at every way out, including the early return of a failed QVERIFY, so no shared block
    // outlives the test.
    const auto removeBlock = qScopeGuard([&] { CSharedBlock::remove(name); });
    m_window->aircraftTrace()->setBlockName(name);
    auto *traceButton = child<QPushButton>(*m_window, "pbTraceAcft");

    // No simulator yet: the block is made for it, and no aircraft is drawn until it writes.
    traceButton->click();
    QVERIFY(traceButton->isChecked());
    QVERIFY(m_window->aircraftTrace()->isTracing());
    QTest::qWait(100);
    QVERIFY(pageCalls().isEmpty());
    traceButton->click();
    // Stopping sends an erase even though no marker was drawn.
    QCOMPARE(pageCalls(), QStringList{"erase"});
    m_window->runJavaScript("calls = []");
    // Success proves that the window had made the block, and it frees the name for the folder
    // below.
    QVERIFY(CSharedBlock::remove(name));

    // A folder where the block would be: it can be neither opened nor made.
    const QString folder = "/dev/shm/" + QString::fromUtf8(CSharedBlock::platformName(name).mid(1));
    QVERIFY(QDir().mkpath(folder));
    // Guards run in reverse order, so the folder goes before the block's name is removed.
    const auto removeFolder = qScopeGuard([&] { QDir().rmdir(folder); });
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Impossible de se connecter"));
    traceButton->click();
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, QString("Trajectoire avion"));
    QCOMPARE(dialogs.seen().at(0).text,
             QString("Impossible de se connecter à Arvandel.\nAssurez vous de l'avoir démarré."));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    // The button tells the truth: nothing is traced, and nothing reached the page.
    QVERIFY(!traceButton->isChecked());
    QVERIFY(!m_window->aircraftTrace()->isTracing());
    QVERIFY(pageCalls().isEmpty());
    // The failed attempt must leave alone what it found under that name.
    QVERIFY(QFileInfo(folder).isDir());

    // The next click tries again (and is told again).
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Impossible de se connecter"));
    traceButton->click();
    QCOMPARE(dialogs.seenCount(), 2);
    QVERIFY(!traceButton->isChecked());
}

// The buttons may be pressed before the page can take any calls. Their effect has to wait for the
// load and then arrive in order, although the aircraft does not move and so brings no new
// position.
void TestWindowSearch::traceBeforeThePageLoads()
{
    QVERIFY(openWindow());
    CNavGlobalVar::instance()->m_traceInterval = 20;
    const QString name = uniqueBlockName();
    // Here the test plays the simulator itself: it creates the block and writes one fixed
    // position.
    CSharedBlock simulator;
    QVERIFY(simulator.open(name, CSharedBlock::Mode::Create, true, navBlockSize));
    const auto removeBlock = qScopeGuard([&] { CSharedBlock::remove(name); });
    // Volatile, because the reader is another mapping of the same block and the compiler must not
    // drop the writes. They are in arcseconds: 45.5 * 3600 = 163800 and -1.5 * 3600 = -5400.
    auto *nav = static_cast<volatile NavBlock *>(simulator.map(navBlockViewSize));
    QVERIFY(nav);
    nav->latitudeArcsec = 45.5 * 3600;
    nav->longitudeArcsec = -1.5 * 3600;
    nav->headingDeg = 90;
    m_window->aircraftTrace()->setBlockName(name);
    auto *traceButton = child<QPushButton>(*m_window, "pbTraceAcft");
    auto *centreButton = child<QPushButton>(*m_window, "pbCenterAcft");
    auto *page = qobject_cast<myWebPage *>(child<QWebView>(*m_window, "map")->page());
    QVERIFY(page);

    // Trace and centring pressed while the page loads (again), with an aircraft standing still:
    // once it has loaded the page gets its saved view, the marker, then the map centres on it.
    bool pressedWhileLoading = false;
    const QMetaObject::Connection pressing = connect(page, &QWebPage::loadStarted, this, [&] {
        // Noted here and checked after the load; without it the test could pass with clicks that
        // came too late to matter.
        pressedWhileLoading = !page->hasLoaded();
        centreButton->click();
        traceButton->click();
    });
    // Loads the stub again, which raises loadStarted and starts the script with an empty call
    // list.
    child<QWebView>(*m_window, "map")->setHtml(QString::fromUtf8(stubPage));
    QTRY_VERIFY(page->hasLoaded());
    // The handler presses toggle buttons, so another load would switch both off again.
    disconnect(pressing);
    QVERIFY(pressedWhileLoading);
    QVERIFY(traceButton->isChecked());
    m_fixture->takePageErrors();  // the load-time scripts call functions the stand-in lacks
    // After the saved view comes back.
    const QPointF saved = CNavGlobalVar::instance()->m_mapCenter;
    // The stored centre has the longitude in x, whereas the page's calls name the latitude first,
    // hence y before x.
    const QString savedView = QString("center %1,%2").arg(saved.y(), 0, 'f', 5).arg(saved.x(), 0, 'f', 5);
    // Waits for the four expected calls, then a little longer to show that no fifth follows.
    QTRY_VERIFY(pageCalls().size() >= 4);
    QTest::qWait(100);
    QCOMPARE(pageCalls(), (QStringList{savedView, "add 45.50000,-1.50000 \"\" 90",
                                       "set 45.50000,-1.50000 90", "center 45.50000,-1.50000"}));
    traceButton->click();
    centreButton->click();
}

QTEST_MAIN(TestWindowSearch)
#include "tst_windowsearch.moc"
