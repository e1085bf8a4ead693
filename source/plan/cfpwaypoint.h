#ifndef CFPWAYPOINT_H
#define CFPWAYPOINT_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class QSqlQuery;

// Column positions of a "select *" on the navigation tables, as the loaders and the
// start position read them.
namespace AptCol { enum { ukey = 1, iden = 3, name = 4, ctry = 5, alat = 9, alon = 10, aele = 11 }; }
namespace RwyCol {
enum {
    rapt = 1, rlen = 2,
    rhid = 13, rhla = 14, rhlo = 15, rhht = 16, rhhd = 17, rhmh = 18,
    rlid = 42, rlla = 43, rllo = 44, rlht = 45, rlmh = 47
};
}
namespace NavCol { enum { ukey = 1, iden = 2, name = 3, nfrq = 4, ctry = 7, ntyp = 9, nlat = 12, nlon = 13, nalt = 14 }; }
namespace WptCol { enum { iden = 1, ukey = 2, name = 3, ctry = 4, wlat = 9, wlon = 10 }; }
namespace SidStarCol { enum { sapt = 2, strm = 3, sqnm = 4, styp = 5, swid = 6, swpt = 7, slat = 9, slon = 10 }; }

// One point of a flight plan, a search result, a procedure point or the start situation.
// Positions are arc-seconds (north and east positive), altitudes feet, speeds knots.
class CFpWaypoint
{
public:
    CFpWaypoint();

    // Resets every field but the country.
    void clear();

    // Whether the position names a place (isPlacePositionArcsec): a point without
    // one (a row whose position reads as nan, inf or out of range) enters no plan,
    // page or file.
    bool hasPlace() const;
    // How warnings name the point: its identifier, else its name.
    QString shownName() const;

    // Each loader reads one row of its table, the query standing on that row.
    void loadAirport(const QSqlQuery &q);
    void loadRunwayEnd1(const QSqlQuery &q);   // high end
    void loadRunwayEnd2(const QSqlQuery &q);   // low end
    void loadNavaid(const QSqlQuery &q);
    void loadWaypoint(const QSqlQuery &q);
    void loadSidStarPoint(const QSqlQuery &q);

    QString kind;
    QString name;
    QString ident;
    double latitude;
    double longitude;
    int elevation;
    QString dbKey;
    QString usage;            // "airp", "snav" or "uswp": what every decision reads
    int altitude;
    QString takeoffRunway;
    QString landingRunway;
    QString mark;
    int navaidType;
    double heading;
    int speed;
    double course;            // initial true course of the leg to the next point
    double distance;          // nautical miles to the next point
    int legTime;              // minutes
    QTime time;
    double frequency;
    QString country;

    // Records alive in the process: what a search keeps shows here.
    static int liveCount();

private:
    // Counts itself in and out; copies count as records of their own.
    struct LiveRecord
    {
        LiveRecord();
        LiveRecord(const LiveRecord &);
        LiveRecord &operator=(const LiveRecord &) = default;
        ~LiveRecord();
    };
    LiveRecord m_live;

    // Both ends of a runway row have the same layout at other positions.
    void loadRunwayEnd(const QSqlQuery &q, int idCol, int latCol, int lonCol, int elevCol, int headingCol);
};

// The shown names of the points that have no place, in order.
QStringList unplacedPointNames(const QList<CFpWaypoint *> &points);

#endif // CFPWAYPOINT_H
