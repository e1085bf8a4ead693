/*
 * Finds the airways that touch a clicked map point and lets the user pick one.
 * chooseAirwayThroughPoint reduces a marker title to its identifier, queries ATSROUTE through
 * airwaysThroughPoint, falls back to the navaid title if the first finds nothing, and confirms the
 * choice with airwayHasSegments. The lookups return empty or false when a statement can't run, so
 * callers see no difference between that and no match.
 */
#include "airways.h"

#include <QCoreApplication>
#include <QDebug>
#include <QInputDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "sqlmgr.h"

namespace {

// Bound as text even when empty: a null QString would bind as NULL and match nothing.
QString boundText(const QString &text)
{
    return text.isNull() ? QString("") : text;
}

void tellNoAirway(QWidget *parent, const QString &pointIdent)
{
    QMessageBox::information(parent, QCoreApplication::translate("MainWindow", "Voies aériennes"),
                             QCoreApplication::translate("MainWindow", "Le point %1 n'appartient à aucune voie aérienne").arg(pointIdent),
                             QMessageBox::Ok);
}

} // namespace

QString airwayPointIdentifier(const QString &markerTitle)
{
    const QString title = markerTitle.trimmed();
    // Names may hold hyphens; the key after the last one holds none.
    const int hyphen = title.lastIndexOf(QLatin1Char('-'));
    // "AB-CD-123" gives "AB-CD", and a title whose only hyphen comes first gives an empty
    // identifier.
    return hyphen < 0 ? title : title.left(hyphen);
}

QStringList airwaysThroughPoint(SqlMgr &sql, const QString &routeConnection, const QString &pointIdent)
{
    QStringList routes;
    // The false argument keeps Qt from opening a closed connection; prepare() then fails and the
    // list stays empty.
    QSqlQuery q(QSqlDatabase::database(routeConnection, false));
    // Has to be set before the statement is prepared; rows are read once, so the driver need not
    // cache them.
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT aaid FROM ATSROUTE WHERE nvi1 = ? OR nvi2 = ?")))
        return routes;
    q.addBindValue(boundText(pointIdent));
    q.addBindValue(boundText(pointIdent));
    if (!q.exec()) {
        sql.reportReadError(q); // the first row's page damaged; no ROUTE database is no error
        return routes;
    }
    while (q.next()) {
        // A point inside a route ends one segment and begins the next, so segments A-B and B-C
        // both match B and would list their route twice.
        const QString route = q.value(0).toString();
        if (!routes.contains(route))
            routes.append(route);
    }
    // next() also returns false on a read error. Routes collected before it are still returned.
    sql.reportReadError(q);
    return routes;
}

bool airwayHasSegments(SqlMgr &sql, const QString &routeConnection, const QString &routeIdent)
{
    QSqlQuery q(QSqlDatabase::database(routeConnection, false));
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT 1 FROM ATSROUTE WHERE aaid = ? LIMIT 1")))
        return false;
    q.addBindValue(boundText(routeIdent));
    if (!q.exec()) {
        sql.reportReadError(q);
        return false;
    }
    if (q.next())
        return true;
    sql.reportReadError(q);
    return false;
}

QString chooseAirwayThroughPoint(QWidget *parent, SqlMgr &sql, const QString &routeConnection,
                                 const QString &wptTitle, const QString &navTitle)
{
    // Without a waypoint title nothing is looked up, even if navTitle holds text.
    if (wptTitle.isEmpty())
        return QString();

    QString point = airwayPointIdentifier(wptTitle);
    QStringList routes = airwaysThroughPoint(sql, routeConnection, point);
    if (routes.isEmpty()) {
        if (navTitle.isEmpty())
            return QString();
        // Reusing point makes the dialog and the messages name the identifier that was searched
        // last.
        point = airwayPointIdentifier(navTitle);
        routes = airwaysThroughPoint(sql, routeConnection, point);
        if (routes.isEmpty()) {
            tellNoAirway(parent, point);
            return QString();
        }
    }

    bool ok = false;
    const QString choice = QInputDialog::getItem(parent, QCoreApplication::translate("MainWindow", "Voie aérienne"),
                                                 QCoreApplication::translate("MainWindow", "Liste des voies passant par le point %1").arg(point),
                                                 routes, 0, false, &ok);
    // A row with a NULL aaid appears as an empty entry; picking it counts as no choice.
    if (!ok || choice.isEmpty())
        return QString();
    qDebug() << "selected" << choice;
    if (!airwayHasSegments(sql, routeConnection, choice)) {
        tellNoAirway(parent, point);
        return QString();
    }
    return choice;
}
