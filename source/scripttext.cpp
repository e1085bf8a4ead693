/*
 * Builds the literals that go into map scripts: quotes, backslashes and line ends are escaped so
 * that a name cannot end its string early.
 */
#include "scripttext.h"

QString jsString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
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

// 5400 arc-seconds give "1.50000"; the fixed format never switches to an exponent.
QString jsDegrees(double arcsec)
{
    return QString::number(arcsec / 3600.0, 'f', 5);
}
