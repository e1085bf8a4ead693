#ifndef STARTSITUATION_H
#define STARTSITUATION_H

#include <QString>

// The page script that places the start marker at latD, lonD (degrees); empty when
// the position names no place or the heading is no number.
QString startMarkerScript(double latD, double lonD, const QString &aircraftType, double headingDeg);

// The start-situation file named after the plan's first point.
QString startSituationFileName(const QString &pointName);

enum class IniRewrite { NotRead, Written, NotWritten };

// Points the simulator's ini at the start-situation file, changing only that line.
// *error, when given, receives the reason when the ini is not written.
IniRewrite setStartupSituation(const QString &iniPath, const QString &sitFileName, QString *error = nullptr);

class CFlightPlan;
class QWidget;

// The start command: writes the start-situation file of the plan's first point, which
// must be an airport, and on the user's agreement makes it the simulator's start-up
// situation. Failures are shown in boxes over parent.
void runStartCommand(QWidget *parent, CFlightPlan *plan);

#endif // STARTSITUATION_H
