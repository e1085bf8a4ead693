#ifndef CSVRECORD_H
#define CSVRECORD_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "textdecoding.h"

// The CSV update record: one line of ";"-separated fields, no quoting.
//   field 0 database keyword, field 1 table, field 2 operation,
//   "+" then one value per column in the table's order (blobs as hex text),
//   "-" then the key column and the key value (empty value: whole table).
// A line whose keyword is "OSM" turns the rest of the file into OSM object
// identifiers to delete.
//
// The catalogue below is the one fixed list of tables and columns the
// importer accepts; table and column names reach SQL only from it.

struct CsvTable
{
    QString keyword;       // "GEN", "WPT", "RTE", "M3D", "OBJ", "TXY"
    QString name;          // table name as written in records
    QStringList columns;   // in table order
    QVector<bool> blob;    // per column: value travels as hexadecimal text

    int columnCount() const { return columns.size(); }
    bool isBlob(int column) const { return column >= 0 && column < blob.size() && blob.at(column); }
    bool hasBlobs() const { return blob.contains(true); }
    // SQL's rule for names: ASCII letters match whatever their case, every
    // other character only itself; -1 when the table has no such column.
    int columnIndex(const QString &column) const;
    // Fields an addition record needs: keyword, table, operation, one per column.
    int additionFieldCount() const { return columns.size() + 3; }

    // REPLACE INTO "t" ("c0", ...) VALUES (:c0, ...), placeholders in column order.
    QString replaceStatement() const;
    // DELETE FROM "t" WHERE "c" = :value (column an index into columns).
    QString deleteStatement(int column) const;
    // DELETE FROM "t"
    QString clearStatement() const;
};

namespace CsvCatalogue {

// "GEN", "WPT", "RTE", "M3D", "OBJ", "TXY", "OSM".
const QStringList &keywords();
bool isKeyword(const QString &keyword);
// Every table of every keyword, in a fixed order.
const QList<CsvTable> &tables();
// Tables accepted for a keyword (none for "OSM" and for unknown keywords).
QList<const CsvTable *> tablesOf(const QString &keyword);
// Exact lookup; nullptr when the keyword does not accept that table.
const CsvTable *find(const QString &keyword, const QString &table);

// The OSM deletion form's table and column.
QString osmTable();
QString osmColumn();
// DELETE FROM "OSM_OBJ" WHERE "Ident" = :value
QString osmDeleteStatement();

} // namespace CsvCatalogue

namespace CsvRecord {

// A raw line of the file: white space at both ends removed, decoded as UTF-8 when
// it is, else as Windows-1252, which sets *windows1252 (decodeLineText).
QString decodeLine(const QByteArray &raw, bool *windows1252 = nullptr);
// Split at every ";", empty fields kept.
QStringList splitLine(const QString &line);

// text without the ASCII white space at its two ends (space, tab, line feed,
// carriage return, vertical tab, form feed); other blanks, such as the
// no-break space, are part of the text.
QString trimAsciiBlanks(const QString &text);

// Hexadecimal text to bytes, two digits per byte, either case, nothing in
// between. False (bytes emptied) on any other character or an odd count.
// An empty text gives an empty, non-null array (a zero-length blob).
bool decodeHex(const QString &text, QByteArray *bytes);

// True when the value can stand in one field: no ";" and no line break.
bool fitsInField(const QString &value);

// What a record asks for once it has been checked against the catalogue.
struct Parsed
{
    enum Status {
        Addition,         // table set; blobs decoded
        Deletion,         // table, keyColumn and keyValue set
        TableDeletion,    // table set; the key value is empty
        OtherOperation,   // not applied, no message
        Osm,              // the rest of the file is OSM identifiers
        UnknownKeyword,
        UnknownTable,
        TooShort,         // fewer fields than the form needs
        UnknownKeyColumn, // badField = 3
        BadBlob           // badField = the blob's field index
    };
    Status status = UnknownKeyword;
    const CsvTable *table = nullptr;
    int keyColumn = -1;
    QString keyValue;
    int needed = 0;      // TooShort: fields the form needs
    int badField = -1;
    // Addition with blobs: decoded bytes per column (empty for other columns).
    QVector<QByteArray> blobs;
};

// Checks fields against the catalogue. Reads no field past the ones its form
// needs, so a short record is caught before any value is taken.
Parsed parse(const QStringList &fields);

} // namespace CsvRecord

#endif // CSVRECORD_H
