#ifndef MAPVIEW_H
#define MAPVIEW_H

#include <QString>

class CGlobalVar;
class QSqlQuery;
class SqlMgr;

// Texts of the map view state: the commands that centre and zoom the map, the
// runway drawing, and the status-bar texts made from what the page reports.
// Page positions are degrees; program positions are arc-seconds.

// "map.setCenter(new google.maps.LatLng(lat,lon));" with five decimals, the
// values as given (callers fold the longitude when it comes from a point).
QString setCenterCommand(double latDeg, double lonDeg);

// "map.setZoom(z)" in the short number form.
QString setZoomCommand(double zoom);

// The centre label: degrees, arc-seconds (longitude in [0, 1296000]) and the
// position texts, on three lines.
QString centerLabelText(CGlobalVar &config, double latDeg, double lonDeg);

// "Zoom: z".
QString zoomLabelText(int zoom);

// A longitude from the page in arc-seconds in [0, 1296000], as the plan's
// start record keeps it.
double storedLongitudeArcsec(double lonDeg);

// "clearRunway();" and one drawRwy per runway row from the query's current row
// on, with no separator; empty when the query stands on no row. A read error that
// ends the rows early is reported through sql (once per database).
QString runwaysScript(SqlMgr &sql, QSqlQuery &runways);

#endif // MAPVIEW_H
