#ifndef DEMODATA_H
#define DEMODATA_H

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The demo's navigation data as read from its text file (format described at
// the top of france.txt). Positions are decimal degrees, west negative.

struct DemoCountry
{
    QString code;
    QString name;
};

struct DemoRunway
{
    QString lowEnd;           // e.g. "09L"
    QString highEnd;          // e.g. "27R"
    double lowHeadingDeg = 0; // true heading of a take-off from the low end
    int lengthFt = 0;
    int widthFt = 0;
    double centreNorthM = 0;  // runway centre relative to the airport position
    double centreEastM = 0;
};

struct DemoAirport
{
    QString icao;
    QString name;
    double latDeg = 0;
    double lonDeg = 0;
    int elevationFt = 0;
    QList<DemoRunway> runways;
};

struct DemoNavaid
{
    enum Kind { Vor, VorDme, Ndb, NdbDme };
    QString ident;
    QString name;
    Kind kind = Vor;
    double frequency = 0; // MHz, kHz for the NDB kinds
    double latDeg = 0;
    double lonDeg = 0;
    int elevationFt = 0;
    int usage = 0;
};

struct DemoWaypoint
{
    QString name;
    double latDeg = 0;
    double lonDeg = 0;
    int usage = 0;
    int type = 0;
};

struct DemoAirway
{
    QString ident;
    QChar level;        // 'L', 'H' or 'B'
    QStringList points; // navaid idents or waypoint names, in order
};

struct DemoProcedure
{
    bool isSid = true;
    QString airport;    // ICAO ident
    QString name;
    QStringList points; // without the airport itself
};

struct DemoData
{
    QList<DemoCountry> countries;
    QList<DemoAirport> airports;
    QList<DemoNavaid> navaids;
    QList<DemoWaypoint> waypoints;
    QList<DemoAirway> airways;
    QList<DemoProcedure> procedures;

    const DemoAirport *airport(const QString &icao) const;
    const DemoNavaid *navaid(const QString &ident) const;
    const DemoWaypoint *waypoint(const QString &name) const;
};

// Reads the whole file text. On the first fault returns false and says where
// ("line N: ...") in *error. Checks, besides the form of each record, that
// identifiers are unique, positions lie in France and every runway, route and
// procedure names things that exist.
bool parseDemoData(const QString &text, DemoData *data, QString *error);

#endif
