#ifndef SCRIPTTEXT_H
#define SCRIPTTEXT_H

#include <QString>

// Text pieces of the scripts sent to the map page.

// A double-quoted JavaScript string literal whose value is exactly text.
QString jsString(const QString &text);

// Arc-seconds as degrees with five decimals, "." as separator, whatever the locale.
QString jsDegrees(double arcsec);

#endif // SCRIPTTEXT_H
