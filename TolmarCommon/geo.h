#ifndef GEO_H
#define GEO_H

// Longitude folding, shared by every unit that turns a longitude into another
// range. Longitudes are arc-seconds, east positive, 1296000 to the full turn.
//
// Both functions give, for every finite input, exactly the value of the
// classic loops below, evaluated in double precision:
//
//   foldLongitudeArcsec:  while (x > 1296000) x -= 1296000;
//                         while (x < 0)       x += 1296000;
//                         if (x > 648000)     x -= 1296000;
//   wrapLongitudeArcsec:  the first two loops only.
//
// but in constant time (std::fmod is exact, and so is every subtraction the
// loops make while they terminate in reasonable time), so huge values end at
// once. Infinite and NaN inputs, for which the loops never end or carry no
// number, give NaN; callers that need a number test std::isfinite first.
//
// Values at the boundaries, as the loops give them:
//   fold:  0 -> 0, -0 -> -0, 648000 -> 648000, -648000 -> 648000,
//          648000.5 -> -647999.5, 1296000 -> 0, -1296000 -> 0 (positive zero),
//          -1 -> -1, 1000000 -> -296000.
//   wrap:  0 -> 0, -0 -> -0, 1296000 -> 1296000 (kept, not made 0),
//          2592000 -> 1296000, -1296000 -> 0, -1 -> 1295999, 1296001 -> 1.

constexpr double kArcsecPerTurn = 1296000.0;
constexpr double kArcsecPerHalfTurn = 648000.0;

// Into (-648000, 648000]: west negative, the antimeridian counted east.
double foldLongitudeArcsec(double lonArcsec);

// Into [0, 1296000]: both ends reachable (0 stays 0, 1296000 stays 1296000).
double wrapLongitudeArcsec(double lonArcsec);

// Whether a position read from a file names a place: finite, the latitude within
// ±90°, the longitude from -180° up to the full turn (the program itself stores
// longitudes as 0 to 360°, the simulator's files may hold -180 to 180°).
bool isPlacePositionArcsec(double latArcsec, double lonArcsec);

class QVariant;

// A latitude or longitude cell of a database row, in arc-seconds. A cell that holds
// no number (text such as "abc", "12abc" or "", a NULL) gives NaN, which
// isPlacePositionArcsec refuses, rather than the 0 QVariant::toDouble makes of it (a
// point at 0°,0°); text that holds a number ("12.5", "nan") reads as that number.
double positionCellArcsec(const QVariant &cell);

// Truncation of a double toward zero into a 32-bit int without undefined
// behaviour: values beyond the int range saturate, NaN gives 0.
int truncToInt(double value);

#endif // GEO_H
