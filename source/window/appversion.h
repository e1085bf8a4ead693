#ifndef APPVERSION_H
#define APPVERSION_H

#include <QString>

// The program's version text, shown in the window title and the About box.
extern const QString appVersion;

#endif
