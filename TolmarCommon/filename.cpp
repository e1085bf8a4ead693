/*
 * Checks a name by its text alone, never the disk; even "a..b" fails.
 */
#include "filename.h"

bool isSingleFileName(const QString &name)
{
    return !name.isEmpty()
        && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':'))
        && !name.contains(QLatin1String(".."));
}
