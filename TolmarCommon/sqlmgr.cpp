#include "sqlmgr.h"

#include <QDebug>
#include <QFile>
#include <QMessageBox>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

// One step in a lookup's cascade. The contains flag has no effect on an exact search.
struct SqlMgr::KeyColumn
{
    const char *name;
    bool contains; // non-exact form: "%key%" instead of "key%"
};

namespace {

constexpr int journalSizeLimitBytes = 1 << 20;

// A null QString binds as SQL NULL, which equals nothing; an empty key means
// the empty text.
QString boundText(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

SqlMgr::SqlMgr() : QObject(nullptr) {}

SqlMgr::~SqlMgr() = default;

void SqlMgr::addDB(QString name, QString dir)
{
    if (QSqlDatabase::contains(name)) {
        db = QSqlDatabase::database(name, true);
        return;
    }
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral("%1/%2").arg(dir, name));
    if (busyTimeoutMs != defaultBusyTimeoutMs)
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    // A connection of that name made anew: what was said of an earlier one no longer holds.
    m_untuned.remove(name);
    m_deferredVersions.remove(name);
    m_readErrorReported.remove(name);
    if (db.open()) {
        if (!tune(db)) {
            // Each statement would wait again: the version check takes it as in use.
            m_untuned.insert(name);
            qWarning().noquote() << Q_FUNC_INFO << name << "is locked by another program";
        }
        qDebug() << db.databaseName() << "is open";
    } else {
        QMessageBox::critical(nullptr, tr("Ouverture de la base de données impossible."),
                              tr("Impossible d\"établir la connexion avec %1.").arg(name),
                              QMessageBox::Ok);
        qDebug() << "Database not found" << name << dir;
    }
}

bool SqlMgr::tune(const QSqlDatabase &db)
{
    QSqlQuery pragma(db);
    // The first statement reads the file: a lock held past the busy wait shows here.
    if (!pragma.exec(QStringLiteral("PRAGMA synchronous = OFF")) && isLockError(pragma.lastError()))
        return false;
    // The rollback journal lives in a file beside the database, so that a
    // process killed in the middle of a statement leaves one for the next
    // opener to roll back. PERSIST keeps the file between statements (the
    // cheapest of the modes on disk: the import commits every record) and
    // the database file's format as the simulator reads it, which WAL
    // would change; a journal grown by a large statement is cut back after
    // it. synchronous = OFF is no risk for a killed process: what it wrote
    // is the system's already.
    pragma.exec(QStringLiteral("PRAGMA journal_mode = PERSIST"));
    pragma.exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(journalSizeLimitBytes));
    return true;
}

QStringList SqlMgr::tuneLockedConnections(bool wait)
{
    QStringList freed;
    for (auto name = m_untuned.begin(); name != m_untuned.end();) {
        const QSqlDatabase db = QSqlDatabase::database(*name, false);
        QSqlQuery timeout(db);
        if (!wait)
            timeout.exec(QStringLiteral("PRAGMA busy_timeout = 0")); // the connection's own setting: no file read
        const bool tuned = tune(db);
        if (!wait)
            timeout.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs));
        if (tuned) {
            freed << *name;
            name = m_untuned.erase(name);
        } else {
            ++name;
        }
    }
    // Once no handle of the loop holds them: a mismatch removes the connection.
    for (const QString &name : freed)
        checkDeferredVersion(name);
    return freed;
}

QStringList SqlMgr::lockedConnections() const
{
    QStringList names(m_untuned.begin(), m_untuned.end());
    names.sort();
    return names;
}

namespace {

// SQLite accepts a file too short to hold its header as an empty database,
// every query of which then fails: a file that is not whole is named at once.
QString notWholeDatabase(const QString &path)
{
    static const QByteArray header("SQLite format 3\0", 16);
    constexpr qint64 headerBytes = 100;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return QString(); // an empty file is a new database
    if (file.size() < headerBytes)
        return SqlMgr::tr("%1 octets, moins que les %2 de l'en-tête d'une base SQLite")
            .arg(file.size())
            .arg(headerBytes);
    if (file.read(header.size()) != header)
        return SqlMgr::tr("l'en-tête d'une base SQLite manque");
    return QString();
}

} // namespace

// The version of a database that was locked when checkDBVersion opened it,
// read now that the lock is gone; a wrong one ends the program as at start.
void SqlMgr::checkDeferredVersion(const QString &name)
{
    const auto expected = m_deferredVersions.constFind(name);
    if (expected == m_deferredVersions.constEnd())
        return;
    const int wanted = *expected;
    m_deferredVersions.erase(expected);
    int found = 0;
    {
        QSqlQuery q(QSqlDatabase::database(name, false));
        if (!q.exec(QStringLiteral("PRAGMA user_version;")) || !q.next()) {
            qWarning().noquote() << Q_FUNC_INFO << name << "version not read:" << q.lastError().text();
            return;
        }
        found = q.value(0).toInt();
    }
    if (found != wanted)
        endOnVersionMismatch(name, wanted, found);
}

bool SqlMgr::checkDBVersion(QDir dir, QString name, int expected)
{
    addDB(name, dir.path());
    int found = 0;
    bool read = true;
    QString unreadable;
    {
        const QSqlDatabase conn = QSqlDatabase::database(name, true);
        QSqlQuery q(conn);
        const bool locked = m_untuned.contains(name);
        if (locked || !q.exec(QStringLiteral("PRAGMA user_version;")) || !q.next()) {
            if (!conn.isOpen())
                return false; // addDB has told it
            if (locked || isLockError(q.lastError())) {
                // In use, not damaged: the connection stays, and its queries
                // work once the other program lets go; its version is checked
                // then (tuneLockedConnections).
                m_untuned.insert(name);
                m_deferredVersions.insert(name, expected);
                const QString path = QDir::toNativeSeparators(dir.filePath(name));
                qWarning().noquote() << Q_FUNC_INFO << path << "in use by another program";
                QMessageBox::warning(nullptr, tr("Base de données occupée"),
                                     tr("La base de données %1 est utilisée par un autre programme.\n"
                                        "Elle sera lue dès qu'il l'aura libérée.")
                                         .arg(path),
                                     QMessageBox::Ok);
                return true;
            }
            // SQLite opens any file; only the first read shows one that is no
            // database (a text file, a file cut short).
            read = false;
            unreadable = q.lastError().databaseText();
            if (unreadable.isEmpty())
                unreadable = q.lastError().text();
        } else {
            found = q.value(0).toInt();
        }
    }
    // Before SQLite's own reason: it calls a file cut short anything from
    // "malformed" to a sound empty database.
    const QString cut = notWholeDatabase(dir.filePath(name));
    if (!cut.isEmpty()) {
        read = false;
        unreadable = cut;
    }
    if (!read) {
        // Named once here, then missing like any absent database.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        const QString path = QDir::toNativeSeparators(dir.filePath(name));
        QMessageBox::critical(nullptr, tr("Base de données illisible"),
                              tr("Le fichier %1 n'est pas une base de données SQLite lisible (%2).\nIl est ignoré.")
                                  .arg(path, unreadable),
                              QMessageBox::Ok);
        qWarning().noquote() << Q_FUNC_INFO << path << unreadable;
        return false;
    }
    if (found == expected)
        return true;
    endOnVersionMismatch(name, expected, found);
}

void SqlMgr::endOnVersionMismatch(const QString &name, int expected, int found)
{
    // No handle may outlive the removal, or QtSql warns that it is in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    QMessageBox::critical(nullptr, tr("Erreur de version de base de données"),
                          tr("%1 : La version attendue est %2.\nLa version trouvée est %3.\n"
                             "Le programme va s'arréter.")
                              .arg(name, QString::number(expected), QString::number(found)),
                          QMessageBox::Ok);
    qCritical().noquote() << QStringLiteral("CGlobalVar::initDB %1 : erreur de version").arg(name);
    // Ends here with status 1: no abort and core dump, and no destructor runs,
    // so the settings are not saved and no half-built window is torn down.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

bool SqlMgr::selectAll(QSqlQuery &q, QString table)
{
    if (!isLockedSinceStart(q) && q.exec(QStringLiteral("SELECT * from %1;").arg(table)))
        return true;
    reportLookupFailure(q);
    return false;
}

bool SqlMgr::selectWhere(QSqlQuery &q, const QString &table, const QString &condition, const QVariantList &values)
{
    if (!isLockedSinceStart(q) && q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, condition))) {
        for (const QVariant &value : values)
            q.addBindValue(value);
        if (q.exec())
            return true;
    }
    reportLookupFailure(q);
    return false;
}

// A database still locked since it was opened was named then: its reads are
// not tried, each would wait for the lock and fail.
bool SqlMgr::isLockedSinceStart(const QSqlQuery &q) const
{
    if (m_untuned.isEmpty() || !m_untuned.contains(connectionOf(q)))
        return false;
    qDebug().noquote() << Q_FUNC_INFO << "still locked:" << connectionOf(q);
    return true;
}

// A read statement that failed (or was not tried). False when the next
// statement on the database would fail as well: it is not there (named once
// at start-up), it is locked, a box for each statement would say nothing more.
bool SqlMgr::reportLookupFailure(QSqlQuery &q)
{
    if (!q.driver() || !q.driver()->isOpen() || isLockedSinceStart(q)) {
        qDebug().noquote() << Q_FUNC_INFO << "no database:" << q.lastQuery();
        return false;
    }
    if (!reportReadError(q))
        showError(q);
    return !isLockError(q.lastError());
}

int SqlMgr::sqliteCode(const QSqlError &error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    return isNumber ? code & 0xff : -1; // extended codes keep the primary one in their low byte
}

bool SqlMgr::isLockError(const QSqlError &error)
{
    enum { Busy = 5, Locked = 6 };
    const int code = sqliteCode(error);
    return code == Busy || code == Locked;
}

bool SqlMgr::isReadError(const QSqlError &error)
{
    enum { IoError = 10, Corrupt = 11, NotADatabase = 26 };
    const int code = sqliteCode(error);
    return code == IoError || code == Corrupt || code == NotADatabase;
}

QString SqlMgr::connectionOf(const QSqlQuery &q)
{
    if (!q.driver())
        return QString();
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names)
        if (QSqlDatabase::database(name, false).driver() == q.driver())
            return name;
    return QString();
}

bool SqlMgr::reportReadError(const QSqlQuery &q)
{
    if (!isReadError(q.lastError()))
        return false;
    const QString connection = connectionOf(q);
    const QString reason = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
    qWarning().noquote() << Q_FUNC_INFO << connection << reason << q.lastQuery();
    if (m_readErrorReported.contains(connection))
        return true;
    m_readErrorReported.insert(connection);
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    const QString file = QDir::toNativeSeparators(db.databaseName().isEmpty() ? connection : db.databaseName());
    QMessageBox::warning(nullptr, tr("Base de données illisible"),
                         tr("La base de données %1 n'a pas pu être lue en entier (%2).\n"
                            "Les données qui suivent l'erreur manquent à la carte et aux recherches.")
                             .arg(file, reason),
                         QMessageBox::Ok);
    return true;
}

void SqlMgr::showError(QSqlQuery &q)
{
    // The box blocks until the user closes it, and a lookup shows one for each column that fails.
    QMessageBox::information(nullptr, tr("SQL Error"),
                             QStringLiteral("One of the query failed to execute.Error detail: %1 %2")
                                 .arg(q.lastQuery(), q.lastError().text()),
                             QMessageBox::Ok);
}

bool SqlMgr::lookup(const char *table, const KeyColumn *columns, int count,
                    const QString &key, bool exact, QSqlQuery &query, const char *order)
{
    if (isLockedSinceStart(query))
        return false;
    for (int i = 0; i < count; ++i) {
        const KeyColumn &c = columns[i];
        QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 %3 ?")
                          .arg(QLatin1String(table), QLatin1String(c.name),
                               exact ? QStringLiteral("=") : QStringLiteral("LIKE"));
        if (order)
            sql += QStringLiteral(" ORDER BY ") + QLatin1String(order);
        QString value;
        if (exact)
            value = boundText(key);
        else if (c.contains)
            value = QLatin1Char('%') + key + QLatin1Char('%');
        else
            value = key + QLatin1Char('%');

        bool ran = query.prepare(sql);
        if (ran) {
            query.addBindValue(value);
            ran = query.exec();
        }
        if (!ran) {
            if (!reportLookupFailure(query))
                return false; // no database: every column would say the same
            continue;
        }
        if (query.first())
            return true;
        reportReadError(query);
    }
    return false;
}

// Matches by equality only. An empty or null key removes rows holding empty text, not those
// holding NULL.
bool SqlMgr::remove(const char *table, const char *column, const QString &key, QSqlQuery &query)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                            .arg(QLatin1String(table), QLatin1String(column));
    if (!query.prepare(sql)) {
        showError(query);
        return false;
    }
    query.addBindValue(boundText(key));
    if (!query.exec()) {
        showError(query);
        return false;
    }
    return true;
}

// One line per lookup: table and its key columns in cascade order.
#define SQLMGR_LOOKUP(fn, table, ...)                                                      \
    bool SqlMgr::fn(QString key, bool exact, QSqlQuery &query)                             \
    {                                                                                      \
        static const KeyColumn columns[] = {__VA_ARGS__};                                  \
        return lookup(table, columns, int(sizeof columns / sizeof columns[0]), key, exact, \
                      query);                                                              \
    }

// The order of entries is a priority: for ILS, a match on iapt ends the search, and iils, name and
// ikey are not tried.
SQLMGR_LOOKUP(selectAPT, "APT", {"ukey", false}, {"iden", false}, {"name", true})
SQLMGR_LOOKUP(selectNAV, "NAV", {"ukey", false}, {"iden", false}, {"name", true})
SQLMGR_LOOKUP(selectWPT, "WPT", {"ukey", false}, {"iden", false}, {"name", true})
SQLMGR_LOOKUP(selectILS, "ILS", {"iapt", false}, {"iils", false}, {"name", true}, {"ikey", true})
SQLMGR_LOOKUP(selectCOM, "COM", {"capt", false}, {"cnam", false}, {"ckey", true})
SQLMGR_LOOKUP(selectRWY, "RWY", {"rapt", false})
SQLMGR_LOOKUP(selectArcs, "Arcs", {"aKey", false})
SQLMGR_LOOKUP(selectNode, "Node", {"aKey", false})
SQLMGR_LOOKUP(selectPAVE, "PAVE", {"akey", false})
SQLMGR_LOOKUP(selectLIGHT, "LIGHT", {"akey", false})
SQLMGR_LOOKUP(selectMOD, "MOD", {"name", false})
SQLMGR_LOOKUP(selectTEXTURE, "TEXTURE", {"xname", false})
SQLMGR_LOOKUP(selectOBJByMday, "OBJ", {"mday", false})
SQLMGR_LOOKUP(selectFNM, "FNM", {"scene", false})
SQLMGR_LOOKUP(selectATSROUTE, "ATSROUTE", {"aaid", false})
SQLMGR_LOOKUP(selectBDRY, "BDRY", {"bkey", false})

#undef SQLMGR_LOOKUP

// The trees and the map read a procedure's rows as they come: its rows together,
// in sequence order, whatever order they were stored in.
bool SqlMgr::selectSIDSTAR(QString key, bool exact, QSqlQuery &query)
{
    // The count 2 below must follow the number of entries here.
    static const KeyColumn columns[] = {{"sapt", false}, {"strm", false}};
    return lookup("SIDSTAR", columns, 2, key, exact, query, "sapt, strm, styp, sqnm");
}

bool SqlMgr::selectOBJByScn(int scn, bool exact, QSqlQuery &query)
{
    // Number 12 binds as "12"; without exact the pattern is "12%", which also finds 120.
    static const KeyColumn columns[] = {{"scn", false}};
    return lookup("OBJ", columns, 1, QString::number(scn), exact, query);
}

#define SQLMGR_DELETE(fn, table, column) \
    bool SqlMgr::fn(QString key, QSqlQuery &query) { return remove(table, column, key, query); }

// A delete has no cascade and can cover less than its table's lookup: deleteILS looks at iapt
// alone. For SIDSTAR, one removes by strm whatever the sapt, the other by sapt whatever the strm.
SQLMGR_DELETE(deleteAPT, "APT", "ukey")
SQLMGR_DELETE(deleteNAV, "NAV", "ukey")
SQLMGR_DELETE(deleteWPT, "WPT", "ukey")
SQLMGR_DELETE(deleteILS, "ILS", "iapt")
SQLMGR_DELETE(deleteCOM, "COM", "capt")
SQLMGR_DELETE(deleteRWY, "RWY", "rapt")
SQLMGR_DELETE(deletePAVE, "PAVE", "akey")
SQLMGR_DELETE(deleteLIGHT, "LIGHT", "akey")
SQLMGR_DELETE(deleteMOD, "MOD", "name")
SQLMGR_DELETE(deleteTEXTURE, "TEXTURE", "xname")
SQLMGR_DELETE(deleteOBJByMday, "OBJ", "mday")
SQLMGR_DELETE(deleteOBJByScn, "OBJ", "scn")
SQLMGR_DELETE(deleteFNM, "FNM", "scene")
SQLMGR_DELETE(deleteATSROUTE, "ATSROUTE", "aaid")
SQLMGR_DELETE(deleteSIDSTARByStrm, "SIDSTAR", "strm")
SQLMGR_DELETE(deleteSIDSTARBySapt, "SIDSTAR", "sapt")
SQLMGR_DELETE(deleteBDRY, "BDRY", "bkey")

#undef SQLMGR_DELETE
