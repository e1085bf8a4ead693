// simside: plays the simulator's side of the live trace. Creates the navigation block and moves
// an aircraft along a route (or from a start point on a heading) until stopped or for a duration.
#include "csharedblock.h"
#include "navblock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <csignal>

namespace {

// Publishes a moving aircraft position in a named shared block until a signal arrives or the
// duration is up. main checks the options, maps the block, and on each pass turns elapsed time
// into a distance, the distance into a position and heading, and stores them in the block. With a
// route the position comes from alongRoute, otherwise from destination. The signal handler only
// sets this flag, whose type may be written there, and the loop polls it once per pass.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int)
{
    stopRequested = 1;
}

const double earthRadiusNm = 3440.065;
const double pi = 3.14159265358979323846;

double rad(double deg) { return deg * pi / 180.0; }
double deg(double rad) { return rad * 180.0 / pi; }

struct Point
{
    double latDeg;
    double lonDeg;
};

double distanceNm(const Point &a, const Point &b)
{
    const double dLat = rad(b.latDeg - a.latDeg);
    const double dLon = rad(b.lonDeg - a.lonDeg);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                     + std::cos(rad(a.latDeg)) * std::cos(rad(b.latDeg)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // For nearly opposite points rounding can push the root just above 1, where asin returns NaN;
    // min prevents that. One degree of latitude gives about 60.04 nm.
    return 2 * earthRadiusNm * std::asin(std::min(1.0, std::sqrt(h)));
}

double courseDeg(const Point &a, const Point &b)
{
    const double y = std::sin(rad(b.lonDeg - a.lonDeg)) * std::cos(rad(b.latDeg));
    const double x = std::cos(rad(a.latDeg)) * std::sin(rad(b.latDeg))
                     - std::sin(rad(a.latDeg)) * std::cos(rad(b.latDeg)) * std::cos(rad(b.lonDeg - a.lonDeg));
    // atan2 gives -180 to 180, so 360 is added before fmod: due west comes out as -90 and becomes
    // 270. This is the course at a; it changes along a great circle.
    return std::fmod(deg(std::atan2(y, x)) + 360.0, 360.0);
}

Point destination(const Point &from, double courseDegrees, double nm)
{
    const double d = nm / earthRadiusNm;
    const double lat1 = rad(from.latDeg);
    const double c = rad(courseDegrees);
    const double lat2 = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(c));
    const double lon2 = rad(from.lonDeg)
                        + std::atan2(std::sin(c) * std::sin(d) * std::cos(lat1), std::cos(d) - std::sin(lat1) * std::sin(lat2));
    return {deg(lat2), deg(lon2)};
}

bool parsePoint(const QString &text, Point *point)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 2)
        return false;
    bool okLat = false, okLon = false;
    // The point is written even when parsing fails, so callers must not use it after a false
    // return.
    point->latDeg = parts.at(0).trimmed().toDouble(&okLat);
    point->lonDeg = parts.at(1).trimmed().toDouble(&okLon);
    return okLat && okLon && std::fabs(point->latDeg) <= 90.0;
}

// Where the aircraft is after flying `nm` along the route, and its course there.
void alongRoute(const QVector<Point> &route, double nm, Point *at, double *heading)
{
    for (int i = 0; i + 1 < route.size(); ++i) {
        const double leg = distanceNm(route[i], route[i + 1]);
        // The last leg takes all the distance left, and min holds the aircraft at the final point.
        // With legs of 60 and 40 nm, 75 is 15 nm into the second leg and 130 is its end.
        if (nm <= leg || i + 2 == route.size()) {
            // Before the leg's end the heading is taken afresh from the current point. At the end
            // that point coincides with the target and has no course to it, so the leg's starting
            // course serves.
            const double course = courseDeg(route[i], route[i + 1]);
            *at = destination(route[i], course, std::min(nm, leg));
            *heading = nm < leg ? courseDeg(*at, route[i + 1]) : course;
            return;
        }
        nm -= leg;
    }
    *at = route.first();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("simside");
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Plays the simulator's side of the live trace: creates the navigation block and moves an aircraft\n"
        "along a route, or from a start point on a heading, until stopped (Ctrl-C) or for a duration.");
    parser.addHelpOption();
    const QCommandLineOption nameOpt("name", "Block name (default \"Local\\ArvandelToNavigation\").", "name", navBlockName());
    const QCommandLineOption routeOpt("route", "Route in degrees: \"lat,lon;lat,lon;...\" (at least two points).", "points");
    const QCommandLineOption startOpt("start", "Start point in degrees: \"lat,lon\" (default 48.72333,2.37944).", "point", "48.72333,2.37944");
    const QCommandLineOption headingOpt("heading", "Heading in degrees when flying from --start (default 90).", "degrees", "90");
    const QCommandLineOption speedOpt("speed", "Ground speed in knots (default 120).", "knots", "120");
    const QCommandLineOption intervalOpt("interval", "Milliseconds between two updates of the block (default 100).", "ms", "100");
    const QCommandLineOption durationOpt("duration", "Seconds to run; 0 runs until stopped (default 0).", "seconds", "0");
    parser.addOptions({nameOpt, routeOpt, startOpt, headingOpt, speedOpt, intervalOpt, durationOpt});
    parser.process(app);

    bool ok = true, okOne = false;
    const double speedKt = parser.value(speedOpt).toDouble(&okOne);
    ok = ok && okOne && speedKt >= 0;
    const int intervalMs = parser.value(intervalOpt).toInt(&okOne);
    ok = ok && okOne && intervalMs > 0;
    const double durationS = parser.value(durationOpt).toDouble(&okOne);
    ok = ok && okOne && durationS >= 0;
    const double startHeading = parser.value(headingOpt).toDouble(&okOne);
    ok = ok && okOne;
    if (!ok) {
        err << "simside: --speed, --interval, --duration and --heading need non-negative numbers (interval > 0)\n";
        return 2;
    }

    QVector<Point> route;
    if (parser.isSet(routeOpt)) {
        for (const QString &text : parser.value(routeOpt).split(';', Qt::SkipEmptyParts)) {
            Point p;
            if (!parsePoint(text, &p)) {
                err << "simside: bad route point \"" << text << "\"\n";
                return 2;
            }
            route.append(p);
        }
        // Past this check the route is either empty, meaning none was given, or has the two points
        // alongRoute relies on.
        if (route.size() < 2) {
            err << "simside: a route needs at least two points\n";
            return 2;
        }
    }
    Point start;
    if (!parsePoint(parser.value(startOpt), &start)) {
        err << "simside: bad start point\n";
        return 2;
    }

    const QString name = parser.value(nameOpt);
    CSharedBlock block;
    if (!block.open(name, CSharedBlock::Mode::Create, true, navBlockSize) || !block.map(navBlockSize)) {
        err << "simside: " << block.errorString() << "\n";
        CSharedBlock::remove(name);
        return 1;
    }
    // Nothing in this process reads the fields back, so volatile is what keeps the compiler from
    // dropping stores that another process reads.
    volatile NavBlock *nav = static_cast<volatile NavBlock *>(block.view());

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    QElapsedTimer clock;
    clock.start();
    bool announced = false;
    while (!stopRequested) {
        // Distance comes from the total elapsed time, not from summed intervals, so late wake-ups
        // cause no drift. At 120 knots, 30 s gives 1 nm.
        const double hours = clock.elapsed() / 3600000.0;
        const double nm = speedKt * hours;
        Point at;
        double heading = startHeading;
        // Here the heading is the reverse of the course back to the start. Flying east on the
        // equator, the way back is 270; adding 180 gives 450, which wraps to 90.
        if (route.isEmpty()) {
            at = destination(start, startHeading, nm);
            // On a great circle the course changes as the aircraft goes.
            if (nm > 0)
                heading = std::fmod(courseDeg(at, start) + 180.0, 360.0);
        } else {
            alongRoute(route, nm, &at, &heading);
        }
        // The block takes coordinates in arcseconds but the heading in degrees: latitude 48.72333
        // is stored as 175403.988.
        nav->latitudeArcsec = at.latDeg * 3600.0;
        nav->longitudeArcsec = at.lonDeg * 3600.0;
        nav->headingDeg = heading;
        if (!announced) {
            // Said once the first position stands in the block, so a reader never sees zeros.
            out << "simside: block " << name << " ready" << Qt::endl;
            announced = true;
        }
        // Tested after the write, so even a very short run publishes one position; a duration of 0
        // turns the limit off.
        if (durationS > 0 && clock.elapsed() >= durationS * 1000.0)
            break;
        QThread::msleep(ulong(intervalMs));
    }

    // nav points into the mapped view and must not be used from here on.
    block.close();
    CSharedBlock::remove(name);
    out << "simside: block " << name << " removed" << Qt::endl;
    return 0;
}
