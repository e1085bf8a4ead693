/*
 * Runs a CFlightPlan through editing, grid and script output, reading and saving plans, finding a
 * start position and setting the start situation, and compares the results with literal values and
 * golden files. One SQLite database is filled once and reached by every helper through the
 * connection name, so it must be open before a runway or airport is looked up. File tests build a
 * throwaway simulator folder and point the shared environment at it before the plan reads or
 * writes. Dialog tests queue their answers before the call that opens the dialog. The last test
 * swaps the test environment for the real configuration and query catalogue.
 */
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include "aircraftrecord.h"
#include "cflightplan.h"
#include "cnavglobalvar.h"
#include "cnavplanenvironment.h"
#include "cplanenvironment.h"
#include "fixturedb.h"
#include "modaldialog.h"
#include "simtree.h"
#include "startsituation.h"

namespace {
// The helpers and the environment find the database by this name instead of passing a handle
// around, so they work only between initTestCase and cleanupTestCase.
const char *kConn = "tst_flightplan_gen";

// The configuration a plan sees in these tests: a simulator folder and the GEN fixture.
class TestEnvironment : public CPlanEnvironment
{
public:
    QString dir;
    // Can be set to a table that does not exist, which makes the runway statement fail. It has to
    // be set back afterwards, because later tests use the same environment.
    QString table = "RWY";
    int runwayLookups = 0;
    // Lets a test prove that the plan did not fall back to the airport. It counts on over all
    // tests, so set it to 0 before the call of interest.
    int airportLookups = 0;

    QString simulatorDir() const override { return dir; }
    QSqlQuery runwaysOf(const QString &key) override
    {
        ++runwayLookups;
        // An SQL placeholder can stand for a value but not for a table name, so the table is
        // joined into the text while the key is bound.
        return select("SELECT * FROM " + table + " WHERE rapt = ?", key);
    }
    QSqlQuery airport(const QString &key) override
    {
        ++airportLookups;
        return select("SELECT * FROM APT WHERE ukey = ?", key);
    }
    // Twelve significant digits keep arc seconds readable as plain numbers: 1295000 gives "LON
    // 1295000", where six digits would give 1.295e+06 and break the comparison of the situation
    // text.
    QString latitudeText(double arcsec) const override { return QStringLiteral("LAT %1").arg(arcsec, 0, 'g', 12); }
    QString longitudeText(double arcsec) const override { return QStringLiteral("LON %1").arg(arcsec, 0, 'g', 12); }

private:
    // Returns the query even when exec fails, for instance on an unknown table. The failure then
    // travels inside the query object, and the plan under test has to deal with it.
    static QSqlQuery select(const QString &sql, const QString &key)
    {
        QSqlQuery q(QSqlDatabase::database(kConn));
        q.prepare(sql);
        q.addBindValue(key);
        q.exec();
        return q;
    }
};

// A simulator folder with the plan's three folders and an ini.
struct SimFolder
{
    // The folder is deleted with the struct at the end of a test, while m_env.dir keeps the old
    // path. Each test that works with files therefore sets dir again from its own SimFolder.
    QTemporaryDir tmp;
    SimFolder()
    {
        QDir d(tmp.path());
        d.mkpath("Flightplan");
        d.mkpath("Saved Simulations");
        d.mkpath("system");
        // The content is awkward on purpose of comparison: CRLF line ends, no line end after the
        // last line, and a lone byte E9, which is not valid UTF-8. Code that decodes and rewrites
        // the whole file, or normalizes its line ends, would change these bytes.
        write("system/Arvandel.ini", "[SQL]\r\nGENDB=SQL\r\nstartupSituation=Saved Simulations/OLD.SIT\r\nx=\xe9");
    }
    QString path(const QString &rel) const { return tmp.path() + "/" + rel; }
    // Replaces the whole file, since WriteOnly truncates, and writes the bytes unchanged because
    // no text mode is set. The folder must already exist.
    void write(const QString &rel, const QByteArray &bytes) const
    {
        QFile f(path(rel));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray read(const QString &rel) const
    {
        QFile f(path(rel));
        // The marker keeps a file that cannot be opened apart from an empty one, so a comparison
        // fails with a readable reason.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Expected files are read from the source tree named by the environment variable
// BRISANEL_SOURCE_DIR. Without it, or with a wrong name, the result is empty and a comparison with
// real output fails.
QByteArray fixture(const QString &name)
{
    QFile f(qEnvironmentVariable("BRISANEL_SOURCE_DIR") + "/tests/data/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The plan makes and owns the point, but does not list it: the caller still has to add it to
// m_points or pass it to insertPoint. Do not delete the pointer. Name and ident are the same so
// that tests can check either. Positions are in arc seconds.
CFpWaypoint *point(CFlightPlan &plan, const QString &ident, double lat = 0, double lon = 0)
{
    CFpWaypoint *p = plan.newPoint();
    p->ident = ident;
    p->name = ident;
    p->latitude = lat;
    p->longitude = lon;
    return p;
}

// Gives the order of the plan as one string, such as "D,F,A,B,C,E", so that one comparison covers
// order, count and duplicates.
QString idents(const CFlightPlan &plan)
{
    QStringList out;
    for (const CFpWaypoint *p : plan.m_points)
        out << p->ident;
    return out.join(',');
}

// Length, position and heading are variants so that a row can hold text such as "nan" or "long"
// where a number is expected.
void addRunway(const QString &apt, const QVariant &length, const QVariant &lat, const QVariant &lon, double elev,
               const QVariant &hdg)
{
    // Counts on over all calls, so each runway row starts from another seed before the columns
    // that matter are overwritten.
    static int seed = 1;
    QVariantMap row = FixtureDb::distinctRow("RWY", seed++);
    row["rapt"] = apt;
    row["rlen"] = length;
    row["rhla"] = lat;
    row["rhlo"] = lon;
    row["rhht"] = elev;
    row["rhhd"] = hdg;
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(kConn), "RWY", row));
}

void addAirport(const QString &key, const QVariant &lat, const QVariant &lon, int elev)
{
    // Here the seed is the same for each airport; the rows differ in the key, position and
    // elevation set below.
    QVariantMap row = FixtureDb::distinctRow("APT", 1);
    row["ukey"] = key;
    row["alat"] = lat;
    row["alon"] = lon;
    row["aele"] = elev;
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(kConn), "APT", row));
}
}

// QtTest runs the private slots by itself: initTestCase once at the start, cleanupTestCase once at
// the end, and a test with a matching _data slot once for each row of that slot.
class TestFlightPlan : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dbDir;
    // Shared by the tests, so a changed dir, table or counter stays in force for the tests that
    // follow.
    TestEnvironment m_env;

private slots:
    void initTestCase()
    {
        const QString path = m_dbDir.filePath("GEN.db");
        QVERIFY(FixtureDb::create(path, FixtureDb::GEN));
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kConn);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // Two of the same greatest length: the first one wins.
        addRunway("TIE", 3000, 100, 200, 312.9, 45);
        // Takes a shorter runway between the two longest ones, so neither the last row nor the
        // first comparison alone decides.
        addRunway("TIE", 1000, 1, 2, 3, 4);
        addRunway("TIE", 3000, 300, 400, 500, 90);
        addRunway("NEG", 2000, -10, -20, -5.5, 271.5);
        // Being longer than 2000, this row must win, with its negative position and elevation
        // kept.
        addRunway("NEG", 2500.9, -11, -21, -6, 272);
        // Neither a length of 0 nor a text in its place counts as a positive length, so this
        // airport has runways but none that can be chosen.
        addRunway("ZERO", 0, 7, 8, 9, 10);
        addRunway("ZERO", "long", 7, 8, 9, 10);
        addAirport("NORWY", 175464, 8565.5, 291);
        // The airport's own position differs from its runways, so a wrong fallback would show up
        // as 1 1 1 instead of 100 200 312 45.
        addAirport("TIE", 1, 1, 1);
        // Runway ends and airports whose position or heading is stored as the text nan or
        // inf, or names no place.
        addRunway("BADRWY", 3000, "nan", 200, 10, 45);
        addRunway("BADRWY", 2000, 100, 200, 11, 46);
        // Longest of the rows with a usable latitude, but its longitude is half an arc second over
        // the limit of 1296000. With the nan row also out, the 2000 runway is the one to choose.
        addRunway("BADRWY", 2500, 100, 1296000.5, 12, 47);
        addRunway("ALLBAD", 3000, 100, "inf", 10, 45);
        addRunway("ALLBAD", 2000, -324000.5, 200, 10, 45);
        addAirport("ALLBAD", 500, 600, 7);
        addRunway("BADHDG", 3000, 100, 200, 10, "-inf");
        addAirport("BADHDG", 500, 600, 7);
        // Exactly on both limits, which still counts as a place. The next runway lies half an arc
        // second past the pole and does not.
        addRunway("ENDS", 3000, 324000, -648000, 10, 45);
        addRunway("POLE", 3000, 324000.5, 200, 10, 45);
        addAirport("POLE", 324000, -648000, 7);
        addRunway("NOPLACE", 3000, 100, -648000.5, 10, 45);
        addAirport("NOPLACE", "inf", 600, 7);
        addAirport("NORWYNAN", 175464, "nan", 291);
    }
    void cleanupTestCase()
    {
        // The temporary handle is gone at the end of this statement. removeDatabase must run with
        // no handle left, or Qt warns that the connection is still in use.
        QSqlDatabase::database(kConn).close();
        QSqlDatabase::removeDatabase(kConn);
    }

    // A new point copies speed and altitude from the aircraft when it is made, so the aircraft has
    // to be set first. Making a point does not put it into the plan.
    void newPointsTakeTheAircraftsCruise()
    {
        CFlightPlan plan(nullptr, 0, &m_env);
        plan.m_aircraftInfo->speedCruise = 140;
        plan.m_aircraftInfo->altCruise = 5500;
        CFpWaypoint *p = plan.newPoint();
        QCOMPARE(p->speed, 140);
        QCOMPARE(p->altitude, 5500);
        QCOMPARE(p->takeoffRunway, QStringLiteral("NONE"));
        QVERIFY(plan.m_points.isEmpty());
    }

    void editing_data()
    {
        // Operations separated by blanks: i, row and a one-letter ident to insert, r to remove, u
        // to move up and d to move down, each followed by its row.
        QTest::addColumn<QString>("ops");
        QTest::addColumn<QString>("order");
        // Rows outside the list are pulled to its ends: A,B,C becomes D,A,B,C, then 99 appends E,
        // and row 1 puts F behind D.
        QTest::newRow("insert front and back") << "i-3D i99E i1F" << "D,F,A,B,C,E";
        QTest::newRow("insert at count appends") << "i3D" << "A,B,C,D";
        QTest::newRow("remove") << "r1" << "A,C";
        // Unlike an insert, a remove or a move with a row outside the list does nothing; it is not
        // pulled to the nearest row.
        QTest::newRow("remove outside") << "r3 r-1" << "A,B,C";
        QTest::newRow("move up") << "u2" << "A,C,B";
        QTest::newRow("move up first row") << "u0 u3" << "A,B,C";
        QTest::newRow("move down") << "d0" << "B,A,C";
        QTest::newRow("move down last row") << "d2 d-1" << "A,B,C";
    }
    void editing()
    {
        QFETCH(QString, ops);
        QFETCH(QString, order);
        CFlightPlan plan(nullptr, 0, &m_env);
        for (const char *id : {"A", "B", "C"})
            plan.m_points << point(plan, id);
        for (const QString &op : ops.split(' ')) {
            const QChar kind = op.at(0);
            if (kind == 'i') {
                // The last character is the ident and what lies between it and the letter is the
                // row: "i-3D" has four characters, so mid(1, 2) gives "-3".
                plan.insertPoint(point(plan, op.right(1)), op.mid(1, op.size() - 2).toInt());
            } else {
                const int row = op.mid(1).toInt();
                if (kind == 'r')
                    plan.removePoint(row);
                else if (kind == 'u')
                    plan.moveUp(row);
                else
                    plan.moveDown(row);
            }
        }
        QCOMPARE(idents(plan), order);
    }

    void refreshFillsGridAndReturnsScript()
    {
        QTableWidget grid(0, 10);
        CFlightPlan plan(&grid, 0, &m_env);
        // With no points the script still clears the map and closes with pushFP, so an emptied
        // plan also removes the old drawing.
        QCOMPARE(plan.refresh(), QStringLiteral("clearFP();pushFP();"));
        QCOMPARE(grid.rowCount(), 0);

        CFpWaypoint *a = point(plan, "A", 0, 0);
        a->speed = 100;
        // 3600 arc seconds are one degree of latitude, or 60 nautical miles. B lies north of A, so
        // its leg back to A is 60.0 on a course of 180 degrees.
        CFpWaypoint *b = point(plan, "B", 3600, 0);
        plan.m_points << a << b << a;   // the same point twice
        const QString script = plan.refresh();
        QCOMPARE(script.count("addPointToFp"), 3);
        QCOMPARE(grid.rowCount(), 3);
        // The leg is kept in the point itself, so a point listed twice shows the same distance in
        // both rows.
        QCOMPARE(grid.item(0, 6)->text(), grid.item(2, 6)->text());
        QCOMPARE(grid.item(1, 6)->text(), QStringLiteral(" 60.0"));
        QCOMPARE(grid.currentRow(), 2);

        // The new last point keeps the leg to the point removed.
        plan.removePoint(2);
        plan.refresh();
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.item(1, 6)->text(), QStringLiteral(" 60.0"));
        QCOMPARE(grid.item(1, 5)->text(), QStringLiteral("180°"));
    }

    // clear empties the list of points but must not delete them, since m_found may hold the same
    // pointers. Version, counter and start also stay as they were.
    void clearKeepsTheRest()
    {
        CFlightPlan plan(nullptr, 0, &m_env);
        CFpWaypoint *a = point(plan, "A");
        plan.m_points << a;
        plan.m_found << a;
        plan.m_version = 4;
        plan.m_wptCounter = 2;
        plan.m_start.latitude = 5;
        plan.clear();
        QVERIFY(plan.m_points.isEmpty());
        QCOMPARE(plan.m_found.size(), 1);
        QCOMPARE(plan.m_found[0]->ident, QStringLiteral("A"));   // still alive
        QCOMPARE(plan.m_version, 4);
        QCOMPARE(plan.m_wptCounter, 2);
        QCOMPARE(plan.m_start.latitude, 5.0);
    }

    void clearFoundReleasesWhatThePlanDoesNotHold()
    {
        // Other points may be alive already, so the test compares differences from this count.
        const int before = CFpWaypoint::liveCount();
        {
            CFlightPlan plan(nullptr, 0, &m_env);   // its start record is one
            CFpWaypoint *kept = point(plan, "KEPT");
            plan.m_points << kept;
            for (int i = 0; i < 50; ++i)
                plan.m_found << point(plan, "FOUND");
            plan.m_current = point(plan, "CURRENT");
            point(plan, "LOOSE");                    // made and held by nobody
            // The 54 are the start record, KEPT, 50 found points, CURRENT and LOOSE.
            QCOMPARE(CFpWaypoint::liveCount(), before + 54);
            plan.clearFound();
            QVERIFY(plan.m_found.isEmpty());
            // Three are left: the start record, KEPT through m_points, and CURRENT through
            // m_current. LOOSE goes as well, so a point made by newPoint must be listed or made
            // current before clearFound runs.
            QCOMPARE(CFpWaypoint::liveCount(), before + 3);
            QCOMPARE(kept->ident, QStringLiteral("KEPT"));
            QCOMPARE(plan.m_current->ident, QStringLiteral("CURRENT"));
        }
        // The plan's destructor releases the rest, including points that were still listed.
        QCOMPARE(CFpWaypoint::liveCount(), before);
    }

    void saveFplGoldenAndVersions()
    {
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        CFlightPlan plan(nullptr, 0, &m_env);
        plan.m_aircraftInfo->ceiling = 12000;
        CFpWaypoint *a = point(plan, "LFPO", 175464, 8565.5);
        a->usage = "airp";
        a->name = "Paris Orly";
        a->elevation = a->altitude = 291;
        a->dbKey = "LFPO";
        a->takeoffRunway = a->landingRunway = "";
        CFpWaypoint *b = point(plan, "27", -12.3456, -0.25);
        b->usage = "uswp";
        b->name = "RWY 27";
        b->elevation = -5;
        b->altitude = 3500;
        b->dbKey = "NONE";
        b->mark = "END";
        plan.m_points << a << b;
        // saveFpl raises the number before it writes: from 2 the golden file gets version 3, and
        // saving again under the same name replaces the file with version 4.
        plan.m_version = 2;
        QVERIFY(plan.saveFpl("LFPO_27.fpl"));
        QCOMPARE(plan.m_version, 3);
        QCOMPARE(sim.read("Flightplan/LFPO_27.fpl"), fixture("two-points.fpl"));
        QVERIFY(plan.saveFpl("LFPO_27.fpl"));
        QVERIFY(sim.read("Flightplan/LFPO_27.fpl").contains("\t<vers> ---------- Version number --------\n\t4\n"));
    }

    // A plan is saved by plain file name only. Names with a separator, a drive or two dots, and
    // the empty name, must be refused, so that nothing is written outside the Flightplan folder.
    void saveFplRefusesOtherPlaces_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent") << "../system/Arvandel.ini";
        QTest::newRow("slash") << "A/B.FPL";
        QTest::newRow("backslash") << "A\\B.FPL";
        QTest::newRow("drive") << "C:B.FPL";
        QTest::newRow("dots") << "..FPL";
        QTest::newRow("empty") << "";
    }
    void saveFplRefusesOtherPlaces()
    {
        QFETCH(QString, fileName);
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        // The first row names this very file, so its bytes are kept to show that the refused save
        // did not touch it.
        const QByteArray ini = sim.read("system/Arvandel.ini");
        CFlightPlan plan(nullptr, 0, &m_env);
        plan.m_points << point(plan, "A") << point(plan, "B");
        QVERIFY(!plan.saveFpl(fileName));
        QCOMPARE(plan.m_version, 1);   // the number is used up all the same
        // The situation file goes through the same kind of name check as the plan file.
        QVERIFY(!plan.saveSit(fileName));
        QCOMPARE(QDir(sim.path("Flightplan")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(sim.read("system/Arvandel.ini"), ini);
    }

    // The plan takes no point whose position names no place; the ends of the ranges are places.
    void insertRefusesPointsWithoutPlace_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("taken");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("nan") << std::nan("") << 0.0 << false;
        QTest::newRow("inf") << 0.0 << inf << false;
        QTest::newRow("-inf") << -inf << 0.0 << false;
        // Latitude runs to 90 * 3600 = 324000 arc seconds either way. Longitude runs from -648000,
        // which is 180 degrees west, to 1296000, a full turn, so both the signed and the 0 to 360
        // degree form fit. The limits themselves are accepted; a thousandth beyond is not.
        QTest::newRow("north pole") << 324000.0 << 0.0 << true;
        QTest::newRow("past the north pole") << 324000.001 << 0.0 << false;
        QTest::newRow("south pole") << -324000.0 << 0.0 << true;
        QTest::newRow("past the south pole") << -324000.001 << 0.0 << false;
        QTest::newRow("180 west") << 0.0 << -648000.0 << true;
        QTest::newRow("past 180 west") << 0.0 << -648000.001 << false;
        QTest::newRow("full turn") << 0.0 << 1296000.0 << true;
        QTest::newRow("past the full turn") << 0.0 << 1296000.001 << false;
    }
    void insertRefusesPointsWithoutPlace()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, taken);
        CFlightPlan plan(nullptr, 0, &m_env);
        plan.m_points << point(plan, "A");
        // Row 1 equals the number of points, so an accepted point is appended. The return value
        // tells the caller whether the plan took it.
        QCOMPARE(plan.insertPoint(point(plan, "X", lat, lon), 1), taken);
        QCOMPARE(idents(plan), taken ? QStringLiteral("A,X") : QStringLiteral("A"));
        QVERIFY(!plan.insertPoint(nullptr, 0));
    }

    // A point or a start without a place writes nothing: the files saved before stay whole.
    void saveWithoutPlaceKeepsTheOldFiles()
    {
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        CFlightPlan plan(nullptr, 0, &m_env);
        CFpWaypoint *a = point(plan, "LFPO", 175464, 8565.5);
        a->usage = "airp";
        a->dbKey = "TIE";
        CFpWaypoint *b = point(plan, "B", 1000, 2000);
        plan.m_points << a << b;
        // A start other than 0, 0 is used as it is; otherwise saveSit would take the position from
        // the runways of TIE and the start would not be tested.
        plan.m_start.latitude = 50;
        plan.m_start.longitude = 60;
        QVERIFY(plan.saveFpl("A_B.fpl"));
        QVERIFY(plan.saveSit("A.SIT"));
        const QByteArray fpl = sim.read("Flightplan/A_B.fpl");
        const QByteArray sit = sim.read("Saved Simulations/A.SIT");

        // The position is changed after the point entered the plan, so the check in insertPoint
        // cannot catch it. saveFpl has to look at the points again.
        b->longitude = std::numeric_limits<double>::infinity();
        QVERIFY(!plan.saveFpl("A_B.fpl"));
        // A save refused for a position does not use up a number, while one refused for its file
        // name or its folder does.
        QCOMPARE(plan.m_version, 1);
        b->longitude = 1296000.001;
        QVERIFY(!plan.saveFpl("A_B.fpl"));
        QCOMPARE(sim.read("Flightplan/A_B.fpl"), fpl);
        b->longitude = 1296000;
        QVERIFY(plan.saveFpl("A_B.fpl"));

        plan.m_start.latitude = std::nan("");
        QVERIFY(!plan.saveSit("A.SIT"));
        plan.m_start.latitude = 50;
        // The heading must be finite too. Each bad value is put right before the next is set, so
        // every refusal here has a single cause.
        plan.m_start.heading = std::numeric_limits<double>::infinity();
        QVERIFY(!plan.saveSit("A.SIT"));
        plan.m_start.heading = 0;
        plan.m_start.longitude = -648000.001;
        QVERIFY(!plan.saveSit("A.SIT"));
        QCOMPARE(sim.read("Saved Simulations/A.SIT"), sit);
        plan.m_start.longitude = -648000;
        QVERIFY(plan.saveSit("A.SIT"));
    }

    // A missing Flightplan folder makes the save fail and is not created on the way, though the
    // version number goes up.
    void saveFplWithoutFolder()
    {
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        QVERIFY(QDir(sim.path("Flightplan")).removeRecursively());
        CFlightPlan plan(nullptr, 0, &m_env);
        plan.m_points << point(plan, "A") << point(plan, "B");
        QVERIFY(!plan.saveFpl("A_B.fpl"));
        QCOMPARE(plan.m_version, 1);
        QVERIFY(!QFile::exists(sim.path("Flightplan")));
    }

    void readAppendsAndResets()
    {
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        sim.write("Flightplan/two.fpl", fixture("two-points.fpl"));
        // A file with a version but no points is still read successfully, which shows what a read
        // resets even when it adds nothing.
        sim.write("Flightplan/none.fpl", "<vers>\n7\n");
        CFlightPlan plan(nullptr, 0, &m_env);
        plan.m_aircraftInfo->speedCruise = 90;
        plan.m_points << point(plan, "X");
        QVERIFY(plan.readFplFile(sim.path("Flightplan/two.fpl")));
        QCOMPARE(idents(plan), QStringLiteral("X,LFPO,27"));
        QCOMPARE(plan.m_version, 3);
        // Counts points read from files, not the size of the plan: X was added by hand and is not
        // included.
        QCOMPARE(plan.m_wptCounter, 2);
        QCOMPARE(plan.m_current, plan.m_points.last());
        // Points from a file are given the cruise speed of the current aircraft, just like new
        // ones.
        QCOMPARE(plan.m_points[1]->speed, 90);
        QCOMPARE(plan.m_points[1]->kind, QStringLiteral("airp"));
        QCOMPARE(plan.m_points[2]->mark, QStringLiteral("END"));

        QVERIFY(plan.readFplFile(sim.path("Flightplan/two.fpl")));
        // Reading never replaces the plan: the same file read twice adds its two points twice. A
        // caller that wants only the file's points must clear first.
        QCOMPARE(idents(plan), QStringLiteral("X,LFPO,27,LFPO,27"));
        QCOMPARE(plan.m_wptCounter, 4);

        QVERIFY(plan.readFplFile(sim.path("Flightplan/none.fpl")));
        QCOMPARE(plan.m_points.size(), 5);
        QCOMPARE(plan.m_version, 7);
        // The current point belongs to the latest read. A file without points leaves none,
        // although the plan still has five.
        QCOMPARE(plan.m_current, nullptr);

        // A file that cannot be opened changes neither the points nor the version.
        QVERIFY(!plan.readFplFile(sim.path("Flightplan/missing.fpl")));
        QCOMPARE(plan.m_points.size(), 5);
        QCOMPARE(plan.m_version, 7);

        // The next save goes on from the version read.
        QVERIFY(plan.saveFpl("AGAIN.fpl"));
        QCOMPARE(plan.m_version, 8);
    }

    // A plan read with the highest version number keeps it at the next save.
    void highestVersionIsKept()
    {
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        // One more than 2147483647 does not fit an int, and signed overflow is undefined
        // behaviour, so the save must stop counting there and still write the file.
        sim.write("Flightplan/max.fpl", "<vers>\n2147483647\n");
        CFlightPlan plan(nullptr, 0, &m_env);
        QVERIFY(plan.readFplFile(sim.path("Flightplan/max.fpl")));
        plan.m_points << point(plan, "A") << point(plan, "B");
        QVERIFY(plan.saveFpl("A_B.fpl"));
        QCOMPARE(plan.m_version, std::numeric_limits<int>::max());
        QVERIFY(sim.read("Flightplan/A_B.fpl").contains("\t<vers> ---------- Version number --------\n\t2147483647\n"));
    }

    // Files the program did not write: positions that name no place, other encodings.
    void oddFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("names");    // the points loaded
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<bool>("windows1252");
        // Builds the smallest record these tests need: each tag on a line of its own with its
        // value on the next line.
        auto pointText = [](const QByteArray &name, const QByteArray &position) {
            return "<wpnt>\nuswp\n<name>\n" + name + "\n<llps>\n" + position + "\n";
        };
        // A good point placed after or between bad ones shows that a record left out does not stop
        // the reading.
        const QByteArray b = pointText("B", "36000,72000,0");
        QTest::newRow("nan and inf") << pointText("A", "nan,inf,0") + b + pointText("C", "-inf,3600,0")
                                     << "B" << 2 << false;
        // 1e400 is larger than a double can hold, so it must be left out like an infinity written
        // as text.
        QTest::newRow("too large to be a number") << pointText("A", "1e400,0,0") + b << "B" << 1 << false;
        QTest::newRow("beyond a pole") << pointText("N", "324000.001,0,0") + pointText("S", "-324001,0,0") + b
                                       << "B" << 2 << false;
        // E has 1290600 / 3600 = 358.5 degrees, the same as 1.5 degrees west, and is kept because
        // longitudes up to a full turn are allowed.
        QTest::newRow("the poles and the longitudes kept")
            << pointText("N", "324000,-648000,0") + pointText("S", "-324000,1296000,0")
                   + pointText("E", "0,1290600,0")
            << "N,S,E" << 0 << false;
        // A position missing its longitude, or one that is no number, names no place.
        QTest::newRow("a part missing or no number") << pointText("SHORT", "3600") + b + pointText("X", "abc,3600,0")
                                                     << "B" << 2 << false;
        QTest::newRow("longitude out of range") << pointText("W", "0,-648001,0") + pointText("E", "0,1296001,0") + b
                                                << "B" << 2 << false;
        QTest::newRow("UTF-8") << pointText("N\xc3\xaemes", "0,0,0") << QString::fromUtf8("N\u00eemes") << 0 << false;
        // EE and C9 followed by plain text are not valid UTF-8, so these lines are read as
        // Windows-1252. Byte 80 is the euro sign there, while in Latin-1 it is a control
        // character, so the two encodings are told apart.
        QTest::newRow("Windows-1252") << pointText("N\xeemes", "0,0,0") + pointText("CAF\xc9 \x80", "0,0,0")
                                      << QString::fromUtf8("N\u00eemes,CAF\u00c9 \u20ac") << 0 << true;
        // Each line is decided on its own: a byte that is no UTF-8 changes no other line.
        QTest::newRow("mostly UTF-8") << pointText("N\xc3\xaemes", "0,0,0") + pointText("\xff", "0,0,0")
                                      << QString::fromUtf8("N\u00eemes,\u00ff") << 0 << true;
        // The second name is valid UTF-8 and gives one letter. Had the first line switched the
        // whole file to Windows-1252, it would come out as two.
        QTest::newRow("Windows-1252 first") << pointText("\xe9", "0,0,0") + pointText("\xc3\xa9", "0,0,0")
                                            << QString::fromUtf8("\u00e9,\u00e9") << 0 << true;
        // A UTF-8 sequence needs more bytes after C3. Even on a last line that carries no value,
        // this sets the flag.
        QTest::newRow("UTF-8 cut short") << pointText("A", "0,0,0") + "\xc3" << "A" << 0 << true;
    }
    void oddFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, names);
        QFETCH(int, leftOut);
        QFETCH(bool, windows1252);
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        sim.write("Flightplan/odd.fpl", text);
        QTableWidget grid(0, 10);
        CFlightPlan plan(&grid, 0, &m_env);
        // Leaving points out is no failure: the result stays true, and m_lastRead holds what the
        // user could be told.
        QVERIFY(plan.readFplFile(sim.path("Flightplan/odd.fpl")));
        QStringList loaded;
        for (const CFpWaypoint *p : plan.m_points)
            loaded << p->name;
        QCOMPARE(loaded.join(','), names);
        QCOMPARE(plan.m_lastRead.leftOut, leftOut);
        QCOMPARE(plan.m_lastRead.windows1252, windows1252);
        // Every point read uses up a number, also one left out.
        QCOMPARE(plan.m_wptCounter, int(text.count("<wpnt>")));

        // Nothing left shows or saves a position that is no number.
        plan.refresh();
        for (int r = 0; r < grid.rowCount(); ++r)
            QVERIFY2(!grid.item(r, 6)->text().contains("nan") && !grid.item(r, 6)->text().contains("inf"),
                     qPrintable(grid.item(r, 6)->text()));
        QVERIFY(!plan.mapScript().contains("nan") && !plan.mapScript().contains("inf"));
        // Builds the text in m_lines without writing a file, so it can be searched directly.
        plan.buildFplText();
        QVERIFY(!plan.m_lines.join(QString()).contains("nan"));
    }

    void loadFplAsksForTheFile()
    {
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        sim.write("Flightplan/two.fpl", fixture("two-points.fpl"));
        QTableWidget grid(0, 10);
        CFlightPlan plan(&grid, 0, &m_env);
        {
            // The answer must be registered before loadFpl, because a modal dialog blocks the call
            // until something closes it. Each block has its own helper, so the dialogs seen are
            // counted separately.
            ModalDialogHelper dialogs;
            dialogs.answerReject(QStringLiteral("Ouvrir un plan de vol existant"));
            // A cancelled dialog gives an empty script and leaves the plan as it was.
            QCOMPARE(plan.loadFpl(), QString());
            QVERIFY(plan.m_points.isEmpty());
            QCOMPARE(dialogs.seenCount(), 1);
            QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Ouvrir un plan de vol existant"));
        }
        {
            ModalDialogHelper dialogs;
            dialogs.answerFileDialog(sim.path("Flightplan/two.fpl"), QStringLiteral("Ouvrir un plan de vol existant"));
            const QString script = plan.loadFpl();
            QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
            QVERIFY(script.startsWith("clearFP();addPointToFp("));
            QCOMPARE(grid.rowCount(), 2);
            QCOMPARE(grid.item(0, 1)->text(), QStringLiteral("LFPO"));
        }
    }

    void startPosition_data()
    {
        QTest::addColumn<QString>("airport");
        // Latitude, longitude, elevation and heading, separated by blanks.
        QTest::addColumn<QString>("start");
        // The runway elevation is cut to a whole number: 312.9 is expected as 312, not 313.
        QTest::newRow("longest, first of a tie") << "TIE" << "100 200 312 45";
        QTest::newRow("negative values truncated toward zero") << "NEG" << "-11 -21 -6 272";
        // Three outcomes must stay apart: runway rows without a positive length keep the old
        // start, no runway rows lead to the airport, and no airport either clears the start.
        QTest::newRow("no positive length keeps the start") << "ZERO" << "9 9 9 9";
        QTest::newRow("no runway: the airport itself, heading 0") << "NORWY" << "175464 8565.5 291 0";
        QTest::newRow("no runway, no airport") << "NOTHING" << "0 0 0 0";
        QTest::newRow("runways without a place passed over") << "BADRWY" << "100 200 11 46";
        QTest::newRow("no runway with a place: the airport") << "ALLBAD" << "500 600 7 0";
        // A heading that is not finite rules out a runway as a bad position does, even though this
        // one is the longest and has a place.
        QTest::newRow("runway without heading: the airport") << "BADHDG" << "500 600 7 0";
        QTest::newRow("runway at the ends of the ranges") << "ENDS" << "324000 -648000 10 45";
        QTest::newRow("airport at the ends of the ranges") << "POLE" << "324000 -648000 7 0";
        QTest::newRow("neither with a place: cleared") << "NOPLACE" << "0 0 0 0";
        QTest::newRow("no runway, airport without a place") << "NORWYNAN" << "0 0 0 0";
    }
    void startPosition()
    {
        QFETCH(QString, airport);
        QFETCH(QString, start);
        CFlightPlan plan(nullptr, 0, &m_env);
        // 9 occurs in none of the expected fallbacks, so a start that was kept can be told from
        // one that was cleared or overwritten.
        plan.m_start.latitude = plan.m_start.longitude = plan.m_start.heading = 9;
        plan.m_start.elevation = 9;
        const CFpWaypoint copy = plan.startPosition(airport);
        const CFpWaypoint &s = plan.m_start;
        QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(s.latitude).arg(s.longitude).arg(s.elevation).arg(s.heading),
                 start);
        QCOMPARE(copy.latitude, s.latitude);
        QCOMPARE(copy.heading, s.heading);
    }

    // A failed query must not be taken for an airport without runways: the start is cleared and
    // the airport is not asked for, although TIE has an airport row.
    void startPositionQueryFails()
    {
        CFlightPlan plan(nullptr, 0, &m_env);
        plan.m_start.latitude = 9;
        m_env.table = "NO_SUCH_TABLE";
        m_env.airportLookups = 0;
        plan.startPosition("TIE");
        // Set back before the first comparison, since a failing QCOMPARE leaves the function at
        // once and would leave the shared environment with the wrong table.
        m_env.table = "RWY";
        QCOMPARE(plan.m_start.latitude, 0.0);
        QCOMPARE(m_env.airportLookups, 0);
    }

    void sitTextUsesTheStart_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("position");
        // A start of 0, 0 counts as not set, so position and elevation both come from the longest
        // runway of TIE: 312 appears instead of the 7 put into m_start.
        QTest::newRow("unset: from the runways") << 0.0 << 0.0 << "LAT 100\n\t\tLON 200\n\t\t312\n";
        QTest::newRow("rounding noise around 0 is unset") << -1e-12 << 1e-12 << "LAT 100\n\t\tLON 200\n\t\t312\n";
        // Negative values are real positions. A test for greater than 0 would take them as unset
        // and lose the start the user chose.
        QTest::newRow("start south and west kept") << -5.0 << -6.0 << "LAT -5\n\t\tLON -6\n\t\t7\n";
        QTest::newRow("dragged start kept") << 50.0 << 1295000.0 << "LAT 50\n\t\tLON 1295000\n\t\t7\n";
        QTest::newRow("negative latitude alone is set") << -50.0 << 10.0 << "LAT -50\n\t\tLON 10\n\t\t7\n";
    }
    void sitTextUsesTheStart()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, position);
        CFlightPlan plan(nullptr, 0, &m_env);
        // Ident and database key differ here, which shows that the title takes the ident while the
        // runways are looked up by the key.
        CFpWaypoint *a = point(plan, "TIEX");
        a->dbKey = "TIE";
        plan.m_points << a;
        plan.m_start.latitude = lat;
        plan.m_start.longitude = lon;
        plan.m_start.elevation = 7;
        plan.buildSitText();
        // The lines carry their own line ends, so they are joined without a separator.
        const QString text = plan.m_lines.join(QString());
        QVERIFY(text.startsWith("<bgno> ========== TIEX =====\n"));
        QVERIFY2(text.contains("lat lon elev ----\n\t\t" + position), qPrintable(text));
    }

    void startCommand_data()
    {
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withFolder");
        // The button to press at the question, or 0 when the run is expected to end in a plain
        // message instead.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("sitFile");
        QTest::addColumn<bool>("iniChanged");
        const QString notAirport = "Vous devez choisir un aéroport en première ligne.";
        const QString question = "Voulez vous définir LFPO comme départ dans Arvandel ?";
        QTest::newRow("first point no airport") << "uswp" << "Paris Orly" << true << 0
                                                << QStringList{notAirport} << "" << false;
        // The file name is the point's name in upper case with .SIT added, and Ok also enters it
        // in the ini.
        QTest::newRow("Ok") << "airp" << "Paris Orly" << true << int(QMessageBox::Ok)
                            << QStringList{question} << "PARIS ORLY.SIT" << true;
        // The situation file is written before the question is asked. Cancel therefore leaves the
        // new file in place and only the ini unchanged.
        QTest::newRow("Cancel") << "airp" << "Paris Orly" << true << int(QMessageBox::Cancel)
                                << QStringList{question} << "PARIS ORLY.SIT" << false;
        // The box gives the reason on a line of its own.
        QTest::newRow("name naming another folder") << "airp" << "../Orly" << true << 0
            << QStringList{"Le fichier ../ORLY.SIT n'a pas pu être enregistré.\n"
                           "not a file of Saved Simulations: ../ORLY.SIT"} << "" << false;
        // The reason is the system's own error text, which depends on the platform and language,
        // so it is built from ENOENT and not spelled out.
        QTest::newRow("no Saved Simulations folder") << "airp" << "Paris Orly" << false << 0
            << QStringList{"Le fichier PARIS ORLY.SIT n'a pas pu être enregistré.\n"
                           + QString::fromLocal8Bit(std::strerror(ENOENT))} << "" << false;
    }
    void startCommand()
    {
        QFETCH(QString, usage);
        QFETCH(QString, name);
        QFETCH(bool, withFolder);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(QString, sitFile);
        QFETCH(bool, iniChanged);
        SimFolder sim;
        m_env.dir = sim.tmp.path();
        if (!withFolder)
            QVERIFY(QDir(sim.path("Saved Simulations")).removeRecursively());
        const QByteArray ini = sim.read("system/Arvandel.ini");
        CFlightPlan plan(nullptr, 0, &m_env);
        CFpWaypoint *a = point(plan, "LFPO");
        a->usage = usage;
        a->name = name;
        a->dbKey = "TIE";
        plan.m_points << a << point(plan, "B");

        ModalDialogHelper dialogs;
        // Registered before the command runs, because its boxes are modal. Rows without a question
        // use Ok to close the message.
        dialogs.answerMessageBox(answer ? QMessageBox::StandardButton(answer) : QMessageBox::Ok, boxes.first());
        runStartCommand(nullptr, &plan);
        QStringList seen;
        for (const auto &box : dialogs.seen())
            seen << box.text;
        // Compares the full list of boxes in order, so an extra message fails as well as a missing
        // one.
        QCOMPARE(seen, boxes);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));

        const QStringList written = withFolder ? QDir(sim.path("Saved Simulations")).entryList(QDir::Files)
                                               : QStringList();
        QCOMPARE(written, sitFile.isEmpty() ? QStringList() : QStringList{sitFile});
        if (!sitFile.isEmpty())
            QVERIFY(sim.read("Saved Simulations/" + sitFile).startsWith("<bgno> ========== LFPO =====\n"));
        // Only the value of startupSituation may change; the bytes around it are expected exactly
        // as they were.
        const QByteArray expectedIni = iniChanged
            ? QByteArray("[SQL]\r\nGENDB=SQL\r\nstartupSituation=Saved Simulations/PARIS ORLY.SIT\r\nx=\xe9")
            : ini;
        QCOMPARE(sim.read("system/Arvandel.ini"), expectedIni);
    }

    // The plan on a real configuration root and query catalogue.
    void withTheConfiguration()
    {
        SimTree sim;
        QVERIFY(sim.isValid());
        // A single instance for the whole process, so what init sets remains after this test.
        CNavGlobalVar &config = *CNavGlobalVar::instance();
        config.init(sim.simDir());
        QVERIFY(!config.dbGEN.isEmpty());
        // dbGEN holds the name of a connection, which must exist once init has run; an empty name
        // is ruled out above.
        QSqlDatabase gen = QSqlDatabase::database(config.dbGEN);
        QVariantMap apt = FixtureDb::distinctRow("APT", 1);
        apt["ukey"] = "LFPO";
        apt["alat"] = 175464.0;
        apt["alon"] = 8565.5;
        apt["aele"] = 291;
        QVERIFY(FixtureDb::insertRow(gen, "APT", apt));

        CNavPlanEnvironment env(&config);
        CFlightPlan plan(nullptr, 0, &env);
        CFpWaypoint *first = point(plan, "LFPO");
        first->usage = "airp";
        first->name = "Paris Orly";
        first->dbKey = "LFPO";
        plan.m_points << first << point(plan, "LFMN");
        {
            // No runway row is no SQL failure: no box, the airport's own position.
            ModalDialogHelper dialogs;
            plan.startPosition("LFPO");
            QCOMPARE(dialogs.seenCount(), 0);
            QCOMPARE(plan.m_start.latitude, 175464.0);
            QCOMPARE(plan.m_start.elevation, 291);
        }

        // The airport fallback has just set the heading to 0. 270 is set afterwards because a
        // later startPosition would overwrite it; the golden file is compared with this value.
        plan.m_start.heading = 270;
        QVERIFY(plan.saveSit("PARIS ORLY.SIT"));
        QFile sit(sim.savedSimulationsDir() + "/PARIS ORLY.SIT");
        QVERIFY(sit.open(QIODevice::ReadOnly));
        QCOMPARE(sit.readAll(), fixture("lfpo.sit"));

        QVERIFY(plan.saveFpl("LFPO_LFMN.FPL"));
        QVERIFY(QFile::exists(sim.flightplanDir() + "/LFPO_LFMN.FPL"));

        {
            // A failed runway statement is reported once, by the catalogue.
            QSqlQuery drop(gen);
            // Without the table the runway statement fails, which is a different case from finding
            // no row.
            QVERIFY(drop.exec("DROP TABLE RWY"));
            ModalDialogHelper dialogs;
            dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
            plan.startPosition("LFPO");
            // Exactly one box: if the plan reported the failure too, the user would see it twice.
            QCOMPARE(dialogs.seenCount(), 1);
            QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("SQL Error"));
            // The start held 175464 before this call, so 0 shows that a failure clears it and does
            // not leave the old airport in place.
            QCOMPARE(plan.m_start.latitude, 0.0);
        }
    }
};

// Supplies main with the application object that the grid and the dialogs need. The moc file has
// to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestFlightPlan)
#include "tst_flightplan.moc"
