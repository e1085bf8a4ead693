// importbench: how fast does a large update file go in?
//
// Builds an update file of 100,000 WPT and 100,000 NAV addition records,
// imports it with CIODataBase::importDB into fresh fixture databases (one
// statement per record, each committed on its own, as the import does), then
// inserts the same rows into other fresh databases with plain prepared
// statements inside one transaction, and prints both rates and their ratio.
// A third run, the same prepared inserts each committed on its own, shows
// what part of the import's time is the commit per record; a fourth does the
// same through SQLite's C API, with the program's synchronous and journal
// settings: the floor for an import that commits every record.
//
//   build/bin/importbench [records per table]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QtDebug>

#include <sqlite3.h>

#include "ciodatabase.h"
#include "csvfixture.h"
#include "modaldialog.h"

namespace {

// Builds one row as text, a value per column in the order of fieldsOf, so that the same list can
// be joined into an update record and bound by position in the plain INSERT.
QStringList rowValues(FixtureDb::Kind kind, const QString &table, int i)
{
    int count = 0;
    const FieldDef *fields = FixtureDb::fieldsOf(kind, table, &count);
    QStringList values;
    for (int c = 0; c < count; ++c) {
        switch (fields[c].type) {
        // Wraps at 100000: row 100000 gets "0" again when more rows than that are asked for.
        case 'I': values << QString::number(i % 100000); break;
        case 'D':
        // Row 2 in column 3 gives 2 * 1.25 + 3 = "5.5". Neighbouring columns differ by 1, so a
        // shifted column would show.
        case 'F': values << QString::number(i * 1.25 + c, 'g', 15); break;
        case 'B': values << QString(); break;
        // The row number makes text values differ from row to row: a code of "abcd" gives "abcd7"
        // in row 7.
        default: values << QStringLiteral("%1%2").arg(fields[c].code).arg(i); break;
        }
    }
    return values;
}

// The keyword opens a record in the update file, while kind and name say which database and table
// receive the row. They need not match: NAV rows are announced by GEN.
struct Table
{
    FixtureDb::Kind kind;
    QString keyword;
    QString name;
};

// Returns the seconds taken, or -1 as soon as a prepare or an insert fails; main tests for the
// negative value. Without oneTransaction no transaction is begun, so each exec() commits by
// itself. tables and rows run in parallel: rows.at(t) belongs to tables.at(t).
double plainInserts(CsvImportFixture &f, const QList<Table> &tables, const QList<QList<QStringList>> &rows,
                    bool oneTransaction)
{
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < tables.size(); ++t) {
        QSqlDatabase db = f.db(tables.at(t).kind);
        if (oneTransaction)
            db.transaction();
        QSqlQuery q(db);
        // The first row sets the number of placeholders; rowValues gives every row of one table
        // the same length.
        const int n = rows.at(t).first().size();
        QStringList holders;
        for (int i = 0; i < n; ++i)
            holders << QStringLiteral("?");
        if (!q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tables.at(t).name, holders.join(',')))) {
            qWarning() << q.lastError().text();
            return -1;
        }
        for (const QStringList &values : rows.at(t)) {
            // Binding is by position, and exec() resets that position, so the next row starts
            // again at the first placeholder.
            for (const QString &v : values)
                q.addBindValue(v);
            if (!q.exec()) {
                qWarning() << q.lastError().text();
                return -1;
            }
        }
        // Committed while the timer still runs, so the cost of the one commit counts in the
        // result.
        if (oneTransaction)
            db.commit();
    }
    return timer.nsecsElapsed() / 1e9;
}

// The same rows through the C API, each committed on its own, on a connection
// tuned as like as the program's (journalMode read from one of them).
double cApiInserts(CsvImportFixture &f, const QList<Table> &tables, const QList<QList<QStringList>> &rows,
                   const QString &journalMode)
{
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < tables.size(); ++t) {
        const QString path = f.path(f.name(tables.at(t).kind));
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            qWarning() << "importbench: C API cannot open" << path;
            sqlite3_close(db);
            return -1;
        }
        const QByteArray pragmas = "PRAGMA synchronous = OFF; PRAGMA journal_mode = " + journalMode.toLatin1() + ";";
        sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr);
        const int n = rows.at(t).first().size();
        QStringList holders;
        for (int i = 0; i < n; ++i)
            holders << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tables.at(t).name, holders.join(',')).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            qWarning() << "importbench: C API prepare" << sqlite3_errmsg(db);
            sqlite3_close(db);
            return -1;
        }
        bool ok = true;
        for (const QStringList &values : rows.at(t)) {
            for (int i = 0; i < values.size(); ++i) {
                const QByteArray v = values.at(i).toUtf8();
                sqlite3_bind_text(stmt, i + 1, v.constData(), v.size(), SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
            if (!ok) {
                qWarning() << "importbench: C API insert" << sqlite3_errmsg(db);
                break;
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        if (!ok)
            return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int perTable = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTextStream out(stdout);

    const QList<Table> tables = {{FixtureDb::WPT, QStringLiteral("WPT"), QStringLiteral("WPT")},
                                 {FixtureDb::GEN, QStringLiteral("GEN"), QStringLiteral("NAV")}};
    const QList<FixtureDb::Kind> unused = {FixtureDb::ROUTE, FixtureDb::M3D, FixtureDb::OBJ, FixtureDb::TXY,
                                           FixtureDb::OSM};

    CsvImportFixture imported(unused);
    CsvImportFixture plain(unused);
    CsvImportFixture autocommit(unused);
    CsvImportFixture cApi(unused);
    if (!imported.isValid() || !plain.isValid() || !autocommit.isValid() || !cApi.isValid()) {
        qWarning() << "importbench: fixture databases could not be made";
        return 1;
    }

    QList<QList<QStringList>> rows;
    QByteArray text;
    for (const Table &t : tables) {
        QList<QStringList> tableRows;
        for (int i = 0; i < perTable; ++i) {
            tableRows << rowValues(t.kind, t.name, i);
            text += (t.keyword + ';' + t.name + ";+;" + tableRows.last().join(';') + '\n').toUtf8();
        }
        rows << tableRows;
    }
    const QString path = imported.path(QStringLiteral("world.csv"));
    if (!imported.writeFile(QStringLiteral("world.csv"), text)) {
        qWarning() << "importbench: cannot write" << path;
        return 1;
    }
    const int total = perTable * tables.size();
    out << "update file: " << total << " records, " << text.size() / 1024 << " KiB\n";
    out.flush();

    QFile file(path);
    file.open(QIODevice::ReadOnly);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Importation terminée"));
    CIODataBase io;
    QElapsedTimer timer;
    timer.start();
    const bool ok = io.importDB(file, &imported.settings);
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    const int stored = imported.rows(FixtureDb::WPT, QStringLiteral("SELECT count(*) FROM WPT")).value(0).toInt() +
                       imported.rows(FixtureDb::GEN, QStringLiteral("SELECT count(*) FROM NAV")).value(0).toInt();
    if (!ok || stored != total) {
        qWarning() << "importbench: import failed" << io.errors.mid(0, 5) << stored;
        return 1;
    }

    const double plainSeconds = plainInserts(plain, tables, rows, true);
    const double autocommitSeconds = plainInserts(autocommit, tables, rows, false);
    QSqlQuery mode(imported.db(FixtureDb::GEN));
    const QString journalMode = mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next()
                                    ? mode.value(0).toString() : QStringLiteral("delete");
    // The fixture's own connections stay open but idle: the C API writes the file beside them.
    const double cApiSeconds = cApiInserts(cApi, tables, rows, journalMode);
    if (plainSeconds < 0 || autocommitSeconds < 0 || cApiSeconds < 0)
        return 1;

    const double importRate = total / importSeconds;
    const double plainRate = total / plainSeconds;
    out << QStringLiteral("importDB:                          %1 s, %2 records/s\n")
               .arg(importSeconds, 0, 'f', 2).arg(importRate, 0, 'f', 0);
    out << QStringLiteral("prepared inserts, one transaction: %1 s, %2 records/s\n")
               .arg(plainSeconds, 0, 'f', 2).arg(plainRate, 0, 'f', 0);
    out << QStringLiteral("ratio (plain / import):            %1\n").arg(plainRate / importRate, 0, 'f', 2);
    out << QStringLiteral("prepared inserts, commit per row:  %1 s, %2 records/s\n")
               .arg(autocommitSeconds, 0, 'f', 2).arg(total / autocommitSeconds, 0, 'f', 0);
    out << QStringLiteral("C API, commit per row (journal %1): %2 s, %3 records/s\n")
               .arg(journalMode).arg(cApiSeconds, 0, 'f', 2).arg(total / cApiSeconds, 0, 'f', 0);
    out << QStringLiteral("ratio (import / C API per row):    %1\n").arg(importSeconds / cApiSeconds, 0, 'f', 2);
    return 0;
}
