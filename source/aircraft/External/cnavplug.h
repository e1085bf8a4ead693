#ifndef CNAVPLUG_H
#define CNAVPLUG_H

#include "csharedblock.h"
#include "navblock.h"

#include <QString>

class QTimer;

// The link to the simulator's navigation block: opens the block the simulator made, maps its
// first 80 bytes for reading and runs the polling timer while connected. A simulator that
// restarts removes its block and makes a new one: the link can let go of the old block and
// look for the current one under the same name, its timer then polling at the retry period.
class CNavPlug
{
public:
    explicit CNavPlug(int periodMs, const QString &blockName = navBlockName());
    ~CNavPlug();
    CNavPlug(const CNavPlug &) = delete;
    CNavPlug &operator=(const CNavPlug &) = delete;

    void Init(int periodMs);
    void Close();
    void stop();

    // From a successful start until Close, also while the block is lost and looked for again.
    bool isConnected() const { return m_connected; }
    bool hasBlock() const { return m_block != nullptr; }
    // True while the mapped block is still the one the name leads to (see CSharedBlock).
    bool isBlockCurrent(bool checkName) const { return m_block && m_mapping.isStillNamed(checkName); }
    // Lets go of a block that is gone; the timer goes on at retryMs.
    void dropBlock(int retryMs);
    // Opens and maps the block that now stands under the name; the timer goes back to its period.
    bool reopen();
    const void *view() const { return m_view; }
    QTimer *timer() const { return m_timer; }

    // Each value is one aligned 8-byte read of the block; 0 when no view is mapped.
    double latitudeArcsec() const { return m_block ? m_block->latitudeArcsec : 0.0; }
    double longitudeArcsec() const { return m_block ? m_block->longitudeArcsec : 0.0; }
    double headingDeg() const { return m_block ? m_block->headingDeg : 0.0; }

    // A period of 0 or less would make the timer fire on every pass of the event loop.
    static int timerPeriod(int configuredMs) { return configuredMs < 1 ? 1 : configuredMs; }

private:
    bool mapBlock();

    bool m_connected = false;
    const void *m_view = nullptr;
    const volatile NavBlock *m_block = nullptr;
    QTimer *m_timer = nullptr;
    CSharedBlock m_mapping;
    QString m_blockName;
    int m_periodMs = 1;
};

#endif // CNAVPLUG_H
