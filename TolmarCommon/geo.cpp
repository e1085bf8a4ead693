#include "geo.h"

#include <QVariant>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// x reduced into [0, 1296000] as the two loops reduce it. fmod's remainder is
// exact; the one addition below is the very addition the loop's last step makes.
double wrapped(double x)
{
    double r = std::fmod(x, kArcsecPerTurn);
    if (r < 0)
        r += kArcsecPerTurn;
    if (r == 0) {
        // The loops keep a zero input (with its sign), stop on 1296000 when
        // coming from above and reach +0 when coming from below.
        if (x == 0)
            return x;
        return x > 0 ? kArcsecPerTurn : 0.0;
    }
    return r;
}

} // namespace

double foldLongitudeArcsec(double lonArcsec)
{
    if (!std::isfinite(lonArcsec))
        return std::numeric_limits<double>::quiet_NaN();
    double x = wrapped(lonArcsec);
    if (x > kArcsecPerHalfTurn)
        x -= kArcsecPerTurn;
    return x;
}

double wrapLongitudeArcsec(double lonArcsec)
{
    if (!std::isfinite(lonArcsec))
        return std::numeric_limits<double>::quiet_NaN();
    return wrapped(lonArcsec);
}

bool isPlacePositionArcsec(double latArcsec, double lonArcsec)
{
    // Every comparison is false for NaN, and the bounds leave the infinities out.
    return std::fabs(latArcsec) <= 324000.0 && lonArcsec >= -kArcsecPerHalfTurn && lonArcsec <= kArcsecPerTurn;
}

double positionCellArcsec(const QVariant &cell)
{
    if (cell.isNull())
        return std::numeric_limits<double>::quiet_NaN();
    bool isNumber = false;
    const double value = cell.toDouble(&isNumber);
    return isNumber ? value : std::numeric_limits<double>::quiet_NaN();
}

int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}
