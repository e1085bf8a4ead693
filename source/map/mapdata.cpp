#include "mapdata.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "cglobalvar.h"
#include "geo.h"
#include "scripttext.h"
#include "sqlmgr.h"

const QString kMapCountry = QStringLiteral("FR");

namespace {

// Column positions in a whole-row select of the tables the markers come from.
namespace col {
namespace Apt { enum { iden = 3, name = 4, ctry = 5, alat = 9, alon = 10 }; }
namespace Nav { enum { ukey = 1, iden = 2, name = 3, nfrq = 4, ctry = 7, ntyp = 9, nuse = 11, nlat = 12, nlon = 13 }; }
namespace Wpt { enum { iden = 1, ukey = 2, name = 3, ctry = 4, wuse = 8, wlat = 9, wlon = 10 }; }
namespace Ats {
// These positions hold only while a whole-row select returns the columns in this order; a column
// added in front shifts the ones behind it. A segment runs from nvi1 at lat1, lon1 to nvi2 at
// lat2, lon2.
enum { aaid = 2, levl = 7, nvi1 = 11, nvc1 = 12, nvi2 = 15, nvc2 = 16, lat1 = 22, lon1 = 23, lat2 = 24, lon2 = 25 };
}
} // namespace col

// Takes arc seconds, so 176400 means 49 degrees. Latitude and longitude go through different
// helpers and must not be swapped.
QString latLng(double latArcsec, double lonArcsec)
{
    return QStringLiteral("new google.maps.LatLng(") + jsDegrees(latArcsec) + QLatin1Char(',')
           + jsLongitude(lonArcsec) + QLatin1Char(')');
}

QString positionText(CGlobalVar &config, double latArcsec, double lonArcsec)
{
    return config.formatLatitude(latArcsec, false) + QStringLiteral(" - ") + config.formatLongitude(lonArcsec, false);
}

// Meant for layers that have a page command; the boundary and dock switches would add an empty
// entry to the list.
void appendLayers(QStringList &commands, const LayerStates &layers, std::initializer_list<MapLayer> which)
{
    for (MapLayer layer : which)
        commands << layerCommand(layer, layers.isOn(layer));
}

// The count is passed in because the list by now also holds closing and layer commands. A kind
// whose rows were all filtered out still ends up loaded, with count 0 and its layer commands sent.
MarkerScript finish(QStringList &commands, int count)
{
    MarkerScript out;
    out.loaded = true;
    out.count = count;
    out.script = commands.join(QLatin1Char(';'));
    return out;
}

// A column's value equal to a country code as the builders read it, as text: a missing value as
// an empty text, a blob by its bytes, compared character for character whatever collation the
// column declares (the function call leaves the comparison to the plain binary one).
QString countryIs(const char *column)
{
    return QStringLiteral("IFNULL(CAST(%1 AS TEXT), '') = ?").arg(QLatin1String(column));
}

// Whether a table holds any row (with `also`): a kind whose table is empty is skipped, one whose
// rows all lie abroad still sends its closing calls.
bool hasRow(const QSqlDatabase &db, const char *table, const char *also)
{
    QSqlQuery q(db);
    QString sql = QStringLiteral("SELECT 1 FROM %1").arg(QLatin1String(table));
    if (also)
        sql += QStringLiteral(" WHERE ") + QLatin1String(also);
    return q.exec(sql + QStringLiteral(" LIMIT 1")) && q.next();
}

// Asks a table for its whole rows of the map's country, with `also` (an extra condition, or
// nullptr) as well, in the order the table is read. *row tells whether the query stands on a
// first row. False when the kind is skipped: the statement failed (reported as the catalogue
// reports a failed read when `reported`, otherwise only a read error), the read stopped on an
// error (reported), or the table holds no row at all.
bool countryRows(QSqlQuery &q, const QSqlDatabase &db, const char *table, const char *also, SqlMgr *sql,
                 bool reported, bool *row)
{
    QString condition;
    if (also)
        condition = QLatin1String(also) + QStringLiteral(" AND ");
    condition += countryIs("ctry");
    q.setForwardOnly(true);
    if (reported) {
        if (!sql->selectWhere(q, QLatin1String(table), condition, {kMapCountry}))
            return false;
    } else {
        bool ran = q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QLatin1String(table), condition));
        if (ran) {
            q.addBindValue(kMapCountry);
            ran = q.exec();
        }
        if (!ran) {
            sql->reportReadError(q);
            return false;
        }
    }
    *row = q.next();
    return *row || (!sql->reportReadError(q) && hasRow(db, table, also));
}

} // namespace

LayerStates::LayerStates()
{
    // The array has no initial values of its own, so every switch must be set here before isOn()
    // can read it.
    for (bool &on : m_on)
        on = true;
}

MarkerScript airportMarkersScript(CGlobalVar &config, const LayerStates &layers)
{
    const QSqlDatabase db = QSqlDatabase::database(config.dbGEN);
    QSqlQuery q(db);
    bool row = false;
    if (!countryRows(q, db, "APT", nullptr, config.sqlMgr, true, &row))
        return MarkerScript();

    QStringList commands;
    for (; row; row = q.next()) {
        const double lat = positionCellArcsec(q.value(col::Apt::alat));
        const double lon = positionCellArcsec(q.value(col::Apt::alon));
        if (!isSendablePosition(lat, lon))
            continue;
        const QString iden = q.value(col::Apt::iden).toString();
        const QString info = QStringLiteral("<font color=blue><b>Airport ") + htmlText(iden)
                             + QStringLiteral("</b><font color=black><br/>") + htmlText(q.value(col::Apt::name).toString())
                             + QStringLiteral("<br/>") + positionText(config, lat, lon);
        commands << QStringLiteral("addAPTMarker(") + latLng(lat, lon) + QLatin1Char(',') + jsString(iden)
                        + QStringLiteral(",1,") + jsString(info) + QLatin1Char(')');
    }
    // A damaged page ends the rows early: the markers after it are missing.
    config.sqlMgr->reportReadError(q);

    const int count = commands.size();
    commands << QStringLiteral("pushAPT();");
    // The saved airport switch applies to the markers just loaded, as the
    // navaid and waypoint switches do.
    appendLayers(commands, layers, {MapLayer::Airports});
    return finish(commands, count);
}

MarkerScript navaidMarkersScript(CGlobalVar &config, const LayerStates &layers)
{
    const QSqlDatabase db = QSqlDatabase::database(config.dbGEN);
    QSqlQuery q(db);
    bool row = false;
    if (!countryRows(q, db, "NAV", nullptr, config.sqlMgr, true, &row))
        return MarkerScript();

    QStringList commands;
    for (; row; row = q.next()) {
        const double lat = positionCellArcsec(q.value(col::Nav::nlat));
        const double lon = positionCellArcsec(q.value(col::Nav::nlon));
        if (!isSendablePosition(lat, lon))
            continue;
        const int type = q.value(col::Nav::ntyp).toInt();
        const bool ndb = (type & ~16) == 8;
        const QString iden = q.value(col::Nav::iden).toString();
        const QString info = (ndb ? QStringLiteral("<font color=blue><b>NDB ") : QStringLiteral("<font color=blue><b>VOR "))
                             + htmlText(iden) + QStringLiteral("</b><font color=black><br/>")
                             + htmlText(q.value(col::Nav::name).toString()) + QStringLiteral("<br/>")
                             + jsNumber(q.value(col::Nav::nfrq).toDouble())
                             + (ndb ? QStringLiteral(" Khz<br/>") : QStringLiteral(" Mhz<br/>"))
                             + positionText(config, lat, lon);
        commands << (ndb ? QStringLiteral("addNDBMarker(") : QStringLiteral("addVORMarker(")) + latLng(lat, lon)
                        + QLatin1Char(',') + jsString(iden + QLatin1Char('-') + q.value(col::Nav::ukey).toString())
                        + QLatin1Char(',') + QString::number(ndb ? q.value(col::Nav::nuse).toInt() : type)
                        + QLatin1Char(',') + jsString(info) + QLatin1Char(')');
    }
    // A damaged page ends the rows early: the markers after it are missing.
    config.sqlMgr->reportReadError(q);

    const int count = commands.size();
    commands << QStringLiteral("addNavMgr();");
    appendLayers(commands, layers, {MapLayer::Vor, MapLayer::NdbRte, MapLayer::NdbTerm});
    return finish(commands, count);
}

MarkerScript waypointMarkersScript(CGlobalVar &config, const LayerStates &layers)
{
    const QSqlDatabase db = QSqlDatabase::database(config.dbWPT);
    QSqlQuery q(db);
    bool row = false;
    if (!countryRows(q, db, "WPT", "wloc = 78", config.sqlMgr, false, &row))
        return MarkerScript();

    QStringList commands;
    for (; row; row = q.next()) {
        const double lat = positionCellArcsec(q.value(col::Wpt::wlat));
        const double lon = positionCellArcsec(q.value(col::Wpt::wlon));
        if (!isSendablePosition(lat, lon))
            continue;
        const QString name = q.value(col::Wpt::name).toString();
        const QString use = QString::number(q.value(col::Wpt::wuse).toInt());
        const QString info = QStringLiteral("<font color=blue><b>Waypoint ") + htmlText(q.value(col::Wpt::iden).toString())
                             + QStringLiteral("</b><font color=black><br/>") + htmlText(name) + QStringLiteral(" (")
                             + use + QStringLiteral(")<br/>") + positionText(config, lat, lon);
        const QString head = QStringLiteral("addWPTMarker(") + latLng(lat, lon) + QLatin1Char(',')
                             + jsString(name + QLatin1Char('-') + q.value(col::Wpt::ukey).toString()) + QLatin1Char(',')
                             + use;
        commands << head + QLatin1Char(',') + jsString(info) + QLatin1Char(')');
    }
    // A damaged page ends the rows early: the markers after it are missing.
    config.sqlMgr->reportReadError(q);

    const int count = commands.size();
    commands << QStringLiteral("addWptMgr();");
    appendLayers(commands, layers, {MapLayer::WptRte, MapLayer::WptTerm, MapLayer::WptVfr});
    return finish(commands, count);
}

MarkerScript airwaysScript(CGlobalVar &config, const QString &country, const LayerStates &layers)
{
    // The segments with a navaid in the country, each with whether the segment before it in
    // airway order had one: a segment wholly abroad ends the line it interrupts. The order and
    // that flag are worked out on the row ids alone, then the kept rows read whole; a table
    // without row ids has the whole rows carried through instead.
    const QSqlDatabase db = QSqlDatabase::database(config.dbROUTE);
    const QString kept = QStringLiteral("(%1 OR %2)").arg(countryIs("nvc1"), countryIs("nvc2"));
    const QString statements[] = {
        QStringLiteral("SELECT a.*, w.keptBefore FROM (SELECT id, kept, LAG(kept) OVER (ORDER BY aaid, seqn) AS keptBefore,"
                       " row_number() OVER (ORDER BY aaid, seqn) AS n"
                       " FROM (SELECT rowid AS id, aaid, seqn, %1 AS kept FROM ATSROUTE)) w"
                       " JOIN ATSROUTE a ON a.rowid = w.id WHERE w.kept ORDER BY w.n")
            .arg(kept),
        QStringLiteral("SELECT * FROM (SELECT *, LAG(kept) OVER (ORDER BY aaid, seqn) AS keptBefore"
                       " FROM (SELECT *, %1 AS kept FROM ATSROUTE)) WHERE kept ORDER BY aaid, seqn")
            .arg(kept),
    };
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ran = false;
    for (const QString &statement : statements) {
        if (!q.prepare(statement))
            continue;
        q.addBindValue(country);
        q.addBindValue(country);
        ran = q.exec();
        break;
    }
    if (!ran) {
        qDebug() << Q_FUNC_INFO << "no airways:" << q.lastError().text();
        config.sqlMgr->reportReadError(q);
        return MarkerScript();
    }
    bool row = q.next();
    if (!row && (config.sqlMgr->reportReadError(q) || !hasRow(db, "ATSROUTE", nullptr)))
        return MarkerScript();
    const int keptBefore = q.record().indexOf(QStringLiteral("keptBefore"));

    QStringList commands;
    int points = 0;
    // The open line: its airway, level and last point, so that the next
    // segment continues it only when it starts where the line ends.
    QString lineAirway, lineEnd;
    QChar lineLevel;
    bool lineOpen = false;
    for (; row; row = q.next()) {
        if (q.value(keptBefore).toInt() != 1)
            lineOpen = false;
        const QString airway = q.value(col::Ats::aaid).toString();
        const double lat1 = positionCellArcsec(q.value(col::Ats::lat1));
        const double lon1 = positionCellArcsec(q.value(col::Ats::lon1));
        const double lat2 = positionCellArcsec(q.value(col::Ats::lat2));
        const double lon2 = positionCellArcsec(q.value(col::Ats::lon2));
        // Stored as the letter or as its character code.
        const QVariant levelValue = q.value(col::Ats::levl);
        bool isCode = false;
        const int code = levelValue.toInt(&isCode);
        const QString levelText = levelValue.toString();
        const QChar level = isCode ? QChar(code) : (levelText.isEmpty() ? QChar() : levelText.at(0));
        MapLayer layer;
        if (!airwayLayerOfLevel(level, &layer) || !isSendablePosition(lat1, lon1) || !isSendablePosition(lat2, lon2)) {
            lineOpen = false;
            continue;
        }
        const QString from = q.value(col::Ats::nvi1).toString();
        const QString to = q.value(col::Ats::nvi2).toString();
        if (!lineOpen || airway != lineAirway || level != lineLevel || from != lineEnd) {
            commands << QStringLiteral("addATS('%1')").arg(level);
            commands << QStringLiteral("addToATS(") + latLng(lat1, lon1) + QLatin1Char(',') + jsString(from)
                            + QLatin1Char(')');
            ++points;
            lineOpen = true;
            lineAirway = airway;
            lineLevel = level;
        }
        commands << QStringLiteral("addToATS(") + latLng(lat2, lon2) + QLatin1Char(',') + jsString(to) + QLatin1Char(')');
        ++points;
        lineEnd = to;
    }
    // A damaged page ends the rows early: the markers after it are missing.
    config.sqlMgr->reportReadError(q);

    appendLayers(commands, layers, {MapLayer::AtsLow, MapLayer::AtsHigh, MapLayer::AtsBoth});
    return finish(commands, points);
}
