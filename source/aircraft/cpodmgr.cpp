/*
 * Reads a POD archive: a fixed header, an index of fixed-size entries and the entry names behind
 * it, then on request the text of single entries. The constructor reads the directory at once and
 * leaves the file open, because extract() seeks in it later. extract() puts an entry's text into
 * m_text, where findLine() looks values up, so an extraction must come before a lookup. Sizes and
 * offsets taken from the file are checked against its real length before they are used.
 */
#include "cpodmgr.h"

#include <QDebug>
#include <QtEndian>

namespace {

const int headerSize = 276;
const int indexEntrySize = 20;

// Does no bounds check: the caller must have made sure that four bytes stand at the offset.
qint32 int32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Texts of the header are decoded over their whole width: zero bytes stay in the text.
QString textAt(const QByteArray &bytes, int offset, int width)
{
    return QString::fromUtf8(bytes.constData() + offset, width);
}

// Every byte read is decoded: QString::fromUtf8(QByteArray) would stop at a zero byte.
QString entryText(const QByteArray &data)
{
    const int skip = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return QString::fromUtf8(data.constData() + skip, data.size() - skip);
}

} // namespace

CPodMgr::CPodMgr(const QString &fileName)
{
    setFileName(fileName);
    readDirectory();
}

CPodMgr::~CPodMgr()
{
    clearEntries();
}

// The list owns its entries, so pointers taken from it earlier dangle after this.
void CPodMgr::clearEntries()
{
    qDeleteAll(m_entries);
    m_entries.clear();
}

// Drops the entries read so far, so a refused archive never shows half a directory.
bool CPodMgr::refuse(const char *reason)
{
    qWarning() << "POD archive refused:" << fileName() << reason;
    clearEntries();
    m_valid = false;
    return false;
}

bool CPodMgr::readDirectory()
{
    clearEntries();
    m_valid = false;
    if (isOpen())
        close();
    if (!open(QIODevice::ReadOnly))
        return false;

    const qint64 fileSize = size();
    const QByteArray header = read(headerSize);
    if (header.size() != headerSize)
        return refuse("header cut short");

    m_magic = textAt(header, 0, 4);
    m_header4 = int32At(header, 4);
    m_comment = textAt(header, 8, 80);
    m_entryCount = int32At(header, 88);
    m_header92 = int32At(header, 92);
    m_header96 = int32At(header, 96);
    m_header100 = int32At(header, 100);
    m_text2 = textAt(header, 104, 80);
    m_text3 = textAt(header, 184, 80);
    m_indexOffset = int32At(header, 264);
    m_header268 = int32At(header, 268);
    m_header272 = int32At(header, 272);

    // An archive that counts no entries is valid but empty; its index offset is not looked at.
    if (m_entryCount <= 0) {
        m_valid = true;
        return true;
    }

    // The index and at least the names' terminators must fit between the index and the end.
    if (m_indexOffset < 0 || m_indexOffset > fileSize)
        return refuse("index offset outside the file");
    const qint64 room = fileSize - m_indexOffset;
    // Each entry needs 20 index bytes and at least one for its name's terminator: 3 entries need
    // 63 bytes of room. The product is taken in 64 bits, so a huge count cannot wrap round and
    // pass.
    if (qint64(m_entryCount) * (indexEntrySize + 1) > room)
        return refuse("entry count larger than the file can hold");
    if (!seek(m_indexOffset))
        return refuse("cannot reach the index");

    const QByteArray index = read(qint64(m_entryCount) * indexEntrySize);
    if (index.size() != m_entryCount * indexEntrySize)
        return refuse("index cut short");
    for (int i = 0; i < m_entryCount; ++i) {
        auto *entry = new PodEntry;
        // Listed before it is filled, so that refuse() frees it if a name later turns out broken.
        m_entries.append(entry);
        const int base = i * indexEntrySize;
        entry->field0 = int32At(index, base);
        entry->size = int32At(index, base + 4);
        entry->offset = int32At(index, base + 8);
        entry->field3 = int32At(index, base + 12);
        entry->field4 = int32At(index, base + 16);
    }

    // The names follow the index directly, one zero-terminated run of bytes each.
    for (PodEntry *entry : qAsConst(m_entries)) {
        char c = 0;
        for (;;) {
            // Goes on where the index read stopped; a seek between the two would break the names.
            if (!getChar(&c))
                return refuse("entry name without its terminator");
            if (c == 0)
                break;
            const uchar byte = uchar(c);
            // A byte outside ASCII becomes one replacement character, so a name keeps one
            // character per byte.
            entry->name.append(byte < 0x80 ? QChar(byte) : QChar(QChar::ReplacementCharacter));
        }
    }

    m_valid = true;
    return true;
}

// Goes through all entries without stopping at a match, so the last readable one wins. When none
// can be read, the result is false and m_text keeps the text of an earlier extraction.
bool CPodMgr::extract(const QString &pattern, Match match)
{
    bool found = false;
    const qint64 fileSize = size();
    for (const PodEntry *entry : qAsConst(m_entries)) {
        const bool matches = match == Match::Suffix ? entry->name.endsWith(pattern, Qt::CaseSensitive)
                                                    : entry->name == pattern;
        if (!matches)
            continue;
        // Adding in 64 bits matters: offset 2147483000 plus size 1000 would overflow 32 bits.
        if (entry->offset < 0 || entry->size < 0 || qint64(entry->offset) + entry->size > fileSize) {
            qWarning() << "POD entry outside the file:" << fileName() << entry->name;
            continue;
        }
        if (!seek(entry->offset)) {
            qWarning() << "POD entry unreachable:" << fileName() << entry->name;
            continue;
        }
        const bool cut = entry->size > maxEntryBytes;
        const qint32 wanted = cut ? maxEntryBytes : entry->size;
        QByteArray data = read(wanted);
        if (data.size() != wanted) {
            qWarning() << "POD entry cut short:" << fileName() << entry->name;
            continue;
        }
        // Without a newline in the part read, lastIndexOf gives -1 and the text becomes empty,
        // though the entry still counts as found.
        if (cut) {
            // A value line cut in two would be read as a shorter value.
            data.truncate(data.lastIndexOf('\n') + 1);
            qWarning() << "POD entry read in part:" << fileName() << entry->name << entry->size << "bytes, the first"
                       << data.size() << "read";
            if (!m_cutEntries.contains(entry->name))
                m_cutEntries << entry->name;
        }
        m_text = entryText(data);
        found = true;
    }
    return found;
}

bool CPodMgr::extractText(const QString &suffix)
{
    return extract(suffix, Match::Suffix);
}

void CPodMgr::extractTextByName(const QString &name)
{
    extract(name, Match::WholeName);
}

// Gives the line after the first one that contains the key anywhere: in "<CEIL>\r\n41000\r\n",
// "<CEIL>" gives "41000". A key that is missing or on the last line gives an empty string.
// Carriage returns are removed from m_text itself, so later lookups find none.
QString CPodMgr::findLine(const QString &key)
{
    m_text.remove(QLatin1Char('\r'));
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(key, Qt::CaseSensitive))
            return i + 1 < lines.size() ? lines.at(i + 1) : QString();
    }
    return QString();
}

QString CPodMgr::dump() const
{
    QString text = QString("%1\n%2\n%3\n%4\n").arg(m_magic, m_comment, m_text2, m_text3);
    for (const PodEntry *entry : m_entries)
        text = QString("%1%2\n").arg(text, entry->name);
    return text;
}
