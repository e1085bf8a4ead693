/*
 * Checks how CFpWaypoint fills its fields from SQL result rows, using a SQLite database held in
 * memory on a named connection. initTestCase creates one-row tables of numbered cells; the loader
 * tests select a row, hand the query to one load method and compare the record through describe,
 * which flattens it to one line of text. The position test needs no table and selects literal
 * cells instead. The tests share the connection, so it must be opened before they run and is
 * dropped only in cleanupTestCase.
 */
#include <QtTest>
#include <cmath>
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
        // The columns are declared without a type, so SQLite keeps these quoted values as text. A
        // numeric field therefore passes only if its loader converts text to a number.
        values << QStringLiteral("'%1'").arg(1000 + i);
    }
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols.join(','))));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, values.join(','))));
}

// Puts the fields that loaders may write into one string, so a failed comparison shows the whole
// record at once. Course, distance, leg time and time are left out and have to be compared
// separately.
QString describe(const CFpWaypoint &p)
{
    // Each arg call fills the lowest markers still open, so the order of the calls must follow the
    // marker numbers. The second literal starts again at %1 because its own calls are applied
    // before the two strings are joined.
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
        // The handle returned here is a temporary that is gone by the end of the statement.
        // removeDatabase expects no handle to the connection to be alive, so do not keep one in a
        // local variable.
        QSqlDatabase::database(kConn).close();
        QSqlDatabase::removeDatabase(kConn);
    }

    void clearedRecord()
    {
        // A new record has the word NONE for both runways, while its other texts are empty.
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
        // The two ends of a runway lie 29 columns apart in the same row: ident 1013 against 1042,
        // latitude 1014 against 1043, heading 1018 against 1047. The name is put together from
        // "RWY " and the ident.
        QTest::newRow("runway high end") << "RWY" << 1
            << "kind=uswp name=RWY 1013 ident=1013 lat=1014 lon=1015 elev=1016 key=NONE usage=uswp alt=1016"
               " tkof= land= mark= ntyp=3 hdg=1018 freq=1.5 ctry=XX speed=250";
        QTest::newRow("runway low end") << "RWY" << 2
            << "kind=uswp name=RWY 1042 ident=1042 lat=1043 lon=1044 elev=1045 key=NONE usage=uswp alt=1045"
               " tkof= land= mark= ntyp=3 hdg=1047 freq=1.5 ctry=XX speed=250";
        // Elevation comes from the row but altitude ends as 0, unlike the airport and runway
        // loaders, which set both to the same height.
        QTest::newRow("navaid") << "NAV" << 3
            << "kind=snav name=1003 ident=1002 lat=1012 lon=1013 elev=1014 key=1001 usage=snav alt=0"
               " tkof= land= mark= ntyp=1009 hdg=7 freq=1004 ctry=1007 speed=250";
        // Here the ident stands before the key (columns 1 and 2); in NAV the key comes first.
        QTest::newRow("waypoint") << "WPT" << 4
            << "kind=wayp name=1003 ident=1001 lat=1009 lon=1010 elev=0 key=1002 usage=uswp alt=0"
               " tkof= land= mark= ntyp=3 hdg=7 freq=1.5 ctry=1004 speed=250";
        // Name and ident are both taken from column 6, and there is no key column, so the key
        // becomes NONE.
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
        // The loaders take the query by const reference and so cannot step it; it has to stand on
        // a row before they are called.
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
        // Starting from 99 tells a height that a loader sets to 0 from one it never touched.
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

    // The country is loaded from column 7 of NAV, so 1007 must outlive clear. The runways, which
    // loadNavaid leaves empty, must come back as NONE.
    void clearKeepsOnlyCountry()
    {
        QSqlQuery q(QSqlDatabase::database(kConn));
        QVERIFY(q.exec("SELECT * FROM NAV"));
        QVERIFY(q.first());
        CFpWaypoint p;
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

    // A position cell that holds no number reads as no place (NaN), whichever loader reads
    // it; text that holds a number is that number. Other numbers that are no number stay 0.
    void positionsThatAreNoNumber_data()
    {
        QTest::addColumn<QString>("latCell");
        QTest::addColumn<QString>("lonCell");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        const double nan = std::nan("");
        // The cells are SQL literals pasted into the SELECT, so the inner quotes decide whether
        // SQLite returns text or a number. Blanks around a number are accepted.
        QTest::newRow("text of numbers") << "'12.5'" << "' -3.25 '" << 12.5 << -3.25;
        QTest::newRow("numbers") << "175500.5" << "0" << 175500.5 << 0.0;
        QTest::newRow("words") << "'north'" << "'east'" << nan << nan;
        // Text that merely begins with a number counts as no number, and the bad latitude does not
        // spoil the longitude beside it.
        QTest::newRow("latitude 12abc") << "'12abc'" << "8600" << nan << 8600.0;
        QTest::newRow("longitude empty") << "175500" << "''" << 175500.0 << nan;
        QTest::newRow("latitude NULL") << "NULL" << "8600" << nan << 8600.0;
        QTest::newRow("longitude NULL") << "175500" << "NULL" << 175500.0 << nan;
    }
    void positionsThatAreNoNumber()
    {
        QFETCH(QString, latCell);
        QFETCH(QString, lonCell);
        QFETCH(double, lat);
        QFETCH(double, lon);
        struct Loader
        {
            int columns, latColumn, lonColumn;
            // A pointer to member lets one loop run all the loaders; the signature must match
            // theirs exactly.
            void (CFpWaypoint::*load)(const QSqlQuery &);
        };
        const Loader loaders[] = {
            {50, AptCol::alat, AptCol::alon, &CFpWaypoint::loadAirport},
            {71, RwyCol::rhla, RwyCol::rhlo, &CFpWaypoint::loadRunwayEnd1},
            {71, RwyCol::rlla, RwyCol::rllo, &CFpWaypoint::loadRunwayEnd2},
            {17, NavCol::nlat, NavCol::nlon, &CFpWaypoint::loadNavaid},
            {16, WptCol::wlat, WptCol::wlon, &CFpWaypoint::loadWaypoint},
            {11, SidStarCol::slat, SidStarCol::slon, &CFpWaypoint::loadSidStarPoint},
        };
        for (const Loader &loader : loaders) {
            // Every other column holds a word: heights, headings and the like read as 0.
            QStringList cells;
            for (int i = 0; i < loader.columns; ++i)
                cells << (i == loader.latColumn ? latCell : i == loader.lonColumn ? lonCell : QStringLiteral("'high'"));
            QSqlQuery q(QSqlDatabase::database(kConn));
            // A SELECT without FROM yields exactly one row, made of the listed cells in column
            // order.
            QVERIFY(q.exec("SELECT " + cells.join(',')));
            QVERIFY(q.first());
            CFpWaypoint p;
            (p.*loader.load)(q);
            const QString read = QStringLiteral("%1 %2").arg(p.latitude).arg(p.longitude);
            // NaN is unequal even to itself, so an expected NaN needs isnan instead of ==.
            QVERIFY2(std::isnan(lat) ? std::isnan(p.latitude) : p.latitude == lat, qPrintable(read));
            QVERIFY2(std::isnan(lon) ? std::isnan(p.longitude) : p.longitude == lon, qPrintable(read));
            // One missing coordinate is enough to leave the record without a place.
            QCOMPARE(p.hasPlace(), !std::isnan(lat) && !std::isnan(lon));
            QCOMPARE(p.elevation, 0);
            // Shows that the loader did read this row, since a new record has an empty ident.
            QCOMPARE(p.ident, QStringLiteral("high"));
        }
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestFpWaypoint)
#include "tst_fpwaypoint.moc"
