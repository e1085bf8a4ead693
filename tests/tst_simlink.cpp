#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include "caircrafttrace.h"
#include "cnavplug.h"
#include "csharedblock.h"
#include "navblock.h"

namespace {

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
    void set(double latArcsec, double lonArcsec, double headingDeg)
    {
        m_nav->latitudeArcsec = latArcsec;
        m_nav->longitudeArcsec = lonArcsec;
        m_nav->headingDeg = headingDeg;
    }

private:
    QString m_name;
    CSharedBlock m_block;
    volatile NavBlock *m_nav = nullptr;
};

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
    void noBlockStartFails();
    void shortBlockStartFails();
    void stopAndRestart();
    void simsideDrivesTheMarker();
    void simsideFliesTheRoute();
    void simsideRemovesTheBlockWhenItEnds_data();
    void simsideRemovesTheBlockWhenItEnds();

private:
    bool startSimside(QProcess *process, const QString &name, const QStringList &args);
    QString m_simside;
};

void TestSimLink::initTestCase()
{
    m_simside = QCoreApplication::applicationDirPath() + "/simside";
    QVERIFY2(QFileInfo(m_simside).isExecutable(), qPrintable(m_simside));
}

bool TestSimLink::startSimside(QProcess *process, const QString &name, const QStringList &args)
{
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(m_simside, QStringList() << "--name" << name << args);
    if (!process->waitForStarted(5000))
        return false;
    QByteArray out;
    while (!out.contains("ready") && process->waitForReadyRead(5000))
        out += process->readAllStandardOutput();
    return out.contains("ready");
}

void TestSimLink::platformName_data()
{
    QTest::addColumn<QString>("blockName");
    QTest::addColumn<QByteArray>("posixName");
    QTest::newRow("simulator's block") << navBlockName() << QByteArray("/ArvandelToNavigation");
    QTest::newRow("separators") << "Local\\a/b\\c" << QByteArray("/a_b_c");
    QTest::newRow("no prefix") << "Plain" << QByteArray("/Plain");
}

void TestSimLink::platformName()
{
    QFETCH(QString, blockName);
    QFETCH(QByteArray, posixName);
    QCOMPARE(CSharedBlock::platformName(blockName), posixName);
}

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
    QString addScript = "stale";
    QVERIFY(!trace.start(10, &addScript));
    QVERIFY(addScript.isEmpty());
    QVERIFY(!trace.isTracing());
    QCOMPARE(trace.tickScript(), QString());
    QTest::qWait(60);
    QCOMPARE(ticks.count(), 0);

    CNavPlug plug(10, trace.blockName());
    QVERIFY(!plug.view());
    QVERIFY(!plug.isConnected());
    QCOMPARE(plug.latitudeArcsec(), 0.0);
}

void TestSimLink::shortBlockStartFails()
{
    // A block shorter than the view must be refused, not read past its end.
    const QString name = uniqueBlockName();
    TestBlock block(name, 16);
    CAircraftTrace trace;
    trace.setBlockName(name);
    QString addScript;
    QVERIFY(!trace.start(10, &addScript));
    QVERIFY(!trace.isTracing());
}

void TestSimLink::stopAndRestart()
{
    const QString name = uniqueBlockName();
    TestBlock block(name);
    QVERIFY(block.isReady());
    block.set(3600, 7200, 45);

    CAircraftTrace trace;
    trace.setBlockName(name);
    QSignalSpy ticks(&trace, &CAircraftTrace::traceScript);
    QString addScript;
    QVERIFY(trace.start(10, &addScript));
    QTRY_VERIFY(ticks.count() >= 2);
    QCOMPARE(ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(1.00000,2.00000),45);"));

    QCOMPARE(trace.stop(), QString("eraseAcftMrkr();"));
    ticks.clear();
    QTest::qWait(60);
    QCOMPARE(ticks.count(), 0);

    QVERIFY(trace.start(10, &addScript));
    block.set(-3600, -7200, 270);
    QTRY_VERIFY(ticks.count() >= 2);
    QCOMPARE(ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(-1.00000,-2.00000),270);"));
    trace.stop();
    ticks.clear();
    QTest::qWait(60);
    QCOMPARE(ticks.count(), 0);  // no timer of either link is left running
}

void TestSimLink::simsideDrivesTheMarker()
{
    const QString name = uniqueBlockName();
    QProcess simside;
    QVERIFY(startSimside(&simside, name, {"--start", "45.5,-1.5", "--heading", "90", "--speed", "0", "--interval", "10"}));

    CAircraftTrace trace;
    trace.setBlockName(name);
    QSignalSpy ticks(&trace, &CAircraftTrace::traceScript);
    QString addScript;
    QVERIFY(trace.start(20, &addScript));
    QCOMPARE(addScript, QString("addAcftMrkr(new google.maps.LatLng(45.50000,-1.50000),\"\",90);"));
    QTRY_VERIFY(ticks.count() >= 2);
    QCOMPARE(ticks.last().at(0).toString(), QString("setAcftMrkr(new google.maps.LatLng(45.50000,-1.50000),90);"));
    QCOMPARE(trace.stop(), QString("eraseAcftMrkr();"));

    // A moving aircraft: each tick takes the newest position.
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitCode(), 0);
    QVERIFY(startSimside(&simside, name, {"--start", "0,10", "--heading", "90", "--speed", "36000", "--interval", "5"}));
    ticks.clear();
    QVERIFY(trace.start(20, &addScript));
    QTRY_VERIFY(ticks.count() >= 5);
    QRegularExpression pattern("^setAcftMrkr\\(new google\\.maps\\.LatLng\\((-?\\d+\\.\\d{5}),(-?\\d+\\.\\d{5})\\),([-\\d.e+]+)\\);$");
    double previousLon = -1;
    for (const QList<QVariant> &tick : qAsConst(ticks)) {
        const QRegularExpressionMatch match = pattern.match(tick.at(0).toString());
        QVERIFY2(match.hasMatch(), qPrintable(tick.at(0).toString()));
        QVERIFY(qAbs(match.captured(1).toDouble()) < 0.001);
        const double lon = match.captured(2).toDouble();
        QVERIFY(lon >= 10.0 && lon >= previousLon);
        previousLon = lon;
        QVERIFY(qAbs(match.captured(3).toDouble() - 90.0) < 0.01);
    }
    QVERIFY(previousLon > 10.0);
    trace.stop();

    // Stopping the simulator's side removes the block: the next start fails.
    simside.terminate();
    QVERIFY(simside.waitForFinished(5000));
    QCOMPARE(simside.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simside.exitCode(), 0);
    QVERIFY(!trace.start(20, &addScript));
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
    QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty() && ticks.last().at(0).toString().startsWith(
                                 "setAcftMrkr(new google.maps.LatLng(45.00000,2.00000),"), 5000);
    QVERIFY(ticks.last().at(0).toString().endsWith(");;map.setCenter(new google.maps.LatLng(45.00000,2.00000));"));
    trace.stop();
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
    CNavPlug after(1000, name);
    QVERIFY(!after.isConnected());
}

QTEST_GUILESS_MAIN(TestSimLink)
#include "tst_simlink.moc"
