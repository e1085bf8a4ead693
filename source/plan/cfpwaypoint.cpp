#include "cfpwaypoint.h"

#include <QSqlQuery>
#include <QVariant>

#include <atomic>

#include "geo.h"

namespace {
// Atomic, so that records made and destroyed on different threads are still counted right.
std::atomic<int> liveRecords{0};
}

CFpWaypoint::LiveRecord::LiveRecord() { ++liveRecords; }
// A copy is one more record and will be destroyed on its own, so it must count itself. Assignment
// makes no new record and leaves the count alone.
CFpWaypoint::LiveRecord::LiveRecord(const LiveRecord &) { ++liveRecords; }
CFpWaypoint::LiveRecord::~LiveRecord() { --liveRecords; }

int CFpWaypoint::liveCount()
{
    return liveRecords;
}

CFpWaypoint::CFpWaypoint()
{
    // The numeric fields have no initialisers in the class, so clear gives them their first
    // values; a new numeric field has to be set there too.
    clear();
}

void CFpWaypoint::clear()
{
    kind.clear();
    name.clear();
    ident.clear();
    latitude = 0;
    longitude = 0;
    elevation = 0;
    dbKey.clear();
    usage.clear();
    altitude = 0;
    takeoffRunway = QStringLiteral("NONE");
    landingRunway = QStringLiteral("NONE");
    mark.clear();
    navaidType = 0;
    frequency = 0;
    heading = 0;
    speed = 0;
    course = 0;
    distance = 0;
    legTime = 0;
    time = QTime(0, 0, 0, 0);
}

bool CFpWaypoint::hasPlace() const
{
    return isPlacePositionArcsec(latitude, longitude);
}

QString CFpWaypoint::shownName() const
{
    return ident.trimmed().isEmpty() ? name : ident;
}

QStringList unplacedPointNames(const QList<CFpWaypoint *> &points)
{
    QStringList names;
    for (const CFpWaypoint *p : points) {
        if (!p->hasPlace())
            names << p->shownName();
    }
    return names;
}

namespace {
QString text(const QSqlQuery &q, int col) { return q.value(col).toString(); }
double number(const QSqlQuery &q, int col) { return q.value(col).toDouble(); }
double position(const QSqlQuery &q, int col) { return positionCellArcsec(q.value(col)); }
int integer(const QSqlQuery &q, int col) { return q.value(col).toInt(); }
}

void CFpWaypoint::loadAirport(const QSqlQuery &q)
{
    kind = usage = QStringLiteral("airp");
    name = text(q, AptCol::name);
    ident = text(q, AptCol::iden);
    latitude = position(q, AptCol::alat);
    longitude = position(q, AptCol::alon);
    elevation = integer(q, AptCol::aele);
    dbKey = text(q, AptCol::ukey);
    altitude = elevation;
    takeoffRunway = landingRunway = mark = QString("");
    country = text(q, AptCol::ctry);
}

void CFpWaypoint::loadRunwayEnd1(const QSqlQuery &q)
{
    loadRunwayEnd(q, RwyCol::rhid, RwyCol::rhla, RwyCol::rhlo, RwyCol::rhht, RwyCol::rhmh);
}

void CFpWaypoint::loadRunwayEnd2(const QSqlQuery &q)
{
    loadRunwayEnd(q, RwyCol::rlid, RwyCol::rlla, RwyCol::rllo, RwyCol::rlht, RwyCol::rlmh);
}

void CFpWaypoint::loadRunwayEnd(const QSqlQuery &q, int idCol, int latCol, int lonCol, int elevCol,
                                int headingCol)
{
    kind = usage = QStringLiteral("uswp");
    ident = text(q, idCol);
    name = QStringLiteral("RWY %1").arg(ident);
    latitude = position(q, latCol);
    longitude = position(q, lonCol);
    elevation = integer(q, elevCol);
    dbKey = QStringLiteral("NONE");
    altitude = elevation;
    takeoffRunway = landingRunway = mark = QString("");
    heading = number(q, headingCol);
}

void CFpWaypoint::loadNavaid(const QSqlQuery &q)
{
    kind = usage = QStringLiteral("snav");
    name = text(q, NavCol::name);
    ident = text(q, NavCol::iden);
    latitude = position(q, NavCol::nlat);
    longitude = position(q, NavCol::nlon);
    elevation = integer(q, NavCol::nalt);
    dbKey = text(q, NavCol::ukey);
    altitude = 0;
    takeoffRunway = landingRunway = mark = QString("");
    navaidType = integer(q, NavCol::ntyp);
    frequency = number(q, NavCol::nfrq);
    country = text(q, NavCol::ctry);
}

void CFpWaypoint::loadWaypoint(const QSqlQuery &q)
{
    kind = QStringLiteral("wayp");
    usage = QStringLiteral("uswp");
    name = text(q, WptCol::name);
    ident = text(q, WptCol::iden);
    latitude = position(q, WptCol::wlat);
    longitude = position(q, WptCol::wlon);
    elevation = 0;
    dbKey = text(q, WptCol::ukey);
    altitude = 0;
    takeoffRunway = landingRunway = mark = QString("");
    country = text(q, WptCol::ctry);
}

void CFpWaypoint::loadSidStarPoint(const QSqlQuery &q)
{
    kind = QStringLiteral("wayp");
    usage = QStringLiteral("uswp");
    name = ident = text(q, SidStarCol::swid);
    latitude = position(q, SidStarCol::slat);
    longitude = position(q, SidStarCol::slon);
    elevation = 0;
    dbKey = QStringLiteral("NONE");
    altitude = 0;
    takeoffRunway = landingRunway = mark = QString("");
}
