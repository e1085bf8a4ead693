#ifndef CIODATABASE_H
#define CIODATABASE_H

#include <QDir>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "textdecoding.h"

class CGlobalVar;
class QFile;
class QSqlQueryModel;
class QSqlRecord;

// Carries CSV update records between files and the databases: the import of
// update files and the table exporters, with the positional binding of an
// addition record and the row text the exporters write.
//
// An update record is one line split on ";": field 0 the database keyword,
// field 1 the table, field 2 "+" (addition) or "-" (deletion), then for an
// addition the column values in table order.
//
// The import (importFiles, importDB, addAll, deleteAll) and the exporters
// (exportAllNAV, exportAllWPT, exportM3D, exportOBJ) are members of this
// class as well; they live in their own source file.
class CIODataBase : public QObject
{
    Q_OBJECT
public:
    CIODataBase();
    ~CIODataBase() override;

    // Appends fields 3..last (inclusive) to query as its next positional
    // values, each as the text it is (not trimmed, "" stays "" and never
    // NULL). On a freshly prepared statement field i lands on position i - 3.
    // Nothing for last < 3. A record shorter than fieldsNeeded() is refused:
    // false, nothing bound. A prepared statement keeps the values of the
    // previous record, so binding part of a record would store the rest of
    // that one.
    bool bindFields(QSqlQuery &query, const QStringList &fields, int last);
    // The same with fieldsNeeded() counted beforehand: boundValues() copies
    // every value, far too dear to call for each record of a large file, while
    // a statement's named placeholders are all known once it is prepared.
    bool bindFields(QSqlQuery &query, const QStringList &fields, int last, int needed);
    // Fields a record needs for bindFields: up to last, and one value per
    // placeholder of the statement as far as the query knows them (named
    // ones from the start, positional ones once they have been bound).
    static int fieldsNeeded(const QSqlQuery &query, int last);

    // Generic row text: every value followed by ";" (a row of n columns gives
    // n separators). Integers in decimal, reals as printf "%.15g" or, where
    // that loses digits, with the fewest more that read back as the same
    // double, texts as they are, blobs in lower-case hex, NULL empty.
    QString queryRowToCsv(QSqlQuery &query);                     // the row query stands on
    QString modelRowToCsv(const QSqlQueryModel &model, int row); // empty values outside the model
    QString recordToCsv(const QSqlRecord &record, int count);    // first count fields

    // Fixed-table row text of "SELECT *" rows: values joined by ";" (no
    // trailing separator). Integers as 64-bit decimal (NULL or no number: 0),
    // reals as printf "%g" or, where that loses digits, with the fewest more
    // that read back as the same double (NULL: 0), blobs in lower-case hex
    // (NULL: empty).
    QString modRowToCsv(QSqlQuery &query);     // MOD (M3D), 13 values
    QString textureRowToCsv(QSqlQuery &query); // TEXTURE (M3D), 4 values
    QString lightRowToCsv(QSqlQuery &query);   // Light (TXY light spots), 8 values
    QString paveRowToCsv(QSqlQuery &query);    // Pave (TXY), 5 values
    QString arcsRowToCsv(QSqlQuery &query);    // Arcs (TXY), 9 values

    // The import action: asks for update files and imports each in turn.
    // Meant for one object per action, e.g.
    //   CIODataBase io;
    //   io.importFiles(CNavGlobalVar::instance());
    void importFiles(CGlobalVar *settings);
    // Applies one update file (open for reading) and ends with its report.
    // True when the file was read to its end and no record failed.
    bool importDB(QFile &file, CGlobalVar *settings);
    // Binds fields 3..last and executes; a failure, or a record shorter than
    // the statement (not executed), is reported and counted.
    void addAll(QSqlQuery &query, QStringList &fields, int last);
    void addAll(QSqlQuery &query, QStringList &fields, int last, int needed); // needed as for bindFields
    // Applies one deletion record; false only when the user declined
    // deleting a whole table (the import of the file then ends).
    bool deleteAll(QSqlDatabase db, QStringList &fields);

    // Table exporters: write an update file that, imported, gives the same
    // rows. connection is the database's connection name. True when the file
    // was written whole; on any failure an older file stays as it was. A row
    // holding ";" or a line break refuses the whole export (the rows are named):
    // the file's deletion records would remove the rows it left out.
    bool exportAllNAV(QString connection, QString fileName);
    bool exportAllWPT(QString connection, QString fileName);
    bool exportM3D(QString connection, QString object, QString fileName);
    bool exportOBJ(QString connection, QDir dir, QString project, QString fileName);

    // Error lines of the current import, the first keptErrorLimit of them
    // (a file of a million failing records would otherwise keep them all);
    // emptied when an import starts. errorCount() counts them all.
    QStringList errors;
    static constexpr int keptErrorLimit = 20;
    int errorCount() const { return m_errorCount; }
    // Tables ("APT", "NAV", "WPT", ...) in which a record of any file imported by this
    // object took effect: what the map must load again.
    QSet<QString> changedTables;
    // Root of the last import, whose sqlMgr reports failed statements; not owned.
    CGlobalVar *settings;

private:
    static QString fixedRowText(QSqlQuery &query, const char *conversions);

    // Import (ciodatabase_import.cpp).
    bool importOsm(QFile &file);
    QString readRecordLine(QFile &file);
    void rejectRecord(const QString &reason);
    void rejectShortRecord(const QStringList &fields, int needed);
    void addError(const QString &line);
    bool isStopped(const QString &connection);
    void reportFailedStatement(QSqlQuery &query, const QString &table);
    QString errorReport() const;
    QString encodingNote() const;
    void reportStop();
    bool finishImport(QFile &file);
    int appliedRecords = 0; // records of the current file that took effect
    int currentLine = 0;    // line of the current file being applied
    TextEncoding fileEncoding = TextEncoding::Utf8; // Windows1252: some line was read so
    bool failureShown = false; // the SQL error box of the current file was shown
    int m_errorCount = 0;      // failures of the current file, kept in errors or not
    // A failure every later statement on the same database shares stops that
    // database's records (a lock held past the wait, a read-only or full
    // database...): by connection, the line where it stopped and how many of
    // its later records were left unapplied. The other databases' records go on.
    struct Stop
    {
        int line = 0;
        int skipped = 0;
    };
    QHash<QString, Stop> stops;
    QString stoppingConnection; // the connection of the statement being reported

    // Exporters (ciodatabase_export.cpp).
    bool exportWholeTable(const QString &connection, const QString &fileName, const QString &table,
                          const QString &keyword, const QString &label, const QString &openFailure,
                          const QString &doneText);
};

#endif // CIODATABASE_H
