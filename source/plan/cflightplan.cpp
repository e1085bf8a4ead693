/*
 * Holds a flight plan as an ordered list of points, edits it, and reads and writes its files.
 * m_owned owns the point objects, while m_points and m_current merely point at them, so taking a
 * point off the route does not free it. Edits leave the legs alone until computeLegs or refresh
 * runs. Saving goes in two steps through shared state: a build method fills m_lines, then
 * writeSimulatorFile writes whatever m_lines holds. Folders and database rows come from
 * m_settings.
 */
#include "cflightplan.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

#include "aircraftrecord.h"
#include "cplanenvironment.h"
#include "filename.h"
#include "geo.h"
#include "planfiles.h"
#include "planlegs.h"
#include "textdecoding.h"

CFlightPlan::CFlightPlan(QTableWidget *grid, int, CPlanEnvironment *environment)
    : m_version(0)
    , m_settings(environment)
    , m_aircraftInfo(new AircraftRecord)
    , m_grid(grid)
    , m_wptCounter(0)
    , m_current(nullptr)
{
    // Without an environment from the caller the plan makes and owns one. A caller's environment
    // is only borrowed, so it must outlive the plan.
    if (!m_settings) {
        m_ownEnvironment.reset(newProgramPlanEnvironment());
        m_settings = m_ownEnvironment.get();
    }
}

CFlightPlan::~CFlightPlan()
{
    // The aircraft record is held by a plain pointer and needs this delete; the points go with
    // m_owned.
    delete m_aircraftInfo;
}

CFpWaypoint *CFlightPlan::newPoint()
{
    // The point is owned from here on but is not yet on the route; insertPoint puts it there. The
    // returned pointer stays valid when m_owned grows, because the vector moves the unique_ptrs
    // and not the points.
    m_owned.push_back(std::make_unique<CFpWaypoint>());
    CFpWaypoint *p = m_owned.back().get();
    p->speed = m_aircraftInfo->speedCruise;
    p->altitude = m_aircraftInfo->altCruise;
    return p;
}

bool CFlightPlan::insertPoint(CFpWaypoint *point, int index)
{
    if (!point || !point->hasPlace()) {
        if (point)
            qWarning() << Q_FUNC_INFO << "no valid position, not added:" << point->shownName() << point->latitude
                       << point->longitude;
        return false;
    }
    // An index out of range is clamped: with three points, -1 inserts at the front and 99 appends.
    m_points.insert(qBound(0, index, m_points.size()), point);
    return true;
}

void CFlightPlan::removePoint(int row)
{
    // Only the route entry goes. The object lives on in m_owned until clearFound, so other
    // pointers to it still hold.
    if (row >= 0 && row < m_points.size())
        m_points.removeAt(row);
}

void CFlightPlan::moveUp(int row)
{
    if (m_points.size() >= 2 && row >= 1 && row <= m_points.size() - 1)
        m_points.swapItemsAt(row, row - 1);
}

void CFlightPlan::moveDown(int row)
{
    if (m_points.size() >= 2 && row >= 0 && row <= m_points.size() - 2)
        m_points.swapItemsAt(row, row + 1);
}

void CFlightPlan::computeLegs()
{
    computePlanLegs(m_points);
}

QString CFlightPlan::mapScript() const
{
    return planMapScript(m_points);
}

QString CFlightPlan::refresh()
{
    // The legs come first because the script and the grid are then made from the same points.
    computeLegs();
    const QString script = mapScript();
    if (m_grid)
        fillPlanGrid(m_grid, m_points);
    return script;
}

void CFlightPlan::clear()
{
    m_points.clear();
}

void CFlightPlan::clearFound()
{
    // Frees the points that nobody needs any more. Kept are those on the route and m_current, even
    // when it is off the route: with five owned, three on the route and m_current a fourth, one is
    // freed. A null m_current in the set does no harm, as it matches no owned point.
    m_found.clear();
    QSet<const CFpWaypoint *> held(m_points.cbegin(), m_points.cend());
    held.insert(m_current);
    m_owned.erase(std::remove_if(m_owned.begin(), m_owned.end(),
                                 [&held](const std::unique_ptr<CFpWaypoint> &p) { return !held.contains(p.get()); }),
                  m_owned.end());
}

QString CFlightPlan::simulatorFile(const QString &folder, const QString &fileName) const
{
    // An empty result means refusal, and writeSimulatorFile tests for it before it touches the
    // disk.
    if (m_settings->simulatorDir().isEmpty() || !isSingleFileName(fileName)) {
        qWarning() << Q_FUNC_INFO << "not a file of" << folder << ":" << fileName;
        return QString();
    }
    return m_settings->simulatorDir() + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
}

bool CFlightPlan::writeSimulatorFile(const QString &folder, const QString &fileName, QString *error) const
{
    const QString path = simulatorFile(folder, fileName);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("not a file of %1: %2").arg(folder, fileName);
        return false;
    }
    return writeTextPieces(path, m_lines, error);
}

QString CFlightPlan::flightplanDir() const
{
    return m_settings->simulatorDir() + QStringLiteral("/Flightplan");
}

QString CFlightPlan::simulatorIniPath() const
{
    return m_settings->simulatorDir() + QStringLiteral("/system/Arvandel.ini");
}

void CFlightPlan::buildFplText()
{
    m_lines = fplTextPieces(m_points, m_version, m_aircraftInfo->ceiling);
}

bool CFlightPlan::saveFpl(const QString &fileName, QString *error)
{
    // Checked before the version is raised, so a refused save does not use up a version number.
    const QStringList unplaced = unplacedPointNames(m_points);
    if (!unplaced.isEmpty()) {
        qWarning() << Q_FUNC_INFO << fileName << "not written: no valid position for" << unplaced;
        return false;
    }
    // A plan read with the highest version keeps it rather than overflow.
    if (m_version < std::numeric_limits<int>::max())
        ++m_version;
    // The text carries m_version, so it is built after the increment: a plan read as version 4 is
    // saved as 5.
    buildFplText();
    return writeSimulatorFile(QStringLiteral("Flightplan"), fileName, error);
}

bool CFlightPlan::readFplFile(const QString &path)
{
    // Reset before the file is opened, so that a failed read does not leave the notes of the
    // previous file.
    m_lastRead = FplReadNotes();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QString text = decodeTextByLine(bytes, &m_lastRead.windows1252);
    QTextStream in(&text, QIODevice::ReadOnly);
    // Points are made through newPoint, so m_owned owns them and they start with the aircraft's
    // cruise speed and altitude.
    const FplContent content = readFplText(in, [this] { return newPoint(); });
    if (content.hasVersion)
        m_version = content.version;
    // The points are appended: reading six into a route of four gives ten. A caller that wants to
    // replace the plan calls clear first.
    m_points += content.points;
    m_lastRead.leftOut = content.leftOut;
    // Every point read uses up a number, also one left out.
    m_wptCounter += content.points.size() + content.leftOut;
    m_current = content.points.isEmpty() ? nullptr : content.points.last();
    return true;
}

QString CFlightPlan::loadFpl()
{
    m_lastRead = FplReadNotes();
    const QString path = QFileDialog::getOpenFileName(nullptr, QObject::tr("Ouvrir un plan de vol existant"),
                                                      flightplanDir(),
                                                      QObject::tr("Fichier plan de vol (*.fpl)"));
    // A cancelled dialog and an unreadable file both return an empty string, and the route stays
    // as it was.
    if (path.isEmpty())
        return QString();
    if (!readFplFile(path))
        return QString();
    return refresh();
}

// Only a cleared start is unset: one south and west of 0,0 (both values negative) is a
// real place, and taking it for unset would put the runway's position and heading
// back over the user's.
bool CFlightPlan::startIsUnset() const
{
    return std::fabs(m_start.latitude) < 1e-9 && std::fabs(m_start.longitude) < 1e-9;
}

// Takes the start from the airport's longest usable runway and falls back on the airport's own
// position. The result is written to m_start as well as returned.
CFpWaypoint CFlightPlan::startPosition(const QString &airportKey)
{
    QSqlQuery q = m_settings->runwaysOf(airportKey);
    if (!q.first()) {
        // A failed statement has been reported by the lookup. An airport without
        // runways is no error: the start goes to the airport itself.
        m_start.clear();
        if (q.lastError().isValid())
            return m_start;
        startAtAirport(airportKey);
        return m_start;
    }
    int best = 0;
    bool passedOver = false;
    do {
        const int length = q.value(RwyCol::rlen).toInt();
        // Strictly longer, so the first of two equal runways wins. A rejected runway does not
        // raise best: with 3000 unusable and 2500 good, the 2500 one is taken, whatever their
        // order.
        if (length > best) {
            const double lat = positionCellArcsec(q.value(RwyCol::rhla));
            const double lon = positionCellArcsec(q.value(RwyCol::rhlo));
            const double heading = q.value(RwyCol::rhhd).toDouble();
            if (!isPlacePositionArcsec(lat, lon) || !std::isfinite(heading)) {
                qWarning() << Q_FUNC_INFO << "runway" << q.value(RwyCol::rhid).toString() << "of" << airportKey
                           << "passed over: no valid position or heading";
                passedOver = true;
                continue;
            }
            best = length;
            m_start.latitude = lat;
            m_start.longitude = lon;
            m_start.elevation = truncToInt(q.value(RwyCol::rhht).toDouble());
            m_start.heading = heading;
        }
    } while (q.next());
    // Called after the loop because next() also returns false when reading breaks off.
    m_settings->readEnded(q);
    if (best == 0 && passedOver) {
        // startAtAirport leaves m_start alone when it finds no valid position, so clearing first
        // keeps an earlier start from passing as this airport's.
        m_start.clear();
        startAtAirport(airportKey);
    }
    return m_start;
}

void CFlightPlan::startAtAirport(const QString &airportKey)
{
    QSqlQuery apt = m_settings->airport(airportKey);
    if (!apt.first())
        return;
    const double lat = positionCellArcsec(apt.value(AptCol::alat));
    const double lon = positionCellArcsec(apt.value(AptCol::alon));
    if (!isPlacePositionArcsec(lat, lon)) {
        qWarning() << Q_FUNC_INFO << "airport" << airportKey << "has no valid position: no start";
        return;
    }
    // The heading is not set here; it stays as the caller's clear() left it.
    m_start.latitude = lat;
    m_start.longitude = lon;
    m_start.elevation = truncToInt(apt.value(AptCol::aele).toDouble());
}

void CFlightPlan::buildSitText()
{
    const CFpWaypoint *first = m_points.value(0);
    if (!first)
        return;
    // A start that is already set is kept; the runway lookup serves only an unset one.
    if (startIsUnset())
        m_start = startPosition(first->dbKey);
    m_lines = sitTextPieces(first->ident, m_settings->latitudeText(m_start.latitude),
                            m_settings->longitudeText(m_start.longitude), m_start.elevation,
                            m_start.heading);
}

bool CFlightPlan::saveSit(const QString &fileName, QString *error)
{
    buildSitText();
    // Checked after buildSitText, since that call may be what fills m_start; an earlier check
    // would judge a start not yet looked up.
    if (!m_start.hasPlace() || !std::isfinite(m_start.heading)) {
        qWarning() << Q_FUNC_INFO << fileName << "not written: the start has no valid position or heading";
        return false;
    }
    return writeSimulatorFile(QStringLiteral("Saved Simulations"), fileName, error);
}
