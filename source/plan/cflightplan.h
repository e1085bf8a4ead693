#ifndef CFLIGHTPLAN_H
#define CFLIGHTPLAN_H

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "cfpwaypoint.h"

class CPlanEnvironment;
class QTableWidget;
struct AircraftRecord;

// The flight plan being edited: its points, the last search's results, the start
// situation and the grid that shows the plan. The plan owns every point it makes; each
// row of the plan holds a point of its own, never one of the found list's.
class CFlightPlan
{
public:
    // Without an environment the plan uses the program's configuration.
    explicit CFlightPlan(QTableWidget *grid, int unused = 0, CPlanEnvironment *environment = nullptr);
    ~CFlightPlan();
    CFlightPlan(const CFlightPlan &) = delete;
    CFlightPlan &operator=(const CFlightPlan &) = delete;

    CFpWaypoint *newPoint();
    // False, with a warning naming the point, for a point without a place (hasPlace):
    // it would spread nan through every leg, the grid, the page and the saved files.
    bool insertPoint(CFpWaypoint *point, int index);
    void removePoint(int row);
    void moveUp(int row);
    void moveDown(int row);
    void computeLegs();
    QString mapScript() const;
    QString refresh();
    void clear();
    // Empties the found list and releases every point that the plan does not hold.
    void clearFound();

    // Start situation. A runway end without a place or heading is passed over (the
    // airport's own position serves when every runway is so); an airport without a
    // place leaves the start cleared.
    CFpWaypoint startPosition(const QString &airportKey);
    void buildSitText();
    // False when the file was not written (nothing is written when the start has no place or
    // heading), the reason of a failed write in *error.
    bool saveSit(const QString &fileName, QString *error = nullptr);

    // Flight-plan file.
    void buildFplText();
    QString loadFpl();
    // False when the file was not written (nothing is written when a point has no place), the
    // reason of a failed write in *error.
    bool saveFpl(const QString &fileName, QString *error = nullptr);
    // Appends the points of a flight-plan file; false when it cannot be opened.
    bool readFplFile(const QString &path);
    // What the last read of a flight-plan file could not take as it stood.
    struct FplReadNotes
    {
        int leftOut = 0;           // points whose position names no place
        bool windows1252 = false;  // some line not UTF-8: decoded as Windows-1252
    };
    FplReadNotes m_lastRead;

    // Files and folders of the simulator that the plan reads and writes.
    QString flightplanDir() const;
    QString simulatorIniPath() const;

    int m_version;
    CPlanEnvironment *m_settings;
    AircraftRecord *m_aircraftInfo;
    QList<CFpWaypoint *> m_found;
    QList<CFpWaypoint *> m_points;
    QTableWidget *m_grid;
    QStringList m_lines;
    int m_wptCounter;
    CFpWaypoint *m_current;
    CFpWaypoint m_start;

private:
    bool startIsUnset() const;
    // The airport's own position as the start, when it names a place.
    void startAtAirport(const QString &airportKey);
    // fileName inside the simulator's folder; empty when it would be anything else.
    QString simulatorFile(const QString &folder, const QString &fileName) const;
    // Writes the text built last (m_lines) into that file.
    bool writeSimulatorFile(const QString &folder, const QString &fileName, QString *error) const;

    std::unique_ptr<CPlanEnvironment> m_ownEnvironment;
    std::vector<std::unique_ptr<CFpWaypoint>> m_owned;
};

#endif // CFLIGHTPLAN_H
