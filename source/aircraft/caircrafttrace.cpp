#include "caircrafttrace.h"

#include "cnavplug.h"
#include "scripttext.h"

#include <QDebug>
#include <QTimer>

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

CAircraftTrace::Sample CAircraftTrace::sample() const
{
    Sample s;
    s.headingDeg = m_plug->headingDeg();
    s.lonArcsec = m_plug->longitudeArcsec();
    s.latArcsec = m_plug->latitudeArcsec();
    return s;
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

bool CAircraftTrace::start(int periodMs, QString *addScript)
{
    addScript->clear();
    // The previous link (and its timer) goes before the new one is made.
    m_plug.reset();
    m_haveSent = false;
    m_centrePending = m_centre;
    m_plug = std::make_unique<CNavPlug>(periodMs, m_blockName);
    if (!m_plug->view()) {
        qDebug() << "Trace failed";
        m_plug->stop();
        return false;
    }
    qDebug() << "Trace is ON";
    m_nameChecked.start();
    const Sample at = sample();
    // "nan" or "inf" in a script is a ReferenceError on the page.
    if (at.isFinite()) {
        *addScript = QString("addAcftMrkr(new google.maps.LatLng(%1,%2),%3,%4);")
                         .arg(degreesText(at.latArcsec), degreesText(at.lonArcsec), QStringLiteral("\"\""))
                         .arg(at.headingDeg);
        m_sent = at;
        m_haveSent = true;
    }
    connect(m_plug->timer(), &QTimer::timeout, this, &CAircraftTrace::onTick);
    return true;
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
    if (!hasBlock())
        return QString();
    const Sample at = sample();
    return at.isFinite() ? tickCommand(at, m_centre) : QString();
}

// Keeps the link on the block that now stands under the name: a simulator that restarts
// removes its block and makes a new one. False while there is none.
bool CAircraftTrace::followBlock()
{
    if (m_plug->hasBlock()) {
        // The block's own link count is cheap to look at on every tick; opening the name
        // again, for a block replaced without being removed, is done once a second.
        const bool checkName = m_nameChecked.hasExpired(retryMs);
        if (checkName)
            m_nameChecked.start();
        if (m_plug->isBlockCurrent(checkName))
            return true;
        m_plug->dropBlock(retryMs);
        emit blockPresenceChanged(false);
    }
    if (!m_plug->reopen())
        return false;
    m_nameChecked.start();
    emit blockPresenceChanged(true);
    return true;
}

void CAircraftTrace::onTick()
{
    if (!isTracing() || !followBlock())
        return;
    const Sample at = sample();
    // A tick that reads no finite position leaves the marker where it stands.
    if (!at.isFinite())
        return;
    // The page redraws on every command: an aircraft that stands still costs nothing.
    if (m_haveSent && at == m_sent && !m_centrePending)
        return;
    m_sent = at;
    m_haveSent = true;
    m_centrePending = false;
    emit traceScript(tickCommand(at, m_centre));
}
