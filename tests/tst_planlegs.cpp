/*
 * Checks the leg values of a plan, the JavaScript that draws it on a map, and the table that lists
 * it. Positions go in as arc-seconds; computePlanLegs writes distance, course, leg time and clock
 * time into the points themselves, and fillPlanGrid then shows what it finds there, so it has to
 * be called second. planMapScript needs just positions and names. Points owns the waypoints and
 * must outlive the calls that use its list.
 */
#include <QtTest>
#include <QIcon>
#include <QTableWidget>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cfpwaypoint.h"
#include "planlegs.h"

namespace {
struct Points
{
    std::vector<std::unique_ptr<CFpWaypoint>> owned;
    QList<CFpWaypoint *> list;
    CFpWaypoint *add(double latArcsec, double lonArcsec, int speed = 0)
    {
        owned.push_back(std::make_unique<CFpWaypoint>());
        CFpWaypoint *p = owned.back().get();
        p->latitude = latArcsec;
        p->longitude = lonArcsec;
        p->speed = speed;
        list << p;
        return p;
    }
};

// Arc-seconds from degrees and minutes. The minutes add to the size of the angle before the sign
// goes on, so deg(-1, 30) is -5400. The sign comes from d, so an angle between 0 and -1 degree
// needs its minus outside the call.
double deg(double d, double m = 0) { return (std::abs(d) + m / 60) * 3600 * (d < 0 ? -1 : 1); }

// Icons have no comparison of their own, so their pixels at 16 by 16 are compared. Two icons
// without an image also come out equal.
QImage iconImage(const QIcon &icon) { return icon.pixmap(16, 16).toImage(); }
}

class TestPlanLegs : public QObject
{
    Q_OBJECT
private slots:
    // Distances are in nautical miles, courses in degrees, times in whole minutes, cut off and not
    // rounded: 2143.726 miles at 450 knots take 285.8 minutes, listed as 285.
    void legs_data()
    {
        // Positions in arc-seconds; expected values worked out by hand or with the haversine
        // and course formulas of the Aviation Formulary, not with this code.
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("course");
        QTest::addColumn<int>("legTime");
        QTest::newRow("LAX to JFK") << deg(33, 57) << -deg(118, 24) << deg(40, 38) << -deg(73, 47)
                                    << 450 << 2143.726 << 65.892 << 285;
        QTest::newRow("north") << 0.0 << 0.0 << deg(1) << 0.0 << 120 << 60.0 << 0.0 << 30;
        QTest::newRow("east") << 0.0 << 0.0 << 0.0 << deg(1) << 120 << 60.0 << 90.0 << 30;
        QTest::newRow("south") << deg(10) << deg(5) << deg(9) << deg(5) << 120 << 60.0 << 180.0 << 30;
        QTest::newRow("west") << 0.0 << deg(1) << 0.0 << 0.0 << 120 << 60.0 << 270.0 << 30;
        // Longitudes beyond 180 degrees are accepted, and the leg goes the short way: 2 degrees on
        // the equator, 120 miles, not 358 degrees.
        QTest::newRow("across the antimeridian eastwards") << 0.0 << deg(179) << 0.0 << deg(181)
                                                           << 240 << 120.0 << 90.0 << 30;
        QTest::newRow("across the antimeridian westwards") << 0.0 << -deg(179) << 0.0 << deg(179)
                                                           << 240 << 120.0 << 270.0 << 30;
        QTest::newRow("360 degrees is 0") << 0.0 << 1296000.0 << deg(1) << 0.0 << 60 << 60.0 << 0.0 << 60;
        QTest::newRow("just west of 0") << 0.0 << -10.0 << 0.0 << 0.0 << 60 << 10.0 / 60 << 90.0 << 0;
        QTest::newRow("identical points") << deg(45, 30) << deg(7, 15) << deg(45, 30) << deg(7, 15)
                                          << 100 << 0.0 << 0.0 << 0;
        // 322245.123 arc-seconds are about 89.5 degrees. Rounding near the pole must not turn a
        // leg of no length into a NaN or a stray course.
        QTest::newRow("identical, far north") << 322245.123 << 12345.678 << 322245.123 << 12345.678
                                              << 100 << 0.0 << 0.0 << 0;
        QTest::newRow("speed 0") << 0.0 << 0.0 << deg(1) << 0.0 << 0 << 60.0 << 0.0 << 0;
        QTest::newRow("leg time truncated") << 0.0 << 0.0 << 61.0 * 60 << 0.0 << 100 << 61.0 << 0.0 << 36;
    }
    void legs()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(int, speed);
        QFETCH(double, distance);
        QFETCH(double, course);
        QFETCH(int, legTime);
        Points pts;
        CFpWaypoint *p = pts.add(lat1, lon1, speed);
        // The leg time must come from the speed of the first point; with 999 from the second, a
        // 60-mile leg would take 3 minutes instead of the 30 it takes at 120.
        CFpWaypoint *q = pts.add(lat2, lon2, 999);
        q->course = 1;
        q->distance = 2;
        q->legTime = 3;
        computePlanLegs(pts.list);
        QVERIFY2(std::abs(p->distance - distance) < 1e-3, qPrintable(QString::number(p->distance, 'g', 12)));
        QVERIFY2(std::abs(p->course - course) < 1e-3, qPrintable(QString::number(p->course, 'g', 12)));
        // -0.0 passes the tolerance check above but could be shown with a minus sign.
        QVERIFY(!std::signbit(p->course));
        QCOMPARE(p->legTime, legTime);
        // The last point keeps its leg values.
        QCOMPARE(q->course, 1.0);
        QCOMPARE(q->distance, 2.0);
        QCOMPARE(q->legTime, 3);
    }

    // The first point's time goes to the later points as it stands: the first leg takes 60
    // minutes, yet the second point still says 10:30.
    void timeIsCopiedNotAdvanced()
    {
        Points pts;
        pts.add(0, 0, 60)->time = QTime(10, 30);
        pts.add(3600, 0, 60);
        pts.add(7200, 0, 60);
        computePlanLegs(pts.list);
        QCOMPARE(pts.list[1]->time, QTime(10, 30));
        QCOMPARE(pts.list[2]->time, QTime(10, 30));
        QCOMPARE(pts.list[0]->legTime, 60);
    }

    void onePointOrNoneUnchanged()
    {
        Points pts;
        computePlanLegs(pts.list);
        CFpWaypoint *p = pts.add(100, 200, 10);
        p->course = 5;
        computePlanLegs(pts.list);
        QCOMPARE(p->course, 5.0);
        QCOMPARE(p->distance, 0.0);
    }

    void mapScript()
    {
        Points pts;
        QCOMPARE(planMapScript(pts.list), QStringLiteral("clearFP();pushFP();"));
        pts.add(deg(48, 43.4), deg(2, 22.75))->name = "Paris \"Orly\"";
        // Longitude 190 is brought into range as -170. The backslash and the line feed have to be
        // escaped for JavaScript, and %1 has to survive, which chained QString::arg calls would
        // replace.
        pts.add(-4500, deg(190))->name = "C:\\dir\nnext %1";
        pts.add(0, -10)->name = "";
        QCOMPARE(planMapScript(pts.list),
                 QStringLiteral("clearFP();"
                                "addPointToFp(new google.maps.LatLng(48.72333,2.37917),\"Paris \\\"Orly\\\"\");"
                                "addPointToFp(new google.maps.LatLng(-1.25000,-170.00000),\"C:\\\\dir\\nnext %1\");"
                                "addPointToFp(new google.maps.LatLng(0.00000,-0.00278),\"\");"
                                "pushFP();"));
    }

    // A point whose latitude or longitude is NaN or infinite is left out whole, and its neighbours
    // keep their order.
    void mapScriptSkipsUnreadablePositions()
    {
        Points pts;
        pts.add(deg(10), deg(20))->name = "A";
        pts.add(std::nan(""), deg(20))->name = "lat nan";
        pts.add(deg(10), std::numeric_limits<double>::infinity())->name = "lon inf";
        pts.add(-std::numeric_limits<double>::infinity(), std::nan(""))->name = "both";
        pts.add(deg(11), deg(21))->name = "B";
        const QString script = planMapScript(pts.list);
        QCOMPARE(script, QStringLiteral("clearFP();"
                                        "addPointToFp(new google.maps.LatLng(10.00000,20.00000),\"A\");"
                                        "addPointToFp(new google.maps.LatLng(11.00000,21.00000),\"B\");"
                                        "pushFP();"));
        QVERIFY(!script.contains("nan", Qt::CaseInsensitive));
        QVERIFY(!script.contains("inf", Qt::CaseInsensitive));
    }

    // Fills a grid that already has rows and cells. Courses are rounded to whole degrees while leg
    // times are cut off: the fourth leg, 83.7 minutes of arc south and 60 west, runs at 215.6
    // degrees and shows 216.
    void grid()
    {
        Points pts;
        CFpWaypoint *apt = pts.add(0, 0, 120);
        apt->usage = "airp";
        apt->ident = "LFPO";
        apt->name = "Paris Orly";
        apt->altitude = 291;
        apt->time = QTime(9, 5, 30);
        CFpWaypoint *vor = pts.add(3600, 0, 95);
        vor->usage = "snav";
        vor->navaidType = 3;
        vor->ident = "MEL";
        vor->name = "Melun";
        vor->frequency = 109.8;
        vor->altitude = -20;
        CFpWaypoint *ndb = pts.add(3600, 3600, 5);
        ndb->usage = "snav";
        ndb->navaidType = 8;
        ndb->frequency = 345;
        // 23' 42" north of the point before makes 23.7 miles; at that point's speed of 5 the leg
        // takes 284.4 minutes, shown as 284.
        CFpWaypoint *wpt = pts.add(3600 + 23 * 60 + 42, 3600, 1234);
        wpt->usage = "uswp";
        CFpWaypoint *odd = pts.add(0, 0, 0);
        odd->usage = "wayp";

        QTableWidget grid(9, 10);
        // This cell is in a row that stays, and that row's usage wayp gets no type text, so the
        // old content remains. Row 8 lies beyond the five points and is removed.
        grid.setItem(4, 0, new QTableWidgetItem("kept"));
        grid.setItem(8, 3, new QTableWidgetItem("gone"));
        computePlanLegs(pts.list);
        fillPlanGrid(&grid, pts.list);

        QCOMPARE(grid.rowCount(), 5);
        auto texts = [&](int row) {
            QStringList t;
            for (int c = 0; c < 10; ++c)
                t << (grid.item(row, c) ? grid.item(row, c)->text() : QStringLiteral("<none>"));
            return t.join('|');
        };
        QCOMPARE(texts(0), QStringLiteral("Airport|LFPO|Paris Orly|0.000|120|  0°| 60.0|30|09:05|291"));
        QCOMPARE(texts(1), QStringLiteral("Navaid|MEL|Melun|109.800| 95| 90°| 60.0|37|09:05|-20"));
        QCOMPARE(texts(2), QStringLiteral("Navaid|||345.000|  5|  0°| 23.7|284|09:05|0"));
        QCOMPARE(texts(3), QStringLiteral("Waypoint|||0.000|1234|216°|103.0|5|09:05|0"));
        QCOMPARE(texts(4), QStringLiteral("kept|||0.000|  0|  0°|  0.0|0|09:05|0"));

        QCOMPARE(int(grid.item(0, 1)->textAlignment()), 0);
        for (int c = 3; c < 10; ++c)
            QCOMPARE(int(grid.item(1, c)->textAlignment()), int(Qt::AlignRight));
        for (int r = 0; r < 5; ++r)
            QCOMPARE(grid.rowHeight(r), 20);
        // Only what the plan takes from the grid can be typed: the altitude of every row
        // but the last. The kept cell is no exception.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 10; ++c)
                QCOMPARE(bool(grid.item(r, c)->flags() & Qt::ItemIsEditable), c == 9 && r < 4);
        QCOMPARE(grid.currentRow(), 4);
        QCOMPARE(grid.currentColumn(), 1);

        const QStringList icons{":/icon/images/Img08.bmp", ":/icon/images/Img05.bmp",
                                ":/icon/images/Img03.bmp", ":/icon/images/Img12.bmp"};
        for (int r = 0; r < 4; ++r) {
            // Without the image resources both icons are empty and this passes, so the next check
            // asks for a real icon where the file exists.
            QCOMPARE(iconImage(grid.item(r, 0)->icon()), iconImage(QIcon(icons[r])));
            if (QFile::exists(icons[r]))
                QVERIFY(!grid.item(r, 0)->icon().isNull());
        }
    }

    // With no points the rows go and so does the current cell; -1 is Qt's value for no current
    // row.
    void emptyGrid()
    {
        QTableWidget grid(3, 10);
        grid.setCurrentCell(1, 1);
        fillPlanGrid(&grid, {});
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.currentRow(), -1);
    }
};

QTEST_MAIN(TestPlanLegs)
#include "tst_planlegs.moc"
