// Linked into every test program rather than into the support library, which
// would leave it out of programs that name none of its other symbols: from
// the moment the application exists, a modal dialog that no test answers
// fails the running test instead of blocking it.
#include <QCoreApplication>

#include "modaldialog.h"

namespace {
void startDialogWatch()
{
    ModalDialogHelper::watchAllDialogs();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDialogWatch)
