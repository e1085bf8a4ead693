/*
 * Does the position arithmetic for the generated rows: unit changes, tile keys, short offsets,
 * distances and courses on a spherical earth. Angles come in as degrees, except for tileKey, which
 * takes arc-seconds. The functions keep no state apart from one tile grid, built at first use.
 */
#include "demogeo.h"

#include <cmath>

#include "cglobalvar.h"
#include "geo.h"

namespace {

constexpr double degToRad = 0.017453292519943295;
constexpr double earthRadiusM = 6371008.8;
constexpr double metresPerNm = 1852.0;

// The program's own tile grid, so the demo's tile keys are the ones it looks up.
const CGlobalVar &tileGrid()
{
    // Built once, on the first call, and kept until the program ends. The latitude bands must
    // exist before the first key is asked for.
    static const CGlobalVar *grid = [] {
        auto *g = new CGlobalVar;
        g->buildLatitudeBands();
        return g;
    }();
    return *grid;
}

}

namespace DemoGeo {

double arcsecFromDeg(double deg)
{
    return deg * 3600.0;
}

double storedLonArcsec(double lonDeg)
{
    // One degree west is -3600 and becomes 1292400.
    return wrapLongitudeArcsec(lonDeg * 3600.0);
}

int tileKey(double latArcsec, double lonArcsec)
{
    return tileGrid().globeTileKey(latArcsec, lonArcsec);
}

void offsetDeg(double latDeg, double lonDeg, double bearingDeg, double distanceM,
               double *outLatDeg, double *outLonDeg)
{
    const double b = bearingDeg * degToRad;
    // Bearings run clockwise from north, so the cosine gives the north part: 90 degrees moves east
    // only.
    offsetNorthEastDeg(latDeg, lonDeg, distanceM * std::cos(b), distanceM * std::sin(b),
                       outLatDeg, outLonDeg);
}

void offsetNorthEastDeg(double latDeg, double lonDeg, double northM, double eastM,
                        double *outLatDeg, double *outLonDeg)
{
    // About 111195 m. A degree of longitude shrinks with the cosine of the latitude, so at 60
    // degrees the same distance east takes twice as many degrees.
    const double mPerDegLat = earthRadiusM * degToRad;
    *outLatDeg = latDeg + northM / mPerDegLat;
    *outLonDeg = lonDeg + eastM / (mPerDegLat * std::cos(latDeg * degToRad));
}

double greatCircleNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg)
{
    const double p1 = lat1Deg * degToRad, p2 = lat2Deg * degToRad;
    const double dp = p2 - p1, dl = (lon2Deg - lon1Deg) * degToRad;
    // Haversine form, which stays accurate for points close together.
    const double h = std::sin(dp / 2) * std::sin(dp / 2)
                     + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2.0 * earthRadiusM * std::asin(std::sqrt(h)) / metresPerNm;
}

double initialCourseDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg)
{
    const double p1 = lat1Deg * degToRad, p2 = lat2Deg * degToRad;
    const double dl = (lon2Deg - lon1Deg) * degToRad;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    // atan2 yields -180 to 180, so a westward -90 becomes 270.
    return normalizedHeadingDeg(std::atan2(y, x) / degToRad);
}

double normalizedHeadingDeg(double deg)
{
    // fmod keeps the sign: -30 stays -30 and becomes 330 below, while 450 gives 90.
    double h = std::fmod(deg, 360.0);
    if (h < 0.0)
        h += 360.0;
    return h;
}

double magneticVariationDeg(double lonDeg)
{
    return 0.9 + 0.3 * lonDeg;
}

}
