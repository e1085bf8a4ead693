#ifndef CNAVPLUG_H
#define CNAVPLUG_H

#include "csharedblock.h"
#include "navblock.h"

#include <QString>

class QTimer;

// The link to the simulator's navigation block: opens the block under its name, or makes it
// (256 bytes of zeros) when there is none, for the simulator to open and fill; reads its first
// 80 bytes and runs the polling timer while connected. The bytes are copied out of the block
// rather than read through a mapping: a simulator that shrinks or re-creates its block while it
// is read then gives a short read, never a fault. A simulator that restarts removes its block
// and makes a new one: the link can let go of the old block and look for the current one under
// the same name, its timer then polling at the retry period.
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
    // True while a block that held the 80 bytes at its last look is open.
    bool hasBlock() const { return m_haveBlock; }
    // True when the open block was made by this link (none stood under the name).
    bool madeBlock() const { return m_haveBlock && m_mapping.created(); }
    // True while the open block is still the one the name leads to (see CSharedBlock).
    bool isBlockCurrent(bool checkName) const { return m_haveBlock && m_mapping.isStillNamed(checkName); }
    // Lets go of a block that is gone; the timer goes on at retryMs.
    void dropBlock(int retryMs);
    // Opens (or makes) the block that now stands under the name; the timer goes back to its period.
    bool reopen();
    QTimer *timer() const { return m_timer; }

    // The block's first 80 bytes as they stand: false (values untouched) when no block is open
    // or it holds fewer bytes now, which makes it a lost block. Two copies that agree are taken,
    // so that no value is half of one write and half of the next.
    bool read(NavBlock *values) const;

    // A period of 0 or less would make the timer fire on every pass of the event loop.
    static int timerPeriod(int configuredMs) { return configuredMs < 1 ? 1 : configuredMs; }

private:
    bool openBlock(bool report);

    bool m_connected = false;
    bool m_haveBlock = false;
    QTimer *m_timer = nullptr;
    CSharedBlock m_mapping;
    QString m_blockName;
    int m_periodMs = 1;
};

#endif // CNAVPLUG_H
