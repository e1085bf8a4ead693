#ifndef SIZELIMIT_H
#define SIZELIMIT_H

#include <QtGlobal>

#include <functional>

// Runs write in a forked child whose files cannot grow past maxBytes: a
// failure that permission bits cannot give a test run as root. SIGXFSZ is
// ignored there, so a write past the limit fails (EFBIG) instead of killing
// the child. Returns 1 when write returned true, 0 when it returned false,
// -1 when the child did not run or end normally. The child leaves with
// _exit, so nothing of the parent's state is saved twice.
int runWithFileSizeLimit(qint64 maxBytes, const std::function<bool()> &write);

#endif // SIZELIMIT_H
