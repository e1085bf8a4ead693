#ifndef PODWRITER_H
#define PODWRITER_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Writes POD archives for tests and the demo simulator. Layout: 276-byte header, the entries'
// data, the index (20 bytes per entry), then the zero-terminated names.
namespace PodWriter {

struct Entry
{
    QByteArray name;
    QByteArray data;
};

// Everything that can be set to make a damaged archive; the defaults give a sound one.
struct Options
{
    QByteArray magic = "POD3";
    QByteArray comment = "Brisanel test archive";
    QByteArray second;
    QByteArray third;
    std::optional<qint32> entryCount;   // in place of the real count
    std::optional<qint32> indexOffset;  // in place of the real index offset
    QMap<int, qint32> entryOffset;      // entry number -> offset written in its place
    QMap<int, qint32> entrySize;        // entry number -> size written in its place
    bool unterminatedLastName = false;  // the last name runs to the end of the file
    qint64 truncateAt = -1;             // keep only this many bytes
};

QByteArray archive(const QList<Entry> &entries, const Options &options = Options());
bool write(const QString &path, const QList<Entry> &entries, const Options &options = Options());

// Writes the demo aircraft set (one archive per aircraft, each with NFO and SVH entries) into
// the given "Aircraft" folder, creating folders as needed. The paths written go to *written.
bool writeDemoAircraft(const QString &aircraftDir, QStringList *written = nullptr);

} // namespace PodWriter

#endif // PODWRITER_H
