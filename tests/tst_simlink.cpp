#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

#include "caircrafttrace.h"
#include "cnavplug.h"
#include "csharedblock.h"
#include "filesizelimit.h"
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
    explicit TestBlock(const QString &name, qint64 size = navBlockSize) : m_name(name)
    {
        if (m_block.open(name, CSharedBlock::Mode::Create, true, size))
            m_nav = static_cast<volatile NavBlock *>(m_block.map(qMin(size, navBlockViewSize)));
    }
    ~TestBlock()
    {
        m_block.close();
        CSharedBlock::remove(m_name);
    }
    bool isReady() const { return m_nav != nullptr; }
    // Something other than the three values read, as the simulator writes the whole block.
    void markWritten() { m_nav->unread0[0] = 1; }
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

// The size of the block under a name, -1 when there is none.
qint64 blockSize(const QString &name)
{
    const int fd = ::shm_open(CSharedBlock::platformName(name).constData(), O_RDONLY, 0);
    if (fd < 0)
        return -1;
    struct stat st;
    const qint64 size = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
    ::close(fd);
    return size;
}

// The block's place in the file system, for a folder put there.
QString blockPath(const QString &name)
{
    return QStringLiteral("/dev/shm/") + QString::fromUtf8(CSharedBlock::platformName(name).mid(1));
}

// A trace on a block name of the test's own, with the scripts it sends; the block the trace
// made, if any, goes with it.
struct Traced
{
    Traced() : name(uniqueBlockName()) { trace.setBlockName(name); }
    ~Traced()
    {
        trace.stop();
        CSharedBlock::remove(name);
    }
    QString name;
    CAircraftTrace trace;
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
    void absentBlockIsMade();
    void blockThatCannotBeMade();
    void shortBlockStartFails_data();
    void shortBlockStartFails();
    void blockShorterThanTheViewIsLost();
    void peerChangesTheBlockWhileTraced_data();
    void peerChangesTheBlockWhileTraced();
    void madeBlockLostAndFound();
    void markerForALoadedPage();
    void onlyWhatThePageCanShow_data();
    void onlyWhatThePageCanShow();
    void worldPixel_data();
    void worldPixel();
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
    block.markWritten();
    block.set(latArcsec, lonArcsec, heading);

    CAircraftTrace trace;
    trace.setBlockName(name);
    QString addScript;
    QVERIFY(trace.start(1000, &addScript));
    QVERIFY(trace.isTracing());
    QCOMPARE(addScript, QString("addAcftMrkr(new google.maps.LatLng(%1,%2),\"\",%3);").arg(lat, lon, hdg));

    const QString tick = QString("setAcftMrkr(new google.maps.LatLng(%1,%2),%3);").arg(lat, lon, hdg);
    QCOMPARE(trace.tickScript(), tick);
    trace.setCentreOnAircraft(true);
    QCOMPARE(trace.tickScript(), QString("%1;map.setCenter(new google.maps.LatLng(%2,%3));").arg(tick, lat, lon));
    QVERIFY(trace.tickScript().contains(";;map.setCenter"));

    QCOMPARE(trace.stop(), QString("eraseAcftMrkr();"));
    QVERIFY(!trace.isTracing());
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

void TestSimLink::absentBlockIsMade()
{
    // With no block under the name the trace makes one, for a simulator that only opens it.
    Traced t;
    QSignalSpy presence(&t.trace, &CAircraftTrace::blockPresenceChanged);
    QCOMPARE(t.trace.stop(), QString());  // nothing started: nothing to erase
    QCOMPARE(blockSize(t.name), qint64(-1));
    t.addScript = "stale";
    QVERIFY(t.trace.start(2, &t.addScript));
    QVERIFY(t.trace.isTracing());
    QVERIFY(t.trace.hasBlock());
    QCOMPARE(blockSize(t.name), navBlockSize);
    // Zeros are no aircraft: nothing is drawn until something writes the block.
    QCOMPARE(t.addScript, QString());
    QCOMPARE(t.trace.tickScript(), QString());
    QCOMPARE(t.trace.pageLoaded(), QString());
    QTest::qWait(60);
    QCOMPARE(t.ticks.count(), 0);

    // The simulator opens the block it finds and writes it.
    TestBlock simulator(t.name);
    QVERIFY(simulator.isReady());
    simulator.set(3600, 7200, 90);
    QTRY_COMPARE(t.ticks.count(), 1);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(1.00000,2.00000),90);"));
    // One byte is enough to be written: a position of 0,0 with a heading shows.
    simulator.set(0, 0, 0);
    QTest::qWait(30);
    QCOMPARE(t.ticks.count(), 1);
    simulator.set(0, 0, 5);
    QTRY_COMPARE(t.ticks.count(), 2);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(0.00000,0.00000),5);"));
    QCOMPARE(presence.count(), 0);
    t.trace.stop();
    // The block stays for the simulator that holds it.
    QCOMPARE(blockSize(t.name), navBlockSize);
}

// How making the block fails.
enum class MakeFault { FolderInItsPlace, FullDisk };
Q_DECLARE_METATYPE(MakeFault)

void TestSimLink::blockThatCannotBeMade()
{
    // A folder where the block would be: neither opened nor made, and left as it was.
    {
        Traced t;
        QVERIFY(QDir().mkpath(blockPath(t.name)));
        const auto removeFolder = qScopeGuard([&] { QDir().rmdir(blockPath(t.name)); });
        QVERIFY(QFile::copy(QFINDTESTDATA("tst_simlink.cpp"), blockPath(t.name) + "/kept"));
        t.addScript = "stale";
        QVERIFY(!t.trace.start(10, &t.addScript));
        QVERIFY(t.addScript.isEmpty());
        QVERIFY(!t.trace.isTracing());
        QCOMPARE(t.trace.tickScript(), QString());
        QTest::qWait(40);
        QCOMPARE(t.ticks.count(), 0);
        QVERIFY(QFileInfo(blockPath(t.name)).isDir());
        QVERIFY(QFile::remove(blockPath(t.name) + "/kept"));
    }
    // A full disk: the block cannot be given its size, and no empty block is left behind.
    {
        Traced t;
        const int started = runWithFileSizeLimit(100, [&] {
            QString addScript;
            return t.trace.start(10, &addScript);
        });
        QCOMPARE(started, 0);
        QCOMPARE(blockSize(t.name), qint64(-1));
        // Just large enough: made.
        QCOMPARE(runWithFileSizeLimit(navBlockSize, [&] {
                     QString addScript;
                     return t.trace.start(10, &addScript);
                 }),
                 1);
        QCOMPARE(blockSize(t.name), navBlockSize);
    }
    CNavPlug plug(10, "Local\\" + QString(300, 'x'));  // a name the system refuses
    QVERIFY(!plug.isConnected());
    QVERIFY(!plug.hasBlock());
    NavBlock values;
    QVERIFY(!plug.read(&values));
}

void TestSimLink::shortBlockStartFails_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("starts");
    QTest::newRow("empty") << qint64(0) << false;
    QTest::newRow("16 bytes") << qint64(16) << false;
    QTest::newRow("one byte short of the view") << navBlockViewSize - 1 << false;
    QTest::newRow("the view exactly") << navBlockViewSize << true;
}

void TestSimLink::shortBlockStartFails()
{
    // A block shorter than the view must be refused, not read past its end, and is not
    // enlarged: it is someone else's.
    QFETCH(qint64, size);
    QFETCH(bool, starts);
    Traced t;
    TestBlock block(t.name, size);
    QCOMPARE(blockSize(t.name), size);
    QCOMPARE(t.trace.start(10, &t.addScript), starts);
    QCOMPARE(t.trace.isTracing(), starts);
    QCOMPARE(blockSize(t.name), size);
}

void TestSimLink::blockShorterThanTheViewIsLost()
{
    TracedBlock t(3600, 7200, 90);
    QVERIFY(t.block.isReady());
    QSignalSpy presence(&t.trace, &CAircraftTrace::blockPresenceChanged);
    QVERIFY(t.trace.start(2, &t.addScript));
    const int fd = ::shm_open(CSharedBlock::platformName(t.name).constData(), O_RDWR, 0);
    QVERIFY(fd >= 0);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });

    // Down to the view's size: still the block.
    QCOMPARE(::ftruncate(fd, navBlockViewSize), 0);
    t.block.set(3600, 7200, 91);
    QTRY_COMPARE(t.ticks.count(), 1);
    QVERIFY(t.trace.hasBlock());
    QCOMPARE(presence.count(), 0);

    // One byte less: lost, and nothing is read from it.
    QCOMPARE(::ftruncate(fd, navBlockViewSize - 1), 0);
    QTRY_COMPARE(presence.count(), 1);
    QCOMPARE(presence.last().at(0).toBool(), false);
    QVERIFY(t.trace.isTracing());
    QVERIFY(!t.trace.hasBlock());
    QCOMPARE(t.trace.tickScript(), QString());
    QCOMPARE(t.trace.timerPeriod(), CAircraftTrace::retryMs);

    // The same block grows back: found again at the next look.
    QCOMPARE(::ftruncate(fd, navBlockSize), 0);
    const double lat = -3600;
    QCOMPARE(::pwrite(fd, &lat, sizeof lat, offsetof(NavBlock, latitudeArcsec)), ssize_t(sizeof lat));
    QTRY_COMPARE_WITH_TIMEOUT(presence.count(), 2, 5000);
    QCOMPARE(presence.last().at(0).toBool(), true);
    QVERIFY(t.trace.hasBlock());
    QCOMPARE(t.trace.timerPeriod(), 2);
    QCOMPARE(t.trace.tickScript(), QString("setAcftMrkr(new google.maps.LatLng(-1.00000,2.00000),91);"));
}

// What a misbehaving simulator does to its block while the trace reads it.
enum class PeerChange { TruncateToZero, ShrinkBelowTheView, RecreateInPlace, RemoveAndMakeAgain };
Q_DECLARE_METATYPE(PeerChange)

void TestSimLink::peerChangesTheBlockWhileTraced_data()
{
    QTest::addColumn<PeerChange>("change");
    QTest::newRow("truncated to 0 bytes") << PeerChange::TruncateToZero;
    QTest::newRow("shrunk below the view") << PeerChange::ShrinkBelowTheView;
    QTest::newRow("re-created in place") << PeerChange::RecreateInPlace;
    QTest::newRow("removed and made again") << PeerChange::RemoveAndMakeAgain;
}

void TestSimLink::peerChangesTheBlockWhileTraced()
{
    // A peer with its own descriptor changes the block over and over while the trace reads it
    // at the default period: a read through a view the block no longer backs would end this
    // process (SIGBUS). Afterwards the trace follows the block the peer leaves.
    QFETCH(PeerChange, change);
    Traced t;
    const QByteArray name = CSharedBlock::platformName(t.name);
    const auto makeBlock = [&](int extraFlags) {
        const int fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | extraFlags, 0600);
        if (fd >= 0 && ::ftruncate(fd, navBlockSize) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    };
    const auto writePosition = [](int fd, double latArcsec) {
        NavBlock values;
        std::memset(&values, 0, sizeof values);
        values.latitudeArcsec = latArcsec;
        values.longitudeArcsec = 7200;
        values.headingDeg = 90;
        return ::pwrite(fd, &values, sizeof values, 0) == ssize_t(sizeof values);
    };
    int fd = makeBlock(0);
    QVERIFY(fd >= 0);
    QVERIFY(writePosition(fd, 3600));
    QVERIFY(t.trace.start(2, &t.addScript));
    QCOMPARE(t.addScript, QString("addAcftMrkr(new google.maps.LatLng(1.00000,2.00000),\"\",90);"));

    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    std::thread peer([&] {
        for (int i = 0; i < 400 && !failed; ++i) {
            switch (change) {
            case PeerChange::TruncateToZero:
                failed = ::ftruncate(fd, 0) != 0;
                ::usleep(300);
                failed = failed || ::ftruncate(fd, navBlockSize) != 0;
                break;
            case PeerChange::ShrinkBelowTheView:
                failed = ::ftruncate(fd, navBlockViewSize - 1) != 0;
                ::usleep(300);
                failed = failed || ::ftruncate(fd, navBlockSize) != 0;
                break;
            case PeerChange::RecreateInPlace: {
                const int again = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
                failed = again < 0 || ::ftruncate(again, navBlockSize) != 0;
                if (again >= 0)
                    ::close(again);
                break;
            }
            case PeerChange::RemoveAndMakeAgain:
                ::shm_unlink(name.constData());
                ::close(fd);
                fd = makeBlock(O_EXCL);
                failed = fd < 0;
                break;
            }
            failed = failed || !writePosition(fd, 3600 + i);
            ::usleep(1000);
        }
        done = true;
    });
    const auto joinPeer = qScopeGuard([&] {
        failed = true;
        peer.join();
        if (fd >= 0)
            ::close(fd);
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    QVERIFY(!failed);

    // The peer settles: the marker goes where it says, from the block under the name.
    QVERIFY(writePosition(fd, -3600));
    const QString settled = "setAcftMrkr(new google.maps.LatLng(-1.00000,2.00000),90);";
    QTRY_VERIFY_WITH_TIMEOUT(!t.ticks.isEmpty() && t.ticks.last().at(0).toString() == settled, 5000);
    QVERIFY(t.trace.hasBlock());
    QCOMPARE(t.trace.tickScript(), settled);
    // Every script sent on the way was a whole one, from what the peer wrote.
    const QRegularExpression tick("^setAcftMrkr\\(new google\\.maps\\.LatLng\\(-?1\\.\\d{5},2\\.00000\\),90\\);$");
    for (const QList<QVariant> &sent : qAsConst(t.ticks))
        QVERIFY2(tick.match(sent.at(0).toString()).hasMatch(), qPrintable(sent.at(0).toString()));
}

void TestSimLink::madeBlockLostAndFound()
{
    // No simulator yet: the trace makes the block, simside opens it, then leaves and removes
    // it; the trace makes a new one, shown as found only once the simulator writes it again.
    Traced t;
    QSignalSpy presence(&t.trace, &CAircraftTrace::blockPresenceChanged);
    QVERIFY(t.trace.start(5, &t.addScript));
    QCOMPARE(t.addScript, QString());
    QProcess simside;
    QVERIFY(startSimside(&simside, t.name, QStringList{"--start", "45.5,-1.5"} + stillAircraft));
    QTRY_COMPARE(t.ticks.count(), 1);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(45.50000,-1.50000),90);"));

    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QTRY_COMPARE(presence.count(), 1);
    QCOMPARE(presence.last().at(0).toBool(), false);
    // Made anew at the next look, holding zeros: the marker stays where it was.
    QTRY_COMPARE_WITH_TIMEOUT(blockSize(t.name), navBlockSize, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(t.trace.hasBlock(), 5000);
    QCOMPARE(t.trace.tickScript(), QString());
    QCOMPARE(presence.count(), 1);
    QCOMPARE(t.ticks.count(), 1);

    QVERIFY(startSimside(&simside, t.name, QStringList{"--start", "10,20"} + stillAircraft));
    QTRY_VERIFY_WITH_TIMEOUT(t.ticks.count() == 2, 5000);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(10.00000,20.00000),90);"));
    QCOMPARE(presence.count(), 2);
    QCOMPARE(presence.last().at(0).toBool(), true);
    t.trace.stop();
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitCode(), 0);
}

void TestSimLink::markerForALoadedPage()
{
    TracedBlock t(3600, 7200, 45);
    QVERIFY(t.block.isReady());
    QCOMPARE(t.trace.pageLoaded(), QString());  // not tracing
    QVERIFY(t.trace.start(2, &t.addScript));
    const QString add = "addAcftMrkr(new google.maps.LatLng(1.00000,2.00000),\"\",45);";
    QCOMPARE(t.addScript, add);
    // A page that loads (again) gets the marker anew, with nothing else to send.
    QCOMPARE(t.trace.pageLoaded(), add);
    QTest::qWait(30);
    QCOMPARE(t.ticks.count(), 0);
    // With centring, the next tick centres the new page's map.
    t.trace.setCentreOnAircraft(true);
    QTRY_COMPARE(t.ticks.count(), 1);
    t.ticks.clear();
    QCOMPARE(t.trace.pageLoaded(), add);
    QTRY_COMPARE(t.ticks.count(), 1);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(1.00000,2.00000),45);;"
                                                      "map.setCenter(new google.maps.LatLng(1.00000,2.00000));"));
    // Nothing written yet: nothing to add; the first written position makes the marker.
    t.trace.setCentreOnAircraft(false);
    t.ticks.clear();
    t.block.set(0, 0, 0);
    QCOMPARE(t.trace.pageLoaded(), QString());
    t.block.set(3600, 3600, 1);
    QTRY_COMPARE(t.ticks.count(), 1);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(1.00000,1.00000),1);"));
    t.trace.stop();
    QCOMPARE(t.trace.pageLoaded(), QString());
}

void TestSimLink::onlyWhatThePageCanShow_data()
{
    // Moves and turns from a point a quarter of a pixel into its pixel, at zoom 10 on the
    // equator, where a pixel is 360 / 2^18 degrees of longitude.
    QTest::addColumn<double>("movePx");
    QTest::addColumn<double>("turnDeg");
    QTest::addColumn<bool>("sent");
    const double step = CAircraftTrace::headingStepDeg;
    QTest::newRow("still") << 0.0 << 0.0 << false;
    QTest::newRow("within the pixel") << 0.2 << 0.0 << false;
    QTest::newRow("into the next pixel") << 0.3 << 0.0 << true;
    QTest::newRow("back within the pixel") << -0.7 << 0.0 << false;
    QTest::newRow("into the pixel before") << -0.8 << 0.0 << true;
    QTest::newRow("turn just short of a step") << 0.0 << step * 0.95 << false;
    QTest::newRow("turn of a step") << 0.0 << step * 1.05 << true;
    QTest::newRow("turn back short of a step") << 0.0 << -step * 0.95 << false;
    QTest::newRow("turn across north short of a step") << 0.0 << 360.0 - step * 0.95 << false;
    QTest::newRow("turn across north of a step") << 0.0 << 360.0 - step * 1.05 << true;
}

void TestSimLink::onlyWhatThePageCanShow()
{
    QFETCH(double, movePx);
    QFETCH(double, turnDeg);
    QFETCH(bool, sent);
    const int zoom = 10;
    const double pxArcsec = 360.0 * 3600.0 / (256.0 * (1 << zoom));
    const double lon0 = (100.25 - 256.0 * (1 << zoom) / 2) * pxArcsec;  // pixel 100 of the world, +0.25
    const double heading0 = 0.2;
    for (const bool centre : {false, true}) {
        TracedBlock t(0, lon0, heading0);
        QVERIFY(t.block.isReady());
        t.trace.setMapZoom(zoom);
        QCOMPARE(t.trace.mapZoom(), zoom);
        QCOMPARE(CAircraftTrace::worldPixel(0, lon0, zoom).x(), 100);
        QVERIFY(t.trace.start(2, &t.addScript));
        t.trace.setCentreOnAircraft(centre);
        if (centre) {
            QTRY_COMPARE(t.ticks.count(), 1);  // the centring that was switched on
            t.ticks.clear();
        }
        t.block.set(0, lon0 + movePx * pxArcsec, heading0 + turnDeg);
        if (sent) {
            QTRY_COMPARE(t.ticks.count(), 1);
            QCOMPARE(t.ticks.last().at(0).toString(), t.trace.tickScript());
        } else {
            QTest::qWait(40);
            QCOMPARE(t.ticks.count(), 0);
        }
        // An unknown zoom sends any change.
        t.trace.setMapZoom(-1);
        t.block.set(0, lon0 + movePx * pxArcsec + 0.001, heading0 + turnDeg);
        QTRY_COMPARE(t.ticks.count(), sent ? 2 : 1);
        t.trace.stop();
    }
}

void TestSimLink::worldPixel_data()
{
    QTest::addColumn<double>("latDeg");
    QTest::addColumn<double>("lonDeg");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("origin, zoom 0") << 0.0 << 0.0 << 0 << QPoint(128, 128);
    QTest::newRow("origin, zoom 6") << 0.0 << 0.0 << 6 << QPoint(8192, 8192);
    QTest::newRow("west edge") << 0.0 << -179.99999 << 1 << QPoint(0, 256);
    QTest::newRow("unreduced longitude") << 0.0 << 270.0 << 2 << QPoint(256, 512);
    QTest::newRow("north limit") << 85.0511287798 << 0.0 << 3 << QPoint(1024, 0);
    QTest::newRow("beyond the north limit") << 90.0 << 0.0 << 3 << QPoint(1024, 0);
    QTest::newRow("south limit") << -89.0 << 0.0 << 3 << QPoint(1024, 2048);
}

void TestSimLink::worldPixel()
{
    QFETCH(double, latDeg);
    QFETCH(double, lonDeg);
    QFETCH(int, zoom);
    QFETCH(QPoint, pixel);
    QCOMPARE(CAircraftTrace::worldPixel(latDeg * 3600, lonDeg * 3600, zoom), pixel);
}

void TestSimLink::stopAndRestart()
{
    TracedBlock t(3600, 7200, 45);
    QVERIFY(t.block.isReady());
    QVERIFY(t.trace.start(10, &t.addScript));
    t.block.set(3600, 7200, 50);
    QTRY_COMPARE(t.ticks.count(), 1);
    QCOMPARE(t.ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(1.00000,2.00000),50);"));

    QCOMPARE(t.trace.stop(), QString("eraseAcftMrkr();"));
    t.ticks.clear();
    t.block.set(0, 0, 0);
    QTest::qWait(60);
    QCOMPARE(t.ticks.count(), 0);

    QVERIFY(t.trace.start(10, &t.addScript));
    QCOMPARE(t.addScript, QString());  // a block of zeros shows no aircraft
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
    QCOMPARE(t.ticks.count(), 0);
    QCOMPARE(t.trace.stop(), QString("eraseAcftMrkr();"));

    // A moving aircraft: each tick takes the newest position.
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitCode(), 0);
    QVERIFY(startSimside(&simside, t.name, {"--start", "0,10", "--heading", "90", "--speed", "36000", "--interval", "5"}));
    t.ticks.clear();
    QVERIFY(t.trace.start(20, &t.addScript));
    QTRY_VERIFY(t.ticks.count() >= 5);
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
    QVERIFY(previousLon > 10.0);
    t.trace.stop();

    // Stopping the simulator's side removes the block: the next start makes one, which shows
    // no aircraft.
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simside.exitCode(), 0);
    QCOMPARE(blockSize(t.name), qint64(-1));
    QVERIFY(t.trace.start(20, &t.addScript));
    QCOMPARE(t.addScript, QString());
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
    QVERIFY(startSimside(&simside, name, {"--interval", "10", "--duration", signal ? "30" : "0.3"}));
    CNavPlug running(1000, name);
    QVERIFY(running.isConnected());
    running.stop();
    if (signal)
        QCOMPARE(::kill(pid_t(simside.processId()), signal), 0);
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simside.exitCode(), 0);
    QCOMPARE(blockSize(name), qint64(-1));
}

// Creates a QCoreApplication, enough for timers, signals and child processes, so the tests need no
// display.
QTEST_GUILESS_MAIN(TestSimLink)
#include "tst_simlink.moc"
