/*
 * Turns the simulator aircraft's position and heading into script calls for the map page. start
 * makes a new link and returns the call that adds the marker, each timer tick emits the call that
 * moves it, and stop returns the call that erases it. The link object is kept after stop, so
 * isTracing asks it for its connection instead of testing only that it exists.
 */
#include "caircrafttrace.h"

#include "cnavplug.h"
#include "scripttext.h"

#include <QDebug>
#include <QTimer>

CAircraftTrace::CAircraftTrace(QObject *parent)
    : QObject(parent), m_blockName(navBlockName())
{
}

// Defined here because the header only declares CNavPlug, and unique_ptr needs the complete class
// to delete it.
CAircraftTrace::~CAircraftTrace() = default;

// Degrees for the page, in fixed notation with five decimals and a point whatever the locale.
QString CAircraftTrace::degreesText(double arcsec)
{
    return jsDegrees(arcsec);
}

bool CAircraftTrace::start(int periodMs, QString *addScript)
{
    addScript->clear();
    // The previous link (and its timer) goes before the new one is made.
    m_plug.reset();
    m_plug = std::make_unique<CNavPlug>(periodMs, m_blockName);
    if (!m_plug->view()) {
        qDebug() << "Trace failed";
        m_plug->stop();
        return false;
    }
    qDebug() << "Trace is ON";
    const double heading = m_plug->headingDeg();
    const double lon = m_plug->longitudeArcsec();
    const double lat = m_plug->latitudeArcsec();
    *addScript = QString("addAcftMrkr(new google.maps.LatLng(%1,%2),%3,%4);")
                     .arg(degreesText(lat), degreesText(lon), QStringLiteral("\"\""))
                     .arg(heading);
    // Ticks arrive through the event loop, so the caller can send the add command to the page
    // before the first move command.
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

int CAircraftTrace::timerPeriod() const
{
    return m_plug && m_plug->timer() ? m_plug->timer()->interval() : 0;
}

QString CAircraftTrace::tickScript() const
{
    if (!isTracing())
        return QString();
    const double heading = m_plug->headingDeg();
    const double lon = m_plug->longitudeArcsec();
    const double lat = m_plug->latitudeArcsec();
    // With 176400 and 7200 arc-seconds and heading 90 this is setAcftMrkr(new
    // google.maps.LatLng(49.00000,2.00000),90); the heading has at most six significant digits.
    QString script = QString("setAcftMrkr(new google.maps.LatLng(%1,%2),%3);")
                         .arg(degreesText(lat), degreesText(lon))
                         .arg(heading);
    if (m_centre) {
        // The block is read again: the simulator may have written in between.
        script = QString("%3;map.setCenter(new google.maps.LatLng(%1,%2));")
                     .arg(degreesText(m_plug->latitudeArcsec()), degreesText(m_plug->longitudeArcsec()), script);
    }
    return script;
}

void CAircraftTrace::onTick()
{
    emit traceScript(tickScript());
}
