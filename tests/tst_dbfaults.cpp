// Faults of the databases themselves: a process killed in the middle of a
// write, a lock another program holds, a damaged page, a file cut short, a
// folder or nothing where a database should be.

#include <QtTest>

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include "airways.h"
#include "cdialognav.h"
#include "cdialogwpt.h"
#include "cflightplan.h"
#include "cfpwaypoint.h"
#include "cnavglobalvar.h"
#include "cglobalvar.h"
#include "ciodatabase.h"
#include "csvfixture.h"
#include "fixturedb.h"
#include "mainwindow.h"
#include "mapdata.h"
#include "mapview.h"
#include "modaldialog.h"
#include "navsearch.h"
#include "sidstar.h"
#include "simtree.h"
#include "sqlmgr.h"
#include "windowfixture.h"

namespace {

// Runs one statement and gives each row as its values joined by '|', so ukey K1 with name NEW
// becomes "K1|NEW". A refused statement gives a single "error: ..." entry rather than an empty
// list, so a comparison in a test fails showing the reason.
QStringList rowsOf(const QSqlDatabase &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {QStringLiteral("error: ") + q.lastError().text()};
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    // next() returns false at the end of the rows and on a read error alike. Only lastError()
    // tells them apart, so an error in the middle is added after the rows already read.
    if (q.lastError().isValid())
        rows << QStringLiteral("error: ") + q.lastError().text();
    return rows;
}

// Many rows in one transaction: a table that spans several leaf pages.
bool fill(const QSqlDatabase &db, const QString &table, int count, const std::function<QVariantMap(int)> &row)
{
    // A QSqlDatabase copy is a handle to the same connection. It is needed because transaction()
    // and commit() are not const, and the inserts through it belong to the same transaction.
    // Without one, SQLite would commit and sync each of the thousands of rows separately.
    QSqlDatabase conn = db;
    if (!conn.transaction())
        return false;
    for (int i = 0; i < count; ++i)
        if (!FixtureDb::insertRow(conn, table, row(i)))
            return false;
    return conn.commit();
}

// Overwrites one leaf page of the only table of the file that fills more than
// one (a leaf that is no table's root), as a failing disk would leave it; of
// its only index of several pages instead when index. The file must be closed
// by every connection. Returns the page number, 0 when the file has no such page.
int damageLeafPage(const QString &path, bool index = false)
{
    // The first byte of a b-tree page tells its type: 0x0d for a leaf of a table, 0x0a for a leaf
    // of an index. The two never mix in the search below, so an index built on the damaged table
    // is not hit by mistake.
    const char leafType = index ? 0x0a : 0x0d;
    // Small tables and indexes are a single leaf page that is also their root. Their page numbers
    // are gathered here so that the search can pass over them and stay within the one large tree.
    QList<int> roots;
    {
        // The inner block closes this connection before the file is opened for raw writing; SQLite
        // must not hold cached pages or a lock on a file changed behind its back.
        FixtureConnection c(path);
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE rootpage > 0")))
            return 0;
        while (q.next())
            roots << q.value(0).toInt();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return 0;
    QByteArray bytes = file.readAll();
    // Bytes 16 and 17 of the file header hold the page size, high byte first: 0x10 0x00 gives
    // 4096. The casts to quint8 keep a byte above 0x7f from turning negative before the shift.
    // 65536 does not fit in two bytes, so the format stores it as 1.
    int pageSize = (quint8(bytes.at(16)) << 8) | quint8(bytes.at(17));
    if (pageSize == 1)
        pageSize = 65536;
    QList<int> leaves;
    // Pages are numbered from 1, and page n starts at (n - 1) * pageSize: with pages of 4096
    // bytes, page 3 starts at 8192. Page 1 is left out because the 100-byte file header comes
    // before its tree data, and because it is the root of sqlite_master.
    for (int page = 2; page * pageSize <= bytes.size(); ++page) {
        const int at = (page - 1) * pageSize;
        // Bytes 3 and 4 of a page hold its number of cells. A page without cells carries no rows,
        // so damaging it might go unnoticed by a read.
        const int cells = (quint8(bytes.at(at + 3)) << 8) | quint8(bytes.at(at + 4));
        if (bytes.at(at) == leafType && cells > 0 && !roots.contains(page))
            leaves << page;
    }
    if (leaves.size() < 3)
        return 0; // not a table of several pages: nothing would read past the damage
    // The middle of the leaves found, in file order: with 9 leaves it is the fifth. Taking one
    // away from both ends lets a scan return some rows before it fails, which is the case the
    // tests need: an error that could pass for the end of the table.
    const int page = leaves.at(leaves.size() / 2);
    file.seek(qint64(page - 1) * pageSize);
    // 0xff is no valid page type, so SQLite reports the database as malformed when it reaches this
    // page, while the header, the schema and the other pages stay readable.
    file.write(QByteArray(pageSize, '\xff'));
    return file.flush() ? page : 0;
}

// Every result of a search, records kept in points.
QList<NavSearchResult> searchAll(SqlMgr *sql, const QString &gen, const QString &wpt,
                                 std::vector<std::unique_ptr<CFpWaypoint>> &points)
{
    // An empty search text sets no filter, so the result count can be compared with the number of
    // rows put in. The two connection names may be empty, as for a database that was not found.
    NavSearchSources sources;
    sources.sql = sql;
    sources.genConnection = gen;
    sources.wptConnection = wpt;
    // The search asks this callback for a new record whenever it needs one. The records are held
    // by unique_ptr so that their addresses stay the same when the vector grows; the caller keeps
    // the vector alive as long as it uses the results.
    return searchNavData(sources, QString(), false, 0, 0, [&points] {
        points.push_back(std::make_unique<CFpWaypoint>());
        return points.back().get();
    });
}

// Keys run from K0, while distinctRow() is numbered from 1. The kill test depends on these names:
// its import changes K1 and deletes K0, and its deletion run removes K0.
QVariantMap navRow(int i)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("NAV"), i + 1);
    row[QStringLiteral("ukey")] = QStringLiteral("K%1").arg(i);
    return row;
}

// The identifier equals the key, so runwayRow() can attach its runways to airport "A0" through
// rapt. Coordinates grow by one with each row, so no two airports share a place.
QVariantMap aptRow(int i)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("APT"), i + 1);
    row[QStringLiteral("ukey")] = QStringLiteral("A%1").arg(i);
    row[QStringLiteral("iden")] = QStringLiteral("A%1").arg(i);
    row[QStringLiteral("ctry")] = QStringLiteral("FR");
    row[QStringLiteral("alat")] = 170000.0 + i;
    row[QStringLiteral("alon")] = 8000.0 + i;
    return row;
}

} // namespace

namespace {

// Set only in the environment of the child that lockedVersionIsCheckedOnceFree starts; main()
// finds it there and runs the child's steps instead of the tests. Its value is the folder that
// holds GEN.db.
const char *const lockedVersionChildEnv = "BRISANEL_TST_LOCKED_VERSION_CHILD";

// Runs in a child process, as a wrong version ends the program: checks the
// version of the folder's GEN.db while a second connection holds it locked,
// then lets go and retries; prints each box's title and what returned.
int runLockedVersionChild(const QString &folder)
{
    // Exit codes tell the parent what happened: 2 when the lock could not be taken or released, 0
    // when the function ran to its end, and 1, which the parent expects when the version box ends
    // the program.
    const QString path = folder + QStringLiteral("/GEN.db");
    auto other = std::make_unique<FixtureConnection>(path);
    auto hold = std::make_unique<QSqlQuery>(other->db());
    if (!hold->exec(QStringLiteral("BEGIN EXCLUSIVE")))
        return 2;
    ModalDialogHelper dialogs;
    // The title goes out and is flushed before the box is answered, because answering the version
    // box may end the process. Standard output is a pipe here, so unflushed text would otherwise
    // wait in the buffer.
    const auto print = [](QWidget *w) {
        std::printf("TITLE=%s\n", qPrintable(w->windowTitle()));
        std::fflush(stdout);
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->button(QMessageBox::Ok)->click();
        else
            w->close();
    };
    dialogs.answerWith(print, QStringLiteral("Base de données occupée"));
    dialogs.answerWith(print, QStringLiteral("Erreur de version de base de données"));
    SqlMgr sql;
    // A short busy wait, so that each try against the held lock fails after about 50 ms instead of
    // seconds.
    sql.busyTimeoutMs = 50;
    // 0 is the version expected of GEN. The database is locked, so its version cannot be read yet;
    // the parent expects KEPT=1, which means it is kept rather than refused.
    std::printf("KEPT=%d\n", int(sql.checkDBVersion(QDir(folder), QStringLiteral("GEN.db"), 0)));
    std::printf("STILL LOCKED=%s\n", qPrintable(sql.tuneLockedConnections(false).isEmpty() ? "yes" : "no"));
    std::fflush(stdout);
    if (!hold->exec(QStringLiteral("COMMIT")))
        return 2;
    // The query goes before the connection it was made on; a statement still alive would keep the
    // connection in use while it is being closed.
    hold.reset();
    other.reset();
    // With the lock gone, this call is the one that reads the version. If it is wrong the program
    // ends inside the call, and neither FREED nor RETURNED is printed; otherwise it returns the
    // names of the connections just freed.
    std::printf("FREED=%s\n", qPrintable(sql.tuneLockedConnections(false).join(',')));
    std::printf("RETURNED\n");
    return 0;
}

} // namespace

// QtTest runs each slot once for every row of the slot of the same name ending in _data. The tests
// build their databases in temporary folders, but share two things across the process: Qt's list
// of named connections, and the CNavGlobalVar singleton that some of them use.
class TestDbFaults : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void killedWriteLeavesOldOrNew_data();
    void killedWriteLeavesOldOrNew();

    void lockOrRefusalStopsOnlyItsDatabase_data();
    void lockOrRefusalStopsOnlyItsDatabase();
    void lockedDatabaseAtStartIsKept_data();
    void lockedDatabaseAtStartIsKept();
    void lockedDatabaseAtStartGetsItsMarkers();
    void lockedDatabaseVersionIsCheckedOnceFree_data();
    void lockedDatabaseVersionIsCheckedOnceFree();

    void exportKeepsOldFileOnReadError_data();
    void exportKeepsOldFileOnReadError();
    void readErrorIsNamedOnce_data();
    void readErrorIsNamedOnce();
    void runwayReadErrorIsNamedOnce_data();
    void runwayReadErrorIsNamedOnce();

    void shortFileIsNamedAtStart_data();
    void shortFileIsNamedAtStart();
    void missingKindIsNamedOnce_data();
    void missingKindIsNamedOnce();

    void importReportKeepsBoundedErrorLines_data();
    void importReportKeepsBoundedErrorLines();
};

// QtTest calls this after each data row. The databases open under fixed names such as "GEN.db", so
// a connection left by one row would be found by the next one, pointing at a deleted folder.
// connectionNames() returns a copy, so removing while looping is fine.
void TestDbFaults::cleanup()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

// ---- a process killed before each of its writes ----

namespace {

// How one run of the helper program ended. The defaults, neither killed nor finished, stand for a
// run that timed out, and -1 writes for one that printed no count. A run that exits by itself with
// an error code is neither killed nor finished either.
struct StepRun
{
    bool killed = false;
    bool finished = false;
    int writes = -1;
};

// Starts the helper built next to this test, as a separate process, since a kill in the middle of
// a write must not take the test down. killAt is the number of the write to die before, counted
// from 1; 0 is passed for a run that is to finish.
StepRun runStep(const QString &folder, const QString &operation, const QString &argument, int killAt)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/dbwritestep"));
    p.setArguments({folder, operation, argument, QString::number(killAt)});
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    StepRun run;
    // On a timeout the defaults are returned and the QProcess destructor kills the child, so the
    // test fails on its checks instead of hanging.
    if (!p.waitForFinished(120000))
        return run;
    // A kill shows up as CrashExit. An exit code is meaningful only after a normal exit, hence the
    // two conditions for finished.
    run.killed = p.exitStatus() == QProcess::CrashExit;
    run.finished = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QByteArray out = p.readAllStandardOutput();
    // The count follows the word in the output: "writes 12" gives 12, read from 7 characters after
    // the start of the match. A killed run prints no such line and keeps -1.
    const int at = out.indexOf("writes ");
    if (at >= 0)
        run.writes = out.mid(at + 7).trimmed().toInt();
    return run;
}

// Gives each run its own fresh copy, so no run sees what another one left. QFile::copy() does not
// overwrite, so the target folder must be new. Subfolders are not copied, and the source databases
// should be closed.
bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    return true;
}

// The rows the change touches, as one text per database; "integrity" holds
// the check of both files.
QString stateOf(const QString &folder, QString *integrity)
{
    // Opening the files and reading them is also what lets SQLite undo an unfinished write from
    // its journal. The state compared is therefore the one the next program to open them would
    // see, not the raw bytes the kill left.
    FixtureConnection gen(folder + QStringLiteral("/GEN.db"));
    FixtureConnection wpt(folder + QStringLiteral("/WPT.db"));
    *integrity = rowsOf(gen.db(), QStringLiteral("PRAGMA integrity_check")).join(',') + QLatin1Char('/')
                 + rowsOf(wpt.db(), QStringLiteral("PRAGMA integrity_check")).join(',');
    // The navaids come first, then a slash, then the waypoints, as in "K1|NEW,K2|.../W1". Names
    // are read along with the navaid keys because one import record changes a name and leaves the
    // set of keys as it was.
    return rowsOf(gen.db(), QStringLiteral("SELECT ukey, name FROM NAV ORDER BY ukey")).join(',') + QLatin1Char('/')
           + rowsOf(wpt.db(), QStringLiteral("SELECT ukey FROM WPT ORDER BY ukey")).join(',');
}

} // namespace

void TestDbFaults::killedWriteLeavesOldOrNew_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("import of an update file") << "import";
    QTest::newRow("navaid deletion") << "delete";
}

// Killed before each write SQLite makes, one run per write and one more that
// is never killed: the files always pass their integrity check and hold the
// rows as they were before some statement or after it, never half of one.
void TestDbFaults::killedWriteLeavesOldOrNew()
{
    QFETCH(QString, operation);
    QTemporaryDir tmp;
    const QString base = tmp.filePath(QStringLiteral("base"));
    // The base folder is written once and only copied afterwards. Both databases are made even for
    // the deletion, because stateOf() reads both.
    QVERIFY(FixtureDb::create(base + QStringLiteral("/GEN.db"), FixtureDb::GEN));
    QVERIFY(FixtureDb::create(base + QStringLiteral("/WPT.db"), FixtureDb::WPT));
    {
        FixtureConnection gen(base + QStringLiteral("/GEN.db"));
        // Enough rows that a statement rewrites pages of a tree, not only its root.
        QVERIFY(fill(gen.db(), QStringLiteral("NAV"), 400, navRow));
    }

    // Each statement of the change, applied by a run that is not killed, gives
    // one of the states a killed run may leave.
    QStringList records;
    QString argument;
    if (operation == QLatin1String("import")) {
        // Four records, each with an effect visible in stateOf(): N1 is added, the existing K1
        // gets another name, K0 disappears, and W1 appears in the other database. The last one
        // makes the import cross from one file to the other, which are not written in one
        // transaction.
        records << CsvLines::nav(QStringLiteral("N1"))
                << CsvLines::addition(QStringLiteral("GEN"), QStringLiteral("NAV"),
                                      {{QStringLiteral("ukey"), QStringLiteral("K1")}, {QStringLiteral("name"), QStringLiteral("NEW")}})
                << QStringLiteral("GEN;NAV;-;ukey;K0;")
                << CsvLines::addition(QStringLiteral("WPT"), QStringLiteral("WPT"), {{QStringLiteral("ukey"), QStringLiteral("W1")}});
        argument = tmp.filePath(QStringLiteral("update.csv"));
    } else {
        argument = QStringLiteral("K0");
    }
    // states[0] is the untouched base and states[k] the result of the first k statements: five
    // texts for the import, two for the deletion. Any text outside this list found after a kill is
    // a half-applied statement.
    QStringList states;
    QString integrity;
    states << stateOf(base, &integrity);
    QCOMPARE(integrity, QStringLiteral("ok/ok"));
    const int statements = operation == QLatin1String("import") ? records.size() : 1;
    int writes = 0;
    for (int k = 1; k <= statements; ++k) {
        const QString folder = tmp.filePath(QStringLiteral("prefix%1").arg(k));
        QVERIFY(copyFolder(base, folder));
        if (operation == QLatin1String("import")) {
            // The file is rewritten with the first k records and closed at the end of this block,
            // before the helper reads it. After the last round it holds the whole list, which the
            // kill runs further down rely on.
            QFile file(argument);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write((records.mid(0, k).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        const StepRun run = runStep(folder, operation, argument, 0);
        QVERIFY(run.finished);
        // Overwritten in each round, so what remains is the count of the run with all statements.
        // That count sets how many kill runs follow.
        writes = run.writes;
        states << stateOf(folder, &integrity);
        QCOMPARE(integrity, QStringLiteral("ok/ok"));
        // Two equal neighbours would mean a statement with no visible effect, and the kill runs
        // could not tell whether it had been applied.
        QVERIFY2(states.last() != states.at(states.size() - 2), qPrintable(states.last()));
    }
    // More writes than statements, so that at least one statement takes several writes and a kill
    // can fall between them.
    QVERIFY(writes > statements);

    QSet<QString> seen;
    // With 12 writes there are 13 runs: 1 to 12 die before the write of that number, and run 13
    // finishes because write 13 never comes. That last run must count the same 12 writes, which
    // shows that the runs repeat exactly and no write was passed over.
    for (int n = 1; n <= writes + 1; ++n) {
        const QString folder = tmp.filePath(QStringLiteral("kill%1").arg(n));
        QVERIFY(copyFolder(base, folder));
        const StepRun run = runStep(folder, operation, argument, n);
        // Killed before each write; the last run has one more step than writes.
        if (n <= writes)
            QVERIFY2(run.killed, qPrintable(QStringLiteral("write %1 of %2").arg(n).arg(writes)));
        else
            QVERIFY(run.finished && run.writes == writes);
        const QString state = stateOf(folder, &integrity);
        QVERIFY2(integrity == QLatin1String("ok/ok"),
                 qPrintable(QStringLiteral("killed before write %1: %2").arg(n).arg(integrity)));
        QVERIFY2(states.contains(state), qPrintable(QStringLiteral("killed before write %1: %2").arg(n).arg(state)));
        seen << state;
    }
    // The last run applied everything, and the kills fell inside the statements.
    QCOMPARE(stateOf(tmp.filePath(QStringLiteral("kill%1").arg(writes + 1)), &integrity), states.last());
    // Each text in seen is already known to be in states, so equal sizes mean that each expected
    // state was really met. Killing before the first write leaves the base state, and the finished
    // run gives the last one.
    QCOMPARE(seen.size(), states.size());
}

// ---- locks and refusals ----

void TestDbFaults::lockOrRefusalStopsOnlyItsDatabase_data()
{
    // A lock for reading lets others read but keeps a writer from committing. A lock for writing
    // refuses a second writer as soon as it starts. A read-only connection is refused without any
    // wait.
    QTest::addColumn<QString>("fault");
    QTest::newRow("another program reads GEN") << "shared";
    QTest::newRow("another program writes GEN") << "reserved";
    QTest::newRow("GEN read-only") << "read-only";
}

// WPT x2, NAV x3, WPT x3 with GEN unwritable: the first NAV record fails
// after the busy wait, the other two are left out, every WPT record applies.
// Once the lock is gone, the same file applies whole.
void TestDbFaults::lockOrRefusalStopsOnlyItsDatabase()
{
    QFETCH(QString, fault);
    CsvImportFixture f;
    QVERIFY(f.isValid());
    QSqlQuery quick(f.db(FixtureDb::GEN));
    QVERIFY(quick.exec(QStringLiteral("PRAGMA busy_timeout = 50"))); // instead of the driver's 5 s
    // Lets go of the statement, because the read-only case closes this connection next and a live
    // query would still hold on to it.
    quick = QSqlQuery();

    auto wpt = [](int i) {
        return CsvLines::addition(QStringLiteral("WPT"), QStringLiteral("WPT"),
                                  {{QStringLiteral("ukey"), QStringLiteral("W%1").arg(i)}});
    };
    const QStringList text{wpt(1), wpt(2), CsvLines::nav("K1"), CsvLines::nav("K2"), CsvLines::nav("K3"),
                           wpt(3), wpt(4), wpt(5)};
    QVERIFY(f.writeFile(QStringLiteral("update.csv"), (text.join('\n') + '\n').toUtf8()));

    std::unique_ptr<FixtureConnection> other;
    std::unique_ptr<QSqlQuery> hold;
    if (fault == QLatin1String("read-only")) {
        QSqlDatabase db = f.db(FixtureDb::GEN);
        // Connect options are read when the connection opens, so it has to be closed and opened
        // again for them to count.
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
    } else {
        other.reset(new FixtureConnection(f.path(f.name(FixtureDb::GEN))));
        hold.reset(new QSqlQuery(other->db()));
        // A plain BEGIN takes no lock by itself; the statement after it does. Reading a row takes
        // the shared lock, and the INSERT takes the one for a writer. Neither is given back before
        // the transaction ends.
        QVERIFY(hold->exec(QStringLiteral("BEGIN")));
        if (fault == QLatin1String("shared"))
            QVERIFY(hold->exec(QStringLiteral("SELECT count(*) FROM NAV")) && hold->next());
        else
            QVERIFY(hold->exec(QStringLiteral("INSERT INTO NAV (ukey) VALUES ('OTHER')")));
    }

    {
        QFile file(f.path(QStringLiteral("update.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Il y a eu des erreurs"));
        CIODataBase io;
        QVERIFY(!io.importDB(file, &f.settings));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
        // One box for the SQL error and one for the report: the two skipped records raise none of
        // their own. The counts add up to the eight lines, 5 applied, 1 failed and 2 left out, and
        // the skipped ones are not listed in errors.
        QCOMPARE(dialogs.seenCount(), 2);
        const QString report = dialogs.seen().at(1).text;
        QVERIFY2(report.contains(QStringLiteral("5 enregistrement(s) appliqué(s), 1 en échec")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Import arrêté à la ligne 3 pour la base de données %1 : ses 2 "
                                                "enregistrement(s) suivant(s) n'ont pas été appliqué(s).")
                                     .arg(f.name(FixtureDb::GEN))),
                 qPrintable(report));
        QCOMPARE(io.errors.size(), 1);
        QVERIFY2(io.errors.at(0).startsWith(QStringLiteral("Ligne 3 :")), qPrintable(io.errors.at(0)));
    }
    QCOMPARE(f.rows(FixtureDb::WPT, QStringLiteral("SELECT ukey FROM WPT ORDER BY ukey")),
             (QStringList{"W1", "W2", "W3", "W4", "W5"}));
    // The lock is still held here, but both kinds let others read, so GEN can be counted. None of
    // the three K records may be in it.
    QCOMPARE(f.rows(FixtureDb::GEN, QStringLiteral("SELECT count(*) FROM NAV WHERE ukey LIKE 'K%'")), QStringList{"0"});

    // Released: the same connection applies the file.
    if (hold) {
        // Rolling back ends the lock and also drops the row 'OTHER' of the writing case, so the
        // list compared below holds K1 to K3 and nothing else.
        QVERIFY(hold->exec(QStringLiteral("ROLLBACK")));
        hold.reset();
        other.reset();
    } else {
        QSqlDatabase db = f.db(FixtureDb::GEN);
        db.close();
        db.setConnectOptions(QString());
        QVERIFY(db.open());
    }
    // W1 to W5 are already in WPT from the first import, so this also shows that records applied
    // twice do no harm to the result of the import.
    QVERIFY(importUpdateFile(f.path(QStringLiteral("update.csv")), &f.settings));
    QCOMPARE(f.rows(FixtureDb::GEN, QStringLiteral("SELECT ukey FROM NAV ORDER BY ukey")),
             (QStringList{"K1", "K2", "K3"}));
    QCOMPARE(f.rows(FixtureDb::GEN, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
}

void TestDbFaults::lockedDatabaseAtStartIsKept_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("held by another program") << true;
    QTest::newRow("free") << false;
}

// A database held locked at start is in use, not damaged: it keeps its
// connection, and its queries work once the lock is gone.
void TestDbFaults::lockedDatabaseAtStartIsKept()
{
    QFETCH(bool, locked);
    SimTree sim;
    QVERIFY(sim.isValid());
    {
        FixtureConnection gen(sim.dbPath(FixtureDb::GEN));
        QVERIFY(fill(gen.db(), QStringLiteral("APT"), 3, aptRow));
    }
    std::unique_ptr<FixtureConnection> other;
    std::unique_ptr<QSqlQuery> hold;
    if (locked) {
        other.reset(new FixtureConnection(sim.dbPath(FixtureDb::GEN)));
        hold.reset(new QSqlQuery(other->db()));
        // BEGIN EXCLUSIVE keeps readers out as well, so not even the schema or the version of GEN
        // can be read during the start. A plain BEGIN would not reproduce this.
        QVERIFY(hold->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }

    ModalDialogHelper dialogs;
    if (locked)
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Base de données occupée"));
    CGlobalVar root;
    // Set before init(), which opens the databases and has to wait on the locked one.
    root.sqlMgr->busyTimeoutMs = 50;
    // The start succeeds in both cases. While locked there is one box, which names the file and
    // says it is in use; the database keeps its name in dbGEN and is not counted among the missing
    // kinds.
    QVERIFY(root.init(sim.simDir()));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), locked ? 1 : 0);
    if (locked) {
        const QString text = dialogs.seen().at(0).text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(sim.dbPath(FixtureDb::GEN))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("est utilisée par un autre programme")), qPrintable(text));
    }
    QCOMPARE(root.dbGEN, QStringLiteral("GEN.db"));
    QCOMPARE(root.dbWPT, QStringLiteral("WPT.db"));
    QVERIFY(root.missingKinds.isEmpty());

    std::vector<std::unique_ptr<CFpWaypoint>> points;
    if (locked) {
        // Meanwhile its reads are not tried: each would wait for the lock and fail.
        QCOMPARE(root.sqlMgr->lockedConnections(), QStringList{root.dbGEN});
        QCOMPARE(searchAll(root.sqlMgr, root.dbGEN, root.dbWPT, points).size(), 0);
        QVERIFY(!airportMarkersScript(root, LayerStates()).loaded);
        // While the lock is held nothing is freed, so the list is empty, and asking again shows no
        // second box. After the COMMIT the same call returns the name of GEN once and takes it off
        // the locked list.
        QCOMPARE(root.sqlMgr->tuneLockedConnections(false), QStringList());
        QCOMPARE(dialogs.seenCount(), 1);
        QVERIFY(hold->exec(QStringLiteral("COMMIT")));
        hold.reset();
        other.reset();
        QCOMPARE(root.sqlMgr->tuneLockedConnections(false), QStringList{root.dbGEN});
    }
    QVERIFY(root.sqlMgr->lockedConnections().isEmpty());
    QCOMPARE(rowsOf(QSqlDatabase::database(root.dbGEN), QStringLiteral("SELECT ukey FROM APT ORDER BY ukey")),
             (QStringList{"A0", "A1", "A2"}));
    // Its journal goes on disk once free, as every other connection's.
    QCOMPARE(rowsOf(QSqlDatabase::database(root.dbGEN), QStringLiteral("PRAGMA journal_mode")), QStringList{"persist"});
    // The three airports have no runways, so the search gives one result for each. The same search
    // gave none a moment ago on the same connection, without a restart.
    QCOMPARE(searchAll(root.sqlMgr, root.dbGEN, root.dbWPT, points).size(), 3);
    const MarkerScript airports = airportMarkersScript(root, LayerStates());
    QVERIFY(airports.loaded);
    QCOMPARE(airports.count, 3);
}

// The window started while GEN was locked shows its airports once the lock is gone.
void TestDbFaults::lockedDatabaseAtStartGetsItsMarkers()
{
    WindowFixture w;
    QVERIFY(w.makeTree());
    {
        FixtureConnection gen(w.tree().dbPath(FixtureDb::GEN));
        QVERIFY(fill(gen.db(), QStringLiteral("APT"), 3, aptRow));
    }
    // Taken before the window is opened, so that its start meets the lock, and held until the
    // checks of the empty map are done.
    auto other = std::make_unique<FixtureConnection>(w.tree().dbPath(FixtureDb::GEN));
    auto hold = std::make_unique<QSqlQuery>(other->db());
    QVERIFY(hold->exec(QStringLiteral("BEGIN EXCLUSIVE")));

    // The settings singleton reads its folder when first made: the window's own.
    QVERIFY(QDir::setCurrent(w.tree().workingDir()));
    SqlMgr *sql = CNavGlobalVar::instance()->sqlMgr;
    sql->busyTimeoutMs = 50;
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Base de données occupée"));
    // The result is kept in a variable rather than checked at once, because a failing check
    // returns from the test. The singleton would then keep the 50 ms wait for the tests that
    // follow.
    const bool opened = w.open();
    sql->busyTimeoutMs = SqlMgr::defaultBusyTimeoutMs;
    QVERIFY(opened);
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
    QCOMPARE(w.dialogs.seenCount(), 1);
    QCOMPARE(w.window->runJavaScript(QStringLiteral("listApt.length")).toInt(), 0);
    QCOMPARE(sql->lockedConnections(), QStringList{QStringLiteral("GEN.db")});

    QVERIFY(hold->exec(QStringLiteral("COMMIT")));
    hold.reset();
    other.reset();
    // No call asks for a retry here: the window has to notice by itself that the lock is gone. The
    // macro runs the event loop and compares again until the map lists 3 airports, for at most 30
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(w.window->runJavaScript(QStringLiteral("listApt.length")).toInt(), 3, 30000);
    QVERIFY(sql->lockedConnections().isEmpty());
    QCOMPARE(w.dialogs.seenCount(), 1);
}

void TestDbFaults::lockedDatabaseVersionIsCheckedOnceFree_data()
{
    QTest::addColumn<int>("version"); // GEN's expected version is 0
    QTest::newRow("wrong version") << 1;
    QTest::newRow("right version") << 0;
}

// The version of a database locked at start is read once the lock is gone:
// a wrong one ends the program with the version box, as at start.
void TestDbFaults::lockedDatabaseVersionIsCheckedOnceFree()
{
    QFETCH(int, version);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("GEN.db"));
    QVERIFY(FixtureDb::create(path, FixtureDb::GEN));
    QVERIFY(FixtureDb::setUserVersion(path, version));

    // A wrong version ends the whole process, so the check runs in a second copy of this same
    // executable. The environment variable, not an argument, selects that mode, which leaves
    // QtTest's own argument handling alone.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(lockedVersionChildEnv), tmp.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // The first three lines are the same for both versions, since a locked file cannot show its
    // version. They part when the lock goes: version 1 brings the version box and exit code 1,
    // version 0 the freed name and a normal return.
    QStringList expected{"TITLE=Base de données occupée", "KEPT=1", "STILL LOCKED=yes"};
    if (version != 0)
        expected << "TITLE=Erreur de version de base de données";
    else
        expected << "FREED=GEN.db" << "RETURNED";
    QCOMPARE(out.split('\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(child.exitCode(), version != 0 ? 1 : 0);
}

// ---- damaged pages ----

void TestDbFaults::exportKeepsOldFileOnReadError_data()
{
    QTest::addColumn<QString>("exporter");
    QTest::addColumn<bool>("damaged");
    for (const char *e : {"NAV", "WPT", "M3D", "OBJ"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, damaged page").arg(e))) << e << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, whole").arg(e))) << e << false;
    }
}

// A read error in the middle of the rows is no end of the table: the export
// writes nothing, the older file stays, and the box says why.
void TestDbFaults::exportKeepsOldFileOnReadError()
{
    QFETCH(QString, exporter);
    QFETCH(bool, damaged);
    constexpr int rows = 2000;
    QTemporaryDir tmp;
    const FixtureDb::Kind kind = exporter == QLatin1String("NAV")   ? FixtureDb::GEN
                                 : exporter == QLatin1String("WPT") ? FixtureDb::WPT
                                 : exporter == QLatin1String("M3D") ? FixtureDb::M3D
                                                                    : FixtureDb::OBJ;
    const QString path = tmp.filePath(FixtureDb::fileName(kind));
    // Made without indexes, so the large table is read through its own pages and the damaged leaf
    // lies on the way.
    QVERIFY(FixtureDb::create(path, kind, false));
    {
        FixtureConnection c(path);
        if (kind == FixtureDb::GEN) {
            QVERIFY(fill(c.db(), QStringLiteral("NAV"), rows, navRow));
        } else if (kind == FixtureDb::WPT) {
            QVERIFY(fill(c.db(), QStringLiteral("WPT"), rows, [](int i) {
                QVariantMap row = FixtureDb::distinctRow(QStringLiteral("WPT"), i + 1);
                row[QStringLiteral("ukey")] = QStringLiteral("W%1").arg(i);
                return row;
            }));
        } else if (kind == FixtureDb::M3D) {
            QVERIFY(fill(c.db(), QStringLiteral("MOD"), rows, [](int i) {
                QVariantMap row = FixtureDb::distinctRow(FixtureDb::M3D, QStringLiteral("MOD"), i + 1);
                // The model export takes one model name, so all rows carry the same one and the
                // export has to pass the damaged page.
                row[QStringLiteral("name")] = QStringLiteral("tower.m3d");
                row[QStringLiteral("ntex")] = QStringLiteral("none");
                return row;
            }));
        } else {
            // An object export starts from a scene: this FNM row names the project "P" with number
            // 1, and the 2000 objects below refer to it through scn. It accounts for the one extra
            // line in the expected count.
            QVariantMap scene = FixtureDb::distinctRow(FixtureDb::OBJ, QStringLiteral("FNM"), 1);
            scene[QStringLiteral("scene")] = QStringLiteral("P");
            scene[QStringLiteral("scnno")] = 1;
            QVERIFY(FixtureDb::insertRow(c.db(), QStringLiteral("FNM"), scene));
            QVERIFY(fill(c.db(), QStringLiteral("OBJ"), rows, [](int i) {
                QVariantMap row = FixtureDb::distinctRow(FixtureDb::OBJ, QStringLiteral("OBJ"), i + 1);
                row[QStringLiteral("scn")] = 1;
                return row;
            }));
        }
    }
    if (damaged)
        QVERIFY(damageLeafPage(path) > 0);

    const QString out = tmp.filePath(QStringLiteral("export.csv"));
    // Recognisable content for the older file. The damaged case must find exactly these bytes
    // again, even though the user has agreed to replace the file.
    const QByteArray old("GEN;NAV;+;old;\n");
    {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    FixtureConnection conn(path);
    ModalDialogHelper dialogs;
    // Two boxes in each case: first the question whether to replace the existing file, then the
    // outcome. Agreeing to the question matters, since a refusal would keep the old file for the
    // wrong reason.
    dialogs.answerMessageBox(QMessageBox::Yes, QStringLiteral("existe déja"));
    if (damaged)
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'a pas pu être lue en entier"));
    else if (exporter == QLatin1String("NAV"))
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("NAVAID ont été exportés"));
    else if (exporter == QLatin1String("WPT"))
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("WAYPOINT ont été exportés"));
    else
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré"));
    CIODataBase io;
    bool ok = false;
    if (exporter == QLatin1String("NAV"))
        ok = io.exportAllNAV(conn.name(), out);
    else if (exporter == QLatin1String("WPT"))
        ok = io.exportAllWPT(conn.name(), out);
    else if (exporter == QLatin1String("M3D"))
        ok = io.exportM3D(conn.name(), QStringLiteral("tower.m3d"), out);
    else
        ok = io.exportOBJ(conn.name(), QDir(tmp.path()), QStringLiteral("P"), out);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(ok, !damaged);

    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    if (damaged) {
        // The box must name the file that was not written and carry SQLite's own text,
        // "malformed", so the user learns both what is missing and why.
        QCOMPARE(written, old);
        QVERIFY2(dialogs.seen().at(1).text.contains(out), qPrintable(dialogs.seen().at(1).text));
        QVERIFY2(dialogs.seen().at(1).text.contains(QStringLiteral("malformed")), qPrintable(dialogs.seen().at(1).text));
    } else {
        // One deletion record per group, one addition per row.
        const int groups = exporter == QLatin1String("OBJ") ? 2 : 1;
        const int extra = exporter == QLatin1String("OBJ") ? 1 : 0; // the project's own row
        // Lines are counted by their line ends: 1 + 0 + 2000 = 2001 for navaids, waypoints and
        // models, and 2 + 1 + 2000 = 2003 for objects.
        QCOMPARE(written.count('\n'), groups + extra + rows);
    }
}

namespace {

// Enough rows for each table or index to fill at least three leaf pages, which damageLeafPage()
// asks for. The undamaged cases also use it as the exact number that must reach the user.
constexpr int damagedRows = 2000;

// Length and latitude grow together: row i is i + 1 long and starts at 170000 + i. The latitude of
// the chosen start therefore tells which row was the longest one read.
QVariantMap runwayRow(int i)
{
    // The longest last: a start put on the longest runway shows how many were read.
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("RWY"), i + 1);
    row[QStringLiteral("rapt")] = QStringLiteral("A0");
    row[QStringLiteral("rhid")] = QStringLiteral("R%1").arg(i);
    row[QStringLiteral("rlen")] = i + 1;
    row[QStringLiteral("rhla")] = 170000.0 + i;
    row[QStringLiteral("rhlo")] = 8000.0;
    row[QStringLiteral("rlla")] = 170000.0 + i;
    row[QStringLiteral("rllo")] = 8100.0;
    row[QStringLiteral("rhhd")] = 90.0;
    return row;
}

// All rows belong to one procedure of one airport and differ in sequence number, 10, 20, 30 and so
// on, which is also part of the key: row 0 gets "S110LFPO". One procedure then has as many points
// as the table has rows.
QVariantMap procedureRow(int i)
{
    const int sqnm = 10 * (i + 1);
    return {{"skey", QStringLiteral("S1%1LFPO").arg(sqnm)}, {"sapt", "LFPO"}, {"strm", "S1"}, {"sqnm", sqnm},
            {"styp", 0}, {"swid", QStringLiteral("W%1").arg(i)}, {"swpt", 2}, {"slat", 175500.0}, {"slon", 8000.0}};
}

// Each row is an airway of its own with a single segment from P to Q, so a search for the airways
// through P must list them all.
QVariantMap airwayRow(int i)
{
    return {{"aaid", QStringLiteral("R%1").arg(i)}, {"seqn", 1}, {"nvi1", "P"}, {"nvi2", "Q"}};
}

QVariantMap countryRow(int i)
{
    return {{"cuid", QStringLiteral("C%1").arg(i)}, {"cnam", QStringLiteral("Country %1").arg(i)}};
}

// Navaids of the keys a new navaid's editor numbers first: no country listed,
// the VOR's type digit, no identifier.
QVariantMap numberedNavRow(int i)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("NAV"), i + 1);
    row[QStringLiteral("ukey")] = QStringLiteral("1%1").arg(i + 1);
    return row;
}

// Returns -1 when the editor has no such list, which can never equal the expected row count and so
// makes the undamaged case fail.
int countryListSize(QWidget &editor)
{
    const auto *box = editor.findChild<QComboBox *>(QStringLiteral("cbCtry"));
    return box ? box->count() : -1;
}

// A path by which the rows of one table reach the user, and what of them it shows.
struct DamagedRead
{
    const char *name;
    FixtureDb::Kind kind;
    const char *table;
    std::function<QVariantMap(int)> row;
    std::function<int(CNavGlobalVar &)> shown;
    bool byIndex = false; // read from the key's index alone
};

// Built on first use and kept for the whole run, so the data rows can carry a plain index into it
// instead of the functions themselves. The _data slot and the test see the same order.
const QVector<DamagedRead> &damagedReads()
{
    static const QVector<DamagedRead> reads = {
        {"airport markers", FixtureDb::GEN, "APT", aptRow,
         [](CNavGlobalVar &s) { return airportMarkersScript(s, LayerStates()).count; }},
        {"search", FixtureDb::GEN, "APT", aptRow,
         [](CNavGlobalVar &s) {
             std::vector<std::unique_ptr<CFpWaypoint>> points;
             return int(searchAll(s.sqlMgr, s.dbGEN, s.dbWPT, points).size()); // no runways: one result each
         }},
        {"runways of one airport on the map", FixtureDb::GEN, "RWY", runwayRow,
         [](CNavGlobalVar &s) {
             QSqlQuery q(QSqlDatabase::database(s.dbGEN));
             s.sqlMgr->selectRWY(QStringLiteral("A0"), true, q);
             // The script holds one drawRwy( call for each runway, so counting the calls counts
             // the runways read.
             return int(runwaysScript(*s.sqlMgr, q).count(QStringLiteral("drawRwy(")));
         }},
        {"start on the longest runway", FixtureDb::GEN, "RWY", runwayRow,
         [](CNavGlobalVar &) {
             QTableWidget grid;
             CFlightPlan plan(&grid);
             // Turns the latitude back into a count: if the longest runway read is row 1999, the
             // latitude is 171999 and the result 2000. If reading stopped after row 799, it is
             // 170799 and the result 800.
             return int(plan.startPosition(QStringLiteral("A0")).latitude - 170000.0) + 1;
         }},
        {"airways through a point", FixtureDb::ROUTE, "ATSROUTE", airwayRow,
         [](CNavGlobalVar &s) { return int(airwaysThroughPoint(*s.sqlMgr, s.dbROUTE, QStringLiteral("P")).size()); }},
        {"a procedure's points on the map", FixtureDb::ROUTE, "SIDSTAR", procedureRow,
         [](CNavGlobalVar &s) {
             ProcedureId id;
             id.valid = true;
             id.airport = QStringLiteral("LFPO");
             id.name = QStringLiteral("S1");
             QSqlQuery q(QSqlDatabase::database(s.dbROUTE));
             if (!selectProcedure(*s.sqlMgr, q, id))
                 return 0;
             return int(procedureMapScript(*s.sqlMgr, q).count(QStringLiteral("addPointToSS(")));
         }},
        {"an airport's procedures in the tree", FixtureDb::ROUTE, "SIDSTAR", procedureRow,
         [](CNavGlobalVar &s) {
             QTreeWidget sid;
             QTreeWidget star;
             QSqlQuery q(QSqlDatabase::database(s.dbROUTE));
             s.sqlMgr->selectSIDSTAR(QStringLiteral("LFPO"), true, q);
             if (!q.first())
                 return 0;
             addProceduresToTrees(*s.sqlMgr, q, &sid, &star);
             int points = 0;
             // The points are the children of the procedure's item, and the procedures are the
             // top-level items, so both levels are walked. Only the first tree is counted, as it
             // is where the rows made above appear.
             for (int i = 0; i < sid.topLevelItemCount(); ++i)
                 points += sid.topLevelItem(i)->childCount();
             return points;
         }},
        {"waypoint editor's countries", FixtureDb::GEN, "CTY", countryRow,
         [](CNavGlobalVar &) {
             CDialogWpt editor(175320, 8280, nullptr);
             return countryListSize(editor);
         },
         true},
        {"navaid editor's countries", FixtureDb::GEN, "CTY", countryRow,
         [](CNavGlobalVar &) {
             CDialogNav editor(175320, 8280, nullptr);
             return countryListSize(editor);
         },
         true},
        {"navaid editor's key number", FixtureDb::GEN, "NAV", numberedNavRow,
         [](CNavGlobalVar &) {
             // The first number no navaid of the key's beginning holds.
             CDialogNav editor(175320, 8280, nullptr);
             // Key "12001" without its first digit is 2001, and less one it is 2000: the numbers 1
             // to 2000 were all seen as taken. A read that stops early makes the editor offer a
             // lower number, one that a navaid may already hold.
             const auto *key = editor.findChild<QLineEdit *>(QStringLiteral("leUkey"));
             return key ? key->text().mid(1).toInt() - 1 : -1;
         },
         true},
    };
    return reads;
}

} // namespace

void TestDbFaults::readErrorIsNamedOnce_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("damaged");
    for (int i = 0; i < damagedReads().size(); ++i) {
        QTest::newRow(qPrintable(QStringLiteral("%1, damaged page").arg(damagedReads().at(i).name))) << i << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, whole").arg(damagedReads().at(i).name))) << i << false;
    }
}

// A damaged page shortens what the map, the search, the plan and the editors
// show of a table: one box names the database, the first time only.
void TestDbFaults::readErrorIsNamedOnce()
{
    QFETCH(int, path);
    QFETCH(bool, damaged);
    const DamagedRead &read = damagedReads().at(path);
    SimTree sim;
    QVERIFY(sim.isValid());
    const QString file = sim.dbPath(read.kind);
    {
        // Closed at the end of the block, as the damage must be done to a file no connection has
        // open. The program opens it afterwards and so has no good copy of the page in its cache.
        FixtureConnection c(file);
        QVERIFY(fill(c.db(), QLatin1String(read.table), damagedRows, read.row));
    }
    if (damaged)
        QVERIFY(damageLeafPage(file, read.byIndex) > 0);

    const QString startDir = QDir::currentPath();
    // The settings singleton reads its folder when it is first made, so the current folder is
    // changed before instance() is called.
    QVERIFY(QDir::setCurrent(sim.workingDir()));
    CNavGlobalVar *settings = CNavGlobalVar::instance();
    ModalDialogHelper dialogs;
    if (damaged)
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'a pas pu être lue en entier"));
    const bool started = settings->init(sim.simDir());
    // The same read is done twice in one session. The second one meets the same damaged page but
    // may not raise a second box, and it must show as many rows as the first.
    const int first = started ? read.shown(*settings) : -1;
    const int again = started ? read.shown(*settings) : -1;
    // The singleton is released and the folder restored before the first check. A failing check
    // returns at once, and the next data row would otherwise start with the settings and
    // connections of this one.
    CNavGlobalVar::release();
    QDir::setCurrent(startDir);
    QVERIFY(started);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), damaged ? 1 : 0);
    QCOMPARE(again, first);
    if (damaged) {
        QVERIFY2(first < damagedRows, qPrintable(QString::number(first)));
        QVERIFY2(dialogs.seen().at(0).text.contains(QDir::toNativeSeparators(file)), qPrintable(dialogs.seen().at(0).text));
    } else {
        QCOMPARE(first, damagedRows);
    }
}

void TestDbFaults::runwayReadErrorIsNamedOnce_data()
{
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("no index, whole") << false << false;
    QTest::newRow("no index, damaged") << false << true;
    QTest::newRow("indexed, whole") << true << false;
    QTest::newRow("indexed, damaged") << true << true;
}

// A damaged RWY page shortens the runways the search lists for its airports, read in one
// statement or by airport: one box names the database.
void TestDbFaults::runwayReadErrorIsNamedOnce()
{
    QFETCH(bool, indexed);
    QFETCH(bool, damaged);
    constexpr int runways = 2000;
    QTemporaryDir tmp;
    // With an index on the table the search reads the runways airport by airport, and without one
    // it reads them in a single statement. The damage goes to a page of the RWY table in both
    // cases, since the index argument is left out below.
    const QString path = tmp.filePath(QStringLiteral("GEN.db"));
    QVERIFY(FixtureDb::create(path, FixtureDb::GEN, indexed));
    {
        FixtureConnection c(path);
        QVERIFY(fill(c.db(), QStringLiteral("APT"), 2, aptRow));
        QVERIFY(fill(c.db(), QStringLiteral("RWY"), runways, [](int i) {
            QVariantMap row = FixtureDb::distinctRow(QStringLiteral("RWY"), i + 1);
            // The runways alternate between the two airports, 1000 each, so reading either airport
            // goes through the whole table and its damaged page.
            row[QStringLiteral("rapt")] = QStringLiteral("A%1").arg(i % 2);
            row[QStringLiteral("rhid")] = QStringLiteral("R%1").arg(i);
            return row;
        }));
    }
    if (damaged)
        QVERIFY(damageLeafPage(path) > 0);

    // Opened under the name "GEN.db", after the damage, because the search finds its database by
    // connection name. The waypoint connection is left empty.
    FixtureConnection gen(path, QStringLiteral("GEN.db"));
    SqlMgr sql;
    ModalDialogHelper dialogs;
    if (damaged)
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'a pas pu être lue en entier"));
    std::vector<std::unique_ptr<CFpWaypoint>> points;
    const QList<NavSearchResult> found = searchAll(&sql, gen.name(), QString(), points);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), damaged ? 1 : 0);
    // A runway gives two results, one for each end, so a whole file gives 4000 of them. Whatever
    // is not a runway end must be one of the 2 airports, which are found even when the runways are
    // cut short.
    int ends = 0;
    for (const NavSearchResult &r : found)
        ends += r.kind == NavSearchKind::RunwayEnd;
    QCOMPARE(found.size() - ends, 2);
    if (damaged) {
        QVERIFY(ends < 2 * runways);
        QVERIFY2(dialogs.seen().at(0).text.contains(QDir::toNativeSeparators(path)), qPrintable(dialogs.seen().at(0).text));
    } else {
        QCOMPARE(ends, 2 * runways);
    }
}

// ---- files that are no whole database, and databases that are not there ----

void TestDbFaults::shortFileIsNamedAtStart_data()
{
    // The number of bytes to keep, or a marker: -1 leaves the file whole and -2 overwrites its
    // first byte.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("reason"); // empty: GEN.db is taken
    QTest::newRow("60 bytes") << 60 << "60 octets, moins que les 100 de l'en-tête d'une base SQLite";
    QTest::newRow("99 bytes") << 99 << "99 octets, moins que les 100 de l'en-tête d'une base SQLite";
    // 100 bytes are a complete header, so the program's own check on length passes and it is
    // SQLite that finds the pages missing. An empty file, in the next row, is a valid new database
    // to SQLite and is accepted.
    QTest::newRow("100 bytes: SQLite's own reason") << 100 << "database disk image is malformed";
    QTest::newRow("empty: a new database") << 0 << "";
    QTest::newRow("whole") << -1 << "";
    QTest::newRow("no header") << -2 << "l'en-tête d'une base SQLite manque";
}

// The start of a real database, cut short: named once at start, as any file
// that is no database, instead of every query failing on it.
void TestDbFaults::shortFileIsNamedAtStart()
{
    QFETCH(int, bytes);
    QFETCH(QString, reason);
    SimTree sim;
    QVERIFY(sim.isValid());
    const QString path = sim.dbPath(FixtureDb::GEN);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The length is given because the signature ends with a zero byte, which a plain C string
    // would drop. The check makes sure that the file being cut really was a database.
    QVERIFY(file.read(16) == QByteArray("SQLite format 3\0", 16));
    if (bytes >= 0)
        QVERIFY(file.resize(bytes));
    if (bytes == -2) { // a whole file whose first byte is gone
        QVERIFY(file.seek(0));
        QVERIFY(file.write("X", 1) == 1);
    }
    // Taken after the cut, so that the last check can show that the start left the refused file
    // alone.
    const qint64 size = file.size();
    file.close();
    ModalDialogHelper dialogs;
    if (!reason.isEmpty())
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Base de données illisible"));
    // init() succeeds even when GEN is refused: one unreadable file does not stop the program, it
    // only leaves dbGEN empty.
    CGlobalVar root;
    QVERIFY(root.init(sim.simDir()));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), reason.isEmpty() ? 0 : 1);
    if (reason.isEmpty()) {
        QCOMPARE(root.dbGEN, QStringLiteral("GEN.db"));
        return;
    }
    QCOMPARE(dialogs.seen().at(0).text,
             QStringLiteral("Le fichier %1 n'est pas une base de données SQLite lisible (%2).\nIl est ignoré.")
                 .arg(QDir::toNativeSeparators(path), reason));
    QVERIFY(root.dbGEN.isEmpty());
    QVERIFY(root.missingKinds.isEmpty()); // named by its own box
    QCOMPARE(QFileInfo(path).size(), size); // left as it was
}

void TestDbFaults::missingKindIsNamedOnce_data()
{
    QTest::addColumn<QString>("inPlace");
    QTest::newRow("no GEN file") << "nothing";
    QTest::newRow("folder GEN.db") << "folder";
}

// No GEN database: its kind is named once, the queries that need it fail
// without a box each.
void TestDbFaults::missingKindIsNamedOnce()
{
    QFETCH(QString, inPlace);
    SimTree sim;
    QVERIFY(sim.isValid());
    const QString path = sim.dbPath(FixtureDb::GEN);
    // The fixture's GEN.db is removed first; in the folder case a directory then takes its exact
    // name, which a search by name alone would accept.
    QVERIFY(QFile::remove(path));
    if (inPlace == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));

    ModalDialogHelper dialogs;
    CGlobalVar root;
    QVERIFY(root.init(sim.simDir()));
    QVERIFY(root.dbGEN.isEmpty());
    // The two cases need different texts: a folder is named by its own path, while a missing file
    // is reported with the pattern looked for and the folder searched.
    const QString expected = inPlace == QLatin1String("folder")
                                 ? QStringLiteral("GEN : %1 n'est pas un fichier").arg(QDir::toNativeSeparators(path))
                                 : QStringLiteral("GEN : aucun fichier GEN*.db dans %1")
                                       .arg(QDir::toNativeSeparators(sim.sqlDir()));
    QCOMPARE(root.missingKinds, QStringList{expected});

    std::vector<std::unique_ptr<CFpWaypoint>> points;
    // These reads run with an empty GEN name. No answer was prepared for any box, so a box raised
    // by one of them shows up in problems() or in the count, which must stay 0.
    searchAll(root.sqlMgr, root.dbGEN, root.dbWPT, points);
    QVERIFY(!airportMarkersScript(root, LayerStates()).loaded);
    QVERIFY(!navaidMarkersScript(root, LayerStates()).loaded);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), 0);
}

// ---- the import's report ----

void TestDbFaults::importReportKeepsBoundedErrorLines_data()
{
    QTest::addColumn<int>("failing");
    // The limit itself, one above it and far above it: the first must show no line for a
    // remainder, the second a remainder of 1.
    QTest::newRow("as many as are kept") << CIODataBase::keptErrorLimit;
    QTest::newRow("one more") << CIODataBase::keptErrorLimit + 1;
    QTest::newRow("many more") << 5000;
}

// A file of many failing records keeps the first error lines and counts the
// rest, in the object and in the report.
void TestDbFaults::importReportKeepsBoundedErrorLines()
{
    QFETCH(int, failing);
    CsvImportFixture f;
    QStringList text{CsvLines::nav(QStringLiteral("K1"))};
    for (int i = 0; i < failing; ++i)
        text << QStringLiteral("GEN;NAV;+;short%1").arg(i);
    QVERIFY(f.writeFile(QStringLiteral("update.csv"), (text.join('\n') + '\n').toUtf8()));
    QFile file(f.path(QStringLiteral("update.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Il y a eu des erreurs"));
    CIODataBase io;
    QVERIFY(!io.importDB(file, &f.settings));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));

    const int kept = qMin(failing, int(CIODataBase::keptErrorLimit));
    QCOMPARE(io.errorCount(), failing);
    QCOMPARE(io.errors.size(), kept);
    QVERIFY2(io.errors.last().startsWith(QStringLiteral("Ligne %1 :").arg(kept + 1)), qPrintable(io.errors.last()));
    const QString report = dialogs.seen().at(0).text;
    QVERIFY2(report.contains(QStringLiteral("1 enregistrement(s) appliqué(s), %1 en échec").arg(failing)),
             qPrintable(report));
    QCOMPARE(report.count(QStringLiteral("Ligne ")), kept);
    QCOMPARE(report.contains(QStringLiteral("Ligne %1 :").arg(kept + 2)), false);
    // The remainder line appears only when something was left out. With one failure above the
    // limit it reads "... et 1 autre(s)"; exactly at the limit there must be no such line, not
    // even one with 0.
    QCOMPARE(report.contains(QStringLiteral("... et %1 autre(s)").arg(failing - kept)), failing > kept);
    QCOMPARE(report.contains(QStringLiteral("autre(s)")), failing > kept);
    QCOMPARE(f.rows(FixtureDb::GEN, QStringLiteral("SELECT ukey FROM NAV")), QStringList{"K1"});
}

int main(int argc, char **argv)
{
    // Made before the mode is chosen, because the child shows message boxes too and widgets need a
    // QApplication.
    QApplication app(argc, argv);
    const QString lockedFolder = qEnvironmentVariable(lockedVersionChildEnv);
    // The child runs its steps and leaves with their result, without starting any test. Running
    // the tests here would start further children, as they inherit the variable.
    if (!lockedFolder.isEmpty())
        return runLockedVersionChild(lockedFolder);
    TestDbFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dbfaults.moc"
