#ifndef FILENAME_H
#define FILENAME_H

#include <QString>

// True when name, made from an ident or a name, can only be one file inside its folder:
// not empty, no path separator, no drive colon and no "..".
bool isSingleFileName(const QString &name);

#endif // FILENAME_H
