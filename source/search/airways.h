#ifndef AIRWAYS_H
#define AIRWAYS_H

#include <QString>
#include <QStringList>

class QWidget;
class SqlMgr;

// The airways (ATS routes) of the ROUTE database that pass through a map point.

// A marker title's point identifier: the trimmed title up to its last "-", where its key
// begins (all of it without one).
QString airwayPointIdentifier(const QString &markerTitle);

// The distinct route identifiers of the segments that begin or end at the point, in row order.
// A statement that cannot run (no ROUTE database) gives no route; a read error ends the list
// and is reported by sql (once per database).
QStringList airwaysThroughPoint(SqlMgr &sql, const QString &routeConnection, const QString &pointIdent);

// Whether the route has at least one segment (a read error is reported as above).
bool airwayHasSegments(SqlMgr &sql, const QString &routeConnection, const QString &routeIdent);

// What the map page's airway request does: looks wptTitle up, then navTitle when wptTitle gives
// no airway, offers the airways found in a choice dialog over parent and returns the chosen
// one ("" when nothing was found, the choice was cancelled or the route has no segment; the
// user is told when no airway passes through the point).
QString chooseAirwayThroughPoint(QWidget *parent, SqlMgr &sql, const QString &routeConnection,
                                 const QString &wptTitle, const QString &navTitle);

#endif // AIRWAYS_H
