#ifndef CAIRCRAFTTRACE_H
#define CAIRCRAFTTRACE_H

#include <QObject>
#include <QString>

#include <memory>

class CNavPlug;

// The live trace of the simulator's aircraft, apart from the window: each start makes a new
// link to the navigation block, each tick of its timer gives the page script that moves the
// aircraft marker.
class CAircraftTrace : public QObject
{
    Q_OBJECT
public:
    explicit CAircraftTrace(QObject *parent = nullptr);
    ~CAircraftTrace() override;

    // Tests use a block name of their own.
    void setBlockName(const QString &blockName) { m_blockName = blockName; }
    QString blockName() const { return m_blockName; }

    // Opens the block and starts the timer. On success *addScript is the command that puts the
    // marker on the page; false when the block cannot be opened or mapped (nothing to send).
    bool start(int periodMs, QString *addScript);
    // Closes the link; the command that removes the marker, or "" when no start was made.
    QString stop();

    bool isTracing() const;
    bool centreOnAircraft() const { return m_centre; }
    int timerPeriod() const;

    // The tick command for the block as it stands now (with the centring when asked for).
    QString tickScript() const;

public slots:
    // Follows pbCenterAcft.
    void setCentreOnAircraft(bool centre) { m_centre = centre; }

signals:
    // One per timer tick, to be sent to the page.
    void traceScript(const QString &script);

private:
    void onTick();
    static QString degreesText(double arcsec);

    QString m_blockName;
    std::unique_ptr<CNavPlug> m_plug;
    bool m_centre = false;
};

#endif // CAIRCRAFTTRACE_H
