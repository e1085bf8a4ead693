#ifndef CPLANENVIRONMENT_H
#define CPLANENVIRONMENT_H

#include <QSqlQuery>
#include <QString>

// What the flight plan takes from the program's configuration: the simulator's folder,
// the runway and airport lookups of the general database, and position texts. The
// program's own is built on the settings singleton; tests give a stand-in.
class CPlanEnvironment
{
public:
    virtual ~CPlanEnvironment() = default;

    // Path text of the simulator's installation directory, as configured.
    virtual QString simulatorDir() const = 0;

    // The catalogue's exact-key lookups of all columns on the general database: the
    // airport's RWY rows, its APT row. A failed statement is reported by the lookup and
    // left in the query's last error.
    virtual QSqlQuery runwaysOf(const QString &airportKey) = 0;
    virtual QSqlQuery airport(const QString &airportKey) = 0;
    // Called when the plan has read such a query to its end: a read error that ended it
    // early is reported (the program's own, once per database; a stand-in need not).
    virtual void readEnded(const QSqlQuery &) {}

    // Position texts with the seconds mark.
    virtual QString latitudeText(double arcsec) const = 0;
    virtual QString longitudeText(double arcsec) const = 0;
};

// The environment of the program's one plan, made by the plan when none is given.
CPlanEnvironment *newProgramPlanEnvironment();

#endif // CPLANENVIRONMENT_H
