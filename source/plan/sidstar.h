#ifndef SIDSTAR_H
#define SIDSTAR_H

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class CFpWaypoint;
class QSqlQuery;
class QTreeWidget;
class QTreeWidgetItem;
class SqlMgr;

// SID and STAR procedures: rows of the ROUTE database's SIDSTAR table, one per point,
// all rows of a procedure carrying its name (strm). The row with sequence number 10
// opens a procedure when the rows are read back in the order the lookup returns them.

// The styp value of each kind; the trees read 1 as a STAR and anything else as a SID.
enum class ProcedureKind { Star = 1, Sid = 2 };

// swpt of a plan point: 0 for an airport, the navaid's type for a navaid, 4096 for
// any waypoint, 0 for anything else.
int procedurePointType(const CFpWaypoint &point);

// The 11 column values, in table order and as text, of the row that the point at
// index (0-based, plan order) writes into procedure `name` of airport `airportKey`.
QStringList procedureRowValues(const QString &name, const QString &airportKey, ProcedureKind kind,
                               int index, const CFpWaypoint &point);

// Replaces every SIDSTAR row named `name` (of any airport or kind) with one row per
// point, in plan order. All or nothing: a failing statement is reported through
// sql.showError, the rows already touched are rolled back, and false is returned.
// A point without a place (CFpWaypoint::hasPlace) writes nothing: false, no box.
bool writeProcedure(SqlMgr &sql, const QSqlDatabase &route, const QString &name, const QString &airportKey,
                    ProcedureKind kind, const QList<CFpWaypoint *> &points);

// Resource path of a point's icon by its swpt; empty for a type that has none.
QString procedurePointIcon(int swpt);

// One procedure: the airport and name of its rows (as stored) and whether it is a STAR.
// A name may be shared by the procedures of several airports, and by a SID and a STAR.
struct ProcedureId
{
    bool valid = false;
    QVariant airport;
    QVariant name;
    bool star = false;
};

// The procedure of the row q stands on; styp 1 is a STAR, any other value a SID.
ProcedureId procedureOfRow(const QSqlQuery &q);

// The procedure that a procedure item of the trees stands for; invalid for an item
// the trees were not filled with.
ProcedureId procedureOfItem(const QTreeWidgetItem *procedureItem);

// Leaves q on the first row of the procedure, its rows in sequence order. False when
// it has no row or the statement failed (reported through sql.showError, a read
// error through sql.reportReadError).
bool selectProcedure(SqlMgr &sql, QSqlQuery &q, const ProcedureId &id);

// Appends the procedures of the rows to the trees, starting from the row q stands on;
// the rows of a procedure follow its sequence-10 row (SqlMgr::selectSIDSTAR's order).
// Rows of a procedure whose sequence-10 row is not met first are not shown.
// A read error that ends the rows early is reported through sql (once per database).
void addProceduresToTrees(SqlMgr &sql, QSqlQuery &q, QTreeWidget *sidTree, QTreeWidget *starTree);

// The page commands that draw the rows from the one q stands on, joined with ";".
// A point without a finite position is left out (it would break the whole script).
// A read error is reported as above.
QString procedureMapScript(SqlMgr &sql, QSqlQuery &q);

#endif // SIDSTAR_H
