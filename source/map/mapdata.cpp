#include "mapdata.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "cglobalvar.h"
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
enum { aaid = 2, levl = 7, nvi1 = 11, nvc1 = 12, nvi2 = 15, nvc2 = 16, lat1 = 22, lon1 = 23, lat2 = 24, lon2 = 25 };
}
} // namespace col

QString latLng(double latArcsec, double lonArcsec)
{
    return QStringLiteral("new google.maps.LatLng(") + jsDegrees(latArcsec) + QLatin1Char(',')
           + jsLongitude(lonArcsec) + QLatin1Char(')');
}

QString positionText(CGlobalVar &config, double latArcsec, double lonArcsec)
{
    return config.formatLatitude(latArcsec, false) + QStringLiteral(" - ") + config.formatLongitude(lonArcsec, false);
}

void appendLayers(QStringList &commands, const LayerStates &layers, std::initializer_list<MapLayer> which)
{
    for (MapLayer layer : which)
        commands << layerCommand(layer, layers.isOn(layer));
}

MarkerScript finish(QStringList &commands, int count)
{
    MarkerScript out;
    out.loaded = true;
    out.count = count;
    out.script = commands.join(QLatin1Char(';'));
    return out;
}

} // namespace

LayerStates::LayerStates()
{
    for (bool &on : m_on)
        on = true;
}

MarkerScript airportMarkersScript(CGlobalVar &config, const LayerStates &layers)
{
    QSqlQuery q(QSqlDatabase::database(config.dbGEN));
    config.sqlMgr->selectAll(q, QStringLiteral("APT"));
    if (!q.next()) {
        config.sqlMgr->reportReadError(q);
        return MarkerScript();
    }

    QStringList commands;
    do {
        if (q.value(col::Apt::ctry).toString() != kMapCountry)
            continue;
        const double lat = q.value(col::Apt::alat).toDouble();
        const double lon = q.value(col::Apt::alon).toDouble();
        if (!isSendablePosition(lat, lon))
            continue;
        const QString iden = q.value(col::Apt::iden).toString();
        const QString info = QStringLiteral("<font color=blue><b>Airport ") + htmlText(iden)
                             + QStringLiteral("</b><font color=black><br/>") + htmlText(q.value(col::Apt::name).toString())
                             + QStringLiteral("<br/>") + positionText(config, lat, lon);
        commands << QStringLiteral("addAPTMarker(") + latLng(lat, lon) + QLatin1Char(',') + jsString(iden)
                        + QStringLiteral(",1,") + jsString(info) + QLatin1Char(')');
    } while (q.next());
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
    QSqlQuery q(QSqlDatabase::database(config.dbGEN));
    config.sqlMgr->selectAll(q, QStringLiteral("NAV"));
    if (!q.next()) {
        config.sqlMgr->reportReadError(q);
        return MarkerScript();
    }

    QStringList commands;
    do {
        if (q.value(col::Nav::ctry).toString() != kMapCountry)
            continue;
        const double lat = q.value(col::Nav::nlat).toDouble();
        const double lon = q.value(col::Nav::nlon).toDouble();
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
    } while (q.next());
    // A damaged page ends the rows early: the markers after it are missing.
    config.sqlMgr->reportReadError(q);

    const int count = commands.size();
    commands << QStringLiteral("addNavMgr();");
    appendLayers(commands, layers, {MapLayer::Vor, MapLayer::NdbRte, MapLayer::NdbTerm});
    return finish(commands, count);
}

MarkerScript waypointMarkersScript(CGlobalVar &config, const LayerStates &layers)
{
    QSqlQuery q(QSqlDatabase::database(config.dbWPT));
    q.exec(QStringLiteral("SELECT * FROM WPT WHERE wloc = 78;"));
    if (!q.next()) {
        config.sqlMgr->reportReadError(q);
        return MarkerScript();
    }

    QStringList commands;
    do {
        if (q.value(col::Wpt::ctry).toString() != kMapCountry)
            continue;
        const double lat = q.value(col::Wpt::wlat).toDouble();
        const double lon = q.value(col::Wpt::wlon).toDouble();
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
    } while (q.next());
    // A damaged page ends the rows early: the markers after it are missing.
    config.sqlMgr->reportReadError(q);

    const int count = commands.size();
    commands << QStringLiteral("addWptMgr();");
    appendLayers(commands, layers, {MapLayer::WptRte, MapLayer::WptTerm, MapLayer::WptVfr});
    return finish(commands, count);
}

MarkerScript airwaysScript(CGlobalVar &config, const QString &country, const LayerStates &layers)
{
    QSqlQuery q(QSqlDatabase::database(config.dbROUTE));
    if (!q.exec(QStringLiteral("SELECT * FROM ATSROUTE ORDER BY aaid, seqn;"))) {
        qDebug() << Q_FUNC_INFO << "no airways:" << q.lastError().text();
        config.sqlMgr->reportReadError(q);
        return MarkerScript();
    }
    if (!q.next()) {
        config.sqlMgr->reportReadError(q);
        return MarkerScript();
    }

    QStringList commands;
    int points = 0;
    // The open line: its airway, level and last point, so that the next
    // segment continues it only when it starts where the line ends.
    QString lineAirway, lineEnd;
    QChar lineLevel;
    bool lineOpen = false;
    do {
        const QString nvc1 = q.value(col::Ats::nvc1).toString();
        const QString nvc2 = q.value(col::Ats::nvc2).toString();
        const QString airway = q.value(col::Ats::aaid).toString();
        const double lat1 = q.value(col::Ats::lat1).toDouble(), lon1 = q.value(col::Ats::lon1).toDouble();
        const double lat2 = q.value(col::Ats::lat2).toDouble(), lon2 = q.value(col::Ats::lon2).toDouble();
        // Stored as the letter or as its character code.
        const QVariant levelValue = q.value(col::Ats::levl);
        bool isCode = false;
        const int code = levelValue.toInt(&isCode);
        const QString levelText = levelValue.toString();
        const QChar level = isCode ? QChar(code) : (levelText.isEmpty() ? QChar() : levelText.at(0));
        MapLayer layer;
        if ((nvc1 != country && nvc2 != country) || !airwayLayerOfLevel(level, &layer)
            || !isSendablePosition(lat1, lon1) || !isSendablePosition(lat2, lon2)) {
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
    } while (q.next());
    // A damaged page ends the rows early: the markers after it are missing.
    config.sqlMgr->reportReadError(q);

    appendLayers(commands, layers, {MapLayer::AtsLow, MapLayer::AtsHigh, MapLayer::AtsBoth});
    return finish(commands, points);
}
