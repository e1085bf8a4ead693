/*
 * Keeps a read-only view of a named shared block and runs a polling timer beside it. Construction
 * opens and maps the block and starts the timer. After that, dropBlock and reopen swap one block
 * for another without ending the connection, while Close ends it. The timer is made in Init, so
 * timer() is null when the constructor could not open the block.
 */
#include "cnavplug.h"

#include <QDebug>
#include <QTimer>

CNavPlug::CNavPlug(int periodMs, const QString &blockName) : m_blockName(blockName)
{
    // Only the simulator makes the block: a block of our own would hold zeros and
    // show an aircraft at 0,0 as though the simulator were running.
    if (m_mapping.open(blockName, CSharedBlock::Mode::OpenExisting, false))
        Init(periodMs);
    else
        qDebug() << "Error opening the navigation block:" << m_mapping.errorString();
}

CNavPlug::~CNavPlug()
{
    m_mapping.close();
    delete m_timer;
}

void CNavPlug::Init(int periodMs)
{
    if (!m_timer)
        m_timer = new QTimer;
    m_periodMs = timerPeriod(periodMs);
    // A failed map leaves the timer made but not started and m_connected false, so reopen()
    // refuses too.
    if (!m_mapping.isOpen() || !mapBlock())
        return;
    m_connected = true;
    m_timer->start(m_periodMs);
    qDebug() << "NAVIGATION: Connect";
}

bool CNavPlug::mapBlock()
{
    void *view = m_mapping.map(navBlockViewSize);
    if (!view) {
        qDebug() << "Error mapping the navigation block:" << m_mapping.errorString();
        return false;
    }
    m_view = view;
    m_block = static_cast<const volatile NavBlock *>(view);
    return true;
}

void CNavPlug::dropBlock(int retryMs)
{
    // Cleared before the unmapping, so the getters give 0 instead of reading unmapped memory.
    m_view = nullptr;
    m_block = nullptr;
    m_mapping.close();
    if (m_connected && m_timer)
        m_timer->start(retryMs);
    qDebug() << "NAVIGATION: block lost";
}

bool CNavPlug::reopen()
{
    if (!m_connected)
        return false;
    if (m_block)
        return true;
    if (!m_mapping.open(m_blockName, CSharedBlock::Mode::OpenExisting, false))
        return false;
    // m_connected and the timer are left alone, so a later tick can try again.
    if (!mapBlock()) {
        m_mapping.close();
        return false;
    }
    m_timer->start(m_periodMs);
    qDebug() << "NAVIGATION: Connect";
    return true;
}

void CNavPlug::Close()
{
    m_connected = false;
    if (m_timer)
        m_timer->stop();
    qDebug() << "NAVIGATION: Disconnect";
    m_view = nullptr;
    m_block = nullptr;
    m_mapping.close();
}

void CNavPlug::stop()
{
    Close();
}
