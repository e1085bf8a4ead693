#ifndef SCRIPTTEXT_H
#define SCRIPTTEXT_H

#include <QString>

// Text pieces of the scripts sent to the map page. Every number is written
// with "." as decimal point whatever the locale; every text value goes through
// jsString (and, inside an information bubble, htmlText first).

// A double-quoted JavaScript string literal whose value is exactly text.
QString jsString(const QString &text);

// Text shown as text inside the page's HTML information bubbles: "&", "<" and
// ">" become entities. The result still needs jsString to enter a script.
QString htmlText(const QString &text);

// Arc-seconds as degrees with five decimals, "." as separator, whatever the locale.
QString jsDegrees(double arcsec);

// A value already in degrees, written the same way.
QString jsDegreeValue(double degrees);

// A longitude in arc-seconds as degrees with five decimals, brought into
// (-180, 180] first.
QString jsLongitude(double lonArcsec);

// The same folding, in degrees and kept as a number (centring, stored centre).
double foldedLongitudeDeg(double lonArcsec);

// Qt's 'g' notation with its default precision: 6 -> "6", 117.95 -> "117.95".
QString jsNumber(double value);

// A position the page can take: one that names a place (isPlacePositionArcsec:
// finite, latitude within ±90°, longitude from -180° to 360°). Rows whose
// position reads as infinite, not-a-number or out of range are left out of the
// scripts.
bool isSendablePosition(double latArcsec, double lonArcsec);

#endif // SCRIPTTEXT_H
