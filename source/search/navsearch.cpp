#include "navsearch.h"

#include "cfpwaypoint.h"
#include "sqlmgr.h"

#include <QHash>
#include <QIcon>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>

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

    // True when the airport has a runway, the query then standing on its first row.
    bool select(const QString &airportKey)
    {
        if (failed)
            return false;
        if (!prepared) {
            prepared = query.prepare(QStringLiteral("SELECT * FROM RWY WHERE rapt = ?"));
            if (!prepared) {
                // Reported once: every airport would fail the same way.
                failed = true;
                sql->showError(query);
                return false;
            }
        }
        query.addBindValue(airportKey.isNull() ? QString("") : airportKey);
        if (!query.exec()) {
            if (!sql->reportReadError(query))
                sql->showError(query);
            return false;
        }
        return query.next();
    }

    // After an airport's runways: a read error ended them early.
    void finish() { sql->reportReadError(query); }

    SqlMgr *sql;
    QSqlQuery query;
    bool prepared = false;
    bool failed = false;
};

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

    RunwayLookup runways(sql, sources.genConnection);
    forEachRow(sql, &SqlMgr::selectAPT, sources.genConnection, text, exact, [&](const QSqlQuery &apt) {
        CFpWaypoint *airport = newPoint();
        airport->loadAirport(apt);
        withDock(airport);
        const int airportIndex = results.size();
        results.append({NavSearchKind::Airport, airport, -1});

        if (!runways.select(airport->dbKey))
            return;
        do {
            CFpWaypoint *high = newPoint();
            high->loadRunwayEnd1(runways.query);
            results.append({NavSearchKind::RunwayEnd, high, airportIndex});
            CFpWaypoint *low = newPoint();
            low->loadRunwayEnd2(runways.query);
            results.append({NavSearchKind::RunwayEnd, low, airportIndex});
        } while (runways.query.next());
        runways.finish();
    });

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
