#ifndef CAIRCRAFTTRACE_H
#define CAIRCRAFTTRACE_H

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class CNavPlug;
struct NavBlock;

// The live trace of the simulator's aircraft, apart from the window: each start makes a new
// link to the navigation block, each tick of its timer gives the page script that moves the
// aircraft marker. A block that nothing has written yet (its 80 bytes all zero, as when the
// link made it) shows no aircraft.
class CAircraftTrace : public QObject
{
    Q_OBJECT
public:
    explicit CAircraftTrace(QObject *parent = nullptr);
    ~CAircraftTrace() override;

    // Tests use a block name of their own.
    void setBlockName(const QString &blockName) { m_blockName = blockName; }
    QString blockName() const { return m_blockName; }

    // Opens the block (making it when there is none) and starts the timer. On success
    // *addScript is the command that puts the marker on the page ("" while the block holds no
    // written, finite position: the first tick that reads one puts it there); false when the
    // block can be neither opened nor made, or holds fewer than the 80 bytes read.
    bool start(int periodMs, QString *addScript);
    // For a page that has just loaded (and holds no marker): the command that puts the marker
    // where the block says, as start's, or "" when there is nothing to show; with centring the
    // next tick centres the map anew.
    QString pageLoaded();
    // Closes the link; the command that removes the marker, or "" when no start was made.
    QString stop();

    // From a successful start until the stop, also while the block is lost and looked for.
    bool isTracing() const;
    // True while the block is open and holds the 80 bytes read; false while it is lost.
    bool hasBlock() const;
    bool centreOnAircraft() const { return m_centre; }
    int timerPeriod() const;

    // The tick command for the block as it stands now (with the centring when asked for);
    // "" while the block is lost, unwritten or holds a value that is not finite.
    QString tickScript() const;

    // The zoom the page shows, from its reports; below 0 while unknown. With a known zoom a
    // tick sends only a move that changes the marker's pixel (and so the map's centre pixel),
    // or a turn that changes the marker's drawing; with none, any change.
    void setMapZoom(int zoom) { m_zoom = zoom; }
    int mapZoom() const { return m_zoom; }
    // The smallest turn that shows: the marker's outline reaches 12 px from its centre, and a
    // turn that moves that point by less than a tenth of a pixel draws nothing new.
    static constexpr double headingStepDeg = 0.1 / 12.0 * 180.0 / 3.14159265358979323846;
    // Where a position falls on the page at a zoom: its whole pixel on the map's world, as
    // the page places the marker (Web Mercator, 256 pixels per tile, rounded).
    static QPoint worldPixel(double latArcsec, double lonArcsec, int zoom);

    // How often a lost block is looked for, and how often the name of a mapped one is checked.
    static constexpr int retryMs = 1000;

public slots:
    // Follows pbCenterAcft; switching it on centres the map at the next tick.
    void setCentreOnAircraft(bool centre);

signals:
    // A tick's script for the page: only when the aircraft moved or turned since the last one
    // sent (by as much as the page can show, when its zoom is known), or the map is to be
    // centred anew.
    void traceScript(const QString &script);
    // The block went away (false), or a block stands under the name again (true): one that
    // someone else made, or one this trace made anew once something has written it.
    void blockPresenceChanged(bool present);

private:
    struct Sample
    {
        double latArcsec = 0;
        double lonArcsec = 0;
        double headingDeg = 0;
        bool written = false;  // some of the 80 bytes are not zero
        bool isFinite() const;
        bool isShown() const { return written && isFinite(); }
        bool operator==(const Sample &other) const;
    };

    void onTick();
    bool followBlock(NavBlock *values);
    static Sample sample(const NavBlock &values);
    bool showsDifferently(const Sample &at) const;
    QString markerCommand(const Sample &at);
    static QString tickCommand(const Sample &at, bool centre);
    static QString degreesText(double arcsec);

    QString m_blockName;
    std::unique_ptr<CNavPlug> m_plug;
    bool m_centre = false;
    bool m_centrePending = false;
    bool m_haveSent = false;
    bool m_lossNoted = false;
    int m_zoom = -1;
    Sample m_sent;
    QElapsedTimer m_nameChecked;
};

#endif // CAIRCRAFTTRACE_H
