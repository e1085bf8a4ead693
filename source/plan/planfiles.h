#ifndef PLANFILES_H
#define PLANFILES_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CFpWaypoint;
class QTextStream;

// The flight-plan file's text as pieces, each carrying its own "\n"s.
QStringList fplTextPieces(const QList<CFpWaypoint *> &points, int version, int ceiling);

struct FplContent
{
    bool hasVersion = false;
    int version = 0;
    QList<CFpWaypoint *> points;   // in file order, made by the reader's newPoint
    int leftOut = 0;               // points read whose position names no place
};

// Reads a flight-plan file; every "<wpnt>" makes a point with newPoint. A point whose
// position is not a number within the globe's bounds is left out of points.
FplContent readFplText(QTextStream &in, const std::function<CFpWaypoint *()> &newPoint);

// The start-situation file's text as pieces. The position texts come formatted.
QStringList sitTextPieces(const QString &ident, const QString &latitudeText,
                          const QString &longitudeText, int elevation, double headingDeg);

// ini with every line that starts with "startupSituation" replaced by line (its line end
// kept), or line added at the end when there is none. Every other byte stays as it was.
QByteArray withStartupSituation(const QByteArray &ini, const QByteArray &line);

// Writes the pieces through the default codec into path, replacing the file only when
// everything was written; a folder or device in the file's place is left alone and
// refused. The folder is not created.
bool writeTextPieces(const QString &path, const QStringList &pieces, QString *error = nullptr);

#endif // PLANFILES_H
