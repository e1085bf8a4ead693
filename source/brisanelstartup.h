#ifndef BRISANELSTARTUP_H
#define BRISANELSTARTUP_H

#include <QString>
#include <QtGlobal>

class QTranslator;
class QMessageLogContext;

// The debug log of an earlier run, removed at start.
extern const QString debugLogFileName;

// The language part of the system locale's name ("fr" for fr_FR, "C" for C).
QString systemLanguage();

// For any language but "fr": loads "brisanel_en" from the current directory, or else from the
// executable's directory, and installs it. False when nothing was installed.
bool installTranslation(QTranslator &translator, const QString &language);

// Qt's own translation (file dialogs, standard buttons) for the interface's language: "qtbase_fr"
// for "fr"; nothing for the others, whose interface is English like Qt's own texts. Looked up in
// Qt's translation folder, or else in the executable's directory. False when nothing was installed.
bool installQtTranslation(QTranslator &translator, const QString &language);

// The whole program: application, debug log, translation, main window, event loop.
int runBrisanel(int argc, char **argv);

// One line of the debug log for a message (no line end).
QString debugLogLine(QtMsgType type, const QMessageLogContext &context, const QString &msg);
// A message handler that appends each message to the debug log; the program does not install it.
void debugLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

#endif // BRISANELSTARTUP_H
