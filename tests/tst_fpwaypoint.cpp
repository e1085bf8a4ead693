/*
 * Runs the CFpWaypoint loaders on one-row tables in an in-memory SQLite database and compares the
 * resulting record as one line of text. initTestCase opens the connection and fills the tables;
 * the tests then find it by the name in kConn and only read from it. Cell values tell their own
 * column, so an expected text also documents the column layout. Course, distance, leg time and
 * time are not part of that text and are compared separately.
 */
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "cfpwaypoint.h"

namespace {
const char *kConn = "tst_fpwaypoint";

// Column i of the one row holds 1000 + i, so a loader reading the wrong column shows it.
void createTable(const QString &table, int columns)
{
    QSqlDatabase db = QSqlDatabase::database(kConn);
    QStringList cols, values;
    for (int i = 0; i < columns; ++i) {
        cols << QStringLiteral("c%1").arg(i);
        // The quotes store the number as text, so numeric fields also depend on the loader
        // converting it: column 9 holds '1009' and has to arrive as latitude 1009.
        values << QStringLiteral("'%1'").arg(1000 + i);
    }
    QSqlQuery q(db);
    // QVERIFY leaves the function with a plain return on failure, which is why this helper returns
    // void.
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols.join(','))));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, values.join(','))));
}

// Each arg call fills the lowest placeholders still open, so the calls must stay in the order of
// the numbers in the text.
QString describe(const CFpWaypoint &p)
{
    return QStringLiteral("kind=%1 name=%2 ident=%3 lat=%4 lon=%5 elev=%6 key=%7 usage=%8 alt=%9")
               .arg(p.kind, p.name, p.ident).arg(p.latitude).arg(p.longitude).arg(p.elevation)
               .arg(p.dbKey, p.usage).arg(p.altitude)
        + QStringLiteral(" tkof=%1 land=%2 mark=%3 ntyp=%4 hdg=%5 freq=%6 ctry=%7 speed=%8")
              .arg(p.takeoffRunway, p.landingRunway, p.mark).arg(p.navaidType).arg(p.heading)
              .arg(p.frequency).arg(p.country).arg(p.speed);
}
}

class TestFpWaypoint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kConn);
        // The data lives only as long as this connection, so it must stay open until
        // cleanupTestCase.
        db.setDatabaseName(":memory:");
        QVERIFY(db.open());
        createTable("APT", 50);
        createTable("RWY", 71);
        createTable("NAV", 17);
        createTable("WPT", 16);
        createTable("SIDSTAR", 11);
    }
    void cleanupTestCase()
    {
        // The handle is a temporary that is gone after this statement. Kept in a variable, it
        // would still be in use when removeDatabase runs, and Qt would warn.
        QSqlDatabase::database(kConn).close();
        QSqlDatabase::removeDatabase(kConn);
    }

    // A new record has NONE for both runways, whereas the loaders below leave them empty.
    void clearedRecord()
    {
        CFpWaypoint p;
        QCOMPARE(describe(p), QStringLiteral("kind= name= ident= lat=0 lon=0 elev=0 key= usage= alt=0"
                                             " tkof=NONE land=NONE mark= ntyp=0 hdg=0 freq=0 ctry= speed=0"));
        QCOMPARE(p.time, QTime(0, 0));
        QCOMPARE(p.course, 0.0);
        QCOMPARE(p.distance, 0.0);
        QCOMPARE(p.legTime, 0);
    }

    void loaders_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("loader");
        QTest::addColumn<QString>("expected");
        // The record starts with speed 250, heading 7, ntyp 3, freq 1.5, country "XX" and
        // leg values set, to show what each loader leaves untouched.
        QTest::newRow("airport") << "APT" << 0
            << "kind=airp name=1004 ident=1003 lat=1009 lon=1010 elev=1011 key=1001 usage=airp alt=1011"
               " tkof= land= mark= ntyp=3 hdg=7 freq=1.5 ctry=1005 speed=250";
        // The two ends of a runway share one row, 29 columns apart: ident 1013 and 1042, latitude
        // 1014 and 1043, heading 1018 and 1047.
        QTest::newRow("runway high end") << "RWY" << 1
            << "kind=uswp name=RWY 1013 ident=1013 lat=1014 lon=1015 elev=1016 key=NONE usage=uswp alt=1016"
               " tkof= land= mark= ntyp=3 hdg=1018 freq=1.5 ctry=XX speed=250";
        QTest::newRow("runway low end") << "RWY" << 2
            << "kind=uswp name=RWY 1042 ident=1042 lat=1043 lon=1044 elev=1045 key=NONE usage=uswp alt=1045"
               " tkof= land= mark= ntyp=3 hdg=1047 freq=1.5 ctry=XX speed=250";
        // Elevation comes from column 14 but altitude becomes 0, unlike the airport, where both
        // take column 11.
        QTest::newRow("navaid") << "NAV" << 3
            << "kind=snav name=1003 ident=1002 lat=1012 lon=1013 elev=1014 key=1001 usage=snav alt=0"
               " tkof= land= mark= ntyp=1009 hdg=7 freq=1004 ctry=1007 speed=250";
        QTest::newRow("waypoint") << "WPT" << 4
            << "kind=wayp name=1003 ident=1001 lat=1009 lon=1010 elev=0 key=1002 usage=uswp alt=0"
               " tkof= land= mark= ntyp=3 hdg=7 freq=1.5 ctry=1004 speed=250";
        // Name and ident both come from column 6, and the country stays XX because this loader
        // does not set it.
        QTest::newRow("procedure point") << "SIDSTAR" << 5
            << "kind=wayp name=1006 ident=1006 lat=1009 lon=1010 elev=0 key=NONE usage=uswp alt=0"
               " tkof= land= mark= ntyp=3 hdg=7 freq=1.5 ctry=XX speed=250";
    }
    void loaders()
    {
        QFETCH(QString, table);
        QFETCH(int, loader);
        QFETCH(QString, expected);
        QSqlQuery q(QSqlDatabase::database(kConn));
        QVERIFY(q.exec("SELECT * FROM " + table));
        QVERIFY(q.first());

        CFpWaypoint p;
        p.speed = 250;
        p.heading = 7;
        p.navaidType = 3;
        p.frequency = 1.5;
        p.country = "XX";
        p.course = 12;
        p.distance = 34;
        p.legTime = 5;
        p.time = QTime(1, 2);
        // Starting at 99 shows that a 0 in the expected text was written by the loader and not
        // left over.
        p.elevation = p.altitude = 99;
        switch (loader) {
        case 0: p.loadAirport(q); break;
        case 1: p.loadRunwayEnd1(q); break;
        case 2: p.loadRunwayEnd2(q); break;
        case 3: p.loadNavaid(q); break;
        case 4: p.loadWaypoint(q); break;
        case 5: p.loadSidStarPoint(q); break;
        }
        QCOMPARE(describe(p), expected);
        QCOMPARE(p.course, 12.0);
        QCOMPARE(p.distance, 34.0);
        QCOMPARE(p.legTime, 5);
        QCOMPARE(p.time, QTime(1, 2));
    }

    void clearKeepsOnlyCountry()
    {
        QSqlQuery q(QSqlDatabase::database(kConn));
        QVERIFY(q.exec("SELECT * FROM NAV"));
        QVERIFY(q.first());
        CFpWaypoint p;
        // Loading first gives clear() something to reset, such as type 1009 and frequency 1004,
        // and sets the country 1007 that has to survive.
        p.loadNavaid(q);
        p.speed = 5;
        p.heading = 6;
        p.course = p.distance = 7;
        p.legTime = 8;
        p.time = QTime(1, 2);
        p.clear();
        QCOMPARE(describe(p), QStringLiteral("kind= name= ident= lat=0 lon=0 elev=0 key= usage= alt=0"
                                             " tkof=NONE land=NONE mark= ntyp=0 hdg=0 freq=0 ctry=1007 speed=0"));
        QCOMPARE(p.course, 0.0);
        QCOMPARE(p.distance, 0.0);
        QCOMPARE(p.legTime, 0);
        QCOMPARE(p.time, QTime(0, 0));
    }

    void valuesThatAreNoNumberReadAsZero()
    {
        QSqlQuery q(QSqlDatabase::database(kConn));
        // Columns 9 to 11, which loadAirport reads as latitude, longitude and elevation, hold a
        // word, NULL and another word.
        QVERIFY(q.exec("SELECT 0, 'K1', 0, 'ID', 'Name', 'FR', 0, 0, 0, 'north', NULL, 'high'"));
        QVERIFY(q.first());
        CFpWaypoint p;
        p.loadAirport(q);
        QCOMPARE(p.latitude, 0.0);
        QCOMPARE(p.longitude, 0.0);
        QCOMPARE(p.elevation, 0);
        QCOMPARE(p.name, QStringLiteral("Name"));
    }
};

QTEST_GUILESS_MAIN(TestFpWaypoint)
#include "tst_fpwaypoint.moc"
