/*
 * Checks the conversions from arcseconds to folded longitudes, printed positions, tile keys and
 * row numbers, together with the two latitude tables behind them. Fixed rows pin down boundary
 * values, while slower reference code, subtraction loops and plain scans, gives the expected
 * results for dense and random input. Tests that need the tables create a Root, whose constructor
 * fills them before any lookup. Exact floating-point results go through sameDouble, because
 * QCOMPARE allows doubles a small relative difference.
 */
#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

#include "cglobalvar.h"
#include "geo.h"
#include "sqlmgr.h"

namespace {

// The loops that every range conversion of longitudes used to spell out.
double loopFold(double x)
{
    // The comparison is strict, so 1296000 itself stays here and becomes 0 only in the last step.
    // An infinite or huge x would never leave the loop, since subtracting a turn does not change
    // it.
    while (x > 1296000)
        x -= 1296000;
    while (x < 0)
        x += 1296000;
    // Leaves a result above -648000 and up to 648000 inclusive: 1000000 becomes -296000, while
    // 648000 stays.
    if (x > 648000)
        x -= 1296000;
    return x;
}

// Keeps both ends of the turn: 0 stays 0, 1296000 stays 1296000, and 2592000 ends at 1296000
// rather than 0.
double loopWrap(double x)
{
    while (x > 1296000)
        x -= 1296000;
    while (x < 0)
        x += 1296000;
    return x;
}

// Stricter than == for zeros, as 0 and -0 count as different, and looser for NaN, as any two NaNs
// count as the same.
bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Fills both latitude tables on construction, so a test can look things up at once.
struct Root : CGlobalVar
{
    Root()
    {
        buildLatitudeBands();
        buildQgtRows(0);
    }
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The link is by
// name alone, so rename both together.
class TestGeo : public QObject
{
    Q_OBJECT
private slots:
    void foldBoundaries_data();
    void foldBoundaries();
    void foldMatchesLoops();

    void positionText_data();
    void positionText();

    void tileKey_data();
    void tileKey();
    void bandRows_data();
    void bandRows();
    void bandSearchFindsLastEdgeBelow();
    void reachCounts();
    void qgtRows();
    void qgtNumber_data();
    void qgtNumber();
    void qgtSearchFindsLastEdgeBelow();
    void qgtNumberNaN();
    void conversions();
    void positionCell_data();
    void positionCell();
};

void TestGeo::foldBoundaries_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("fold");
    QTest::addColumn<double>("wrap");

    QTest::newRow("0") << 0.0 << 0.0 << 0.0;
    QTest::newRow("-0") << -0.0 << -0.0 << -0.0;
    QTest::newRow("648000") << 648000.0 << 648000.0 << 648000.0;
    // The west end of the range is not part of it: adding a turn gives 648000, which is not above
    // the limit and stays.
    QTest::newRow("-648000") << -648000.0 << 648000.0 << 648000.0;
    QTest::newRow("648000.5") << 648000.5 << -647999.5 << 648000.5;
    QTest::newRow("1296000") << 1296000.0 << 0.0 << 1296000.0;
    QTest::newRow("-1296000") << -1296000.0 << 0.0 << 0.0;
    QTest::newRow("2592000") << 2592000.0 << 0.0 << 1296000.0;
    QTest::newRow("-1") << -1.0 << -1.0 << 1295999.0;
    QTest::newRow("1296001") << 1296001.0 << 1.0 << 1.0;
    QTest::newRow("1000000") << 1000000.0 << -296000.0 << 1000000.0;
    // Adding a turn to so small a value rounds to exactly 1296000. Wrap keeps that, and fold takes
    // the turn off again and gives plain 0.
    QTest::newRow("-1e-20") << -1e-20 << 0.0 << 1296000.0;
    // An infinite longitude has no place on the circle, so both functions give NaN.
    QTest::newRow("inf") << kInf << kNaN << kNaN;
    QTest::newRow("-inf") << -kInf << kNaN << kNaN;
    QTest::newRow("nan") << kNaN << kNaN << kNaN;
}

void TestGeo::foldBoundaries()
{
    QFETCH(double, in);
    QFETCH(double, fold);
    QFETCH(double, wrap);
    QVERIFY2(sameDouble(foldLongitudeArcsec(in), fold), qPrintable(QString::number(foldLongitudeArcsec(in), 'g', 17)));
    QVERIFY2(sameDouble(wrapLongitudeArcsec(in), wrap), qPrintable(QString::number(wrapLongitudeArcsec(in), 'g', 17)));
}

// Every boundary and its neighbours over several turns, and random values,
// give exactly what the loops give; huge values end with a value in range.
void TestGeo::foldMatchesLoops()
{
    QVector<double> values;
    // Steps of half a turn, up to four turns each way, cover the limits of both ranges. The
    // neighbours one representable double away catch a wrong strict or non-strict comparison.
    for (int k = -8; k <= 8; ++k)
        for (double d : {0.0, 0.5, -0.5, 1e-9, -1e-9, 0.01, -0.01}) {
            const double b = k * 648000.0 + d;
            values << b << std::nextafter(b, kInf) << std::nextafter(b, -kInf);
        }
    // The fixed seed repeats the same generator sequence on each run, so a failure can be
    // reproduced.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> dist(-2e7, 2e7);
    // Takes raw values, whole arcseconds and hundredths, within about 15 turns of zero.
    for (int i = 0; i < 20000; ++i)
        values << dist(rng) << std::round(dist(rng)) << std::round(dist(rng) * 100) / 100;
    for (double v : qAsConst(values)) {
        QVERIFY2(sameDouble(foldLongitudeArcsec(v), loopFold(v)), qPrintable(QString::number(v, 'g', 17)));
        QVERIFY2(sameDouble(wrapLongitudeArcsec(v), loopWrap(v)), qPrintable(QString::number(v, 'g', 17)));
    }
    // The loops cannot serve as a reference at this size because they would not end, so only the
    // range is checked.
    for (double huge : {1e300, -1e300, 1e20, -std::numeric_limits<double>::max()}) {
        const double f = foldLongitudeArcsec(huge);
        QVERIFY(f > -648000 && f <= 648000);
        const double w = wrapLongitudeArcsec(huge);
        QVERIFY(w >= 0 && w <= 1296000);
    }
}

void TestGeo::positionText_data()
{
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<double>("arcsec");
    QTest::addColumn<QString>("withMark");
    QTest::addColumn<QString>("without");

    auto lat = [](const char *name, double v, const char *a, const char *b) {
        QTest::newRow(name) << true << v << QString::fromUtf8(a) << QString::fromUtf8(b);
    };
    auto lon = [](const char *name, double v, const char *a, const char *b) {
        QTest::newRow(name) << false << v << QString::fromUtf8(a) << QString::fromUtf8(b);
    };
    lat("lat 0", 0, "00 00' 00.00\" N", "00 00' 00.00 N");
    lat("lat -0", -0.0, "00 00' 00.00\" N", "00 00' 00.00 N");
    lon("lon 0", 0, "000 00' 00.00\" E", "000 00' 00.00 E");
    lon("lon -0", -0.0, "000 00' 00.00\" E", "000 00' 00.00 E");
    // 175884 is 48 * 3600 + 51 * 60 + 24, hence 48 51' 24.00.
    lat("lat 175884", 175884, "48 51' 24.00\" N", "48 51' 24.00 N");
    lat("lat -175884", -175884, "48 51' 24.00\" S", "48 51' 24.00 S");
    lon("lon -1", -1, "000 00' 01.00\" W", "000 00' 01.00 W");
    lon("lon 8467.5", 8467.5, "002 21' 07.50\" E", "002 21' 07.50 E");
    // Longitudes are folded before printing: 1000000 becomes -296000, which is 82 degrees, 13
    // minutes and 20 seconds west.
    lon("lon 1000000", 1000000, "082 13' 20.00\" W", "082 13' 20.00 W");
    lon("lon 648000", 648000, "180 00' 00.00\" E", "180 00' 00.00 E");
    lon("lon -648000", -648000, "180 00' 00.00\" E", "180 00' 00.00 E");
    lon("lon 1296000", 1296000, "000 00' 00.00\" E", "000 00' 00.00 E");
    // Latitudes are not folded or limited, so a value past the pole prints with the degrees it
    // has.
    lat("lat 400000 beyond the pole", 400000, "111 06' 40.00\" N", "111 06' 40.00 N");
    lat("lat 59.994", 59.994, "00 00' 59.99\" N", "00 00' 59.99 N");
    // Seconds that print as 60.00 carry.
    lat("carry 59.996", 59.996, "00 01' 00.00\" N", "00 01' 00.00 N");
    // This is 1 degree, 0 minutes and 59.999 seconds. The seconds round to 60.00, so they become 0
    // and the minutes go up to 1.
    lat("carry 3659.999", 3659.999, "01 01' 00.00\" N", "01 01' 00.00 N");
    lat("carry 3660 split in floating point", 3660, "01 01' 00.00\" N", "01 01' 00.00 N");
    // A carry can run through two places: 1 59' 59.999 turns into 1 60' 00.00 and then 2 00'
    // 00.00.
    lat("carry into degrees", 7199.999, "02 00' 00.00\" N", "02 00' 00.00 N");
    lat("carry south", -7199.999, "02 00' 00.00\" S", "02 00' 00.00 S");
    // The carry comes after the side is chosen, so the result is 180 E, the same text as for
    // 648000.
    lon("carry to 180", 647999.999, "180 00' 00.00\" E", "180 00' 00.00 E");
    lon("carry west", -3659.999, "001 01' 00.00\" W", "001 01' 00.00 W");
    lat("no carry at 59.99", 3659.99, "01 00' 59.99\" N", "01 00' 59.99 N");
}

void TestGeo::positionText()
{
    QFETCH(bool, latitude);
    QFETCH(double, arcsec);
    QFETCH(QString, withMark);
    QFETCH(QString, without);
    CGlobalVar *root = new Root;
    if (latitude) {
        QCOMPARE(root->formatLatitude(arcsec, true), withMark);
        QCOMPARE(root->formatLatitude(arcsec, false), without);
    } else {
        QCOMPARE(root->formatLongitude(arcsec, true), withMark);
        QCOMPARE(root->formatLongitude(arcsec, false), without);
    }
    delete root;
}

void TestGeo::tileKey_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("key");

    // Latitude 0 belongs to the southern row 127; row 128 starts just above it.
    QTest::newRow("equator") << 0.0 << 0.0 << 127;
    QTest::newRow("-0 latitude") << -0.0 << 0.0 << 127;
    QTest::newRow("1 north") << 1.0 << 0.0 << 128;
    QTest::newRow("1 south") << -1.0 << 0.0 << 127;
    QTest::newRow("45N") << 162000.0 << 0.0 << 163;
    // The key is column * 65536 + row. A column is 5062.5 arcseconds wide, so 9000 / 5062.5 = 1.78
    // gives column 1, and 65536 + 163 = 65699.
    QTest::newRow("45N column 1") << 162000.0 << 9000.0 << 65699;
    QTest::newRow("45N column 254") << 162000.0 << 1287000.0 << 16646307;
    QTest::newRow("45N full turn") << 162000.0 << 1296000.0 << 163;
    // -9000 / 5062.5 is -1.78, which truncates to -1 and, kept to 8 bits, is column 255. The next
    // row gives -0.02, which truncates to column 0.
    QTest::newRow("45N -9000 truncates to column 255") << 162000.0 << -9000.0 << 16711843;
    QTest::newRow("45N just west of 0 is column 0") << 162000.0 << -100.0 << 163;
    QTest::newRow("45S column 254") << -162000.0 << 1287000.0 << 16646236;
    QTest::newRow("north pole") << 324000.0 << 0.0 << 255;
    QTest::newRow("south pole") << -324000.0 << 0.0 << 0;
    // Edge 127 lies at about 306284.38 arcseconds, between this latitude and the next one.
    QTest::newRow("below edge 127") << 306284.0 << 0.0 << 254;
    QTest::newRow("above edge 127") << 306285.0 << 0.0 << 255;
    // An edge belongs to the band that starts there, counted away from the equator: 128 + 1 to the
    // north and 127 - 1 to the south.
    QTest::newRow("on edge 1") << 5062.5 << 0.0 << 129;
    QTest::newRow("on edge 1 south") << -5062.5 << 0.0 << 126;
    QTest::newRow("largest key") << 324000.0 << 1295999.0 << 16711935;
    QTest::newRow("two turns") << 0.0 << 2592000.0 + 5062.5 << 127 + 65536;
    // This is 2 to the power of 40 columns, far more than an int holds but a whole number of
    // turns, so the column is 0.
    QTest::newRow("beyond int range") << 0.0 << 5062.5 * 1099511627776.0 << 127;
    QTest::newRow("huge negative") << 0.0 << -1e300 << 127;
    QTest::newRow("infinite") << 0.0 << kInf << 127;
    QTest::newRow("nan") << 0.0 << kNaN << 127;
}

void TestGeo::tileKey()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, key);
    Root root;
    QCOMPARE(root.globeTileKey(lat, lon), key);
}

void TestGeo::bandRows_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("latDeg");
    QTest::addColumn<double>("latArcsec");
    QTest::addColumn<double>("widthNm");
    QTest::addColumn<int>("columnSpan");
    QTest::addColumn<int>("northSpan");
    QTest::addColumn<int>("southSpan");

    // Widths shrink with the cosine of the latitude, from 84.375 at the equator, so more columns
    // are needed to span the same distance further north.
    QTest::newRow("0") << 0 << 0.0 << 0.0 << 84.375 << 2 << 2 << 2;
    QTest::newRow("1") << 1 << 1.40625 << 5062.5 << 84.34958783 << 2 << 2 << 2;
    QTest::newRow("2") << 2 << 2.812076464 << 10123.47527 << 84.27339722 << 2 << 2 << 2;
    QTest::newRow("35") << 35 << 44.25478653 << 159317.2315 << 60.43305772 << 3 << 3 << 3;
    QTest::newRow("36") << 36 << 45.26200415 << 162943.2150 << 59.38868672 << 3 << 3 << 3;
    QTest::newRow("64") << 64 << 66.77232937 << 240380.3857 << 33.27629801 << 5 << 5 << 5;
    QTest::newRow("96") << 96 << 79.39285353 << 285814.2727 << 15.53123954 << 10 << 11 << 9;
    QTest::newRow("126") << 126 << 84.95534092 << 305839.2273 << 7.419279222 << 19 << 2 << 16;
    QTest::newRow("127") << 127 << 85.07899557 << 306284.3841 << 7.237870934 << 20 << 1 << 16;
    // The last entry is only the upper edge of row 127; its width and spans stay 0.
    QTest::newRow("128") << 128 << 85.19962675 << 306718.6563 << 0.0 << 0 << 0 << 0;
}

void TestGeo::bandRows()
{
    QFETCH(int, k);
    QFETCH(double, latDeg);
    QFETCH(double, latArcsec);
    QFETCH(double, widthNm);
    QFETCH(int, columnSpan);
    QFETCH(int, northSpan);
    QFETCH(int, southSpan);
    Root root;
    const TileRow &r = root.latitudeBands[k];
    // The expected figures are rounded to about ten digits, so half a unit of the fourth decimal
    // is allowed on top of a relative part.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)) + 5e-5; };
    QVERIFY2(near(r.latDeg, latDeg), qPrintable(QString::number(r.latDeg, 'g', 12)));
    QVERIFY2(near(r.latArcsec, latArcsec), qPrintable(QString::number(r.latArcsec, 'g', 12)));
    QVERIFY2(near(r.widthNm, widthNm), qPrintable(QString::number(r.widthNm, 'g', 12)));
    QCOMPARE(int(r.columnSpan), columnSpan);
    QCOMPARE(int(r.northSpan), northSpan);
    QCOMPARE(int(r.southSpan), southSpan);
    // Height and middle need the edge above, which entry 128 does not have.
    if (k < 128) {
        const TileRow &up = root.latitudeBands[k + 1];
        QCOMPARE(r.heightArcsec, up.latArcsec - r.latArcsec);
        QCOMPARE(r.midArcsec, (up.latArcsec + r.latArcsec) * 0.5);
    }
    QCOMPARE(r.auxValue, k == 0 ? 1.6e-5f : 0.0f);
    // The field is a float, so the expected value is narrowed to float as well before the two are
    // compared.
    QCOMPARE(double(r.widthFeet), double(float(131244094.0 * std::cos(r.latDeg * 0.017453292519943295) / 256)));
}

// The six-probe search gives the largest edge at or below the latitude.
void TestGeo::bandSearchFindsLastEdgeBelow()
{
    Root root;
    QVector<double> lats;
    for (int k = 0; k <= 128; ++k) {
        const double e = root.latitudeBands[k].latArcsec;
        // Tries each edge, the doubles next to it and points half an arcsecond to either side,
        // where a search that is off by one would show.
        lats << e << std::nextafter(e, kInf) << std::nextafter(e, -kInf) << e + 0.5 << e - 0.5;
    }
    for (double v = 0; v <= 330000; v += 37.5)
        lats << v;
    for (double lat : qAsConst(lats)) {
        for (double sign : {1.0, -1.0}) {
            const double l = sign * lat;
            // The scan compares in degrees after the division by 3600. For values right beside an
            // edge, rounding in that division can decide the band, so the reference has to compare
            // in the same unit.
            const double a = std::fabs(l / 3600);
            int want = 0;
            // Edges rise with the index, so the last match is the largest edge at or below the
            // latitude. Stopping at 127 keeps latitudes beyond edge 128 in the last band.
            for (int i = 0; i <= 127; ++i)
                if (root.latitudeBands[i].latDeg <= a)
                    want = i;
            const int band = l > 0 ? 128 + want : 127 - want;
            QVERIFY2(root.verticalBandIndex(l) == band, qPrintable(QString::number(l, 'g', 17)));
        }
    }
}

void TestGeo::reachCounts()
{
    Root root;
    QCOMPARE(root.bandSpanNorth(127), 0);
    QCOMPARE(root.bandSpanNorth(126), 1); // the table says 2: overwritten after the walk
    QCOMPARE(root.bandSpanNorth(96), 11);
    QCOMPARE(root.bandSpanSouth(96), 9);
    QCOMPARE(root.bandSpanSouth(0), 2);
    QCOMPARE(root.bandSpanSouth(-1), 2); // starts at the crossing
    // Stops before 126 because the last two table entries differ from what the walk returns: 2
    // against 1, and 1 against 0.
    for (int j = 0; j < 126; ++j)
        QCOMPARE(int(root.latitudeBands[j].northSpan), root.bandSpanNorth(std::int16_t(j)));
}

void TestGeo::qgtRows()
{
    Root root;
    const TileRow *q = root.qgtRows;
    // These rows are half as wide as the latitude bands at the equator: 42.1875 against 84.375.
    QCOMPARE(q[0].widthNm, 42.1875);
    QCOMPARE(q[0].widthFeet, 256336.125f);
    QCOMPARE(int(q[0].columnSpan), 2);
    QVERIFY(std::fabs(q[0].rangeFeet - -32042.02) < 0.01);
    QCOMPARE(q[1].latDeg, 0.703125);
    QVERIFY(std::fabs(q[1].widthNm - 42.18432336) < 1e-8);
    QVERIFY(std::fabs(q[3].latDeg - 2.109163232) < 1e-9);
    QVERIFY(std::fabs(q[255].latDeg - 85.13931116) < 1e-8);
    QCOMPARE(q[256].latDeg, root.latitudeBands[128].latDeg);
    for (int i = 0; i <= 256; ++i) {
        // The finer table splits each band in two, so its even edges must coincide with the band
        // edges.
        if (i % 2 == 0)
            QCOMPARE(q[i].latDeg, root.latitudeBands[i / 2].latDeg);
        if (i > 0)
            QCOMPARE(int(q[i].columnSpan), 0);
        QCOMPARE(q[i].rangeNm, 0.0f);
        // For row 0 this is -(42.1875 / 8) * 6076.12, or about -32042 feet.
        QCOMPARE(q[i].rangeFeet, -(q[i].widthNm / 8) * (131244094.0 / 21600.0));
        if (i < 256) {
            QCOMPARE(q[i].heightArcsec, q[i + 1].latArcsec - q[i].latArcsec);
            QCOMPARE(q[i].heightStep, q[i].heightArcsec * 0.03125);
        }
    }
}

void TestGeo::qgtNumber_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<int>("number");
    // Latitude 0 counts as north here, unlike in globeTileKey: numbers from 256 up start at the
    // equator and 255 lies just south of it.
    QTest::newRow("equator") << 0.0 << 256;
    QTest::newRow("-0") << -0.0 << 256;
    QTest::newRow("-1") << -1.0 << 255;
    // 45 degrees falls in row 71, giving 256 + 71 = 327 to the north and 255 - 71 = 184 to the
    // south.
    QTest::newRow("45N") << 162000.0 << 327;
    QTest::newRow("45S") << -162000.0 << 184;
    QTest::newRow("north pole") << 324000.0 << 511;
    QTest::newRow("south pole") << -324000.0 << 0;
}

void TestGeo::qgtNumber()
{
    QFETCH(double, lat);
    QFETCH(int, number);
    Root root;
    QCOMPARE(root.GetVerticalQgtNumber(lat), number);
}

// The seven-probe search against a plain scan.
void TestGeo::qgtSearchFindsLastEdgeBelow()
{
    Root root;
    for (int i = 0; i <= 256; ++i) {
        const double e = root.qgtRows[i].latArcsec;
        for (double v : {e, std::nextafter(e, kInf), std::nextafter(e, -kInf), e + 1}) {
            // The neighbour just below edge 0 is negative and would be numbered on the southern
            // side, which the scan does not model.
            if (v < 0)
                continue;
            int want = 0;
            // The scan ends at 255, so a latitude on edge 256 still gets 511, the highest number.
            for (int j = 0; j <= 255; ++j)
                if (root.qgtRows[j].latArcsec <= v)
                    want = j;
            QCOMPARE(root.GetVerticalQgtNumber(v), 256 + want);
        }
    }
}

void TestGeo::qgtNumberNaN()
{
    Root root;
    // Must come before the call that logs. It also makes the test fail if the message never
    // appears.
    QTest::ignoreMessage(QtDebugMsg, "QNAN detected");
    QCOMPARE(root.GetVerticalQgtNumber(kNaN), -1);
    // The limit is on the scale of the 256 bands: 162000 has number 327 but lies in band 163, and
    // the answer changes between 163 and 164.
    QVERIFY(root.isAboveVerticalQgt(162000, 163));
    QVERIFY(!root.isAboveVerticalQgt(162000, 164));
}

void TestGeo::conversions()
{
    Root root;
    // A number is 2531.25 arcseconds wide, so 5062.5 gives 2. The next value gives -0.9999, which
    // truncates toward zero.
    QCOMPARE(root.horizontalQgtNumber(5062.5), 2);
    QCOMPARE(root.horizontalQgtNumber(-2531.0), 0);
    // Values too large for an int stop at its maximum, and NaN gives 0.
    QCOMPARE(root.horizontalQgtNumber(1e300), std::numeric_limits<int>::max());
    QCOMPARE(root.horizontalQgtNumber(kNaN), 0);
    QCOMPARE(root.horizontalIndexScaled(331776000.0 * 3 + 1), 3);
    // 8388735 is 128 * 65536 + 127; the text has the column first and then the row.
    QCOMPARE(CGlobalVar::tileKeyText(QStringLiteral("8388735")), QStringLiteral("128 127"));
    QCOMPARE(CGlobalVar::tileKeyText(QStringLiteral("16711935")), QStringLiteral("255 255"));
    QCOMPARE(CGlobalVar::tileKeyText(QStringLiteral("abc")), QStringLiteral("0 0"));
    // A negative key is treated like unreadable text, not split into its bits, which would give
    // 255 255.
    QCOMPARE(CGlobalVar::tileKeyText(QStringLiteral("-1")), QStringLiteral("0 0"));
    // A plain cast is undefined when the truncated value does not fit an int, so such values stop
    // at the nearest limit. The next input does fit, as it truncates to exactly -2147483648.
    QCOMPARE(truncToInt(-2147483649.5), std::numeric_limits<int>::min());
    QCOMPARE(truncToInt(-2147483648.9), std::numeric_limits<int>::min());
    QCOMPARE(truncToInt(2147483647.9), std::numeric_limits<int>::max());
    QCOMPARE(truncToInt(-7.9), -7);
}

void TestGeo::positionCell_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<double>("arcsec");
    QTest::newRow("real") << QVariant(175500.25) << 175500.25;
    QTest::newRow("integer") << QVariant(-7) << -7.0;
    QTest::newRow("zero") << QVariant(0.0) << 0.0;
    QTest::newRow("text of a number") << QVariant("12.5") << 12.5;
    QTest::newRow("text of a number with blanks") << QVariant(" -12.5 ") << -12.5;
    QTest::newRow("text 0") << QVariant("0") << 0.0;
    QTest::newRow("text nan") << QVariant("nan") << kNaN;
    // Infinity in text is passed on as infinity and does not become NaN.
    QTest::newRow("text inf") << QVariant("inf") << kInf;
    QTest::newRow("text abc") << QVariant("abc") << kNaN;
    QTest::newRow("text 12abc") << QVariant("12abc") << kNaN;
    // The decimal sign has to be a point.
    QTest::newRow("text with a comma") << QVariant("12,5") << kNaN;
    QTest::newRow("empty text") << QVariant("") << kNaN;
    QTest::newRow("blank text") << QVariant("  ") << kNaN;
    QTest::newRow("null text") << QVariant(QVariant::String) << kNaN;
    // A null cell has a type but no value; it must give NaN, because 0 would be a real position on
    // the equator or the zero meridian.
    QTest::newRow("null real") << QVariant(QVariant::Double) << kNaN;
    QTest::newRow("no value") << QVariant() << kNaN;
}

void TestGeo::positionCell()
{
    QFETCH(QVariant, cell);
    QFETCH(double, arcsec);
    const double read = positionCellArcsec(cell);
    // sameDouble lets the rows that expect NaN match, which a plain == never would.
    QVERIFY2(sameDouble(read, arcsec), qPrintable(QString::number(read)));
}

QTEST_GUILESS_MAIN(TestGeo)
#include "tst_geo.moc"
