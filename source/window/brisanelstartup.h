#ifndef BRISANELSTARTUP_H
#define BRISANELSTARTUP_H

#include <QString>
#include <QtGlobal>

class QTranslator;
class QMessageLogContext;
class QMargins;
class QRect;
class QSize;
class MainWindow;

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

// Where a window of the given size goes so that it and its frame lie within the available area:
// a null rectangle when it fits as it is (the window manager places it); otherwise its client
// area (frame excluded), no larger than the area allows but never below the minimum size,
// centred on the area and never above or left of it.
QRect fittedWindowGeometry(const QSize &size, const QSize &minimum, const QRect &available,
                           const QMargins &frame);
// Whether the map, mapHeight pixels tall, keeps its share (two fifths) of a window that tall.
bool mapKeepsItsShare(int mapHeight, int windowHeight);
// Arranges the docks of the window just shown for the available area, gives the window the size
// its contents need, at least its own, and fits it into the area as above.
void fitWindowIntoArea(MainWindow &window, const QRect &available);
// The same within the available area of the window's screen.
void fitWindowToScreen(MainWindow &window);

// The whole program: application, debug log, translation, main window, event loop.
int runBrisanel(int argc, char **argv);

// One line of the debug log for a message (no line end).
QString debugLogLine(QtMsgType type, const QMessageLogContext &context, const QString &msg);
// A message handler that appends each message to the debug log; the program does not install it.
void debugLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

#endif // BRISANELSTARTUP_H
