#include "planfiles.h"

#include <QDebug>
#include <QTextStream>

#include <algorithm>

#include "cfpwaypoint.h"
#include "geo.h"
#include "savefile.h"

namespace {
// A value must stay on its own line of the file.
QString oneLine(QString text)
{
    // Each CR and each LF becomes one space, so a CR LF leaves two. A break left in would push the
    // rest of the value onto a line the reader could take for a tag.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString field(const char *tagLine, const QString &value)
{
    // The value is appended after arg has run, so a "%1" inside a name is kept as plain text.
    return QStringLiteral("\t\t%1\n\t\t").arg(QLatin1String(tagLine)) + oneLine(value) + QLatin1Char('\n');
}
}

QStringList fplTextPieces(const QList<CFpWaypoint *> &points, int version, int ceiling)
{
    QStringList out;
    out << QStringLiteral("<bgno> == Generated with Brisanel ==\n");
    out << QStringLiteral("\t<form> ---- Format Type -----------------\n\twpno=%1, format=%2\n")
               .arg(1).arg(QStringLiteral("FM01"));
    out << QStringLiteral("\t<desc> ========== Description ===========\n");
    // An empty plan has no first or last point to ask, so both names stay empty and the file is
    // still complete.
    const QString first = points.isEmpty() ? QString() : oneLine(points.first()->ident);
    const QString last = points.isEmpty() ? QString() : oneLine(points.last()->ident);
    out << QStringLiteral("\tFlight plan from ") + first + QStringLiteral(" to ") + last + QLatin1Char('\n');
    out << QStringLiteral("\t<vers> ---------- Version number --------\n\t%1\n").arg(version);
    out << QStringLiteral("\t<ceil> -----------Average ceil ----------\n\t%1\n").arg(ceiling);
    for (const CFpWaypoint *p : points) {
        out << QStringLiteral("\t<wpnt> --------- Waypoint ---------------\n");
        // The line under the point tag takes usage, not kind; the reader puts it back into kind.
        out << QStringLiteral("\t") + oneLine(p->usage) + QLatin1Char('\n');
        out << QStringLiteral("\t<bgno> ========== BEGIN OBJECT ==========\n");
        out << field("<name> ---------- Waypoint name ---------", p->name);
        out << field("<iden> ---------- Waypoint identity -----", p->ident);
        // Arc-seconds with three decimals, so a saved latitude is good to about 3 cm on the
        // ground. The elevation is a whole number, as the reader expects.
        out << QStringLiteral("\t\t<llps> ---------- Lat/lon,alt position --\n\t\t%1,%2,%3\n")
                   .arg(QString::number(p->latitude, 'f', 3), QString::number(p->longitude, 'f', 3),
                        QString::number(p->elevation));
        out << field("<dbky> ---------- Database key ----------", p->dbKey);
        out << field("<user> ---------- Waypoint usage --------", p->usage);
        out << QStringLiteral("\t\t<altd> --- Altitude (feet) at WPT -------\n\t\t%1\n").arg(p->altitude);
        out << field("<tkof> --- Take off runway --------------", p->takeoffRunway);
        out << field("<land> --- Landing runway ---------------", p->landingRunway);
        out << field("<mark> --- Terminated mark- -------------", p->mark);
        out << QStringLiteral("\t<endo> ========== END OBJECT ============\n");
    }
    out << QStringLiteral("<endo> ========== END OBJECT ============\n");
    return out;
}

FplContent readFplText(QTextStream &in, const std::function<CFpWaypoint *()> &newPoint)
{
    // Tags that carry a value on the next line; the value line is never read as a tag.
    static const QStringList valueTags{"<desc>", "<form>", "<vers>", "<wpnt>", "<name>", "<iden>",
                                       "<llps>", "<dbky>", "<user>", "<altd>", "<tkof>", "<land>",
                                       "<mark>", "<ceil>"};
    FplContent content;
    CFpWaypoint *current = nullptr;
    while (!in.atEnd()) {
        const QString tag = in.readLine().trimmed().left(6);
        if (!valueTags.contains(tag))
            continue;
        const QString value = in.readLine().trimmed();
        if (tag == QLatin1String("<vers>")) {
            content.hasVersion = true;
            content.version = value.toInt();
        } else if (tag == QLatin1String("<wpnt>")) {
            current = newPoint();
            current->kind = value;
            content.points << current;
        } else if (!current) {
            // A point tag before the first point has nothing to fill.
        } else if (tag == QLatin1String("<name>")) {
            current->name = value;
        } else if (tag == QLatin1String("<iden>")) {
            current->ident = value;
        } else if (tag == QLatin1String("<llps>")) {
            // A latitude or longitude that is missing or no number names no place: the point
            // is left out below rather than put at 0.
            const QStringList parts = value.split(QLatin1Char(','));
            current->latitude = positionCellArcsec(parts.value(0).trimmed());
            current->longitude = positionCellArcsec(parts.value(1).trimmed());
            current->elevation = parts.value(2).toInt();
        } else if (tag == QLatin1String("<dbky>")) {
            current->dbKey = value;
        } else if (tag == QLatin1String("<user>")) {
            current->usage = value;
        } else if (tag == QLatin1String("<altd>")) {
            current->altitude = value.toInt();
        } else if (tag == QLatin1String("<tkof>")) {
            current->takeoffRunway = value;
        } else if (tag == QLatin1String("<land>")) {
            current->landingRunway = value;
        } else if (tag == QLatin1String("<mark>")) {
            current->mark = value;
        }
    }
    // A nan or inf would spread through every leg and back into the next save.
    const int read = content.points.size();
    content.points.erase(std::remove_if(content.points.begin(), content.points.end(),
                                        [](const CFpWaypoint *p) {
                                            return !isPlacePositionArcsec(p->latitude, p->longitude);
                                        }),
                         content.points.end());
    content.leftOut = read - content.points.size();
    if (content.leftOut > 0)
        qWarning() << Q_FUNC_INFO << content.leftOut << "point(s) without a valid position left out";
    return content;
}

QStringList sitTextPieces(const QString &ident, const QString &latitudeText,
                          const QString &longitudeText, int elevation, double headingDeg)
{
    const QString zero = QString::number(0.0, 'f', 1);
    QStringList out;
    out << QStringLiteral("<bgno> ========== ") + oneLine(ident) + QStringLiteral(" =====\n");
    out << QStringLiteral("\t<wobj> ---- world object type ----\n\t%1\n").arg(QStringLiteral("plan"));
    out << QStringLiteral("\t<bgno> ========== BEGIN OBJECT ==========\n");
    out << QStringLiteral("\t\t<geop> ---- geo position lat lon elev ----\n\t\t%1\n\t\t%2\n\t\t%3\n")
               .arg(latitudeText, longitudeText, QString::number(elevation));
    out << QStringLiteral("\t\t<_NFO> ---- Vehicle Info Files ----\n\t\t%1\n").arg(QStringLiteral("cessna172.nfo"));
    out << QStringLiteral("\t\t<user> ---- Default user vehicle ----\n");
    // The heading goes out in radians with two decimals, between two zero angles: 90 degrees
    // become "1.57".
    out << QStringLiteral("\t\t<iang> ---- Inertial angular position ----\n\t\t%1,%2,%3\n")
               .arg(zero, QString::number(headingDeg * 0.017453292519943295, 'f', 2), zero);
    out << QStringLiteral("\t\t<bvel> ----\n\t\t%1,%2,%3\n").arg(zero, zero, zero);
    out << QStringLiteral("\t\t<bang>\n\t\t%1,%2,%3\n").arg(zero, zero, zero);
    out << QStringLiteral("\t\t<vmod> ---- view mode ----\n\t\t%1\n").arg(QStringLiteral("spot"));
    out << QStringLiteral("\t<endo> ========== END OBJECT ============\n");
    out << QStringLiteral("<endo> ========== END OBJECT ============\n");
    return out;
}

QByteArray withStartupSituation(const QByteArray &ini, const QByteArray &line)
{
    static const QByteArray key("startupSituation");
    static const QByteArray byteOrderMark("\xef\xbb\xbf");
    QByteArray out;
    out.reserve(ini.size() + line.size() + 2);
    bool found = false;
    int pos = 0;
    // An editor's byte-order mark stays where it is; the first line starts after it.
    if (ini.startsWith(byteOrderMark)) {
        out += byteOrderMark;
        pos = byteOrderMark.size();
    }
    const int start = pos;
    while (pos < ini.size()) {
        // A line ends at LF, CR LF or a lone CR; its end is kept as it is.
        int bodyEnd = pos;
        while (bodyEnd < ini.size() && ini.at(bodyEnd) != '\n' && ini.at(bodyEnd) != '\r')
            ++bodyEnd;
        int end = bodyEnd;
        if (end < ini.size())
            end += (ini.at(end) == '\r' && end + 1 < ini.size() && ini.at(end + 1) == '\n') ? 2 : 1;
        if (ini.mid(pos, bodyEnd - pos).startsWith(key)) {
            found = true;
            out += line + ini.mid(bodyEnd, end - bodyEnd);
        } else {
            out += ini.mid(pos, end - pos);
        }
        pos = end;
    }
    if (!found) {
        const QByteArray eol = ini.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
        if (out.size() > start && !out.endsWith('\n') && !out.endsWith('\r'))
            out += eol;
        out += line + eol;
    }
    return out;
}

bool writeTextPieces(const QString &path, const QStringList &pieces, QString *error)
{
    SaveFile file(path);
    QString reason;
    bool written = openSaveFile(file, &reason);
    if (written) {
        QTextStream out(&file);
        for (const QString &piece : pieces)
            out << piece;
        written = commitSaveFile(file, out, &reason);
    }
    if (!written) {
        qWarning() << Q_FUNC_INFO << path << reason;
        if (error)
            *error = reason;
    }
    return written;
}
