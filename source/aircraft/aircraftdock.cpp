/*
 * Writes aircraft records into the dock's widgets, pairing combo item and record by position
 * alone, so the combo box has to be empty before fillAircraftDock appends to it and the list must
 * keep its order afterwards.
 */
#include "aircraftdock.h"

#include <QComboBox>
#include <QLineEdit>

void showAircraftRecord(const AircraftDockWidgets &dock, const AircraftRecord &record)
{
    dock.number->setText(record.acid);
    dock.speedMax->setText(QString("%1").arg(record.speedMax));
    dock.speedCruise->setText(QString("%1").arg(record.speedCruise));
    dock.speedApp->setText(QString("%1").arg(record.speedApp));
    dock.ceiling->setText(QString("%1").arg(record.ceiling));
}

bool showAircraftAt(const AircraftDockWidgets &dock, const QList<AircraftRecord> &records, int index)
{
    if (index < 0 || index >= records.size())
        return false;
    showAircraftRecord(dock, records.at(index));
    return true;
}

void fillAircraftDock(const AircraftDockWidgets &dock, const QList<AircraftRecord> &records)
{
    for (const AircraftRecord &record : records)
        dock.type->addItem(record.make);
    // With no items the current index is -1, and the edits keep their text.
    showAircraftAt(dock, records, dock.type->currentIndex());
}
