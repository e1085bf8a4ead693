/*
 * Writes values as text for the page's scripts: strings are escaped, and positions go from
 * arc-seconds to degrees, with longitudes folded on the way. The functions keep no state, and the
 * position writers all end in jsDegreeValue, which sets the number of decimals.
 */
#include "scripttext.h"


#include "geo.h"

QString jsString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    // One pass over the source text, so a backslash added for a quote is not itself escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        // Line terminators inside a literal in older script engines.
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString htmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Quotes stay as they are, so the result suits text between tags, not an attribute value.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QString jsDegrees(double arcsec)
{
    return jsDegreeValue(arcsec / 3600.0);
}

QString jsDegreeValue(double degrees)
{
    return QString::number(degrees, 'f', 5);
}

QString jsLongitude(double lonArcsec)
{
    // 1260000 arc-seconds fold to -36000, written "-10.00000".
    return jsDegrees(foldLongitudeArcsec(lonArcsec));
}

double foldedLongitudeDeg(double lonArcsec)
{
    return foldLongitudeArcsec(lonArcsec) / 3600.0;
}

QString jsNumber(double value)
{
    // Six significant digits: 1234567 becomes "1.23457e+06", which a script still reads as a
    // number.
    return QString::number(value, 'g');
}

bool isSendablePosition(double latArcsec, double lonArcsec)
{
    return isPlacePositionArcsec(latArcsec, lonArcsec);
}
