/*
 * Turns one line of a semicolon-separated update file into a classified record, and holds the
 * catalogue of tables and columns that such a record may name. A line passes through decodeLine
 * and splitLine, then parse looks up its table and returns a status, with the decoded blobs or
 * deletion key that status calls for. The statement builders take table and column names from the
 * catalogue and leave values as placeholders, so no text of a record becomes part of the SQL.
 */
#include "csvrecord.h"

#include "fielddefs.h"

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Columns and blob flags grow in step: index i in both lists describes the same column.
CsvTable fromDictionary(const char *keyword, const char *name, const FieldDef *fields, int count)
{
    CsvTable t;
    t.keyword = QLatin1String(keyword);
    t.name = QLatin1String(name);
    for (int i = 0; i < count; ++i) {
        t.columns << fields[i].code;
        t.blob << (fields[i].type == 'B');
    }
    return t;
}

// Tables the field dictionary does not describe; blob columns end in '*'.
CsvTable fromList(const char *keyword, const char *name, const char *columns)
{
    CsvTable t;
    t.keyword = QLatin1String(keyword);
    t.name = QLatin1String(name);
    const QStringList list = QString::fromLatin1(columns).split(QLatin1Char(','));
    for (QString c : list) {
        c = c.trimmed();
        // The star is a marker, not part of the name: "tkoEdge*" gives column tkoEdge with its
        // blob flag set. Trimming comes first because the lists have a space after each comma.
        const bool isBlob = c.endsWith(QLatin1Char('*'));
        if (isBlob)
            c.chop(1);
        t.columns << c;
        t.blob << isBlob;
    }
    return t;
}

// Column order is the file's field order: column c is read from field c + 3, after keyword, table
// and operation. Reordering a list would put values in the wrong columns.
QList<CsvTable> buildCatalogue()
{
    return {
        fromDictionary("GEN", "APT", fieldsAPT, fieldsAPTCount),
        fromDictionary("GEN", "COM", fieldsCOM, fieldsCOMCount),
        fromDictionary("GEN", "RWY", fieldsRWY, fieldsRWYCount),
        fromDictionary("GEN", "ILS", fieldsILS, fieldsILSCount),
        fromDictionary("GEN", "NAV", fieldsNAV, fieldsNAVCount),
        fromDictionary("WPT", "WPT", fieldsWPT, fieldsWPTCount),
        fromDictionary("RTE", "ATSROUTE", fieldsATSROUTE, fieldsATSROUTECount),
        fromDictionary("RTE", "SIDSTAR", fieldsSIDSTAR, fieldsSIDSTARCount),
        fromDictionary("RTE", "BDRY", fieldsBDRY, fieldsBDRYCount),
        fromDictionary("M3D", "MOD", fieldsMOD, fieldsMODCount),
        fromList("M3D", "SCN", "key, Type, sType"),
        fromDictionary("M3D", "TEXTURE", fieldsTEXTURE, fieldsTEXTURECount),
        fromList("OBJ", "FNM", "key, file, scene, scnno"),
        fromList("OBJ", "OBJ", "qgt, type, xk, yk, kind, flag, mday, nday, lon, lat, xori, yori, zori, "
                               "fobj, nozb, nozu, pm1, pm2, name, desc, scn"),
        fromList("OBJ", "Light", "xk, yk, mod, mode, color, texture, radius, freq, ontime, dx, dy, dz"),
        fromList("TXY", "Arcs", "aKey, dim1, tkoEdge*, dim2, tkoPath*, dim3, lndEdge*, dim4, lndPath*"),
        fromDictionary("TXY", "Light", fieldsLight, fieldsLightCount),
        fromList("TXY", "Node", "aKey, Ident, Lat, Lon, Alt, rwid, type, Sector, rfu*"),
        fromDictionary("TXY", "Pave", fieldsPave, fieldsPaveCount),
    };
}

int hexDigit(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Placeholders follow column order, so values can be bound by position. SCN gives REPLACE INTO
// "SCN" ("key","Type","sType") VALUES (:key,:Type,:sType). A row that clashes on a unique key is
// replaced rather than refused.
QString CsvTable::replaceStatement() const
{
    QStringList names;
    QStringList holders;
    for (const QString &c : columns) {
        names << quoted(c);
        holders << QLatin1Char(':') + c;
    }
    return QStringLiteral("REPLACE INTO %1 (%2) VALUES (%3)")
        .arg(quoted(name), names.join(QLatin1Char(',')), holders.join(QLatin1Char(',')));
}

// Ignores case for ASCII letters only, as SQLite does for column names; returns -1 when nothing
// matches.
int CsvTable::columnIndex(const QString &column) const
{
    const auto asciiLower = [](QChar c) {
        return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + ('a' - 'A')) : c;
    };
    for (int i = 0; i < columns.size(); ++i) {
        const QString &name = columns.at(i);
        if (name.size() != column.size())
            continue;
        int k = 0;
        while (k < name.size() && asciiLower(name.at(k)) == asciiLower(column.at(k)))
            ++k;
        if (k == name.size())
            return i;
    }
    return -1;
}

// The index must be valid: parse turns a -1 from columnIndex into UnknownKeyColumn before a
// Deletion can reach this.
QString CsvTable::deleteStatement(int column) const
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :value").arg(quoted(name), quoted(columns.at(column)));
}

QString CsvTable::clearStatement() const
{
    return QStringLiteral("DELETE FROM %1").arg(quoted(name));
}

namespace CsvCatalogue {

const QStringList &keywords()
{
    static const QStringList list = {QStringLiteral("GEN"), QStringLiteral("WPT"), QStringLiteral("RTE"),
                                     QStringLiteral("M3D"), QStringLiteral("OBJ"), QStringLiteral("TXY"),
                                     QStringLiteral("OSM")};
    return list;
}

bool isKeyword(const QString &keyword)
{
    return keywords().contains(keyword);
}

const QList<CsvTable> &tables()
{
    // Built once and never altered, so the CsvTable pointers handed out stay valid; importDB uses
    // them as hash keys.
    static const QList<CsvTable> list = buildCatalogue();
    return list;
}

QList<const CsvTable *> tablesOf(const QString &keyword)
{
    QList<const CsvTable *> result;
    for (const CsvTable &t : tables())
        if (t.keyword == keyword)
            result << &t;
    return result;
}

// Both names are needed, since Light exists under OBJ and under TXY. Unlike columnIndex, the match
// is case-sensitive.
const CsvTable *find(const QString &keyword, const QString &table)
{
    for (const CsvTable &t : tables())
        if (t.keyword == keyword && t.name == table)
            return &t;
    return nullptr;
}

QString osmTable()
{
    return QStringLiteral("OSM_OBJ");
}

QString osmColumn()
{
    return QStringLiteral("Ident");
}

QString osmDeleteStatement()
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :value").arg(quoted(osmTable()), quoted(osmColumn()));
}

} // namespace CsvCatalogue

namespace CsvRecord {

// Trimming drops the line end, but also blanks at both ends of the line, so the last field loses
// its trailing spaces.
QString decodeLine(const QByteArray &raw, bool *windows1252)
{
    return decodeLineText(raw.trimmed(), windows1252);
}

QStringList splitLine(const QString &line)
{
    // Empty fields hold their place: "GEN;APT;-;;" must give five fields, or parse would find the
    // record too short.
    return line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

QString trimAsciiBlanks(const QString &text)
{
    // Space and tab through carriage return only; a non-breaking space stays, which
    // QString::trimmed would remove.
    auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || (c.unicode() >= 0x09 && c.unicode() <= 0x0d);
    };
    int begin = 0;
    int end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// On failure the output is left empty, never half decoded. Empty text is valid and gives zero
// bytes.
bool decodeHex(const QString &text, QByteArray *bytes)
{
    bytes->clear();
    const int n = text.size();
    if (n % 2 != 0)
        return false;
    // A null array would be bound as SQL NULL instead of an empty blob.
    QByteArray out(n / 2, '\0'); // non-null even when empty
    for (int i = 0; i < n; i += 2) {
        const int hi = hexDigit(text.at(i).unicode());
        const int lo = hexDigit(text.at(i + 1).unicode());
        if (hi < 0 || lo < 0)
            return false;
        // "4a" gives 4 * 16 + 10 = 74.
        out[i / 2] = char(hi * 16 + lo);
    }
    *bytes = out;
    return true;
}

// The format has no quoting or escaping, so a separator or line break inside a value would split
// it.
bool fitsInField(const QString &value)
{
    for (const QChar c : value)
        if (c == QLatin1Char(';') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
    return true;
}

Parsed parse(const QStringList &fields)
{
    Parsed p;
    const QString keyword = fields.value(0);
    // Tested before the field count, because an OSM line needs no table or operation.
    if (keyword == QLatin1String("OSM")) {
        p.status = Parsed::Osm;
        return p;
    }
    if (!CsvCatalogue::isKeyword(keyword)) {
        p.status = Parsed::UnknownKeyword;
        return p;
    }
    if (fields.size() < 3) {
        // A table named but unknown is reported as such, not as a short record.
        if (fields.size() == 2 && !CsvCatalogue::find(keyword, fields.at(1))) {
            p.status = Parsed::UnknownTable;
            return p;
        }
        p.status = Parsed::TooShort;
        p.needed = 3;
        return p;
    }
    p.table = CsvCatalogue::find(keyword, fields.at(1));
    if (!p.table) {
        p.status = Parsed::UnknownTable;
        return p;
    }
    const QString &operation = fields.at(2);
    if (operation == QLatin1String("+")) {
        const int needed = p.table->additionFieldCount();
        // Must come before the blob loop, which reads fields by index. Surplus fields are
        // accepted.
        if (fields.size() < needed) {
            p.status = Parsed::TooShort;
            p.needed = needed;
            return p;
        }
        if (p.table->hasBlobs()) {
            // One entry per column, empty for those that are not blobs, so importDB can use the
            // column index directly.
            p.blobs.resize(p.table->columnCount());
            for (int c = 0; c < p.table->columnCount(); ++c) {
                if (p.table->isBlob(c) && !decodeHex(fields.at(c + 3), &p.blobs[c])) {
                    p.status = Parsed::BadBlob;
                    // An index into the fields, not the columns: tkoEdge, column 2 of Arcs, is
                    // reported as 5, and importDB subtracts 3 to name it.
                    p.badField = c + 3;
                    p.blobs.clear();
                    return p;
                }
            }
        }
        p.status = Parsed::Addition;
        return p;
    }
    if (operation == QLatin1String("-")) {
        if (fields.size() < 5) {
            p.status = Parsed::TooShort;
            p.needed = 5;
            return p;
        }
        // A value made only of blanks counts as empty, and so selects the whole table; deleteAll
        // asks the user before clearing it.
        p.keyValue = trimAsciiBlanks(fields.at(4));
        if (p.keyValue.isEmpty()) {
            // The whole table goes, whichever column the record names.
            p.status = Parsed::TableDeletion;
            return p;
        }
        // Keeping the index rather than the record's text means the statement uses the catalogue's
        // spelling.
        p.keyColumn = p.table->columnIndex(trimAsciiBlanks(fields.at(3)));
        if (p.keyColumn < 0) {
            p.status = Parsed::UnknownKeyColumn;
            p.badField = 3;
            return p;
        }
        p.status = Parsed::Deletion;
        return p;
    }
    // Any other operation, even an empty one, is no error: importDB passes over the record without
    // reporting it.
    p.status = Parsed::OtherOperation;
    return p;
}

} // namespace CsvRecord
