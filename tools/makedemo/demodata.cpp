/*
 * Turns the demo's text file into a DemoData, stopping at the first fault. parseDemoData runs a
 * Parser that splits the text into lines, the lines into fields at "|", and hands each record to
 * the method for its kind, which checks it and appends it to the lists. Checks that need the whole
 * file wait for crossCheck, which runs after the last line, so that airways and procedures may
 * come before their points. The parser shares the current line number among its methods, and
 * fail() puts it in front of the message. The lookups of DemoData serve both the parser and later
 * users of the data.
 */
#include "demodata.h"

#include <QHash>
#include <QSet>

namespace {

// Generous box around mainland France and Corsica.
constexpr double minLatDeg = 41.3, maxLatDeg = 51.2;
constexpr double minLonDeg = -5.3, maxLonDeg = 9.7;

// Good for one text only: the names, keys and line numbers gathered during parse() are not reset.
// The data and the error string belong to the caller.
class Parser
{
public:
    Parser(DemoData *data, QString *error) : m_data(data), m_error(error) {}

    // Returns false at the first bad record, leaving its message in *m_error.
    bool parse(const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // Counted from 1 and over blank and comment lines too, so that it agrees with a text
            // editor.
            m_line = i + 1;
            // trimmed() also removes the carriage return that a CRLF file leaves at the end of
            // each line.
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // Empty fields are kept, so "CTY||France" still has three fields and is refused for
            // its empty identifier, not for its field count. The list holds at least one entry,
            // which lets record() read f.at(0) without a test.
            QStringList f = line.split(QLatin1Char('|'));
            for (QString &s : f)
                s = s.trimmed();
            if (!record(f))
                return false;
        }
        // Zero switches off the "line N:" prefix: from here on a fault belongs to a line only if
        // crossCheck sets one.
        m_line = 0;
        return crossCheck();
    }

private:
    // Returns false so that a check can report and leave in one statement, "return fail(...)".
    bool fail(const QString &what)
    {
        *m_error = m_line > 0 ? QStringLiteral("line %1: %2").arg(m_line).arg(what) : what;
        return false;
    }

    // Has to be the first check of each record method. The || chains stop at its failure, and only
    // then is it certain that the later f.at() calls stay within the list. The count includes the
    // record word: CTY, code and name make 3.
    bool fieldCount(const QStringList &f, int n)
    {
        if (f.size() != n)
            return fail(QStringLiteral("%1 record needs %2 fields, has %3").arg(f.at(0)).arg(n).arg(f.size()));
        return true;
    }

    bool number(const QString &text, double *out)
    {
        bool ok = false;
        *out = text.toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("not a number: \"%1\"").arg(text));
        return true;
    }

    // Decimal whole numbers only: "350" passes, "350.0" is refused.
    bool integer(const QString &text, int *out)
    {
        bool ok = false;
        *out = text.toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("not an integer: \"%1\"").arg(text));
        return true;
    }

    // The limits themselves are accepted. Both outputs may already be written when this returns
    // false, so callers pass fields of a local record that they then drop.
    bool position(const QString &latText, const QString &lonText, double *lat, double *lon)
    {
        if (!number(latText, lat) || !number(lonText, lon))
            return false;
        if (*lat < minLatDeg || *lat > maxLatDeg || *lon < minLonDeg || *lon > maxLonDeg)
            return fail(QStringLiteral("position %1 %2 is not in France").arg(latText, lonText));
        return true;
    }

    // Tests the length alone, counted in QChar units; any characters are accepted.
    bool ident(const QString &text, int maxLength)
    {
        if (text.isEmpty() || text.size() > maxLength)
            return fail(QStringLiteral("identifier \"%1\" must have 1 to %2 characters").arg(text).arg(maxLength));
        return true;
    }

    bool usage(int value, int highest)
    {
        if (value < 1 || value > highest)
            return fail(QStringLiteral("usage %1 is not a code from 1 to %2").arg(value).arg(highest));
        return true;
    }

    // A point of an airway or procedure: navaid idents and waypoint names share
    // one name space, checked when they are declared.
    bool pointList(const QString &text, QStringList *points)
    {
        *points = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Runs of spaces leave no empty entries, so the list is empty only if the field holds
        // nothing else.
        if (points->isEmpty())
            return fail(QStringLiteral("no points"));
        return true;
    }

    // Navaids and waypoints share one set because an airway or procedure lists bare names: the
    // same name in both would make the reference ambiguous. The comparison is case-sensitive.
    bool newPointName(const QString &name)
    {
        if (m_pointNames.contains(name))
            return fail(QStringLiteral("\"%1\" is declared twice").arg(name));
        m_pointNames.insert(name);
        return true;
    }

    // The record word must match exactly, in capitals. SID and STAR share a method, which reads
    // the word again to tell them apart.
    bool record(const QStringList &f)
    {
        const QString &kind = f.at(0);
        if (kind == QLatin1String("CTY"))
            return country(f);
        if (kind == QLatin1String("APT"))
            return airport(f);
        if (kind == QLatin1String("RWY"))
            return runway(f);
        if (kind == QLatin1String("NAV"))
            return navaid(f);
        if (kind == QLatin1String("WPT"))
            return waypoint(f);
        if (kind == QLatin1String("AWY"))
            return airway(f);
        if (kind == QLatin1String("SID") || kind == QLatin1String("STAR"))
            return procedure(f);
        return fail(QStringLiteral("unknown record \"%1\"").arg(kind));
    }

    bool country(const QStringList &f)
    {
        if (!fieldCount(f, 3) || !ident(f.at(1), 3))
            return false;
        m_data->countries.append({f.at(1), f.at(2)});
        return true;
    }

    // Fills a local record and appends it only after the last check, as the other record methods
    // do, so a refused line leaves no half-filled entry in the lists.
    bool airport(const QStringList &f)
    {
        DemoAirport a;
        if (!fieldCount(f, 6) || !ident(f.at(1), 4) || !position(f.at(3), f.at(4), &a.latDeg, &a.lonDeg)
            || !integer(f.at(5), &a.elevationFt))
            return false;
        if (m_data->airport(f.at(1)))
            return fail(QStringLiteral("airport %1 is declared twice").arg(f.at(1)));
        a.icao = f.at(1);
        a.name = f.at(2);
        m_data->airports.append(a);
        return true;
    }

    // A runway attaches to the airport declared last and repeats its ident as a check. Records of
    // other kinds may stand between them, but once a second APT has been read, the first can take
    // no more runways.
    bool runway(const QStringList &f)
    {
        DemoRunway r;
        if (!fieldCount(f, 9) || !ident(f.at(2), 3) || !ident(f.at(3), 3) || !number(f.at(4), &r.lowHeadingDeg)
            || !integer(f.at(5), &r.lengthFt) || !integer(f.at(6), &r.widthFt) || !number(f.at(7), &r.centreNorthM)
            || !number(f.at(8), &r.centreEastM))
            return false;
        // The isEmpty() test must come first, since last() needs a non-empty list.
        if (m_data->airports.isEmpty() || m_data->airports.last().icao != f.at(1))
            return fail(QStringLiteral("runway of %1 does not follow its airport").arg(f.at(1)));
        // 360 is refused, so north has the single form 0.
        if (r.lowHeadingDeg < 0 || r.lowHeadingDeg >= 360 || r.lengthFt <= 0 || r.widthFt <= 0)
            return fail(QStringLiteral("runway %1/%2: heading must lie in [0, 360), length and width be positive")
                            .arg(f.at(2), f.at(3)));
        DemoAirport &a = m_data->airports.last();
        for (const DemoRunway &other : qAsConst(a.runways))
            if (other.highEnd == f.at(3))
                return fail(QStringLiteral("runway %1 of %2 is declared twice").arg(f.at(3), a.icao));
        r.lowEnd = f.at(2);
        r.highEnd = f.at(3);
        a.runways.append(r);
        return true;
    }

    // The frequency is checked late because its unit depends on the kind, which is read from a
    // field of its own.
    bool navaid(const QStringList &f)
    {
        DemoNavaid n;
        if (!fieldCount(f, 9) || !ident(f.at(1), 5) || !number(f.at(4), &n.frequency)
            || !position(f.at(5), f.at(6), &n.latDeg, &n.lonDeg) || !integer(f.at(7), &n.elevationFt)
            || !integer(f.at(8), &n.usage) || !usage(n.usage, 5))
            return false;
        const QString &kind = f.at(3);
        if (kind == QLatin1String("VOR"))
            n.kind = DemoNavaid::Vor;
        else if (kind == QLatin1String("VORDME"))
            n.kind = DemoNavaid::VorDme;
        else if (kind == QLatin1String("NDB"))
            n.kind = DemoNavaid::Ndb;
        else if (kind == QLatin1String("NDBDME"))
            n.kind = DemoNavaid::NdbDme;
        else
            return fail(QStringLiteral("unknown navaid kind \"%1\"").arg(kind));
        const bool ndb = n.kind == DemoNavaid::Ndb || n.kind == DemoNavaid::NdbDme;
        // NDB kinds take 190 to 1750 kHz and VOR kinds 108 to 117.95 MHz, limits included. So 350
        // suits an NDB but is refused for a VOR, which also catches a wrong kind.
        if (ndb ? (n.frequency < 190 || n.frequency > 1750) : (n.frequency < 108 || n.frequency > 117.95))
            return fail(QStringLiteral("frequency %1 does not suit a %2").arg(f.at(4), kind));
        if (!newPointName(f.at(1)))
            return false;
        n.ident = f.at(1);
        n.name = f.at(2);
        m_data->navaids.append(n);
        return true;
    }

    // Besides the full name, its first five characters must be unused, because the database key
    // keeps no more of it.
    bool waypoint(const QStringList &f)
    {
        DemoWaypoint w;
        // The name doubles as the waypoint's ident, whose column is ten wide.
        if (!fieldCount(f, 6) || !ident(f.at(1), 10) || !position(f.at(2), f.at(3), &w.latDeg, &w.lonDeg)
            || !integer(f.at(4), &w.usage) || !usage(w.usage, 6) || !integer(f.at(5), &w.type))
            return false;
        static const QSet<int> types = {1, 4, 6, 9, 10, 12};
        if (!types.contains(w.type))
            return fail(QStringLiteral("unknown waypoint type %1").arg(w.type));
        // "DEMOPA" and "DEMOPB" both give "DEMOP", so the second is refused although the names
        // differ.
        const QString keyPart = f.at(1).left(5);
        if (m_waypointKeys.contains(keyPart))
            return fail(QStringLiteral("waypoint %1 begins like %2: their keys would be equal")
                            .arg(f.at(1), m_waypointKeys.value(keyPart)));
        if (!newPointName(f.at(1)))
            return false;
        // Keeps the full name as the value, so that a later clash can say which waypoint it
        // collides with.
        m_waypointKeys.insert(keyPart, f.at(1));
        w.name = f.at(1);
        m_data->waypoints.append(w);
        return true;
    }

    // The points are only split here; whether they exist is settled in crossCheck.
    bool airway(const QStringList &f)
    {
        DemoAirway a;
        if (!fieldCount(f, 4) || !ident(f.at(1), 7) || !pointList(f.at(3), &a.points))
            return false;
        // The length test is needed because contains() looks for a substring: "LH" would pass
        // without it.
        if (f.at(2).size() != 1 || !QStringLiteral("LHB").contains(f.at(2)))
            return fail(QStringLiteral("airway level must be L, H or B"));
        // Each pair of neighbouring points becomes one segment, so a single point would give an
        // airway without rows.
        if (a.points.size() < 2)
            return fail(QStringLiteral("airway %1 needs two points at least").arg(f.at(1)));
        for (const DemoAirway &other : qAsConst(m_data->airways))
            if (other.ident == f.at(1))
                return fail(QStringLiteral("airway %1 is declared twice").arg(f.at(1)));
        a.ident = f.at(1);
        a.level = f.at(2).at(0);
        m_data->airways.append(a);
        // Appended together with the airway, so that index i means the same airway in both lists.
        m_airwayLines.append(m_line);
        return true;
    }

    // One point is enough here, since the writer adds the airport as a further point. The
    // airport's existence is checked in crossCheck, so it may be declared later in the file.
    bool procedure(const QStringList &f)
    {
        DemoProcedure p;
        if (!fieldCount(f, 4) || !ident(f.at(2), 40) || !pointList(f.at(3), &p.points))
            return false;
        // A procedure is found by its name alone, so names are unique overall.
        for (const DemoProcedure &other : qAsConst(m_data->procedures))
            if (other.name == f.at(2))
                return fail(QStringLiteral("procedure %1 is declared twice").arg(f.at(2)));
        p.isSid = f.at(0) == QLatin1String("SID");
        p.airport = f.at(1);
        p.name = f.at(2);
        m_data->procedures.append(p);
        m_procedureLines.append(m_line);
        return true;
    }

    // Routes and procedures may name points declared further down the file.
    bool crossCheck()
    {
        // Puts the declaring line back into m_line before failing; otherwise the message would
        // carry no line number.
        auto check = [this](const QStringList &points, int line) {
            for (const QString &p : points)
                if (!m_data->navaid(p) && !m_data->waypoint(p)) {
                    m_line = line;
                    return fail(QStringLiteral("unknown point \"%1\"").arg(p));
                }
            return true;
        };
        for (int i = 0; i < m_data->airways.size(); ++i)
            if (!check(m_data->airways.at(i).points, m_airwayLines.at(i)))
                return false;
        for (int i = 0; i < m_data->procedures.size(); ++i) {
            const DemoProcedure &p = m_data->procedures.at(i);
            const int line = m_procedureLines.at(i);
            // The writer uses the result of this lookup without a test of its own, so this check
            // must stay.
            if (!m_data->airport(p.airport)) {
                m_line = line;
                return fail(QStringLiteral("unknown airport %1").arg(p.airport));
            }
            if (!check(p.points, line))
                return false;
        }
        // Possible only now, because runways come after their airport. m_line is still 0, so the
        // message names the airport alone.
        for (const DemoAirport &a : qAsConst(m_data->airports))
            if (a.runways.isEmpty())
                return fail(QStringLiteral("airport %1 has no runway").arg(a.icao));
        return true;
    }

    DemoData *m_data;
    QString *m_error;
    // Line being read, from 1; 0 while a fault belongs to no single line.
    int m_line = 0;
    QSet<QString> m_pointNames;
    // First five characters of each waypoint name, mapped to the full name.
    QHash<QString, QString> m_waypointKeys;
    QList<int> m_airwayLines;    // declaring line of each airway
    QList<int> m_procedureLines; // and of each procedure
};

}

// Linear search with an exact match, null if there is none. The pointer leads into the airports
// list and holds only until that list is changed; the two lookups below work alike.
const DemoAirport *DemoData::airport(const QString &icao) const
{
    for (const DemoAirport &a : airports)
        if (a.icao == icao)
            return &a;
    return nullptr;
}

const DemoNavaid *DemoData::navaid(const QString &ident) const
{
    for (const DemoNavaid &n : navaids)
        if (n.ident == ident)
            return &n;
    return nullptr;
}

const DemoWaypoint *DemoData::waypoint(const QString &name) const
{
    for (const DemoWaypoint &w : waypoints)
        if (w.name == name)
            return &w;
    return nullptr;
}

// Empties *data first, so results of an earlier call never mix in. After a failure it holds the
// records read before the fault and should not be used.
bool parseDemoData(const QString &text, DemoData *data, QString *error)
{
    *data = DemoData();
    Parser parser(data, error);
    return parser.parse(text);
}
