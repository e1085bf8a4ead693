#ifndef CNAVPLUG_H
#define CNAVPLUG_H

#include "csharedblock.h"
#include "navblock.h"

#include <QString>

class QTimer;

// The link to the simulator's navigation block: opens the block the simulator made, maps its
// first 80 bytes for reading and runs the polling timer while connected.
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

    bool isConnected() const { return m_connected; }
    const void *view() const { return m_view; }
    QTimer *timer() const { return m_timer; }

    // Each value is one aligned 8-byte read of the block; 0 when no view is mapped.
    double latitudeArcsec() const { return m_block ? m_block->latitudeArcsec : 0.0; }
    double longitudeArcsec() const { return m_block ? m_block->longitudeArcsec : 0.0; }
    double headingDeg() const { return m_block ? m_block->headingDeg : 0.0; }

    // A period of 0 or less would make the timer fire on every pass of the event loop.
    static int timerPeriod(int configuredMs) { return configuredMs < 1 ? 1 : configuredMs; }

private:
    bool m_connected = false;
    const void *m_view = nullptr;
    const volatile NavBlock *m_block = nullptr;
    QTimer *m_timer = nullptr;
    CSharedBlock m_mapping;
};

#endif // CNAVPLUG_H
