// The demo simulator generator, run as the built tool into temporary folders.

#include "cfpwaypoint.h"
#include "demodata.h"
#include "demogeo.h"
#include "fixturedb.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// What one run of the tool left behind. The exit code stays -1 when the tool did not start, ran
// out of time or crashed, so 0 can only come from a normal end. The output then holds either the
// tool's own text or, if it did not start or finish in time, the error text of QProcess.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Expects makedemo beside the test binary and blocks until it ends, for at most 10 seconds to
// start and 120 to finish. The child inherits the test's working directory, which badArguments()
// relies on for its relative folder names. After a timeout the QProcess destructor kills the
// child, so no run outlives this call.
Run runTool(const QStringList &args)
{
    QProcess p;
    // Merging puts error output into the same text, since readAll() reads one channel only.
    // Callers search that text for words such as "usage" and "--force".
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/makedemo"), args);
    Run r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        r.output = p.errorString();
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    // exitCode() has meaning only after a normal exit, so a crash is turned into -1 here.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Degrees east in (-180, 180] from stored arc-seconds of either form.
double lonDeg(double arcsec)
{
    double d = arcsec / 3600.0;
    // Brings the 0 to 360 form down to the signed one: 1280093.4 arc-seconds are 355.58 degrees
    // and become -4.42. Values already negative pass unchanged, and exactly 180 stays 180.
    while (d > 180.0)
        d -= 360.0;
    return d;
}

// A plain latitude and longitude box, not the border, so places just outside France pass as well.
// It catches swapped coordinates, degrees stored as arc-seconds and wrong signs. The longitude may
// be in either stored form, because lonDeg() evens them out.
bool inFrance(double latArcsec, double lonArcsec)
{
    const double lat = latArcsec / 3600.0, lon = lonDeg(lonArcsec);
    return lat > 41.3 && lat < 51.2 && lon > -5.3 && lon < 9.7;
}

// Collects the first column of the result as text, duplicates merged. A failing statement leaves a
// warning and an empty set, so the contains() checks of the callers then fail.
QSet<QString> values(QSqlDatabase db, const QString &sql)
{
    QSet<QString> values;
    QSqlQuery q(db);
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    while (q.next())
        values.insert(q.value(0).toString());
    return values;
}

int count(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        qWarning() << sql << q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

// The smaller angle between two directions, from 0 to 180. For 359 and 1 the plain difference is
// 358, which is over 180 and so becomes 2. Without this, headings near north would look almost a
// full turn apart.
double angleApart(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// Distance in metres between two positions in arc-seconds, flat model.
double metresApart(double lat1, double lon1, double lat2, double lon2)
{
    // A degree of latitude counts as 111195 metres everywhere. A degree of longitude shrinks with
    // the cosine of the first latitude, so the model suits short distances such as a runway, not
    // long ones. Both longitudes go through lonDeg() first, so 0.1 and 359.9 degrees come out 0.2
    // apart and not 359.8.
    const double dLat = (lat2 - lat1) / 3600.0 * 111195.0;
    const double dLon = (lonDeg(lon2) - lonDeg(lon1)) * 111195.0 * std::cos(lat1 / 3600.0 * M_PI / 180.0);
    return std::sqrt(dLat * dLat + dLon * dLon);
}

}

// Qt Test runs the slots in the order they are declared, and that order matters here. The checks
// on content read the simulator that initTestCase() made. Then secondRunIsRefused() adds a marker
// row to it, and forceRemakesDatabases() expects to find that row and see it vanish. New tests
// that count rows belong before those two.
class TestMakeDemo : public QObject
{
    Q_OBJECT

private:
    // Owns the folder for all runs and removes it with everything inside when the test object
    // goes.
    QTemporaryDir m_tmp;
    // Root of the finished demo simulator. It is set in initTestCase() and shared by the tests
    // that follow.
    QString m_sim;
    // Goes straight to the SQL folder without asking the ini, so a wrong ini entry fails
    // iniLeadsToEachDatabase() and not every test that reads a database.
    QString sqlPath(FixtureDb::Kind kind) const
    {
        return m_sim + QStringLiteral("/SQL/") + FixtureDb::fileName(kind);
    }

private slots:
    // Runs before the other slots. If a check fails here, Qt Test runs none of them, so a
    // generator that does not work gives one failure and not a long list.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // A folder that does not exist yet: the tool makes it.
        m_sim = m_tmp.filePath(QStringLiteral("Demo Sim"));
        // The path contains a space. It still reaches the tool as one argument, because QProcess
        // takes a list and no shell splits it.
        const Run r = runTool({m_sim});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }

    void layout()
    {
        QVERIFY(QFileInfo(m_sim + QStringLiteral("/Arvandel.exe")).isFile());
        QVERIFY(QFileInfo(m_sim + QStringLiteral("/system/Arvandel.ini")).isFile());
        for (const char *dir : {"Flightplan", "Saved Simulations", "Aircraft", "Tools/Brisanel"})
            QVERIFY2(QFileInfo(m_sim + QLatin1Char('/') + QLatin1String(dir)).isDir(), dir);
        QDirIterator pods(m_sim + QStringLiteral("/Aircraft"), {QStringLiteral("*.pod"), QStringLiteral("*.POD")},
                          QDir::Files, QDirIterator::Subdirectories);
        // One aircraft file at any depth below the folder is enough; its name and place are left
        // open.
        QVERIFY(pods.hasNext());
        // The program finds the simulator as the grand-parent of its working directory.
        QDir work(m_sim + QStringLiteral("/Tools/Brisanel"));
        QVERIFY(work.cd(QStringLiteral("../..")));
        QVERIFY(QFileInfo(work.filePath(QStringLiteral("Arvandel.exe"))).isFile());
    }

    // Every kind's directory, resolved from the ini as the program does, holds
    // exactly one file that discovery accepts for the kind, of the right version.
    void iniLeadsToEachDatabase_data()
    {
        // The ini key and the start of the file name are separate columns because they can differ:
        // RTEDB leads to ROUTE. The version is SQLite's user_version, which is 0 in a database
        // where nobody set it.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("version");
        QTest::newRow("GEN") << "GENDB" << "GEN" << 0;
        QTest::newRow("M3D") << "M3DDB" << "M3D" << 3;
        QTest::newRow("OBJ") << "OBJDB" << "OBJ" << 4;
        QTest::newRow("TXY") << "TXYDB" << "TXY" << 1;
        QTest::newRow("WPT") << "WPTDB" << "WPT" << 0;
        QTest::newRow("ROUTE") << "RTEDB" << "ROUTE" << 0;
    }

    void iniLeadsToEachDatabase()
    {
        QFETCH(QString, key);
        QFETCH(QString, word);
        QFETCH(int, version);
        QSettings ini(m_sim + QStringLiteral("/system/Arvandel.ini"), QSettings::IniFormat);
        const QString value = ini.value(QStringLiteral("SQL/") + key).toString();
        QVERIFY2(!value.isEmpty(), qPrintable(key));
        // The entry must be relative, as it is joined to the simulator's root below. An absolute
        // path would tie the demo to the folder it was made in.
        QVERIFY(QDir(value).isRelative());
        const QDir dir(m_sim + QLatin1Char('/') + QDir::cleanPath(value));
        QVERIFY(dir.exists());

        QStringList accepted;
        const QStringList names = dir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            // The base ends at the first dot and the suffix starts after the last one, so both
            // GEN.db and GEN.old.db would count for GEN. The name filter above ignores case, but
            // the suffix comparison does not, so GEN.DB is listed and then turned down.
            const QString base = name.section(QLatin1Char('.'), 0, 0);
            const QString suffix = name.section(QLatin1Char('.'), -1);
            if (base.startsWith(word, Qt::CaseInsensitive) && suffix == QLatin1String("db"))
                accepted.append(name);
        }
        // Comparing whole lists demands exactly one match with exactly this name. It also guards
        // the call to first() below, since an empty list ends the test here.
        QCOMPARE(accepted, QStringList{word + QStringLiteral(".db")});

        FixtureConnection conn(dir.filePath(accepted.first()));
        QVERIFY(conn.isOpen());
        QCOMPARE(count(conn.db(), QStringLiteral("PRAGMA user_version")), version);
    }

    void osmFolderIsThereAndEmpty()
    {
        QSettings ini(m_sim + QStringLiteral("/system/Arvandel.ini"), QSettings::IniFormat);
        const QString value = ini.value(QStringLiteral("SQL/OSMDB")).toString();
        QVERIFY(!value.isEmpty());
        const QDir dir(m_sim + QLatin1Char('/') + QDir::cleanPath(value));
        QVERIFY(dir.exists());
        // Only files are looked for, so a subfolder would not fail this check.
        QVERIFY(dir.entryList(QDir::Files).isEmpty());
    }

    // Columns are read by their position in SELECT *, so the column order of APT and RWY is part
    // of what is checked. The airports come first, because each runway is then held against the
    // airport it names.
    void airportsAndRunways()
    {
        FixtureConnection conn(sqlPath(FixtureDb::GEN));
        QVERIFY(conn.isOpen());
        QSqlQuery q(conn.db());
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM APT")));
        QSet<QString> keys;
        // Airport positions by key, kept for the distance check in the runway loop.
        QHash<QString, QPair<double, double>> positions;
        while (q.next()) {
            const QString key = q.value(1).toString();
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys.insert(key);
            QCOMPARE(q.value(3).toString().size(), 4);
            QVERIFY(!q.value(4).toString().isEmpty());
            QCOMPARE(q.value(5).toString(), QStringLiteral("FR"));
            QVERIFY2(inFrance(q.value(9).toDouble(), q.value(10).toDouble()), qPrintable(key));
            positions.insert(key, {q.value(9).toDouble(), q.value(10).toDouble()});
        }
        QVERIFY(keys.size() >= 40);

        QVERIFY(q.exec(QStringLiteral("SELECT * FROM RWY")));
        // Two records of the runway loop: the airports that own a runway, and airport plus high
        // end, such as LFPO24, to catch a runway stored twice.
        QSet<QString> withRunway;
        QSet<QString> ends;
        while (q.next()) {
            const QString apt = q.value(1).toString();
            const QString hi = q.value(13).toString(), lo = q.value(42).toString();
            const QString what = apt + QLatin1Char(' ') + lo + QLatin1Char('/') + hi;
            QVERIFY2(keys.contains(apt), qPrintable(what));
            withRunway.insert(apt);
            QVERIFY2(!ends.contains(apt + hi), qPrintable(what));
            ends.insert(apt + hi);
            // The high end carries the greater number and faces the other way.
            QVERIFY2(hi.left(2).toInt() > lo.left(2).toInt(), qPrintable(what));
            // Columns 17 and 46 are the headings compared with each other. Columns 18 and 47 are
            // the magnetic ones, compared with the runway numbers.
            const double hiHdg = q.value(17).toDouble(), loHdg = q.value(46).toDouble();
            // Adding 360 keeps the dividend positive when the high end has turned past north. With
            // 2 for the high end and 182 for the low one, 2 - 182 + 360 is 180, as wanted; without
            // it the result would be -180 and the check would fail.
            QVERIFY2(std::fabs(std::fmod(hiHdg - loHdg + 360.0, 360.0) - 180.0) < 0.2, qPrintable(what));
            // Runway numbers are magnetic headings in tens of degrees.
            QVERIFY2(angleApart(q.value(18).toDouble(), hi.left(2).toInt() * 10.0) < 10.0, qPrintable(what));
            // Only the first two characters count, so a letter after the number does no harm. Low
            // end 06 stands for 60 degrees, and headings between 50 and 70 pass.
            QVERIFY2(angleApart(q.value(47).toDouble(), lo.left(2).toInt() * 10.0) < 10.0, qPrintable(what));
            // Ties the two heading columns of the high end together: they may differ by the local
            // magnetic variation, but by less than 5 degrees.
            QVERIFY2(angleApart(q.value(18).toDouble(), hiHdg) < 5.0, qPrintable(what));
            // The ends lie a runway's length apart, close to the airport.
            const double lenM = q.value(2).toInt() * 0.3048;
            const double apart = metresApart(q.value(14).toDouble(), q.value(15).toDouble(),
                                             q.value(43).toDouble(), q.value(44).toDouble());
            // Column 2 is in feet. A runway of 10000 feet is 3048 metres, and the distance between
            // its ends may then be off by just under 61 metres.
            QVERIFY2(std::fabs(apart - lenM) < 0.02 * lenM, qPrintable(what));
            const auto apt0 = positions.value(apt);
            QVERIFY2(metresApart(apt0.first, apt0.second, q.value(14).toDouble(), q.value(15).toDouble()) < 5000,
                     qPrintable(what));
            QVERIFY(q.value(16).toInt() == q.value(45).toInt());
        }
        // Each runway's airport was already found among the keys, so what this adds is that no
        // airport lacks a runway.
        QCOMPARE(withRunway, keys);
    }

    void navaids()
    {
        FixtureConnection conn(sqlPath(FixtureDb::GEN));
        QVERIFY(conn.isOpen());
        QSqlQuery q(conn.db());
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM NAV")));
        QSet<QString> keys;
        int vors = 0, ndbs = 0;
        while (q.next()) {
            const QString key = q.value(1).toString();
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys.insert(key);
            QCOMPARE(q.value(7).toString(), QStringLiteral("FR"));
            QVERIFY2(inFrance(q.value(12).toDouble(), q.value(13).toDouble()), qPrintable(key));
            const int type = q.value(9).toInt();
            // The value 16 stands for an added DME: 1 is a VOR and 17 a VOR-DME, 8 an NDB and 24
            // an NDB-DME.
            QVERIFY2(type == 1 || type == 8 || type == 17 || type == 24, qPrintable(key));
            const double freq = q.value(4).toDouble();
            // Clearing the DME bit turns 24 into 8 and 17 into 1, so each pair shares a branch.
            // The branch has to be chosen before the frequency is judged, because the same column
            // holds kHz for NDBs and MHz for VORs.
            if ((type & ~16) == 8) {
                ++ndbs;
                QVERIFY2(freq >= 190 && freq <= 1750, qPrintable(key)); // kHz
            } else {
                ++vors;
                QVERIFY2(freq >= 108 && freq <= 117.95, qPrintable(key)); // MHz
            }
            // The same range that the data file parser accepts; see the "usage" row of
            // dataFileFaults_data().
            const int use = q.value(11).toInt();
            QVERIFY2(use >= 1 && use <= 5, qPrintable(key));
        }
        // Stricter than the next two lines together, which would be content with 25 navaids.
        QVERIFY(vors + ndbs >= 30);
        QVERIFY(vors >= 20);
        QVERIFY(ndbs >= 5);
    }

    void waypoints()
    {
        FixtureConnection conn(sqlPath(FixtureDb::WPT));
        QVERIFY(conn.isOpen());
        QSqlQuery q(conn.db());
        // The map's own statement: every demo waypoint must be among its markers.
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM WPT WHERE wloc = 78;")));
        QSet<QString> keys;
        QSet<int> usages;
        while (q.next()) {
            const QString key = q.value(2).toString();
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys.insert(key);
            QCOMPARE(q.value(4).toString(), QStringLiteral("FR"));
            QVERIFY2(inFrance(q.value(9).toDouble(), q.value(10).toDouble()), qPrintable(key));
            // The key is the first five characters of column 3 followed by the country, so LORNI
            // gives LORNIFR. Names that agree in their first five characters would collide, which
            // is why the parser refuses ABCDEG beside ABCDEF.
            QCOMPARE(key, q.value(3).toString().left(5) + QStringLiteral("FR"));
            usages.insert(q.value(8).toInt());
        }
        QVERIFY(keys.size() >= 150);
        // The loop saw only rows with wloc 78. Equal numbers prove that no demo waypoint has
        // another value and is lost to the map.
        QCOMPARE(count(conn.db(), QStringLiteral("SELECT COUNT(*) FROM WPT")), keys.size());
        // En-route, terminal and VFR layers all have something to show.
        QVERIFY(usages.contains(3) && usages.contains(4) && usages.contains(6));
    }

    // A few rows checked value by value against known facts and key forms.
    void knownRows_data()
    {
        // The database kind travels as an int, so the enum needs no registration as a meta type;
        // knownRows() casts it back. Each list of expected values follows the order of the columns
        // in its SELECT.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("expected");
        // The tile key is the column times 65536 plus the row: 65703 is column 1, row 167. The
        // western airport below shares that row but lies in column 252, as 252 * 65536 + 167 is
        // 16515239.
        QTest::newRow("LFPG") << int(FixtureDb::GEN)
                              << "SELECT tile, iden, aele, anrw, alrw FROM APT WHERE ukey = 'LFPG'"
                              << QVariantList{65703, "LFPG", 392, 4, 13829};
        // Western longitudes are stored as 1296000 less their magnitude.
        QTest::newRow("LFRB west") << int(FixtureDb::GEN)
                                   << "SELECT tile, round(alon, 1), round(alat, 2) FROM APT WHERE ukey = 'LFRB'"
                                   << QVariantList{16515239, 1280093.4, 174412.44};
        // In these navaid keys the digit after FR goes with the kind: 4 for VOR-DME, 1 for VOR, 5
        // for NDB and 7 for NDB-DME. The identifier and a closing 1 follow.
        QTest::newRow("VOR-DME") << int(FixtureDb::GEN)
                                 << "SELECT iden, ntyp, nfrq FROM NAV WHERE ukey = 'FR4RBT1'"
                                 << QVariantList{"RBT", 17, 114.7};
        QTest::newRow("VOR") << int(FixtureDb::GEN) << "SELECT iden, ntyp FROM NAV WHERE ukey = 'FR1MTD1'"
                             << QVariantList{"MTD", 1};
        QTest::newRow("NDB") << int(FixtureDb::GEN) << "SELECT iden, ntyp, nfrq FROM NAV WHERE ukey = 'FR5OL1'"
                             << QVariantList{"OL", 8, 364};
        QTest::newRow("NDB-DME") << int(FixtureDb::GEN) << "SELECT iden, ntyp FROM NAV WHERE ukey = 'FR7MRM1'"
                                 << QVariantList{"MRM", 24};
        QTest::newRow("waypoint") << int(FixtureDb::WPT)
                                  << "SELECT iden, name, wuse FROM WPT WHERE ukey = 'LORNIFR'"
                                  << QVariantList{"LORNI", "LORNI", 3};
        QTest::newRow("country list") << int(FixtureDb::GEN) << "SELECT cnam FROM CTY WHERE cuid = 'FR'"
                                      << QVariantList{"France"};
    }

    void knownRows()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        QFETCH(QVariantList, expected);
        FixtureConnection conn(sqlPath(FixtureDb::Kind(kind)));
        QVERIFY(conn.isOpen());
        QSqlQuery q(conn.db());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        for (int i = 0; i < expected.size(); ++i) {
            // Numbers are compared as doubles, so it does not matter whether SQLite hands back 364
            // as an integer or a real. The comparison allows only a tiny relative error, which is
            // why the statements round long coordinates themselves.
            if (expected.at(i).type() == QVariant::Double || expected.at(i).type() == QVariant::Int)
                QCOMPARE(q.value(i).toDouble(), expected.at(i).toDouble());
            else
                QCOMPARE(q.value(i).toString(), expected.at(i).toString());
        }
        // The statement must match one row and no more, so a duplicate key fails here.
        QVERIFY(!q.next());
    }

    // The program's own row loaders turn demo rows into the expected points.
    void programLoadersReadDemoRows()
    {
        FixtureConnection gen(sqlPath(FixtureDb::GEN));
        FixtureConnection wpt(sqlPath(FixtureDb::WPT));
        FixtureConnection route(sqlPath(FixtureDb::ROUTE));
        QVERIFY(gen.isOpen() && wpt.isOpen() && route.isOpen());

        QSqlQuery q(gen.db());
        // The loaders read the row the query stands on, so next() has to succeed before a query is
        // passed to one.
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM APT WHERE ukey = 'LFPO'")) && q.next());
        CFpWaypoint apt;
        apt.loadAirport(q);
        QCOMPARE(apt.ident, QStringLiteral("LFPO"));
        QCOMPARE(apt.dbKey, QStringLiteral("LFPO"));
        QCOMPARE(apt.name, QStringLiteral("Paris Orly"));
        QCOMPARE(apt.country, QStringLiteral("FR"));
        QCOMPARE(apt.elevation, 291);
        // The loader keeps arc-seconds, so the degrees are multiplied by 3600: 48.7233 becomes
        // 175403.88. The tolerance is a hundredth of an arc-second.
        QVERIFY(std::fabs(apt.latitude - 48.7233 * 3600) < 0.01);
        QVERIFY(std::fabs(apt.longitude - 2.3794 * 3600) < 0.01);

        QVERIFY(q.exec(QStringLiteral("SELECT * FROM RWY WHERE rapt = 'LFPO' AND rhid = '24'")) && q.next());
        CFpWaypoint hi, lo;
        // Both ends come from the same record without another next(): end 1 is the high number,
        // 24, and end 2 the low one, 06.
        hi.loadRunwayEnd1(q);
        lo.loadRunwayEnd2(q);
        QCOMPARE(hi.name, QStringLiteral("RWY 24"));
        QCOMPARE(lo.name, QStringLiteral("RWY 06"));
        QCOMPARE(hi.elevation, 291);
        QVERIFY(angleApart(hi.heading, 240.0) < 10.0);
        QVERIFY(angleApart(lo.heading, 60.0) < 10.0);
        // Runway 24 starts at the north-eastern end.
        QVERIFY(hi.latitude > lo.latitude && hi.longitude > lo.longitude);

        QVERIFY(q.exec(QStringLiteral("SELECT * FROM NAV WHERE iden = 'PON'")) && q.next());
        CFpWaypoint nav;
        nav.loadNavaid(q);
        QCOMPARE(nav.dbKey, QStringLiteral("FR4PON1"));
        QCOMPARE(nav.name, QStringLiteral("Pontoise"));
        QCOMPARE(nav.navaidType, 17);
        QCOMPARE(nav.frequency, 111.6);
        QCOMPARE(nav.country, QStringLiteral("FR"));

        QSqlQuery w(wpt.db());
        QVERIFY(w.exec(QStringLiteral("SELECT * FROM WPT WHERE ukey = 'OPALEFR'")) && w.next());
        CFpWaypoint way;
        way.loadWaypoint(w);
        QCOMPARE(way.ident, QStringLiteral("OPALE"));
        QCOMPARE(way.name, QStringLiteral("OPALE"));
        QCOMPARE(way.country, QStringLiteral("FR"));
        QVERIFY(inFrance(way.latitude, way.longitude));

        QSqlQuery r(route.db());
        // Sequence numbers go up in tens, so 20 is the second point of the departure, the first
        // one after the airport.
        QVERIFY(r.exec(QStringLiteral("SELECT * FROM SIDSTAR WHERE strm = 'OPALE 7A' AND sqnm = 20")) && r.next());
        CFpWaypoint sid;
        sid.loadSidStarPoint(r);
        QCOMPARE(sid.ident, QStringLiteral("CGN"));
        QVERIFY(inFrance(sid.latitude, sid.longitude));
    }

    void procedures()
    {
        FixtureConnection gen(sqlPath(FixtureDb::GEN));
        FixtureConnection wpt(sqlPath(FixtureDb::WPT));
        FixtureConnection route(sqlPath(FixtureDb::ROUTE));
        QVERIFY(gen.isOpen() && wpt.isOpen() && route.isOpen());
        const QSet<QString> airports = values(gen.db(), QStringLiteral("SELECT ukey FROM APT"));
        // Procedures name their points by identifier, so identifiers are collected here, while
        // airways() needs the full keys.
        const QSet<QString> points = values(gen.db(), QStringLiteral("SELECT iden FROM NAV"))
                                     + values(wpt.db(), QStringLiteral("SELECT iden FROM WPT"));

        QCOMPARE(count(route.db(), QStringLiteral("SELECT COUNT(DISTINCT skey) FROM SIDSTAR")),
                 count(route.db(), QStringLiteral("SELECT COUNT(*) FROM SIDSTAR")));
        QSqlQuery q(route.db());
        // Sorting by sequence inside each name makes the index in the list match the place in the
        // procedure, which the checks on i below depend on.
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM SIDSTAR ORDER BY strm, sqnm")));
        // Grouped by name alone. Two airports sharing a procedure name would fall into one group
        // and fail the airport comparison below, so names must be unique across all airports.
        QHash<QString, QList<QSqlRecord>> byName;
        while (q.next())
            byName[q.value(3).toString()].append(q.record());
        int sids = 0, stars = 0;
        for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
            const QList<QSqlRecord> &rows = it.value();
            const QString &name = it.key();
            QVERIFY2(rows.size() >= 2, qPrintable(name));
            const int kind = rows.first().value(5).toInt();
            // 2 is a SID and anything else is counted as a STAR, but the next line ends the test
            // unless the value is 1 or 2.
            kind == 2 ? ++sids : ++stars;
            QVERIFY2(kind == 1 || kind == 2, qPrintable(name));
            const QString apt = rows.first().value(2).toString();
            QVERIFY2(airports.contains(apt), qPrintable(name));
            for (int i = 0; i < rows.size(); ++i) {
                const QSqlRecord &r = rows.at(i);
                QCOMPARE(r.value(2).toString(), apt);
                QCOMPARE(r.value(5).toInt(), kind);
                QCOMPARE(r.value(4).toInt(), (i + 1) * 10);
                // The row key is the name with the sequence number appended: the second row of
                // OPALE 7A has the key OPALE 7A20.
                QCOMPARE(r.value(1).toString(), name + QString::number((i + 1) * 10));
                QVERIFY2(inFrance(r.value(9).toDouble(), r.value(10).toDouble()), qPrintable(name));
                // The airport opens a SID and closes a STAR; every other point exists.
                const bool airportPoint = kind == 2 ? i == 0 : i == rows.size() - 1;
                if (airportPoint) {
                    // A zero in column 7 marks the airport's own row, whose identifier is then the
                    // airport key. All other rows need a value there.
                    QCOMPARE(r.value(7).toInt(), 0);
                    QCOMPARE(r.value(6).toString(), apt);
                } else {
                    QVERIFY2(r.value(7).toInt() != 0, qPrintable(name));
                    QVERIFY2(points.contains(r.value(6).toString()), qPrintable(name));
                }
            }
        }
        QVERIFY(sids >= 5);
        QVERIFY(stars >= 5);
    }

    void airways()
    {
        FixtureConnection gen(sqlPath(FixtureDb::GEN));
        FixtureConnection wpt(sqlPath(FixtureDb::WPT));
        FixtureConnection route(sqlPath(FixtureDb::ROUTE));
        QVERIFY(gen.isOpen() && wpt.isOpen() && route.isOpen());
        const QSet<QString> pointKeys = values(gen.db(), QStringLiteral("SELECT ukey FROM NAV"))
                                        + values(wpt.db(), QStringLiteral("SELECT ukey FROM WPT"));
        QCOMPARE(count(route.db(), QStringLiteral("SELECT COUNT(DISTINCT akey) FROM ATSROUTE")),
                 count(route.db(), QStringLiteral("SELECT COUNT(*) FROM ATSROUTE")));

        QSqlQuery q(route.db());
        // The order by airway and sequence puts neighbouring segments one after the other, as the
        // end to end check needs.
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM ATSROUTE ORDER BY aaid, seqn")));
        QString previousId, previousEnd;
        QSet<QString> ids;
        while (q.next()) {
            const QString id = q.value(2).toString();
            ids.insert(id);
            // The level is stored as a character code, so 76 reads as L, 72 as H and 66 as B.
            const QChar level(q.value(7).toInt());
            QVERIFY2(QStringLiteral("LHB").contains(level), qPrintable(id));
            QVERIFY2(pointKeys.contains(q.value(9).toString()), qPrintable(id));
            QVERIFY2(pointKeys.contains(q.value(13).toString()), qPrintable(id));
            QCOMPARE(q.value(12).toString(), QStringLiteral("FR"));
            QCOMPARE(q.value(16).toString(), QStringLiteral("FR"));
            QVERIFY2(inFrance(q.value(22).toDouble(), q.value(23).toDouble()), qPrintable(id));
            QVERIFY2(inFrance(q.value(24).toDouble(), q.value(25).toDouble()), qPrintable(id));
            QVERIFY2(q.value(17).toDouble() > 0, qPrintable(id));
            // Segments of one airway join end to end.
            if (id == previousId)
                QCOMPARE(q.value(11).toString(), previousEnd);
            // Carries the end identifier over to the next row. The comparison is skipped when the
            // airway changes, so a new airway may start anywhere.
            previousId = id;
            previousEnd = q.value(15).toString();
        }
        QVERIFY(ids.size() >= 5);
    }

    // A second run into a finished directory changes nothing.
    void secondRunIsRefused()
    {
        {
            // The inner block ends the life of this connection before the tool runs on the same
            // files.
            FixtureConnection conn(sqlPath(FixtureDb::WPT));
            QVERIFY(conn.isOpen());
            // A row the generator would not make itself. If it is still there after the refused
            // run, the database was not written anew.
            QVERIFY(FixtureDb::insertRow(conn.db(), QStringLiteral("WPT"),
                                         {{QStringLiteral("ukey"), QStringLiteral("MINEFR")}}));
        }
        const Run r = runTool({m_sim});
        QVERIFY(r.exitCode != 0);
        // The refusal has to tell the user which option gets past it.
        QVERIFY2(r.output.contains(QStringLiteral("--force")), qPrintable(r.output));
        FixtureConnection conn(sqlPath(FixtureDb::WPT));
        QCOMPARE(count(conn.db(), QStringLiteral("SELECT COUNT(*) FROM WPT WHERE ukey = 'MINEFR'")), 1);
    }

    // --force makes the databases and the ini anew and keeps the user's files.
    void forceRemakesDatabases()
    {
        const QString plan = m_sim + QStringLiteral("/Flightplan/mine.fpl");
        {
            // Leaving the block closes the file, so its content is on disk before the tool runs.
            QFile f(plan);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("plan");
        }
        // A lambda, so that the connection is gone again before the tool replaces the database.
        // The number still includes the MINEFR row.
        const int before = [this] {
            FixtureConnection conn(sqlPath(FixtureDb::WPT));
            return count(conn.db(), QStringLiteral("SELECT COUNT(*) FROM WPT"));
        }();
        const Run r = runTool({QStringLiteral("--force"), m_sim});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        FixtureConnection conn(sqlPath(FixtureDb::WPT));
        QCOMPARE(count(conn.db(), QStringLiteral("SELECT COUNT(*) FROM WPT WHERE ukey = 'MINEFR'")), 0);
        // One row fewer, because the marker from secondRunIsRefused() is gone and the demo rows
        // are all back. Run alone, without that earlier test, this comparison fails.
        QCOMPARE(count(conn.db(), QStringLiteral("SELECT COUNT(*) FROM WPT")), before - 1);
        QVERIFY(QFile::exists(plan));
    }

    // A run that stopped before the end left no Arvandel.exe and is redone.
    void unfinishedDirectoryIsCompleted()
    {
        // Uses a folder of its own, since the shared simulator is already complete and would be
        // refused.
        const QString sim = m_tmp.filePath(QStringLiteral("half"));
        QVERIFY(QDir().mkpath(sim + QStringLiteral("/SQL")));
        {
            QFile f(sim + QStringLiteral("/SQL/GEN.db"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Leftover bytes that SQLite cannot open as a database, so the run succeeds only if
            // the tool replaces the file and does not add to it.
            f.write("not a database");
        }
        // No --force here: without Arvandel.exe the folder counts as unfinished, and the tool may
        // go on by itself.
        const Run r = runTool({sim});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        FixtureConnection conn(sim + QStringLiteral("/SQL/GEN.db"));
        QVERIFY(conn.isOpen());
        QVERIFY(count(conn.db(), QStringLiteral("SELECT COUNT(*) FROM APT")) >= 40);
        QVERIFY(QFile::exists(sim + QStringLiteral("/Arvandel.exe")));
    }

    // The data file's checks, each fault reported with its line.
    void dataFileFaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString apt = QStringLiteral("APT|LFXX|Test|47|2|100\nRWY|LFXX|09|27|90|5000|100|0|0\n");
        QTest::newRow("unknown record") << "XYZ|1" << "line 1: unknown record \"XYZ\"";
        QTest::newRow("field count") << "APT|LFXX|Test|47|2" << "line 1: APT record needs 6 fields";
        QTest::newRow("not a number") << "# c\nAPT|LFXX|Test|4a7|2|100" << "line 2: not a number: \"4a7\"";
        QTest::newRow("outside France") << "APT|EGLL|London|51.47|-0.46|83" << "line 1: position 51.47 -0.46 is not in France";
        QTest::newRow("runway without airport") << "RWY|LFXX|09|27|90|5000|100|0|0" << "line 1: runway of LFXX does not follow";
        QTest::newRow("runway twice") << apt + "RWY|LFXX|09|27|90|5000|100|0|0" << "line 3: runway 27 of LFXX is declared twice";
        QTest::newRow("airport twice") << apt + apt << "line 3: airport LFXX is declared twice";
        // This fault carries no line number, unlike the others.
        QTest::newRow("airport without runway") << "APT|LFXX|Test|47|2|100" << "airport LFXX has no runway";
        QTest::newRow("navaid kind") << "NAV|ABC|Abc|TACAN|112.0|47|2|0|1" << "line 1: unknown navaid kind \"TACAN\"";
        QTest::newRow("NDB in MHz") << "NAV|AB|Ab|NDB|112.0|47|2|0|4" << "line 1: frequency 112.0 does not suit a NDB";
        QTest::newRow("usage") << "NAV|ABC|Abc|VOR|112.0|47|2|0|6" << "line 1: usage 6 is not a code from 1 to 5";
        // Navaids and waypoints share one set of names, because routes and procedures refer to
        // both by the bare name.
        QTest::newRow("name twice") << "NAV|ABCDE|Abc|VOR|112.0|47|2|0|1\nWPT|ABCDE|47|3|3|6" << "line 2: \"ABCDE\" is declared twice";
        QTest::newRow("same key") << "WPT|ABCDEF|47|3|3|6\nWPT|ABCDEG|47|3|3|6" << "line 2: waypoint ABCDEG begins like ABCDEF";
        QTest::newRow("waypoint type") << "WPT|ABCDE|47|3|3|5" << "line 1: unknown waypoint type 5";
        QTest::newRow("long waypoint name") << "WPT|RAMBOUILLET|47|3|6|10" << "line 1: identifier \"RAMBOUILLET\" must have 1 to 10";
        QTest::newRow("airway level") << "AWY|UN1|X|A B" << "line 1: airway level must be L, H or B";
        QTest::newRow("airway point") << "WPT|AAAAA|47|3|3|6\nAWY|UN1|H|AAAAA BBBBB" << "line 2: unknown point \"BBBBB\"";
        QTest::newRow("procedure airport") << "WPT|AAAAA|47|3|3|6\nSID|LFZZ|AAAAA 1A|AAAAA" << "line 2: unknown airport LFZZ";
        QTest::newRow("procedure twice") << apt + "WPT|AAAAA|47|3|3|6\nSID|LFXX|P 1|AAAAA\nSTAR|LFXX|P 1|AAAAA"
                                         << "line 5: procedure P 1 is declared twice";
    }

    void dataFileFaults()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        DemoData data;
        QString message;
        QVERIFY(!parseDemoData(text, &data, &message));
        // Only the start of the message is compared, so the expected texts can stop early and the
        // parser may add detail after them.
        QVERIFY2(message.startsWith(error), qPrintable(message));
    }

    // Routes and procedures may name points declared further down.
    void dataFileForwardReferences()
    {
        DemoData data;
        QString message;
        // The airway and the STAR come first, so their points and airport can only be resolved
        // once the whole text has been read. The runway still follows its airport, since that
        // order is required.
        QVERIFY2(parseDemoData(QStringLiteral("AWY|UN1|B|AAAAA NAV\n"
                                              "STAR|LFXX|AAAAA 1A|AAAAA NAV\n"
                                              "APT|LFXX|Test|47|-1.5|100\n"
                                              "RWY|LFXX|09|27|90|5000|100|0|0\n"
                                              "NAV|NAV|Navaid|NDBDME|350|47.5|2|0|4\n"
                                              "WPT|AAAAA|47|3|3|6\n"),
                               &data, &message),
                 qPrintable(message));
        QCOMPARE(data.airways.size(), 1);
        QCOMPARE(data.procedures.first().points, (QStringList{"AAAAA", "NAV"}));
        QCOMPARE(data.procedures.first().isSid, false);
        QCOMPARE(data.navaids.first().kind, DemoNavaid::NdbDme);
        QCOMPARE(data.airports.first().lonDeg, -1.5);
    }

    // Tile keys of known positions (arc-seconds).
    void tileKey_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("key");
        // Position 0 belongs to the southern row 127, and row 128 begins just north of the
        // equator.
        QTest::newRow("origin") << 0.0 << 0.0 << 127;
        QTest::newRow("just north") << 1.0 << 0.0 << 128;
        QTest::newRow("just south") << -1.0 << 0.0 << 127;
        QTest::newRow("45N") << 162000.0 << 0.0 << 163;
        // Columns are 5062.5 arc-seconds wide, a 256th of a full turn. 9000 / 5062.5 is 1.78, so
        // column 1, and 65536 + 163 is 65699.
        QTest::newRow("45N column 1") << 162000.0 << 9000.0 << 65699;
        QTest::newRow("45N column 254") << 162000.0 << 1287000.0 << 16646307;
        // A full turn would be column 256 and wraps round to 0, the same key as longitude 0.
        QTest::newRow("45N full turn") << 162000.0 << 1296000.0 << 163;
        // A negative longitude gives column 255, while the same place written as 1287000 gives 254
        // above. The two forms are not interchangeable here, and the stored 0 to 1296000 form is
        // the one that yields the keys of the databases.
        QTest::newRow("45N negative") << 162000.0 << -9000.0 << 16711843;
        // Rows are mirrored at the equator: 163 in the north becomes 255 - 163, which is 92, in
        // the south.
        QTest::newRow("45S column 254") << -162000.0 << 1287000.0 << 16646236;
        QTest::newRow("north pole") << 324000.0 << 0.0 << 255;
        QTest::newRow("south pole") << -324000.0 << 0.0 << 0;
        QTest::newRow("below edge 127") << 306284.0 << 0.0 << 254;
        QTest::newRow("above edge 127") << 306285.0 << 0.0 << 255;
        // A position exactly on an edge goes to the row farther from the equator, on both sides:
        // 129 in the north and 126 in the south.
        QTest::newRow("on edge 1") << 5062.5 << 0.0 << 129;
        QTest::newRow("on edge 1 south") << -5062.5 << 0.0 << 126;
    }

    void tileKey()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, key);
        QCOMPARE(DemoGeo::tileKey(lat, lon), key);
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("none") << QStringList();
        QTest::newRow("only --force") << QStringList{"--force"};
        QTest::newRow("two folders") << QStringList{"a", "b"};
        QTest::newRow("unknown option") << QStringList{"--quick", "a"};
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        const Run r = runTool(args);
        // Code 2 is kept for wrong usage, so a crash or a timeout, which runTool() reports as -1,
        // cannot pass for it.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.output.contains(QStringLiteral("usage")));
        // The relative folder "a" would appear in the working directory that the tool shares with
        // the test. It must not hold a finished simulator after a rejected call.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("a/Arvandel.exe"))));
    }
};

// Creates a QCoreApplication without a display. runTool() needs that object, because
// applicationDirPath() has no answer before it exists.
QTEST_GUILESS_MAIN(TestMakeDemo)
#include "tst_makedemo.moc"
