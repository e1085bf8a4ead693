/*
 * Stores a plan's points as a SID or STAR in the SIDSTAR table and reads such rows back as tree
 * items or map commands. Writing goes through writeProcedure, which swaps the old rows for new
 * ones inside one transaction. Reading works on a query that already stands on its first row:
 * selectProcedure leaves it there, and addProceduresToTrees and procedureMapScript walk it to the
 * end. Procedure items keep their airport, name and kind in data roles, from which procedureOfItem
 * rebuilds the id that selectProcedure looks up. The sequence number 10 given to the first point
 * is what later opens the procedure in the trees.
 */
#include "sidstar.h"

#include <QBrush>
#include <QDebug>
#include <QIcon>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVariant>

#include "cfpwaypoint.h"
#include "fielddefs.h"
#include "scripttext.h"
#include "sqlmgr.h"

namespace {

// A null QString would bind as SQL NULL.
QString bindable(const QString &text)
{
    // The IS comparison in selectProcedure tells NULL from an empty string, so written rows hold
    // one form of "no text".
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QString insertStatement()
{
    // One "?" per listed column: columns a and b would give "(a,b) VALUES (?,?)". Values are bound
    // by position, so fieldsSIDSTAR and procedureRowValues must keep the same order and length.
    QStringList columns;
    QStringList marks;
    for (const FieldDef &f : fieldsSIDSTAR) {
        columns << f.code;
        marks << QStringLiteral("?");
    }
    // The two-argument arg() fills both places in one pass, so text inserted for %1 is not
    // searched for %2.
    return QStringLiteral("INSERT OR REPLACE INTO SIDSTAR (%1) VALUES (%2)")
        .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

bool runStatement(SqlMgr &sql, QSqlQuery &q, const QString &statement)
{
    if (q.exec(statement))
        return true;
    sql.showError(q);
    return false;
}

} // namespace

int procedurePointType(const CFpWaypoint &point)
{
    if (point.usage == QLatin1String("snav"))
        return point.navaidType;
    if (point.usage == QLatin1String("uswp"))
        return 4096;
    return 0; // "airp" and anything unknown
}

QStringList procedureRowValues(const QString &name, const QString &airportKey, ProcedureKind kind, int index,
                               const CFpWaypoint &point)
{
    // Index 0 gives "10", index 1 gives "20" and so on. A different start would leave the
    // procedure without the row that addProceduresToTrees waits for.
    const QString sequence = QString::number(10 * (index + 1));
    // The second value joins name and sequence: procedure "ABC" stores its third point under
    // "ABC30". Coordinates are in arc-seconds and use fixed notation because the default six
    // significant digits would cut 176400.123 to 176400.
    return QStringList{QStringLiteral("0"),
                       name + sequence,
                       bindable(airportKey),
                       bindable(name),
                       sequence,
                       QString::number(static_cast<int>(kind)),
                       bindable(point.ident),
                       QString::number(procedurePointType(point)),
                       QString::number(point.elevation),
                       QString::number(point.latitude, 'f', 3),
                       QString::number(point.longitude, 'f', 3)};
}

bool writeProcedure(SqlMgr &sql, const QSqlDatabase &route, const QString &name, const QString &airportKey,
                    ProcedureKind kind, const QList<CFpWaypoint *> &points)
{
    // A nan would be stored as the text "nan", and read back as a place by nobody.
    const QStringList unplaced = unplacedPointNames(points);
    if (!unplaced.isEmpty()) {
        qWarning() << Q_FUNC_INFO << name << "not written: no valid position for" << unplaced;
        return false;
    }
    // The old rows go first; without the transaction a failing insert would leave the
    // procedure neither old nor new.
    QSqlQuery q(route);
    // Returns without a ROLLBACK: this call has opened no transaction, and SQLite also refuses
    // BEGIN inside one opened elsewhere, which must not be undone from here.
    if (!runStatement(sql, q, QStringLiteral("BEGIN")))
        return false;

    // From here on ok carries the first failure past the remaining steps to the ROLLBACK; an early
    // return would leave the transaction open.
    bool ok = sql.deleteSIDSTARByStrm(name, q);
    if (ok && !q.prepare(insertStatement())) {
        sql.showError(q);
        ok = false;
    }
    // The prepared statement is reused, and each pass binds every position again. With an empty
    // list the loop does nothing, and the COMMIT then keeps just the deletion.
    for (int i = 0; ok && i < points.size(); ++i) {
        const QStringList values = procedureRowValues(name, airportKey, kind, i, *points[i]);
        for (int c = 0; c < values.size(); ++c)
            q.bindValue(c, values[c]);
        if (!q.exec()) {
            sql.showError(q);
            ok = false;
        }
    }
    if (ok && runStatement(sql, q, QStringLiteral("COMMIT")))
        return true;

    // Also after a failed COMMIT (a locked database): the transaction is still
    // open then, and would hide the old rows and refuse every later BEGIN.
    QSqlQuery rollback(route);
    // The user has already been told of a statement that failed here, so a failing ROLLBACK is
    // just logged, and the result is false either way.
    if (!rollback.exec(QStringLiteral("ROLLBACK")))
        qWarning() << Q_FUNC_INFO << "ROLLBACK failed" << rollback.lastError().text();
    return false;
}

ProcedureId procedureOfRow(const QSqlQuery &q)
{
    ProcedureId id;
    id.valid = true;
    // Airport and name stay QVariants because a conversion to text would lose the difference
    // between NULL and empty that selectProcedure matches on.
    id.airport = q.value(SidStarCol::sapt);
    id.name = q.value(SidStarCol::strm);
    // A NULL styp converts to 0 and so counts as a SID.
    id.star = q.value(SidStarCol::styp).toInt() == static_cast<int>(ProcedureKind::Star);
    return id;
}

namespace {
// Where a procedure item keeps its procedure.
constexpr int airportRole = Qt::UserRole;
constexpr int nameRole = Qt::UserRole + 1;
constexpr int starRole = Qt::UserRole + 2;

bool sameProcedure(const ProcedureId &a, const ProcedureId &b)
{
    return a.star == b.star && a.airport == b.airport && a.name == b.name;
}
} // namespace

ProcedureId procedureOfItem(const QTreeWidgetItem *procedureItem)
{
    ProcedureId id;
    // addProceduresToTrees sets a bool under starRole on each procedure item and nothing on the
    // point items below it, so a missing value tells the two apart. Airport or name could not
    // serve as the mark, since either may be NULL.
    if (!procedureItem || !procedureItem->data(0, starRole).isValid())
        return id;
    id.valid = true;
    id.airport = procedureItem->data(0, airportRole);
    id.name = procedureItem->data(0, nameRole);
    id.star = procedureItem->data(0, starRole).toBool();
    return id;
}

bool selectProcedure(SqlMgr &sql, QSqlQuery &q, const ProcedureId &id)
{
    // IS: an airport or name stored as NULL is matched too.
    if (!q.prepare(QStringLiteral("SELECT * FROM SIDSTAR WHERE sapt IS ? AND strm IS ? AND (styp IS 1) = ? "
                                  "ORDER BY sqnm"))) {
        sql.showError(q);
        return false;
    }
    q.addBindValue(id.airport);
    q.addBindValue(id.name);
    // In SQLite (styp IS 1) yields 1 or 0 even for a NULL styp, which keeps this split the same as
    // the one in procedureOfRow.
    q.addBindValue(id.star ? 1 : 0);
    if (!q.exec()) {
        // A sort reads every row before the first: a damaged page shows here.
        if (!sql.reportReadError(q))
            sql.showError(q);
        return false;
    }
    if (q.first())
        return true;
    // first() is false both for an empty result and for a failed read; the query's error decides
    // which it was.
    sql.reportReadError(q);
    return false;
}

QString procedurePointIcon(int swpt)
{
    switch (swpt) {
    case 0: return QStringLiteral(":/icon/images/Img08.bmp");
    case 1:
    case 17: return QStringLiteral(":/icon/images/Img05.bmp");
    case 8: return QStringLiteral(":/icon/images/Img03.bmp");
    case 4096: return QStringLiteral(":/icon/images/Img35.bmp");
    default: return QString();
    }
}

void addProceduresToTrees(SqlMgr &sql, QSqlQuery &q, QTreeWidget *sidTree, QTreeWidget *starTree)
{
    if (!q.isValid())
        return;
    QTreeWidgetItem *procedure = nullptr;
    ProcedureId current;
    do {
        const ProcedureId row = procedureOfRow(q);
        // The opening row creates the parent item and then falls through to add its own point. For
        // rows 10, 20, 30 of one procedure the result is one parent with three children.
        if (q.value(SidStarCol::sqnm).toInt() == 10) {
            procedure = new QTreeWidgetItem(row.star ? starTree : sidTree);
            procedure->setText(0, row.name.toString());
            procedure->setData(0, airportRole, row.airport);
            procedure->setData(0, nameRole, row.name);
            procedure->setData(0, starRole, row.star);
            current = row;
        } else if (procedure && !sameProcedure(row, current)) {
            // Another procedure, whose opening row is missing: none of it is shown.
            procedure = nullptr;
        }
        // In a do loop continue still runs q.next(), so orphaned rows are passed over one by one
        // until the next row numbered 10.
        if (!procedure)
            continue;
        auto *point = new QTreeWidgetItem(procedure);
        const QString icon = procedurePointIcon(q.value(SidStarCol::swpt).toInt());
        if (!icon.isEmpty())
            point->setIcon(0, QIcon(icon));
        point->setText(1, q.value(SidStarCol::swid).toString());
        point->setForeground(1, QBrush(Qt::blue));
    } while (q.next());
    sql.reportReadError(q);
}

QString procedureMapScript(SqlMgr &sql, QSqlQuery &q)
{
    QStringList commands;
    if (!q.isValid())
        return QString();
    do {
        CFpWaypoint point;
        point.loadSidStarPoint(q);
        // Skipping leaves no gap in the script, because the separators are added by join() at the
        // end. If no point qualifies the result is an empty string.
        if (!isSendablePosition(point.latitude, point.longitude))
            continue;
        commands << QStringLiteral("addPointToSS(new google.maps.LatLng(") + jsDegrees(point.latitude)
                        + QLatin1Char(',') + jsLongitude(point.longitude) + QStringLiteral("),")
                        + jsString(point.name) + QLatin1Char(')');
    } while (q.next());
    sql.reportReadError(q);
    return commands.join(QLatin1Char(';'));
}
