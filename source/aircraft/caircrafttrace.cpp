#include "caircrafttrace.h"

#include "cnavplug.h"
#include "scripttext.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <cmath>

CAircraftTrace::CAircraftTrace(QObject *parent)
    : QObject(parent), m_blockName(navBlockName())
{
}

CAircraftTrace::~CAircraftTrace() = default;

bool CAircraftTrace::Sample::isFinite() const
{
    return std::isfinite(latArcsec) && std::isfinite(lonArcsec) && std::isfinite(headingDeg);
}

bool CAircraftTrace::Sample::operator==(const Sample &other) const
{
    return latArcsec == other.latArcsec && lonArcsec == other.lonArcsec && headingDeg == other.headingDeg;
}

// Degrees for the page, in fixed notation with five decimals and a point whatever the locale.
QString CAircraftTrace::degreesText(double arcsec)
{
    return jsDegrees(arcsec);
}

CAircraftTrace::Sample CAircraftTrace::sample(const NavBlock &values)
{
    Sample s;
    s.headingDeg = values.headingDeg;
    s.lonArcsec = values.longitudeArcsec;
    s.latArcsec = values.latitudeArcsec;
    const auto *bytes = reinterpret_cast<const unsigned char *>(&values);
    s.written = std::any_of(bytes, bytes + sizeof values, [](unsigned char b) { return b != 0; });
    return s;
}

QPoint CAircraftTrace::worldPixel(double latArcsec, double lonArcsec, int zoom)
{
    // The page takes longitudes into (-180, 180] and latitudes within the Mercator limit.
    const double pi = 3.14159265358979323846;
    const double maxLat = 85.0511287798;
    double lon = std::fmod(lonArcsec / 3600.0, 360.0);
    if (lon <= -180)
        lon += 360;
    if (lon > 180)
        lon -= 360;
    const double lat = std::max(-maxLat, std::min(maxLat, latArcsec / 3600.0)) * pi / 180.0;
    const double world = 256.0 * std::ldexp(1.0, std::max(0, std::min(zoom, 24)));
    const double x = world * (0.5 + lon / 360.0);
    const double y = world * (0.5 - std::log(std::tan(pi / 4 + lat / 2)) / (2 * pi));
    return QPoint(int(std::floor(x + 0.5)), int(std::floor(y + 0.5)));
}

// Whether the page would draw `at` otherwise than the position last sent.
bool CAircraftTrace::showsDifferently(const Sample &at) const
{
    if (m_zoom < 0)
        return !(at == m_sent);
    if (worldPixel(at.latArcsec, at.lonArcsec, m_zoom) != worldPixel(m_sent.latArcsec, m_sent.lonArcsec, m_zoom))
        return true;
    double turn = std::fmod(std::fabs(at.headingDeg - m_sent.headingDeg), 360.0);
    if (turn > 180)
        turn = 360 - turn;
    return turn >= headingStepDeg;
}

// With centring, the map centres on the very position the marker goes to.
QString CAircraftTrace::tickCommand(const Sample &at, bool centre)
{
    const QString marker = QString("setAcftMrkr(new google.maps.LatLng(%1,%2),%3);")
                               .arg(degreesText(at.latArcsec), degreesText(at.lonArcsec))
                               .arg(at.headingDeg);
    if (!centre)
        return marker;
    return QString("%3;map.setCenter(new google.maps.LatLng(%1,%2));")
        .arg(degreesText(at.latArcsec), degreesText(at.lonArcsec), marker);
}

// The command that makes the marker, counted as sent; "" when there is nothing to show.
QString CAircraftTrace::markerCommand(const Sample &at)
{
    // "nan" or "inf" in a script is a ReferenceError on the page; zeros are no aircraft yet.
    m_haveSent = false;
    if (!at.isShown())
        return QString();
    m_sent = at;
    m_haveSent = true;
    return QString("addAcftMrkr(new google.maps.LatLng(%1,%2),%3,%4);")
        .arg(degreesText(at.latArcsec), degreesText(at.lonArcsec), QStringLiteral("\"\""))
        .arg(at.headingDeg);
}

bool CAircraftTrace::start(int periodMs, QString *addScript)
{
    addScript->clear();
    // The previous link (and its timer) goes before the new one is made.
    m_plug.reset();
    m_haveSent = false;
    m_lossNoted = false;
    m_centrePending = m_centre;
    m_plug = std::make_unique<CNavPlug>(periodMs, m_blockName);
    NavBlock values;
    if (!m_plug->isConnected() || !m_plug->read(&values)) {
        qDebug() << "Trace failed";
        m_plug->stop();
        return false;
    }
    qDebug() << "Trace is ON";
    m_nameChecked.start();
    *addScript = markerCommand(sample(values));
    connect(m_plug->timer(), &QTimer::timeout, this, &CAircraftTrace::onTick);
    return true;
}

QString CAircraftTrace::pageLoaded()
{
    NavBlock values;
    if (!isTracing() || !m_plug->read(&values)) {
        m_haveSent = false;
        return QString();
    }
    m_centrePending = m_centre;
    return markerCommand(sample(values));
}

QString CAircraftTrace::stop()
{
    if (!m_plug)
        return QString();
    m_plug->stop();
    qDebug() << "Trace is OFF";
    return QStringLiteral("eraseAcftMrkr();");
}

bool CAircraftTrace::isTracing() const
{
    return m_plug && m_plug->isConnected();
}

bool CAircraftTrace::hasBlock() const
{
    return isTracing() && m_plug->hasBlock();
}

int CAircraftTrace::timerPeriod() const
{
    return m_plug && m_plug->timer() ? m_plug->timer()->interval() : 0;
}

void CAircraftTrace::setCentreOnAircraft(bool centre)
{
    m_centrePending = centre && (m_centrePending || !m_centre);
    m_centre = centre;
}

QString CAircraftTrace::tickScript() const
{
    NavBlock values;
    if (!hasBlock() || !m_plug->read(&values))
        return QString();
    const Sample at = sample(values);
    return at.isShown() ? tickCommand(at, m_centre) : QString();
}

// Keeps the link on the block that now stands under the name, and reads it: a simulator that
// restarts removes its block and makes a new one; one that shrinks its block below the 80 bytes
// read has lost it as well. False while there is none.
bool CAircraftTrace::followBlock(NavBlock *values)
{
    if (m_plug->hasBlock()) {
        // The block's own link count is cheap to look at on every tick; opening the name
        // again, for a block replaced without being removed, is done once a second.
        const bool checkName = m_nameChecked.hasExpired(retryMs);
        if (checkName)
            m_nameChecked.start();
        if (m_plug->isBlockCurrent(checkName) && m_plug->read(values))
            return true;
        m_plug->dropBlock(retryMs);
        if (!m_lossNoted) {
            m_lossNoted = true;
            emit blockPresenceChanged(false);
        }
        return false;
    }
    if (!m_plug->reopen())
        return false;
    m_nameChecked.start();
    if (!m_plug->read(values)) {
        m_plug->dropBlock(retryMs);
        return false;
    }
    // A block made here holds nothing yet: it counts as found once something writes it.
    if (m_lossNoted && !m_plug->madeBlock()) {
        m_lossNoted = false;
        emit blockPresenceChanged(true);
    }
    return true;
}

void CAircraftTrace::onTick()
{
    NavBlock values;
    if (!isTracing() || !followBlock(&values))
        return;
    const Sample at = sample(values);
    // A tick that reads no written, finite position leaves the marker where it stands.
    if (!at.isShown())
        return;
    if (m_lossNoted) {
        m_lossNoted = false;
        emit blockPresenceChanged(true);
    }
    // The page redraws on every command: an aircraft that stands still, or moves less than it
    // can show, costs nothing.
    if (m_haveSent && !m_centrePending && !showsDifferently(at))
        return;
    m_sent = at;
    m_haveSent = true;
    m_centrePending = false;
    emit traceScript(tickCommand(at, m_centre));
}
