#ifndef AIRCRAFTDOCK_H
#define AIRCRAFTDOCK_H

#include "aircraftrecord.h"

class QComboBox;
class QLineEdit;

// The widgets of the aircraft dock that the aircraft list writes; the climb-rate and
// cruise-altitude edits are not among them: the list never touches them.
struct AircraftDockWidgets
{
    QComboBox *type = nullptr;         // cbAircraftType
    QLineEdit *number = nullptr;       // leAircraftNumber
    QLineEdit *speedMax = nullptr;     // leSpeedMax
    QLineEdit *speedCruise = nullptr;  // leSpeedCruise
    QLineEdit *speedApp = nullptr;     // leSpeedApp
    QLineEdit *ceiling = nullptr;      // leAircraftCeiling
};

// Appends one combo item per record (text = type name) and shows the record of the item that is
// then current, so the edits always belong to the type the combo box names.
void fillAircraftDock(const AircraftDockWidgets &dock, const QList<AircraftRecord> &records);

void showAircraftRecord(const AircraftDockWidgets &dock, const AircraftRecord &record);

// Shows record `index` when it names one; any other index changes nothing and gives false.
bool showAircraftAt(const AircraftDockWidgets &dock, const QList<AircraftRecord> &records, int index);

#endif // AIRCRAFTDOCK_H
