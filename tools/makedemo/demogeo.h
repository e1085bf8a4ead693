#ifndef DEMOGEO_H
#define DEMOGEO_H

// Small geodesy for the demo generator: degrees in, arc-seconds out, in the
// forms the simulator's databases store.
namespace DemoGeo {

double arcsecFromDeg(double deg);
// Longitude in 0 to 1296000 arc-seconds, a western one as 1296000 less its
// magnitude: the form the navaid and waypoint editors write, used here for
// every table so that generated rows and edited rows look alike.
double storedLonArcsec(double lonDeg);

// Terrain tile key of a position (arc-seconds): band number + 65536 x column.
int tileKey(double latArcsec, double lonArcsec);

// Point reached from (latDeg, lonDeg) after distanceM metres on the true
// bearing; flat-earth step, good for the few kilometres of an airfield.
void offsetDeg(double latDeg, double lonDeg, double bearingDeg, double distanceM,
               double *outLatDeg, double *outLonDeg);
void offsetNorthEastDeg(double latDeg, double lonDeg, double northM, double eastM,
                        double *outLatDeg, double *outLonDeg);

double greatCircleNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);
// Initial true course in [0, 360).
double initialCourseDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);
double normalizedHeadingDeg(double deg);

// Rough magnetic variation over France in degrees, east positive; enough to
// give runway ends plausible magnetic headings.
double magneticVariationDeg(double lonDeg);

}

#endif
