#ifndef SQLMGR_H
#define SQLMGR_H

#include <QDir>
#include <QObject>
#include <QSqlDatabase>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class QSqlError;

// SQLite connections, the database version check, the one SQL error report
// and the per-table catalogue of lookups and deletes.
//
// Connections live in QtSql's process-wide registry under the database file's
// name (e.g. "GEN.db"); a SqlMgr owns none of them, and destroying one leaves
// every connection registered and open.
//
// Lookups and deletes run on the query the caller made on the connection of
// the table's database (GEN, WPT, ROUTE, ...): the catalogue never picks a
// connection. Keys are always bound, never written into the statement.
class SqlMgr : public QObject
{
    Q_OBJECT
public:
    SqlMgr();
    ~SqlMgr() override;

    // Registers connection `name` (driver QSQLITE, file "<dir>/<name>"),
    // opens it and sets "PRAGMA synchronous = OFF", "PRAGMA journal_mode =
    // PERSIST" and a journal size limit of 1 MiB. A name already registered is used as
    // it stands, whatever dir says. An open failure shows the critical box
    // and leaves the connection registered and closed.
    void addDB(QString name, QString dir);

    // addDB(name, dir.path()), then compares "PRAGMA user_version" with
    // expected. True when equal; false when the database could not be opened
    // (addDB has reported it) or opened but could not be read (not an SQLite
    // database, shorter than SQLite's header or without it, or damaged: a box
    // names the file and the reason, and the connection is removed). A
    // database another program holds locked past the busy wait is named as in
    // use and kept (true): its queries work once the lock is released, and its
    // version is compared when tuneLockedConnections finds it free. On a
    // mismatch (then or now) the connection is removed, the version box names
    // the file, and the process ends with exit status 1 without returning
    // (settings are not saved).
    bool checkDBVersion(QDir dir, QString name, int expected);

    // "SELECT * from <table>;" on q; table is a name written in the calling
    // code. Reports a failure (as the lookups do); q stands before the first
    // row on success.
    bool selectAll(QSqlQuery &q, QString table);
    // "SELECT * FROM <table> WHERE <condition>" on q with values bound to its
    // placeholders in order; table and condition are written in the calling
    // code, values only ever bound. Reports a failure as selectAll does.
    bool selectWhere(QSqlQuery &q, const QString &table, const QString &condition, const QVariantList &values);

    // The one report of a failed statement: q's last statement and error.
    void showError(QSqlQuery &q);

    // The primary SQLite result code of a failed statement (SQLITE_BUSY 5,
    // SQLITE_CORRUPT 11...); -1 when the error carries none.
    static int sqliteCode(const QSqlError &error);
    // Another program holds the database's lock past the busy wait.
    static bool isLockError(const QSqlError &error);
    // A statement that could not read the database's file: a damaged page,
    // an I/O error, a file that is no database.
    static bool isReadError(const QSqlError &error);
    // Reads stop at such an error as at the last row. True when q stopped on
    // one; the first time for its database in this session a box names the
    // database and says that its data are incomplete (then only the debug
    // stream), since every later read would say the same.
    bool reportReadError(const QSqlQuery &q);
    // Connection name of the database q runs on; empty when none.
    static QString connectionOf(const QSqlQuery &q);

    // Sets on the connections that were locked when addDB opened them the
    // pragmas it could not set then (they keep SQLite's defaults meanwhile:
    // a journal on disk, writes waited for); those still locked wait once
    // more, or, without wait, fail at once. A freed database whose version
    // checkDBVersion could not read is checked now, with the same outcome.
    // Returns the connections freed.
    QStringList tuneLockedConnections(bool wait = true);
    // The connections still locked since addDB opened them.
    QStringList lockedConnections() const;

    // Lookups: try the table's key columns in order, equality when exact,
    // otherwise LIKE "key%" (begins-with) or "%key%" (contains) as listed;
    // the first column that yields a row wins and the query is left on that
    // row (still scrollable). A failed statement is reported and counts as a
    // column without a row; a read error is reported by reportReadError, and
    // a database that is not there (named at start-up) is not reported again.
    // True when a row was found.
    bool selectAPT(QString key, bool exact, QSqlQuery &query);      // ukey, iden, name~
    bool selectNAV(QString key, bool exact, QSqlQuery &query);      // ukey, iden, name~
    bool selectWPT(QString key, bool exact, QSqlQuery &query);      // ukey, iden, name~
    bool selectILS(QString key, bool exact, QSqlQuery &query);      // iapt, iils, name~, ikey~
    bool selectCOM(QString key, bool exact, QSqlQuery &query);      // capt, cnam, ckey~
    bool selectRWY(QString key, bool exact, QSqlQuery &query);      // rapt
    bool selectArcs(QString key, bool exact, QSqlQuery &query);     // aKey
    bool selectNode(QString key, bool exact, QSqlQuery &query);     // aKey
    bool selectPAVE(QString key, bool exact, QSqlQuery &query);     // aKey (TXY Pave)
    bool selectLIGHT(QString key, bool exact, QSqlQuery &query);    // aKey (TXY Light)
    bool selectMOD(QString key, bool exact, QSqlQuery &query);      // name
    bool selectTEXTURE(QString key, bool exact, QSqlQuery &query);  // xname
    bool selectOBJByMday(QString key, bool exact, QSqlQuery &query);// mday
    bool selectOBJByScn(int scn, bool exact, QSqlQuery &query);     // scn, as decimal text
    bool selectFNM(QString key, bool exact, QSqlQuery &query);      // scene
    bool selectATSROUTE(QString key, bool exact, QSqlQuery &query); // aaid
    bool selectSIDSTAR(QString key, bool exact, QSqlQuery &query);  // sapt, strm; see below
    bool selectBDRY(QString key, bool exact, QSqlQuery &query);     // bkey
    // (~ marks the contains form; the others are begins-with.)
    // SIDSTAR rows come by airport, name and type, each procedure in sequence order.

    // Deletes: remove every row whose column equals key. True when the
    // statement ran (matched or not); a failure is reported and gives false.
    bool deleteAPT(QString key, QSqlQuery &query);           // ukey
    bool deleteNAV(QString key, QSqlQuery &query);           // ukey
    bool deleteWPT(QString key, QSqlQuery &query);           // ukey
    bool deleteILS(QString key, QSqlQuery &query);           // iapt
    bool deleteCOM(QString key, QSqlQuery &query);           // capt
    bool deleteRWY(QString key, QSqlQuery &query);           // rapt
    bool deletePAVE(QString key, QSqlQuery &query);          // aKey
    bool deleteLIGHT(QString key, QSqlQuery &query);         // aKey
    bool deleteMOD(QString key, QSqlQuery &query);           // name
    bool deleteTEXTURE(QString key, QSqlQuery &query);       // xname
    bool deleteOBJByMday(QString key, QSqlQuery &query);     // mday
    bool deleteOBJByScn(QString key, QSqlQuery &query);      // scn
    bool deleteFNM(QString key, QSqlQuery &query);           // scene
    bool deleteATSROUTE(QString key, QSqlQuery &query);      // aaid
    bool deleteSIDSTARByStrm(QString key, QSqlQuery &query); // strm
    bool deleteSIDSTARBySapt(QString key, QSqlQuery &query); // sapt
    bool deleteBDRY(QString key, QSqlQuery &query);          // bkey

    // The connection addDB last looked up or added.
    QSqlDatabase db;

    // How long a statement of a connection added afterwards waits for a lock
    // another program holds before it fails with "database is locked" (the
    // driver's own wait unless changed; tests shorten it).
    static constexpr int defaultBusyTimeoutMs = 5000;
    int busyTimeoutMs = defaultBusyTimeoutMs;

private:
    bool tune(const QSqlDatabase &db);
    bool reportLookupFailure(QSqlQuery &q);
    bool isLockedSinceStart(const QSqlQuery &q) const;
    void checkDeferredVersion(const QString &name);
    [[noreturn]] void endOnVersionMismatch(const QString &name, int expected, int found);
    QSet<QString> m_untuned; // connections that were locked when opened
    QHash<QString, int> m_deferredVersions; // version expected of each, checked once free
    QSet<QString> m_readErrorReported; // connections whose read error was shown
    struct KeyColumn;
    bool lookup(const char *table, const KeyColumn *columns, int count,
                const QString &key, bool exact, QSqlQuery &query, const char *order = nullptr);
    bool remove(const char *table, const char *column, const QString &key, QSqlQuery &query);
};

#endif // SQLMGR_H
