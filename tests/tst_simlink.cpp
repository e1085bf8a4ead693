/*
 * Checks the path from a shared memory block holding latitude, longitude and heading to the map
 * page scripts that CAircraftTrace builds from it. The block is written either by a helper inside
 * the test process or by the simside program run as a child. The test then starts the trace on the
 * same name, lets the event loop run, and compares the scripts caught by a signal spy with literal
 * strings. Blocks get names of the test's own and have to exist before the trace starts, since a
 * start without one fails. Later tests replace or remove the block under a running trace.
 */
#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <limits>
#include <memory>
#include <sys/types.h>

#include "caircrafttrace.h"
#include "cnavplug.h"
#include "csharedblock.h"
#include "navblock.h"

namespace {

// The process id keeps parallel runs apart and the counter keeps tests within one run apart.
// Process 4242 gets "Local\BrisanelTest-4242-1" first, then a name ending in 2, so no test picks
// up a block left by the one before.
QString uniqueBlockName()
{
    static int counter = 0;
    return QString("Local\\BrisanelTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// The simulator's side within the test process.
class TestBlock
{
public:
    // A failure can't be reported from here: m_nav stays null and the test has to ask isReady().
    // The mapping is cut to the block's own size, so a block of 16 bytes is mapped for 16 bytes
    // and not for the full view.
    explicit TestBlock(const QString &name, qint64 size = navBlockSize) : m_name(name)
    {
        if (m_block.open(name, CSharedBlock::Mode::Create, true, size))
            m_nav = static_cast<volatile NavBlock *>(m_block.map(qMin(size, navBlockViewSize)));
    }
    // A failed QVERIFY returns from the test function, so this also cleans up after failures. The
    // name is removed whoever holds it by then, including a newer block made under the same name.
    ~TestBlock()
    {
        m_block.close();
        CSharedBlock::remove(m_name);
    }
    bool isReady() const { return m_nav != nullptr; }
    // Writes through m_nav without a check, so isReady() must have been true. Positions are in arc
    // seconds: 3600 stands for one degree and -5400 for -1.5 degrees.
    void set(double latArcsec, double lonArcsec, double headingDeg)
    {
        m_nav->latitudeArcsec = latArcsec;
        m_nav->longitudeArcsec = lonArcsec;
        m_nav->headingDeg = headingDeg;
    }

private:
    QString m_name;
    CSharedBlock m_block;
    // Points into the mapping of m_block and is valid only until that is closed. Volatile keeps
    // the compiler from dropping or merging stores that nothing in this process seems to read.
    volatile NavBlock *m_nav = nullptr;
};

// A trace on a block name of the test's own, with the scripts it sends.
struct Traced
{
    // Only names the block and leaves the start to the test, which must first have something to
    // open under that name.
    Traced() : name(uniqueBlockName()) { trace.setBlockName(name); }
    QString name;
    CAircraftTrace trace;
    // Declared after trace because it is built from its address; it is also destroyed before it.
    QSignalSpy ticks{&trace, &CAircraftTrace::traceScript};
    QString addScript;
};

// The same with the block made under that name, holding a position.
struct TracedBlock : Traced
{
    // The base is built first, so name is already filled when block uses it. On the way out block
    // goes before the trace. A block that couldn't be made is left for the test to notice through
    // isReady().
    TracedBlock(double latArcsec, double lonArcsec, double headingDeg) : block(name)
    {
        if (block.isReady())
            block.set(latArcsec, lonArcsec, headingDeg);
    }
    TestBlock block;
};

// simside keeping an aircraft still.
const QStringList stillAircraft = {"--heading", "90", "--speed", "0", "--interval", "10"};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills a table
// first, and the test of the same name then runs once for each row; the plain private members are
// not run as tests.
class TestSimLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void platformName_data();
    void platformName();
    void scriptsFollowTheBlock_data();
    void scriptsFollowTheBlock();
    void periodIsNeverBelowOneMillisecond_data();
    void periodIsNeverBelowOneMillisecond();
    void noBlockStartFails();
    void shortBlockStartFails();
    void stopAndRestart();
    void scriptOnlyWhenSomethingChanged();
    void nonFiniteValuesAreSkipped_data();
    void nonFiniteValuesAreSkipped();
    void followsTheCurrentBlock_data();
    void followsTheCurrentBlock();
    void simsideDrivesTheMarker();
    void simsideRestartMovesTheMarker();
    void simsideFliesTheRoute();
    void simsideRemovesTheBlockWhenItEnds_data();
    void simsideRemovesTheBlockWhenItEnds();

private:
    bool startSimside(QProcess *process, const QString &name, const QStringList &args);
    QString m_simside;
};

// Looks for simside beside the test binary. A failure here stops the whole run, including tests
// that don't use simside, and prints the path that was tried.
void TestSimLink::initTestCase()
{
    m_simside = QCoreApplication::applicationDirPath() + "/simside";
    QVERIFY2(QFileInfo(m_simside).isExecutable(), qPrintable(m_simside));
}

// Returns true only once simside has printed "ready", so that the caller can open the block
// straight away. Process and name belong to the caller, who also has to end the child.
bool TestSimLink::startSimside(QProcess *process, const QString &name, const QStringList &args)
{
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(m_simside, QStringList() << "--name" << name << args);
    if (!process->waitForStarted(5000))
        return false;
    QByteArray out;
    // Output can arrive in pieces such as "rea" and "dy", so it is gathered before searching. The
    // five seconds apply to each wait, not to the whole loop; an exit or a silent child ends it
    // with false.
    while (!out.contains("ready") && process->waitForReadyRead(5000))
        out += process->readAllStandardOutput();
    return out.contains("ready");
}

void TestSimLink::platformName_data()
{
    QTest::addColumn<QString>("blockName");
    QTest::addColumn<QByteArray>("posixName");
    // The expected name is written out, so a change in navBlockName() or in the mapping shows up
    // here.
    QTest::newRow("simulator's block") << navBlockName() << QByteArray("/ArvandelToNavigation");
    // The "Local\" prefix goes first, then both kinds of slash in "a/b\c" become underscores. The
    // result keeps a single leading slash, the portable form of a POSIX shared memory name.
    QTest::newRow("separators") << "Local\\a/b\\c" << QByteArray("/a_b_c");
    QTest::newRow("no prefix") << "Plain" << QByteArray("/Plain");
}

void TestSimLink::platformName()
{
    QFETCH(QString, blockName);
    QFETCH(QByteArray, posixName);
    QCOMPARE(CSharedBlock::platformName(blockName), posixName);
}

// Expected values are strings because the format matters as well as the number: five decimals for
// a position, up to six significant digits for a heading. One arc second is 0.000277 degrees and
// becomes "0.00028"; the heading 123.45678 becomes "123.457".
void TestSimLink::scriptsFollowTheBlock_data()
{
    QTest::addColumn<double>("latArcsec");
    QTest::addColumn<double>("lonArcsec");
    QTest::addColumn<double>("heading");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<QString>("hdg");
    QTest::newRow("zeros") << 0.0 << 0.0 << 0.0 << "0.00000" << "0.00000" << "0";
    QTest::newRow("west") << 45.5 * 3600 << -1.5 * 3600 << 90.0 << "45.50000" << "-1.50000" << "90";
    // A longitude of 200 degrees must come out as 200, not as -160.
    QTest::newRow("longitude not folded") << -33.946111 * 3600 << 200.0 * 3600 << 359.5 << "-33.94611" << "200.00000" << "359.5";
    QTest::newRow("six digits of heading") << 1.0 << -1.0 << 123.45678 << "0.00028" << "-0.00028" << "123.457";
}

void TestSimLink::scriptsFollowTheBlock()
{
    QFETCH(double, latArcsec);
    QFETCH(double, lonArcsec);
    QFETCH(double, heading);
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(QString, hdg);

    // The page wants a point as decimal separator whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString name = uniqueBlockName();
    TestBlock block(name);
    QVERIFY(block.isReady());
    block.set(latArcsec, lonArcsec, heading);

    CAircraftTrace trace;
    trace.setBlockName(name);
    QString addScript;
    QVERIFY(trace.start(1000, &addScript));
    QVERIFY(trace.isTracing());
    QCOMPARE(addScript, QString("addAcftMrkr(new google.maps.LatLng(%1,%2),\"\",%3);").arg(lat, lon, hdg));

    const QString tick = QString("setAcftMrkr(new google.maps.LatLng(%1,%2),%3);").arg(lat, lon, hdg);
    // Called by hand, tickScript() gives the current position even though nothing has changed
    // since the start. Only the traceScript signal is held back for unchanged values.
    QCOMPARE(trace.tickScript(), tick);
    trace.setCentreOnAircraft(true);
    // The tick already ends in a semicolon and the centring part brings its own, hence two in a
    // row. JavaScript takes the second as an empty statement.
    QCOMPARE(trace.tickScript(), QString("%1;map.setCenter(new google.maps.LatLng(%2,%3));").arg(tick, lat, lon));
    QVERIFY(trace.tickScript().contains(";;map.setCenter"));

    QCOMPARE(trace.stop(), QString("eraseAcftMrkr();"));
    QVERIFY(!trace.isTracing());
    // The default locale belongs to the whole process, so the French one would otherwise stay for
    // the following rows and tests.
    QLocale::setDefault(QLocale::c());
}

void TestSimLink::periodIsNeverBelowOneMillisecond_data()
{
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("period");
    // A Qt timer with period 0 fires whenever the event loop is idle and would keep a processor
    // busy, so the lower bound is 1. Larger values pass unchanged.
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -5 << 1;
    QTest::newRow("default") << 2 << 2;
    QTest::newRow("slow") << 250 << 250;
}

void TestSimLink::periodIsNeverBelowOneMillisecond()
{
    QFETCH(int, configured);
    QFETCH(int, period);
    const QString name = uniqueBlockName();
    TestBlock block(name);
    QVERIFY(block.isReady());
    CAircraftTrace trace;
    trace.setBlockName(name);
    QString addScript;
    QVERIFY(trace.start(configured, &addScript));
    QCOMPARE(trace.timerPeriod(), period);
    trace.stop();
}

void TestSimLink::noBlockStartFails()
{
    CAircraftTrace trace;
    QCOMPARE(trace.stop(), QString());  // nothing started: nothing to erase

    trace.setBlockName(uniqueBlockName());
    QSignalSpy ticks(&trace, &CAircraftTrace::traceScript);
    // Filled beforehand to show that a failed start empties the string instead of leaving the old
    // script to be sent.
    QString addScript = "stale";
    QVERIFY(!trace.start(10, &addScript));
    QVERIFY(addScript.isEmpty());
    QVERIFY(!trace.isTracing());
    QCOMPARE(trace.tickScript(), QString());
    // Six periods of the requested 10 ms: a timer left running by the failed start would have had
    // time to fire.
    QTest::qWait(60);
    QCOMPARE(ticks.count(), 0);

    // The link on its own, under the same name: construction succeeds without a block, and the
    // getter gives zero. It also shows that the failed start made no block while looking for one.
    CNavPlug plug(10, trace.blockName());
    QVERIFY(!plug.view());
    QVERIFY(!plug.isConnected());
    QCOMPARE(plug.latitudeArcsec(), 0.0);
}

void TestSimLink::shortBlockStartFails()
{
    // A block shorter than the view must be refused, not read past its end.
    const QString name = uniqueBlockName();
    // set() is not called on this block, since its fields need not fit in the 16 bytes mapped.
    TestBlock block(name, 16);
    CAircraftTrace trace;
    trace.setBlockName(name);
    QString addScript;
    QVERIFY(!trace.start(10, &addScript));
    QVERIFY(!trace.isTracing());
}

void TestSimLink::stopAndRestart()
{
    TracedBlock t(3600, 7200, 45);
    QVERIFY(t.block.isReady());
    QVERIFY(t.trace.start(10, &t.addScript));
    // Start reports the first position through addScript, not through the signal. A change is
    // needed to get a tick, and here the heading alone goes from 45 to 50.
    t.block.set(3600, 7200, 50);
    QTRY_COMPARE(t.ticks.count(), 1);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(1.00000,2.00000),50);"));

    QCOMPARE(t.trace.stop(), QString("eraseAcftMrkr();"));
    t.ticks.clear();
    // Changed while stopped: nothing may be sent now, but the next start has to read this position
    // afresh rather than reuse the last one it sent.
    t.block.set(0, 0, 0);
    QTest::qWait(60);
    QCOMPARE(t.ticks.count(), 0);

    QVERIFY(t.trace.start(10, &t.addScript));
    QCOMPARE(t.addScript, QString("addAcftMrkr(new google.maps.LatLng(0.00000,0.00000),\"\",0);"));
    t.block.set(-3600, -7200, 270);
    QTRY_COMPARE(t.ticks.count(), 1);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(-1.00000,-2.00000),270);"));
    t.trace.stop();
    t.ticks.clear();
    t.block.set(3600, 3600, 1);
    QTest::qWait(60);
    QCOMPARE(t.ticks.count(), 0);  // no timer of either link is left running
}

void TestSimLink::scriptOnlyWhenSomethingChanged()
{
    TracedBlock t(3600, 7200, 90);
    QVERIFY(t.block.isReady());
    QVERIFY(t.trace.start(2, &t.addScript));
    QVERIFY(!t.addScript.isEmpty());
    QTest::qWait(100);  // some fifty ticks
    QCOMPARE(t.ticks.count(), 0);
    t.block.set(3600, 7200, 90);  // the simulator writes the same values again
    QTest::qWait(30);
    QCOMPARE(t.ticks.count(), 0);

    // Waits for one script, then 30 ms more, or fifteen periods, to catch a second one. It takes
    // the script off the spy, so each call needs an empty spy and leaves one. A failed check
    // returns only from the lambda; the test goes on with the failure recorded.
    const auto expectOne = [&](const QString &script) {
        QTRY_COMPARE(t.ticks.count(), 1);
        QTest::qWait(30);
        QCOMPARE(t.ticks.count(), 1);
        QCOMPARE(t.ticks.takeFirst().at(0).toString(), script);
    };
    // 3603.6 / 3600 is 1.001 degrees, large enough to show within the five decimals.
    t.block.set(3603.6, 7200, 90);
    expectOne("setAcftMrkr(new google.maps.LatLng(1.00100,2.00000),90);");
    t.block.set(3603.6, 7200, 91.5);  // a turn on the spot
    expectOne("setAcftMrkr(new google.maps.LatLng(1.00100,2.00000),91.5);");

    // Switching the centring on centres the map once, though the aircraft stands still.
    t.trace.setCentreOnAircraft(true);
    const QString centred = "setAcftMrkr(new google.maps.LatLng(1.00100,2.00000),91.5);;"
                            "map.setCenter(new google.maps.LatLng(1.00100,2.00000));";
    expectOne(centred);
    // Setting the same value again is no change, so the map isn't centred a second time. Switching
    // off sends nothing either; only going from off to on does.
    t.trace.setCentreOnAircraft(true);
    QTest::qWait(30);
    QCOMPARE(t.ticks.count(), 0);
    t.trace.setCentreOnAircraft(false);
    QTest::qWait(30);
    QCOMPARE(t.ticks.count(), 0);
    t.trace.setCentreOnAircraft(true);
    expectOne(centred);
    t.block.set(-3600, 7200, 91.5);
    expectOne("setAcftMrkr(new google.maps.LatLng(-1.00000,2.00000),91.5);;"
              "map.setCenter(new google.maps.LatLng(-1.00000,2.00000));");
    t.trace.stop();
}

// The first three rows spoil one value each, because a single non-finite number must be enough to
// hold back the whole position.
void TestSimLink::nonFiniteValuesAreSkipped_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("latArcsec");
    QTest::addColumn<double>("lonArcsec");
    QTest::addColumn<double>("heading");
    QTest::newRow("latitude NaN") << nan << 7200.0 << 90.0;
    QTest::newRow("longitude infinite") << 3600.0 << inf << 90.0;
    QTest::newRow("heading minus infinite") << 3600.0 << 7200.0 << -inf;
    QTest::newRow("all NaN") << nan << nan << nan;
}

void TestSimLink::nonFiniteValuesAreSkipped()
{
    QFETCH(double, latArcsec);
    QFETCH(double, lonArcsec);
    QFETCH(double, heading);
    TracedBlock t(latArcsec, lonArcsec, heading);
    QVERIFY(t.block.isReady());
    t.addScript = "stale";
    // The block is there: the trace runs, but puts no marker on the page yet.
    QVERIFY(t.trace.start(2, &t.addScript));
    QVERIFY(t.trace.isTracing());
    // A successful start can thus hand back an empty script, and a caller must not take an empty
    // string for failure.
    QCOMPARE(t.addScript, QString());
    QCOMPARE(t.trace.tickScript(), QString());
    QTest::qWait(40);
    QCOMPARE(t.ticks.count(), 0);

    // The first finite position is sent (the page makes the marker on its first move).
    t.block.set(3600, 7200, 90);
    QTRY_COMPARE(t.ticks.count(), 1);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(1.00000,2.00000),90);"));

    // Later non-numbers leave the marker where it stands, and so does the same position after them.
    t.block.set(latArcsec, lonArcsec, heading);
    // Twenty periods, enough for the trace to have read the non-finite values before the old
    // position returns.
    QTest::qWait(40);
    t.block.set(3600, 7200, 90);
    QTest::qWait(40);
    QCOMPARE(t.ticks.count(), 1);
    t.trace.stop();
}

// How the simulator's side replaces its block while the trace runs.
enum class Replace { RemovedThenMade, MadeAgainAtOnce, RenamedAway };
// Needed to use the enum as a column type in the test table.
Q_DECLARE_METATYPE(Replace)

void TestSimLink::followsTheCurrentBlock_data()
{
    QTest::addColumn<Replace>("replace");
    QTest::newRow("removed, made again later") << Replace::RemovedThenMade;
    QTest::newRow("removed and made again at once") << Replace::MadeAgainAtOnce;
    // The old block lives on under another name: only opening the name shows the change.
    QTest::newRow("renamed away, a new one under the name") << Replace::RenamedAway;
}

void TestSimLink::followsTheCurrentBlock()
{
    QFETCH(Replace, replace);
    const QString name = uniqueBlockName();
    // Held by pointer so that the block can be destroyed in the middle of the test, which also
    // removes its name.
    auto first = std::make_unique<TestBlock>(name);
    QVERIFY(first->isReady());
    first->set(3600, 7200, 90);

    CAircraftTrace trace;
    trace.setBlockName(name);
    QSignalSpy ticks(&trace, &CAircraftTrace::traceScript);
    QSignalSpy presence(&trace, &CAircraftTrace::blockPresenceChanged);
    QString addScript;
    QVERIFY(trace.start(5, &addScript));
    // Four periods, so the trace is ticking on the first block before that is replaced.
    QTest::qWait(20);

    const QString movedAway = name + "-old";
    // After a rename the destructor of first removes only the original name, so the moved block
    // needs its own cleanup. The guard also runs when a check fails halfway.
    const auto removeMovedAway = qScopeGuard([&] { CSharedBlock::remove(movedAway); });
    std::unique_ptr<TestBlock> second;
    switch (replace) {
    case Replace::RemovedThenMade:
        first.reset();
        QTRY_COMPARE(presence.count(), 1);
        QCOMPARE(presence.at(0).at(0).toBool(), false);
        // Waiting for the simulator: the marker stays, the block is looked for once a second.
        QVERIFY(trace.isTracing());
        QVERIFY(!trace.hasBlock());
        QCOMPARE(trace.tickScript(), QString());
        // Without a block the timer leaves the configured 5 ms for the slower retry period; it has
        // to return to 5 once the new block is found.
        QCOMPARE(trace.timerPeriod(), CAircraftTrace::retryMs);
        QTest::qWait(50);
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(presence.count(), 1);
        break;
    case Replace::MadeAgainAtOnce:
        // No events are processed between this and making the second block, yet the trace must
        // still report the loss and the return.
        first.reset();
        break;
    case Replace::RenamedAway: {
        const QString dir = QStringLiteral("/dev/shm/");
        // Linux shows POSIX shared memory objects as files in /dev/shm. mid(1) drops the leading
        // slash, so "/x" becomes "/dev/shm/x". The mapping held by first stays valid through the
        // rename.
        QVERIFY(QFile::rename(dir + CSharedBlock::platformName(name).mid(1),
                              dir + CSharedBlock::platformName(movedAway).mid(1)));
        break;
    }
    }
    // Must come after first was destroyed or renamed: TestBlock removes by name, so destroying
    // first later would take this block's name away. In the rename case first lives until the end
    // of the test, and second is destroyed before it.
    second = std::make_unique<TestBlock>(name);
    QVERIFY(second->isReady());
    second->set(-3600, -7200, 270);
    const QString moved = "setAcftMrkr(new google.maps.LatLng(-1.00000,-2.00000),270);";
    // Looks at the last script rather than at a count, so scripts sent on the way don't matter.
    // The wait has to cover a retry period of one second.
    QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty() && ticks.last().at(0).toString() == moved, 5000);
    QCOMPARE(presence.count(), 2);
    QCOMPARE(presence.at(0).at(0).toBool(), false);
    QCOMPARE(presence.at(1).at(0).toBool(), true);
    QVERIFY(trace.hasBlock());
    QCOMPARE(trace.timerPeriod(), 5);

    // Only the new block moves the marker now.
    if (first)
        first->set(0, 0, 0);
    // The heading alone tells this write from the one before. The old block, if still there, has
    // just been set to zeros, and the second look after 30 ms makes sure these don't follow.
    second->set(-3600, -7200, 180);
    QTRY_COMPARE(ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(-1.00000,-2.00000),180);"));
    QTest::qWait(30);
    QCOMPARE(ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(-1.00000,-2.00000),180);"));
    trace.stop();
}

void TestSimLink::simsideDrivesTheMarker()
{
    Traced t;
    QProcess simside;
    QVERIFY(startSimside(&simside, t.name, QStringList{"--start", "45.5,-1.5"} + stillAircraft));
    QVERIFY(t.trace.start(20, &t.addScript));
    QCOMPARE(t.addScript, QString("addAcftMrkr(new google.maps.LatLng(45.50000,-1.50000),\"\",90);"));
    // simside writes the same position every 10 ms: nothing more to send.
    QTest::qWait(150);
    // In 150 ms simside writes about fifteen times and the trace ticks about seven times, all with
    // equal values.
    QCOMPARE(t.ticks.count(), 0);
    QCOMPARE(t.trace.stop(), QString("eraseAcftMrkr();"));

    // A moving aircraft: each tick takes the newest position.
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitCode(), 0);
    // 36000 kt is 10 nautical miles a second, on the equator about 0.167 degrees of longitude. A
    // 20 ms tick thus moves about 0.0033 degrees, well above the fifth decimal, and the latitude
    // stays near zero.
    QVERIFY(startSimside(&simside, t.name, {"--start", "0,10", "--heading", "90", "--speed", "36000", "--interval", "5"}));
    t.ticks.clear();
    QVERIFY(t.trace.start(20, &t.addScript));
    QTRY_VERIFY(t.ticks.count() >= 5);
    // Demands exactly five decimals for the position but leaves the heading's format open, as a
    // computed course may not print as a plain 90.
    QRegularExpression pattern("^setAcftMrkr\\(new google\\.maps\\.LatLng\\((-?\\d+\\.\\d{5}),(-?\\d+\\.\\d{5})\\),([-\\d.e+]+)\\);$");
    double previousLon = -1;
    for (const QList<QVariant> &tick : qAsConst(t.ticks)) {
        const QRegularExpressionMatch match = pattern.match(tick.at(0).toString());
        QVERIFY2(match.hasMatch(), qPrintable(tick.at(0).toString()));
        QVERIFY(qAbs(match.captured(1).toDouble()) < 0.001);
        const double lon = match.captured(2).toDouble();
        QVERIFY(lon >= 10.0 && lon >= previousLon);
        previousLon = lon;
        QVERIFY(qAbs(match.captured(3).toDouble() - 90.0) < 0.01);
    }
    // The loop accepts equal longitudes, so this is what proves that the aircraft moved.
    QVERIFY(previousLon > 10.0);
    t.trace.stop();

    // Stopping the simulator's side removes the block: the next start fails.
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simside.exitCode(), 0);
    QVERIFY(!t.trace.start(20, &t.addScript));
}

void TestSimLink::simsideRestartMovesTheMarker()
{
    Traced t;
    QSignalSpy presence(&t.trace, &CAircraftTrace::blockPresenceChanged);
    QProcess simside;
    QVERIFY(startSimside(&simside, t.name, QStringList{"--start", "45.5,-1.5"} + stillAircraft));
    QVERIFY(t.trace.start(5, &t.addScript));
    QCOMPARE(t.addScript, QString("addAcftMrkr(new google.maps.LatLng(45.50000,-1.50000),\"\",90);"));

    simside.terminate();
    // A QProcess runs one child at a time, so the first must have ended before the object is
    // started again.
    QVERIFY(simside.waitForFinished(5000));
    QTRY_COMPARE(presence.count(), 1);
    QVERIFY(t.trace.isTracing());
    QCOMPARE(t.ticks.count(), 0);  // the marker stays where it was

    QVERIFY(startSimside(&simside, t.name, QStringList{"--start", "10,20"} + stillAircraft));
    // The new block is found only at the next retry, up to about a second after it appears.
    QTRY_VERIFY_WITH_TIMEOUT(!t.ticks.isEmpty(), 5000);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(10.00000,20.00000),90);"));
    QCOMPARE(presence.count(), 2);
    QVERIFY(presence.last().at(0).toBool());
    t.trace.stop();
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitCode(), 0);
}

void TestSimLink::simsideFliesTheRoute()
{
    const QString name = uniqueBlockName();
    QProcess simside;
    // About 42 nm at 360000 kt: the end of the route is reached within half a second.
    QVERIFY(startSimside(&simside, name, {"--route", "45,1;45,2", "--speed", "360000", "--interval", "5", "--duration", "30"}));
    CAircraftTrace trace;
    trace.setBlockName(name);
    trace.setCentreOnAircraft(true);
    QSignalSpy ticks(&trace, &CAircraftTrace::traceScript);
    QString addScript;
    QVERIFY(trace.start(10, &addScript));
    // At latitude 45 a degree of longitude is 60 x 0.707 = 42.4 nautical miles, and 360000 kt
    // covers 100 a second, giving about 0.42 s. The comparison stops at the comma before the
    // heading, which is left unchecked.
    QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty() && ticks.last().at(0).toString().startsWith(
                                 "setAcftMrkr(new google.maps.LatLng(45.00000,2.00000),"), 5000);
    QVERIFY(ticks.last().at(0).toString().endsWith(");;map.setCenter(new google.maps.LatLng(45.00000,2.00000));"));
    trace.stop();
    // The 30 seconds given as duration are only an upper limit; the signal ends simside long
    // before.
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitCode(), 0);
}

void TestSimLink::simsideRemovesTheBlockWhenItEnds_data()
{
    QTest::addColumn<int>("signal");  // 0: let the duration run out
    QTest::newRow("duration") << 0;
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TestSimLink::simsideRemovesTheBlockWhenItEnds()
{
    QFETCH(int, signal);
    const QString name = uniqueBlockName();
    QProcess simside;
    // The short duration still has to leave time for the check below that the block is there; with
    // a signal, 30 seconds keep the timer from ending the run first.
    QVERIFY(startSimside(&simside, name, {"--interval", "10", "--duration", signal ? "30" : "0.3"}));
    CNavPlug running(1000, name);
    QVERIFY(running.isConnected());
    running.stop();
    // QProcess offers only SIGTERM and SIGKILL, so SIGINT has to be sent by process id.
    if (signal)
        QCOMPARE(::kill(pid_t(simside.processId()), signal), 0);
    QVERIFY(simside.waitForFinished(5000));
    // An unhandled signal would count as a crash exit, so a normal exit with code 0 shows that
    // simside caught it and shut down in order.
    QCOMPARE(simside.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simside.exitCode(), 0);
    // A new link is opened because a mapping made earlier can outlive the name; only opening the
    // name again shows that it is gone.
    CNavPlug after(1000, name);
    QVERIFY(!after.isConnected());
}

// Creates a QCoreApplication, enough for timers, signals and child processes, so the tests need no
// display.
QTEST_GUILESS_MAIN(TestSimLink)
#include "tst_simlink.moc"
