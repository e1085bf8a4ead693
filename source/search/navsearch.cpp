#include "navsearch.h"

#include "cfpwaypoint.h"
#include "sqlmgr.h"

#include <QHash>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVector>

namespace {

// The catalogue leaves the query on the first row of the statement that matched.
using Lookup = bool (SqlMgr::*)(QString, bool, QSqlQuery &);

template <typename RowFn>
void forEachRow(SqlMgr *sql, Lookup lookup, const QString &connection, const QString &key, bool exact,
                RowFn onRow)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    // Rows are read once, front to back: no need for the driver to keep them all.
    q.setForwardOnly(true);
    if (!(sql->*lookup)(key, exact, q))
        return;
    do {
        onRow(q);
    } while (q.next());
    // A damaged page ends the rows early: the results after it are missing.
    sql->reportReadError(q);
}

// A runway lookup by airport key, and the same for a list of keys (a JSON array).
const char *const runwaysOfOneAirport = "SELECT * FROM RWY WHERE rapt = ?";
const char *const runwaysOfAllAirports = "SELECT * FROM RWY WHERE rapt IN (SELECT value FROM json_each(?))";

// An airport found, with its runway ends (high end then low end per runway row) once read.
struct FoundAirport
{
    CFpWaypoint *point;
    QVector<CFpWaypoint *> ends;
};

// The key a runway row of the airport carries; a missing key is looked up as an empty one.
QString runwayKey(const CFpWaypoint *airport)
{
    return airport->dbKey.isNull() ? QString("") : airport->dbKey;
}

void addRunwayEnds(FoundAirport &airport, const QSqlQuery &runway,
                   const std::function<CFpWaypoint *()> &newPoint)
{
    CFpWaypoint *high = newPoint();
    high->loadRunwayEnd1(runway);
    CFpWaypoint *low = newPoint();
    low->loadRunwayEnd2(runway);
    airport.ends << high << low;
}

// The runways of one airport at a time, by its exact key: a prefix match would also bring the
// runways of every airport whose key merely begins with this one's. The statement is the
// catalogue's runway lookup, prepared once for all the airports of a search: preparing it
// anew per airport took most of the time of a search that lists many airports.
struct RunwayLookup
{
    RunwayLookup(SqlMgr *sql, const QString &connection)
        : sql(sql), query(QSqlDatabase::database(connection, false))
    {
        query.setForwardOnly(true);
    }

    void addRunways(FoundAirport &airport, const std::function<CFpWaypoint *()> &newPoint)
    {
        if (failed)
            return;
        if (!prepared) {
            prepared = query.prepare(QLatin1String(runwaysOfOneAirport));
            if (!prepared) {
                // Reported once: every airport would fail the same way.
                failed = true;
                sql->showError(query);
                return;
            }
        }
        query.addBindValue(runwayKey(airport.point));
        if (!query.exec()) {
            if (!sql->reportReadError(query))
                sql->showError(query);
            return;
        }
        while (query.next())
            addRunwayEnds(airport, query, newPoint);
        // A read error ends an airport's runways early.
        sql->reportReadError(query);
    }

    SqlMgr *sql;
    QSqlQuery query;
    bool prepared = false;
    bool failed = false;
};

// How the database means to read the runway table for a statement: the step of its plan that
// reads it ("SCAN RWY", "SEARCH RWY USING INDEX ... (rapt=?)"); empty when it cannot tell.
QString runwayAccess(const QSqlDatabase &db, const char *statement)
{
    static const QRegularExpression step(QStringLiteral("^(SCAN|SEARCH)( TABLE)? RWY\\b"));
    QSqlQuery plan(db);
    plan.setForwardOnly(true);
    if (!plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(statement)))
        return QString();
    plan.addBindValue(QString(""));
    if (!plan.exec())
        return QString();
    while (plan.next()) {
        const QString detail = plan.value(3).toString();
        if (step.match(detail).hasMatch())
            return detail;
    }
    return QString();
}

// Whether the runway table is declared with a collation: its keys may then match keys written
// otherwise (another case, trailing blanks), which only the database knows how to pair.
bool runwaysCollated(const QSqlDatabase &db)
{
    QSqlQuery schema(db);
    schema.setForwardOnly(true);
    if (!schema.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'RWY' COLLATE NOCASE"))
        || !schema.next())
        return true;
    return schema.value(0).toString().contains(QLatin1String("COLLATE"), Qt::CaseInsensitive);
}

// Without an index, each airport's lookup reads the whole runway table; with one, each lookup
// is a statement of its own. The runways of all the airports found then come from one
// statement, the database matching the rows against the list of keys as it would match each
// key. When it reads the table the same way for both (a scan of the table, or the same index
// searched by key), each key's rows come in the order its own lookup gives them. It does not
// apply when the two would read the table differently, or the table declares a collation.
bool oneReadApplies(const QString &connection)
{
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    const QString each = runwayAccess(db, runwaysOfOneAirport);
    return !each.isEmpty() && each == runwayAccess(db, runwaysOfAllAirports) && !runwaysCollated(db);
}

// The one read; false, with no runway kept, when the statement cannot run or a row comes back
// whose key is not one of the keys as written (the database compared them as numbers).
bool runwaysInOneRead(SqlMgr *sql, const QString &connection, QVector<FoundAirport> &airports,
                      const std::function<CFpWaypoint *()> &newPoint)
{
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    QHash<QString, QVector<int>> byKey;
    QJsonArray keys;
    for (int i = 0; i < airports.size(); ++i) {
        const QString key = runwayKey(airports.at(i).point);
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            byKey.insert(key, {i});
            keys.append(key);
        } else {
            it->append(i);
        }
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QLatin1String(runwaysOfAllAirports)))
        return false;
    query.addBindValue(QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)));
    if (!query.exec())
        return false;
    while (query.next()) {
        const auto it = byKey.constFind(query.value(RwyCol::rapt).toString());
        if (it == byKey.constEnd()) {
            for (FoundAirport &airport : airports)
                airport.ends.clear();
            return false;
        }
        for (int i : *it)
            addRunwayEnds(airports[i], query, newPoint);
    }
    // A read error ends the runways early.
    sql->reportReadError(query);
    return true;
}

} // namespace

QList<NavSearchResult> searchNavData(const NavSearchSources &sources, const QString &text, bool exact,
                                     int dockSpeed, int dockAltitude,
                                     const std::function<CFpWaypoint *()> &newPoint)
{
    QList<NavSearchResult> results;
    SqlMgr *sql = sources.sql;
    if (!sql)
        return results;

    auto withDock = [&](CFpWaypoint *point) {
        point->speed = dockSpeed;
        point->altitude = dockAltitude;
    };

    // Looked up airport by airport, the runways are read while the airports are: the open
    // airport statement keeps one read of the database for every lookup, where each lookup on
    // its own would start and end its own. How to read them is settled at the second airport:
    // a single airport has its own lookup, which costs no more than one read.
    QVector<FoundAirport> airports;
    RunwayLookup lookup(sql, sources.genConnection);
    enum { Undecided, ByAirport, OneRead } runwayRead = Undecided;
    forEachRow(sql, &SqlMgr::selectAPT, sources.genConnection, text, exact, [&](const QSqlQuery &apt) {
        CFpWaypoint *airport = newPoint();
        airport->loadAirport(apt);
        withDock(airport);
        airports.append(FoundAirport{airport, {}});
        if (airports.size() == 2) {
            runwayRead = oneReadApplies(sources.genConnection) ? OneRead : ByAirport;
            if (runwayRead == ByAirport)
                lookup.addRunways(airports.first(), newPoint);
        }
        if (runwayRead == ByAirport)
            lookup.addRunways(airports.last(), newPoint);
    });
    if (runwayRead == Undecided || (runwayRead == OneRead && !runwaysInOneRead(sql, sources.genConnection, airports, newPoint))) {
        for (FoundAirport &airport : airports)
            lookup.addRunways(airport, newPoint);
    }
    for (const FoundAirport &airport : airports) {
        const int airportIndex = results.size();
        results.append({NavSearchKind::Airport, airport.point, -1});
        for (CFpWaypoint *end : airport.ends)
            results.append({NavSearchKind::RunwayEnd, end, airportIndex});
    }

    forEachRow(sql, &SqlMgr::selectNAV, sources.genConnection, text, exact, [&](const QSqlQuery &nav) {
        CFpWaypoint *navaid = newPoint();
        navaid->loadNavaid(nav);
        withDock(navaid);
        results.append({NavSearchKind::Navaid, navaid, -1});
    });

    forEachRow(sql, &SqlMgr::selectWPT, sources.wptConnection, text, exact, [&](const QSqlQuery &wpt) {
        CFpWaypoint *waypoint = newPoint();
        waypoint->loadWaypoint(wpt);
        withDock(waypoint);
        results.append({NavSearchKind::Waypoint, waypoint, -1});
    });

    return results;
}

int dockNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QString navSearchIcon(NavSearchKind kind, int navaidType)
{
    switch (kind) {
    case NavSearchKind::Airport:
        return QStringLiteral(":/icon/images/Img08.bmp");
    case NavSearchKind::RunwayEnd:
        return QStringLiteral(":/icon/images/Img10.bmp");
    case NavSearchKind::Waypoint:
        return QStringLiteral(":/icon/images/Img12.bmp");
    case NavSearchKind::Navaid:
        switch (navaidType) {
        case 1: case 4: case 16: case 17:
            return QStringLiteral(":/icon/images/Img05.bmp");
        case 8: case 32:
            return QStringLiteral(":/icon/images/Img03.bmp");
        default:
            return QString();
        }
    }
    return QString();
}

void fillSearchTree(QTreeWidget *tree, const QList<NavSearchResult> &results)
{
    tree->clear();
    if (tree->columnCount() <= searchIndexColumn)
        tree->setColumnCount(searchIndexColumn + 1);
    tree->setColumnHidden(searchIndexColumn, true);

    // One icon object per picture: making one from its path for every item costs more than
    // the rest of the item.
    QHash<QString, QIcon> icons;
    QList<QTreeWidgetItem *> items;
    QList<QTreeWidgetItem *> topLevel;
    items.reserve(results.size());
    for (int i = 0; i < results.size(); ++i) {
        const NavSearchResult &r = results.at(i);
        const CFpWaypoint *p = r.point;
        auto *item = new QTreeWidgetItem;
        const QString icon = navSearchIcon(r.kind, p->navaidType);
        if (!icon.isEmpty()) {
            auto it = icons.find(icon);
            if (it == icons.end())
                it = icons.insert(icon, QIcon(icon));
            item->setIcon(0, *it);
        }
        item->setText(1, p->ident);
        if (r.kind != NavSearchKind::RunwayEnd)
            item->setText(2, p->country);
        item->setText(3, p->name);
        item->setText(4, p->dbKey);
        item->setText(searchIndexColumn, QString::number(i));
        items.append(item);
        if (r.parent >= 0 && r.parent < i)
            items.at(r.parent)->addChild(item);
        else
            topLevel.append(item);
    }
    // One insertion: the tree lays itself out once, not once per result.
    tree->addTopLevelItems(topLevel);
}

int searchResultIndex(const QTreeWidgetItem *item)
{
    if (!item)
        return -1;
    bool ok = false;
    const int index = item->text(searchIndexColumn).toInt(&ok, 10);
    return ok ? index : -1;
}
