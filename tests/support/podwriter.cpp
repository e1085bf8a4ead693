/*
 * Lays out a whole archive in memory and saves it in one go. archive() first joins the entries'
 * data to learn each offset, then emits header, data, index and names, with the values of Options
 * in place of the computed ones where they are set. write() saves that result under a path, and
 * writeDemoAircraft() feeds it three generated entries per aircraft.
 */
#include "podwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace PodWriter {

namespace {

void putInt(QByteArray *bytes, qint32 value)
{
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    bytes->append(raw, 4);
}

// Fixed-width field: longer text is cut and shorter text is padded with zeros, so a text that
// fills the width has no terminator.
void putText(QByteArray *bytes, const QByteArray &text, int width)
{
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    bytes->append(field);
}

} // namespace

QByteArray archive(const QList<Entry> &entries, const Options &options)
{
    const int headerSize = 276;
    QByteArray data;
    QList<qint32> offsets;
    for (const Entry &entry : entries) {
        // Offsets count from the start of the file. Entries of 10 and 5 bytes sit at 276 and 286,
        // the index at 291 and the names at 291 + 2 * 20 = 331.
        offsets.append(headerSize + data.size());
        data.append(entry.data);
    }
    const qint32 indexOffset = headerSize + data.size();

    QByteArray bytes;
    putText(&bytes, options.magic, 4);
    putInt(&bytes, 3);
    putText(&bytes, options.comment, 80);
    putInt(&bytes, options.entryCount.value_or(entries.size()));
    putInt(&bytes, 0);
    putInt(&bytes, 0);
    putInt(&bytes, 0);
    putText(&bytes, options.second, 80);
    putText(&bytes, options.third, 80);
    putInt(&bytes, options.indexOffset.value_or(indexOffset));
    putInt(&bytes, 0);
    putInt(&bytes, 0);
    Q_ASSERT(bytes.size() == headerSize);

    bytes.append(data);
    for (int i = 0; i < entries.size(); ++i) {
        putInt(&bytes, 0);
        // An override changes just the number written here; the data itself stays where it is.
        putInt(&bytes, options.entrySize.value(i, entries.at(i).data.size()));
        putInt(&bytes, options.entryOffset.value(i, offsets.at(i)));
        putInt(&bytes, 0);
        putInt(&bytes, 0);
    }
    for (int i = 0; i < entries.size(); ++i) {
        bytes.append(entries.at(i).name);
        if (!(options.unterminatedLastName && i + 1 == entries.size()))
            bytes.append('\0');
    }
    // Cut last, so that any part can be lost, the header included; 0 gives an empty file.
    if (options.truncateAt >= 0)
        bytes.truncate(int(options.truncateAt));
    return bytes;
}

bool write(const QString &path, const QList<Entry> &entries, const Options &options)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = archive(entries, options);
    // QFile buffers its output, so a full disk may only show at flush().
    return file.write(bytes) == bytes.size() && file.flush();
}

namespace {

struct DemoAircraft
{
    const char *path;  // below the Aircraft folder
    const char *stem;  // entry names
    const char *make;
    const char *acid;
    int speedMax, speedCruise, climb, speedApp, ceiling;
};

// Invented aircraft of the demo simulator.
const DemoAircraft demoAircraft[] = {
    {"Courlis C12/courlis.pod", "COURLIS", "Courlis C12", "F-GCRL", 128, 112, 700, 65, 13500},
    {"Heron 200/HERON200.POD", "HERON200", "Heron 200 Bimoteur", "F-HRON", 195, 178, 1450, 95, 24000},
    {"Turbines/Alizan T7/alizan-t7.pod", "ALIZAN", "Alizan T7 Turbopropulseur", "F-WALZ", 290, 265, 2100, 110, 31000},
};

QByteArray nfoText(const DemoAircraft &a)
{
    return QString("<make>\r\n%1\r\n<desc>\r\nAvion de la simulation de démonstration\r\n").arg(a.make).toUtf8();
}

QByteArray svhText(const DemoAircraft &a)
{
    // Each tag line is followed by its value line. The arguments follow the struct's order, not
    // the tags' numbers: for the first aircraft 700 goes under 045a and then 65 under 044a.
    return QString("<acid>\r\n%1\r\n<048a>\r\n%2\r\n<043a>\r\n%3\r\n<045a>\r\n%4\r\n<044a>\r\n%5\r\n<CEIL>\r\n%6\r\n")
        .arg(a.acid).arg(a.speedMax).arg(a.speedCruise).arg(a.climb).arg(a.speedApp).arg(a.ceiling)
        .toUtf8();
}

} // namespace

bool writeDemoAircraft(const QString &aircraftDir, QStringList *written)
{
    for (const DemoAircraft &a : demoAircraft) {
        const QString path = QDir(aircraftDir).filePath(QString::fromUtf8(a.path));
        const QByteArray stem(a.stem);
        const QList<Entry> entries = {
            {stem + ".NFO", nfoText(a)},
            {stem + ".SVH", svhText(a)},
            {stem + ".MDL", QByteArray(64, '\x5a')},
        };
        Options options;
        options.comment = QByteArray(a.make);
        if (!write(path, entries, options))
            return false;
        // Added only after a successful write, so after a failure the list gains just the finished
        // archives.
        if (written)
            written->append(path);
    }
    return true;
}

} // namespace PodWriter
