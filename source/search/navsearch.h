#ifndef NAVSEARCH_H
#define NAVSEARCH_H

#include <QList>
#include <QString>

#include <functional>

class CFpWaypoint;
class QTreeWidget;
class QTreeWidgetItem;
class SqlMgr;

// The search of the navigation databases by key, identifier or name, apart from the window:
// the records it makes and the result tree that lists them.

enum class NavSearchKind { Airport, RunwayEnd, Navaid, Waypoint };

struct NavSearchResult
{
    NavSearchKind kind;
    CFpWaypoint *point;
    int parent;  // for a runway end, the index of its airport's result; -1 otherwise
};

// Where the search looks: the catalogue and the connection names of the GEN and WPT databases.
struct NavSearchSources
{
    SqlMgr *sql = nullptr;
    QString genConnection;
    QString wptConnection;
};

// Airports (each followed by its runway ends, high end then low end per runway row), then
// navaids, then waypoints, in the order the database gives them. `exact` compares keys,
// identifiers and names for equality; otherwise keys and identifiers by prefix and names by
// containment. Each record comes from newPoint; airports, navaids and waypoints get the dock's
// cruise speed and altitude, runway ends keep what newPoint and their loader gave them.
QList<NavSearchResult> searchNavData(const NavSearchSources &sources, const QString &text, bool exact,
                                     int dockSpeed, int dockAltitude,
                                     const std::function<CFpWaypoint *()> &newPoint);

// A dock edit's text as a decimal integer; anything else gives 0.
int dockNumber(const QString &text);

// The resource path of a result's icon; "" for a navaid type that has none.
QString navSearchIcon(NavSearchKind kind, int navaidType);

// Clears the tree, then lists the results: airports, navaids and waypoints at the top level,
// runway ends under their airport. Columns: icon, ident, country (not on runway ends), name,
// key, and in the hidden sixth column the result's index.
void fillSearchTree(QTreeWidget *tree, const QList<NavSearchResult> &results);

// The index the tree item carries; -1 without an item or a readable index.
int searchResultIndex(const QTreeWidgetItem *item);

const int searchIndexColumn = 5;

#endif // NAVSEARCH_H
