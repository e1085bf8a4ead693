/*
 * Turns the POD archives below the simulator's Aircraft folder into records: the paths are
 * collected and sorted, then each archive is opened, its NFO and SVH texts are extracted in turn
 * and the tagged values are picked out. CPodMgr holds one text at a time, so every value must be
 * looked up before the next extraction.
 */
#include "aircraftrecord.h"

#include "cpodmgr.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>

namespace {

// The value stands on the line after the tag. A missing tag, an empty line or anything but a whole
// number gives 0: " 250 " is 250, "250.5" is 0.
int tagNumber(CPodMgr *pod, const QString &tag)
{
    bool ok = false;
    const int value = pod->findLine(tag).trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

void AircraftRecord::readSVH(CPodMgr *pod)
{
    acid = pod->findLine("<acid>").trimmed();
    speedMax = tagNumber(pod, "<048a>");
    speedCruise = tagNumber(pod, "<043a>");
    speedVert = tagNumber(pod, "<045a>");
    speedApp = tagNumber(pod, "<044a>");
    ceiling = tagNumber(pod, "<CEIL>");
}

QStringList findPodArchives(const QString &aircraftDir)
{
    QStringList paths;
    QDirIterator it(aircraftDir, QStringList() << "*.pod", QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // The listing order of the file system varies; a sorted list keeps the dock stable.
    paths.sort(Qt::CaseSensitive);
    return paths;
}

bool readAircraftArchive(const QString &path, AircraftRecord *record, QList<CutPodEntry> *cut)
{
    *record = AircraftRecord();
    CPodMgr pod(path);
    if (!pod.isValid()) {
        qWarning() << "Aircraft archive passed over:" << path;
        return false;
    }
    // An archive without an NFO entry still gives a record, with an empty make.
    if (pod.extractText("NFO"))
        record->make = pod.findLine("<make>").trimmed();
    // Without an SVH entry the values stay 0: the NFO text must not be read as SVH.
    if (pod.extractText("SVH"))
        record->readSVH(&pod);
    if (cut) {
        // Runs after both extractions, since these are what fill cutEntries().
        for (const PodEntry *entry : pod.entries())
            if (pod.cutEntries().contains(entry->name))
                *cut << CutPodEntry{path, entry->name, entry->size};
    }
    return true;
}

QList<AircraftRecord> loadAircraftRecords(const QString &simulatorDir, QList<CutPodEntry> *cut)
{
    const QStringList paths = findPodArchives(QString("%1/Aircraft").arg(simulatorDir));
    qDebug() << paths;
    QList<AircraftRecord> records;
    for (const QString &path : paths) {
        AircraftRecord record;
        if (readAircraftArchive(path, &record, cut))
            records.append(record);
    }
    return records;
}
