#include "demowriter.h"

#include "demodata.h"
#include "demogeo.h"
#include "fixturedb.h"
#include "podwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QVariantMap>

#include <cmath>

namespace {

// Goes into the country columns and also into the navaid and waypoint keys, so changing it changes
// those keys.
const QString country = QStringLiteral("FR");
const QString sqlFolder = QStringLiteral("SQL");
const QString osmFolder = QStringLiteral("SQL/OSM");

// Navaid type codes as the editors write them; the DME variants add 16.
int navaidTypeCode(DemoNavaid::Kind kind)
{
    // VORDME is 1 + 16 = 17 and NDBDME is 8 + 16 = 24.
    switch (kind) {
    case DemoNavaid::Vor: return 1;
    case DemoNavaid::VorDme: return 17;
    case DemoNavaid::Ndb: return 8;
    case DemoNavaid::NdbDme: return 24;
    }
    return 0;
}

// Digit of the navaid key, distinct from the type code.
QChar navaidKeyDigit(DemoNavaid::Kind kind)
{
    switch (kind) {
    case DemoNavaid::Vor: return QLatin1Char('1');
    case DemoNavaid::VorDme: return QLatin1Char('4');
    case DemoNavaid::Ndb: return QLatin1Char('5');
    case DemoNavaid::NdbDme: return QLatin1Char('7');
    }
    return QLatin1Char('0');
}

// Keys formed the way the navaid and waypoint editors form them, so that an
// edit of a demo row finds and replaces it.
QString navaidKey(const DemoNavaid &n)
{
    // A VORDME with the ident "abc" gives "FR4ABC1".
    return country + navaidKeyDigit(n.kind) + n.ident.toUpper() + QLatin1Char('1');
}

QString waypointKey(const DemoWaypoint &w)
{
    // "Demopoint" gives "DEMOPFR"; a name shorter than five characters is used whole, without
    // padding. The parser refuses two names that begin with the same five characters for this
    // reason.
    return w.name.toUpper().left(5) + country;
}

// Point kind code of route and procedure rows for a waypoint.
constexpr int waypointPointType = 4096;

// Common form of a navaid, waypoint or airport, so that the route and procedure rows need not know
// which of them a point was.
struct RoutePoint
{
    QString ident;
    QString key;
    int type = 0;
    double latDeg = 0;
    double lonDeg = 0;
    int elevationFt = 0;
};

// Navaids are searched first, though the parser lets no waypoint share a navaid's name. An unknown
// name would give an empty point at 0, 0; crossCheck has ruled that out beforehand.
RoutePoint routePoint(const DemoData &data, const QString &name)
{
    RoutePoint p;
    if (const DemoNavaid *n = data.navaid(name)) {
        p = {n->ident, navaidKey(*n), navaidTypeCode(n->kind), n->latDeg, n->lonDeg, n->elevationFt};
    } else if (const DemoWaypoint *w = data.waypoint(name)) {
        // Waypoints have no elevation in the demo data, hence the 0.
        p = {w->name, waypointKey(*w), waypointPointType, w->latDeg, w->lonDeg, 0};
    }
    return p;
}

// Scales, rounds and scales back: 1234.56 with one decimal goes through 12346 to 1234.6. Halves go
// away from zero.
double roundTo(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(value * f) / f;
}

QVariantMap airportRow(const DemoAirport &a)
{
    // Converted before the map is built, because the tile key must be computed from the same
    // arc-seconds that the row stores.
    const double lat = DemoGeo::arcsecFromDeg(a.latDeg);
    const double lon = DemoGeo::storedLonArcsec(a.lonDeg);
    // Longest runway in feet, written to the alrw column.
    int longest = 0;
    for (const DemoRunway &r : a.runways)
        longest = qMax(longest, r.lengthFt);
    return {
        {QStringLiteral("tile"), DemoGeo::tileKey(lat, lon)},
        {QStringLiteral("ukey"), a.icao},
        {QStringLiteral("iden"), a.icao},
        {QStringLiteral("name"), a.name},
        {QStringLiteral("ctry"), country},
        {QStringLiteral("alat"), lat},
        {QStringLiteral("alon"), lon},
        {QStringLiteral("aele"), a.elevationFt},
        {QStringLiteral("anrw"), a.runways.size()},
        {QStringLiteral("alrw"), longest},
    };
}

// One row per runway: the low end's threshold lies half a length behind the
// centre, the high end's half a length ahead, each facing down the runway.
QVariantMap runwayRow(const DemoAirport &a, const DemoRunway &r, int sequence)
{
    double centreLat, centreLon;
    // The centre is given in metres from the airport position, so it is turned into degrees first;
    // both thresholds are then measured from it.
    DemoGeo::offsetNorthEastDeg(a.latDeg, a.lonDeg, r.centreNorthM, r.centreEastM, &centreLat, &centreLon);
    // Feet to metres, then halved: a runway of 10000 ft gives 1524 m.
    const double halfM = r.lengthFt * 0.3048 / 2.0;
    const double lowHeading = r.lowHeadingDeg;
    // A low heading of 270 gives 450, which wraps to 90.
    const double highHeading = DemoGeo::normalizedHeadingDeg(lowHeading + 180.0);
    double lowLat, lowLon, highLat, highLon;
    // The low end is reached by going backwards from the centre, along the high end's heading.
    // With a low heading of 90 it lies west of the centre and the high end east of it.
    DemoGeo::offsetDeg(centreLat, centreLon, highHeading, halfM, &lowLat, &lowLon);
    DemoGeo::offsetDeg(centreLat, centreLon, lowHeading, halfM, &highLat, &highLon);
    // Taken once, at the airport's longitude, so that both magnetic headings are shifted by the
    // same amount. East is positive and is therefore subtracted from the true heading: 90 true
    // with 1.5 east is 88.5 magnetic.
    const double variation = DemoGeo::magneticVariationDeg(a.lonDeg);
    return {
        {QStringLiteral("nseq"), sequence},
        {QStringLiteral("rapt"), a.icao},
        {QStringLiteral("rlen"), r.lengthFt},
        {QStringLiteral("rwid"), r.widthFt},
        {QStringLiteral("rhid"), r.highEnd},
        {QStringLiteral("rhla"), DemoGeo::arcsecFromDeg(highLat)},
        {QStringLiteral("rhlo"), DemoGeo::storedLonArcsec(highLon)},
        {QStringLiteral("rhht"), a.elevationFt},
        {QStringLiteral("rhhd"), roundTo(highHeading, 1)},
        {QStringLiteral("rhmh"), roundTo(DemoGeo::normalizedHeadingDeg(highHeading - variation), 1)},
        {QStringLiteral("rhte"), a.elevationFt},
        {QStringLiteral("rlid"), r.lowEnd},
        {QStringLiteral("rlla"), DemoGeo::arcsecFromDeg(lowLat)},
        {QStringLiteral("rllo"), DemoGeo::storedLonArcsec(lowLon)},
        {QStringLiteral("rlht"), a.elevationFt},
        {QStringLiteral("rlhd"), roundTo(lowHeading, 1)},
        {QStringLiteral("rlmh"), roundTo(DemoGeo::normalizedHeadingDeg(lowHeading - variation), 1)},
        {QStringLiteral("rlte"), a.elevationFt},
    };
}

QVariantMap navaidRow(const DemoNavaid &n)
{
    const double lat = DemoGeo::arcsecFromDeg(n.latDeg);
    const double lon = DemoGeo::storedLonArcsec(n.lonDeg);
    // Groups the kinds with and without DME, which share the nrgn value below.
    const bool ndb = n.kind == DemoNavaid::Ndb || n.kind == DemoNavaid::NdbDme;
    return {
        {QStringLiteral("tile"), DemoGeo::tileKey(lat, lon)},
        {QStringLiteral("ukey"), navaidKey(n)},
        {QStringLiteral("iden"), n.ident},
        {QStringLiteral("name"), n.name},
        {QStringLiteral("nfrq"), n.frequency},
        {QStringLiteral("ctry"), country},
        {QStringLiteral("ntyp"), navaidTypeCode(n.kind)},
        {QStringLiteral("nuse"), n.usage},
        {QStringLiteral("nlat"), lat},
        {QStringLiteral("nlon"), lon},
        {QStringLiteral("nalt"), n.elevationFt},
        {QStringLiteral("nrgn"), ndb ? 25.0 : 130.0},
    };
}

// The waypoint's name fills both iden and name, since the demo data has no separate ident.
QVariantMap waypointRow(const DemoWaypoint &w)
{
    const double lat = DemoGeo::arcsecFromDeg(w.latDeg);
    const double lon = DemoGeo::storedLonArcsec(w.lonDeg);
    return {
        {QStringLiteral("tile"), DemoGeo::tileKey(lat, lon)},
        {QStringLiteral("iden"), w.name},
        {QStringLiteral("ukey"), waypointKey(w)},
        {QStringLiteral("name"), w.name},
        {QStringLiteral("ctry"), country},
        // The map shows only waypoints whose wloc is the integer 78.
        {QStringLiteral("wloc"), 78},
        {QStringLiteral("wtyp"), w.type},
        {QStringLiteral("wuse"), w.usage},
        {QStringLiteral("wlat"), lat},
        {QStringLiteral("wlon"), lon},
    };
}

// One row for one point of a procedure. The key is the name with the sequence number appended, so
// the second point of "DEMO1A" gets "DEMO1A20". The tile is a fixed 0 here, unlike in the other
// point rows.
QVariantMap procedureRow(const DemoProcedure &p, int sequence, const RoutePoint &point)
{
    return {
        {QStringLiteral("tile"), 0},
        {QStringLiteral("skey"), p.name + QString::number(sequence)},
        {QStringLiteral("sapt"), p.airport},
        {QStringLiteral("strm"), p.name},
        {QStringLiteral("sqnm"), sequence},
        {QStringLiteral("styp"), p.isSid ? 2 : 1},
        {QStringLiteral("swid"), point.ident},
        {QStringLiteral("swpt"), point.type},
        {QStringLiteral("salt"), point.elevationFt},
        {QStringLiteral("slat"), roundTo(DemoGeo::arcsecFromDeg(point.latDeg), 3)},
        {QStringLiteral("slon"), roundTo(DemoGeo::storedLonArcsec(point.lonDeg), 3)},
    };
}

// One row for one segment, from a point to the next; the tile is that of the starting point.
QVariantMap airwayRow(const DemoAirway &a, int sequence, const RoutePoint &from, const RoutePoint &to)
{
    const double lat1 = DemoGeo::arcsecFromDeg(from.latDeg);
    const double lon1 = DemoGeo::storedLonArcsec(from.lonDeg);
    // Level B keeps the full span of 3000 to 66000 ft. L lowers the top to 19500 and H raises the
    // bottom to 19500, so the two meet without a gap.
    int minFt = 3000, maxFt = 66000;
    if (a.level == QLatin1Char('L'))
        maxFt = 19500;
    else if (a.level == QLatin1Char('H'))
        minFt = 19500;
    const double outbound = DemoGeo::initialCourseDeg(from.latDeg, from.lonDeg, to.latDeg, to.lonDeg);
    // Course from the far end back to the start. Turned round by 180 degrees it is the course on
    // arrival, which on a great circle generally differs from the one at departure: a back course
    // of 272 gives 452, wrapped to 92.
    const double back = DemoGeo::initialCourseDeg(to.latDeg, to.lonDeg, from.latDeg, from.lonDeg);
    return {
        {QStringLiteral("tile"), DemoGeo::tileKey(lat1, lon1)},
        {QStringLiteral("akey"), a.ident + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'))},
        {QStringLiteral("aaid"), a.ident},
        {QStringLiteral("seqn"), sequence},
        {QStringLiteral("bidr"), 1},
        // The level is stored as the character code of its letter.
        {QStringLiteral("levl"), static_cast<int>(a.level.unicode())},
        {QStringLiteral("nvk1"), from.key},
        {QStringLiteral("nvt1"), from.type},
        {QStringLiteral("nvi1"), from.ident},
        {QStringLiteral("nvc1"), country},
        {QStringLiteral("nvk2"), to.key},
        {QStringLiteral("nvt2"), to.type},
        {QStringLiteral("nvi2"), to.ident},
        {QStringLiteral("nvc2"), country},
        {QStringLiteral("dist"), roundTo(DemoGeo::greatCircleNm(from.latDeg, from.lonDeg, to.latDeg, to.lonDeg), 1)},
        {QStringLiteral("inbd"), roundTo(DemoGeo::normalizedHeadingDeg(back + 180.0), 1)},
        {QStringLiteral("otbd"), roundTo(outbound, 1)},
        {QStringLiteral("mina"), minFt},
        {QStringLiteral("maxa"), maxFt},
        {QStringLiteral("lat1"), lat1},
        {QStringLiteral("lon1"), lon1},
        {QStringLiteral("lat2"), DemoGeo::arcsecFromDeg(to.latDeg)},
        {QStringLiteral("lon2"), DemoGeo::storedLonArcsec(to.lonDeg)},
    };
}

// Inserts the rows of one database in a single transaction.
class RowWriter
{
public:
    // Opens the file and begins the transaction. A failure of either is only noted in m_ok and
    // shows when commit() is called.
    explicit RowWriter(const QString &path) : m_connection(path), m_ok(m_connection.isOpen())
    {
        if (m_ok)
            m_ok = m_connection.db().transaction();
    }

    // After the first failure the remaining inserts do nothing, so callers can loop over all their
    // rows without checking each one.
    void insert(const QString &table, const QVariantMap &row)
    {
        if (m_ok)
            m_ok = FixtureDb::insertRow(m_connection.db(), table, row);
    }

    // Must be called to keep the rows, and its result is the only report of a failed open or
    // insert.
    bool commit()
    {
        if (m_ok)
            return m_connection.db().commit();
        // An insert failed, so the rows before it are undone too. The test is needed because this
        // branch is also reached when the file could not be opened.
        if (m_connection.isOpen())
            m_connection.db().rollback();
        return false;
    }

private:
    // Must stay declared before m_ok: members are initialised in this order, and m_ok asks the
    // connection whether it is open.
    FixtureConnection m_connection;
    bool m_ok;
};

}

// Made absolute once, so that a later change of the working directory cannot redirect the output.
DemoWriter::DemoWriter(const QString &simDir, const DemoData &data)
    : m_simDir(QDir::cleanPath(QDir(simDir).absolutePath())), m_data(data)
{
}

// Returns false, so that a step can record its message and end in one statement.
bool DemoWriter::fail(const QString &what)
{
    m_error = what;
    return false;
}

// Writes the whole directory, or returns false with the reason in m_error. Nothing is touched
// before the checks have passed, but a step that fails later leaves the work of the earlier ones
// in place.
bool DemoWriter::write(bool overwrite)
{
    // The executable marks a directory as already holding a simulator, a real one or an earlier
    // demo, whose databases would be replaced.
    const QFileInfo exe(QDir(m_simDir).filePath(QStringLiteral("Arvandel.exe")));
    if (exe.exists() && !overwrite)
        return fail(QStringLiteral("%1 already holds a simulator (Arvandel.exe); give --force to make its "
                                   "databases and ini anew")
                        .arg(m_simDir));
    if (QFileInfo::exists(m_simDir) && !QFileInfo(m_simDir).isDir())
        return fail(QStringLiteral("%1 is not a directory").arg(m_simDir));
    // The executable comes last on purpose of this chain: in a new directory, a run that fails
    // earlier leaves none behind and can be repeated without overwrite.
    return makeFolders() && writeIni() && writeDatabases() && writeAircraft() && writeExecutable();
}

// mkpath creates missing parents, the simulator directory included, and also succeeds for folders
// that exist, so a repeated run passes. The later steps write into these folders and rely on them.
bool DemoWriter::makeFolders()
{
    const QStringList folders = {
        QStringLiteral("system"),     QStringLiteral("Flightplan"), QStringLiteral("Saved Simulations"),
        QStringLiteral("Aircraft"),   sqlFolder,                    osmFolder,
        QStringLiteral("Tools/Brisanel"),
    };
    QDir root(m_simDir);
    for (const QString &f : folders)
        if (!root.mkpath(f))
            return fail(QStringLiteral("cannot make the folder %1").arg(root.filePath(f)));
    return true;
}

bool DemoWriter::writeIni()
{
    // Relative directories are taken from the simulator directory.
    QString text = QStringLiteral("[SQL]\n");
    // Each key becomes a line such as "GENDB=SQL"; the OSM key follows separately because it has a
    // folder of its own.
    const QStringList keys = {QStringLiteral("GENDB"), QStringLiteral("M3DDB"), QStringLiteral("OBJDB"),
                              QStringLiteral("TXYDB"), QStringLiteral("WPTDB"), QStringLiteral("RTEDB")};
    for (const QString &k : keys)
        text += k + QLatin1Char('=') + sqlFolder + QLatin1Char('\n');
    text += QStringLiteral("OSMDB=") + osmFolder + QLatin1Char('\n');

    // QSaveFile writes to a temporary file and puts it in place only at commit(), so a failed
    // write leaves an existing ini as it was.
    QSaveFile file(QDir(m_simDir).filePath(QStringLiteral("system/Arvandel.ini")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0 || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    return true;
}

// Creates six database files and fills three of them; M3D, OBJ and TXY get no rows from here. For
// OSM only the folder is made.
bool DemoWriter::writeDatabases()
{
    const QDir sql(QDir(m_simDir).filePath(sqlFolder));
    const QList<FixtureDb::Kind> kinds = {FixtureDb::GEN, FixtureDb::WPT, FixtureDb::ROUTE,
                                          FixtureDb::M3D, FixtureDb::OBJ, FixtureDb::TXY};
    for (FixtureDb::Kind kind : kinds) {
        const QString path = sql.filePath(FixtureDb::fileName(kind));
        // An old file is deleted rather than reused, so that no rows of an earlier run remain.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return fail(QStringLiteral("cannot replace %1").arg(path));
        if (!FixtureDb::create(path, kind, true))
            return fail(QStringLiteral("cannot create %1").arg(path));
    }
    // Runs after all files have been created, since a RowWriter inserts into tables that must
    // already exist.
    return writeGeneral(sql.filePath(FixtureDb::fileName(FixtureDb::GEN)))
           && writeWaypoints(sql.filePath(FixtureDb::fileName(FixtureDb::WPT)))
           && writeRoutes(sql.filePath(FixtureDb::fileName(FixtureDb::ROUTE)));
}

bool DemoWriter::writeGeneral(const QString &path)
{
    RowWriter w(path);
    for (const DemoCountry &c : m_data.countries)
        w.insert(QStringLiteral("CTY"), {{QStringLiteral("cuid"), c.code}, {QStringLiteral("cnam"), c.name}});
    // Counts on through all airports instead of starting anew: if the first has two runways, they
    // get 1 and 2 and the next airport begins at 3.
    int sequence = 0;
    for (const DemoAirport &a : m_data.airports) {
        w.insert(QStringLiteral("APT"), airportRow(a));
        for (const DemoRunway &r : a.runways)
            w.insert(QStringLiteral("RWY"), runwayRow(a, r, ++sequence));
    }
    for (const DemoNavaid &n : m_data.navaids)
        w.insert(QStringLiteral("NAV"), navaidRow(n));
    // Failed inserts surface here too, so the message names the file and not the row.
    return w.commit() || fail(QStringLiteral("cannot fill %1").arg(path));
}

bool DemoWriter::writeWaypoints(const QString &path)
{
    RowWriter w(path);
    for (const DemoWaypoint &p : m_data.waypoints)
        w.insert(QStringLiteral("WPT"), waypointRow(p));
    return w.commit() || fail(QStringLiteral("cannot fill %1").arg(path));
}

// Fills both route tables in one transaction: if any row fails, neither procedures nor airways are
// kept.
bool DemoWriter::writeRoutes(const QString &path)
{
    RowWriter w(path);
    for (const DemoProcedure &p : m_data.procedures) {
        // Used below without a null test, which holds because the parser accepts only procedures
        // of declared airports.
        const DemoAirport *apt = m_data.airport(p.airport);
        // The airport opens a SID and closes a STAR.
        const RoutePoint airportPoint{apt->icao, apt->icao, 0, apt->latDeg, apt->lonDeg, apt->elevationFt};
        // Built in full before anything is inserted, because the sequence numbers depend on
        // whether the airport stands first or last.
        QList<RoutePoint> points;
        for (const QString &name : p.points)
            points.append(routePoint(m_data, name));
        if (p.isSid)
            points.prepend(airportPoint);
        else
            points.append(airportPoint);
        // Numbers go up in tens. A SID with points A and B gives airport 10, A 20, B 30; a STAR
        // gives A 10, B 20, airport 30.
        for (int i = 0; i < points.size(); ++i)
            w.insert(QStringLiteral("SIDSTAR"), procedureRow(p, (i + 1) * 10, points.at(i)));
    }
    // Pairs each point with its successor, so three points give two rows, numbered 1 and 2.
    // Writing i + 1 on the left avoids subtracting from the size.
    for (const DemoAirway &a : m_data.airways)
        for (int i = 0; i + 1 < a.points.size(); ++i)
            w.insert(QStringLiteral("ATSROUTE"),
                     airwayRow(a, i + 1, routePoint(m_data, a.points.at(i)), routePoint(m_data, a.points.at(i + 1))));
    return w.commit() || fail(QStringLiteral("cannot fill %1").arg(path));
}

// The archives are made entirely by PodWriter; this step only chooses the folder, which
// makeFolders has created, and passes on a failure.
bool DemoWriter::writeAircraft()
{
    const QString dir = QDir(m_simDir).filePath(QStringLiteral("Aircraft"));
    if (!PodWriter::writeDemoAircraft(dir))
        return fail(QStringLiteral("cannot write the aircraft archives into %1").arg(dir));
    return true;
}

// Writes a short text under the executable's name. It cannot be run, but its presence is what
// write() tests for on the next call.
bool DemoWriter::writeExecutable()
{
    QSaveFile file(QDir(m_simDir).filePath(QStringLiteral("Arvandel.exe")));
    const QByteArray text = "Placeholder for the simulator Arvandel, written by makedemo.\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    return true;
}
