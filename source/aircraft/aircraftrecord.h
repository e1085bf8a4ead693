#ifndef AIRCRAFTRECORD_H
#define AIRCRAFTRECORD_H

#include <QList>
#include <QString>
#include <QStringList>

class CPodMgr;

// An aircraft's type name, registration, speeds (knots), climb rate (ft/min) and ceiling (feet)
// as the simulator's POD archive gives them.
struct AircraftRecord
{
    QString make;
    QString acid;
    int speedMax = 0;
    int speedCruise = 0;
    int speedVert = 0;
    int speedApp = 0;
    int ceiling = 0;
    int altCruise = 0;

    // Fills the registration, speeds and ceiling from the SVH text the caller has extracted.
    void readSVH(CPodMgr *pod);
};

// Every "*.pod" file (any case) below the folder and its subfolders, hidden ones and links passed over.
QStringList findPodArchives(const QString &aircraftDir);

// An archive entry of which only the first part was read (CPodMgr::maxEntryBytes).
struct CutPodEntry
{
    QString archive; // path of the archive
    QString entry;   // name of the entry
    qint64 size = 0; // bytes of the whole entry
};

// One record per readable archive under "<simulatorDir>/Aircraft", in path order; an archive
// that cannot be read is passed over with a diagnostic. Entries read only in part are added
// to *cut when given.
QList<AircraftRecord> loadAircraftRecords(const QString &simulatorDir, QList<CutPodEntry> *cut = nullptr);

// The record of one archive; false (and an empty record) when the archive is unreadable.
bool readAircraftArchive(const QString &path, AircraftRecord *record, QList<CutPodEntry> *cut = nullptr);

#endif // AIRCRAFTRECORD_H
