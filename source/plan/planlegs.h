#ifndef PLANLEGS_H
#define PLANLEGS_H

#include <QList>
#include <QString>

class CFpWaypoint;
class QTableWidget;

// Fills course, distance and leg time of every point but the last from the leg to the
// next point, and gives every point the clock time of its predecessor.
void computePlanLegs(const QList<CFpWaypoint *> &points);

// The page script that draws the points as the plan's route.
QString planMapScript(const QList<CFpWaypoint *> &points);

// Rewrites the plan grid, one row per point, and makes (last row, column 1) current.
// Only the altitude cells of rows before the last can be edited.
void fillPlanGrid(QTableWidget *grid, const QList<CFpWaypoint *> &points);

#endif // PLANLEGS_H
