/*
 * Turns numbers and runway rows into the commands and label texts of the map view. Values that
 * come from the page are degrees and are multiplied by 3600 where arc-seconds are wanted; runway
 * rows go the other way, through jsDegrees and jsLongitude. Nothing is sent here: the caller gets
 * the text and passes it on.
 */
#include "mapview.h"

#include <QSqlQuery>
#include <QVariant>

#include "cfpwaypoint.h"
#include "cglobalvar.h"
#include "geo.h"
#include "scripttext.h"
#include "sqlmgr.h"

QString setCenterCommand(double latDeg, double lonDeg)
{
    return QStringLiteral("map.setCenter(new google.maps.LatLng(%1,%2));").arg(jsDegreeValue(latDeg), jsDegreeValue(lonDeg));
}

QString setZoomCommand(double zoom)
{
    return QStringLiteral("map.setZoom(") + jsNumber(zoom) + QLatin1Char(')');
}

QString centerLabelText(CGlobalVar &config, double latDeg, double lonDeg)
{
    const double latArcsec = latDeg * 3600.0;
    const double lonArcsec = lonDeg * 3600.0;
    // The first pair stays as the page gave it, while the arc-second longitude is wrapped: -10
    // degrees shows as -10.00000 and as 1260000.00.
    return QStringLiteral("Centre: %1  %2\n %3 %4\n%5 %6")
        .arg(jsDegreeValue(latDeg), jsDegreeValue(lonDeg),
             QString::number(latArcsec, 'f', 2), QString::number(wrapLongitudeArcsec(lonArcsec), 'f', 2),
             config.formatLatitude(latArcsec, true), config.formatLongitude(lonArcsec, true));
}

QString zoomLabelText(int zoom)
{
    return QStringLiteral("Zoom: %1").arg(zoom);
}

double storedLongitudeArcsec(double lonDeg)
{
    return wrapLongitudeArcsec(lonDeg * 3600.0);
}

QString runwaysScript(SqlMgr &sql, QSqlQuery &runways)
{
    if (!runways.isValid())
        return QString();
    QString script = QStringLiteral("clearRunway();");
    // The query already stands on its first row, so the body runs before next(); calling next()
    // first would lose that runway.
    do {
        const double lat1 = positionCellArcsec(runways.value(RwyCol::rhla));
        const double lon1 = positionCellArcsec(runways.value(RwyCol::rhlo));
        const double lat2 = positionCellArcsec(runways.value(RwyCol::rlla));
        const double lon2 = positionCellArcsec(runways.value(RwyCol::rllo));
        // In a do-while, continue still runs next(), so a runway with a bad end is skipped without
        // stalling the loop.
        if (!isSendablePosition(lat1, lon1) || !isSendablePosition(lat2, lon2))
            continue;
        script += QStringLiteral("drawRwy(new google.maps.LatLng(") + jsDegrees(lat1) + QLatin1Char(',') + jsLongitude(lon1)
                  + QStringLiteral("),new google.maps.LatLng(") + jsDegrees(lat2) + QLatin1Char(',') + jsLongitude(lon2)
                  + QStringLiteral("));");
    } while (runways.next());
    // next() returns false both at the end and on an error, so the difference is looked for here.
    sql.reportReadError(runways);
    return script;
}
