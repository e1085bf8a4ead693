#ifndef CAIRCRAFTTRACE_H
#define CAIRCRAFTTRACE_H

#include <QElapsedTimer>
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
    // marker on the page ("" while the block holds no finite position: the first tick that
    // reads one puts it there); false when the block cannot be opened or mapped.
    bool start(int periodMs, QString *addScript);
    // Closes the link; the command that removes the marker, or "" when no start was made.
    QString stop();

    // From a successful start until the stop, also while the block is lost and looked for.
    bool isTracing() const;
    // True while the block is mapped; false while it is lost.
    bool hasBlock() const;
    bool centreOnAircraft() const { return m_centre; }
    int timerPeriod() const;

    // The tick command for the block as it stands now (with the centring when asked for);
    // "" while the block is lost or holds a value that is not finite.
    QString tickScript() const;

    // How often a lost block is looked for, and how often the name of a mapped one is checked.
    static constexpr int retryMs = 1000;

public slots:
    // Follows pbCenterAcft; switching it on centres the map at the next tick.
    void setCentreOnAircraft(bool centre);

signals:
    // A tick's script for the page: only when the aircraft moved or turned since the last one
    // sent, or the map is to be centred anew.
    void traceScript(const QString &script);
    // The block went away (false) or a block stands under the name again (true).
    void blockPresenceChanged(bool present);

private:
    struct Sample
    {
        double latArcsec = 0;
        double lonArcsec = 0;
        double headingDeg = 0;
        bool isFinite() const;
        bool operator==(const Sample &other) const;
    };

    void onTick();
    bool followBlock();
    Sample sample() const;
    static QString tickCommand(const Sample &at, bool centre);
    static QString degreesText(double arcsec);

    QString m_blockName;
    std::unique_ptr<CNavPlug> m_plug;
    bool m_centre = false;
    bool m_centrePending = false;
    bool m_haveSent = false;
    Sample m_sent;
    QElapsedTimer m_nameChecked;
};

#endif // CAIRCRAFTTRACE_H
