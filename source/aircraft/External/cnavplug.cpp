#include "cnavplug.h"

#include <QDebug>
#include <QTimer>

#include <cstring>

CNavPlug::CNavPlug(int periodMs, const QString &blockName) : m_blockName(blockName)
{
    // A simulator that opens the block without making it finds this one; until something
    // writes it, it holds zeros, which the trace does not show as an aircraft.
    if (openBlock(true))
        Init(periodMs);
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
    if (!m_haveBlock)
        return;
    m_connected = true;
    m_timer->start(m_periodMs);
    qDebug() << "NAVIGATION: Connect";
}

bool CNavPlug::openBlock(bool report)
{
    m_haveBlock = false;
    if (!m_mapping.open(m_blockName, CSharedBlock::Mode::OpenOrCreate, false, navBlockSize)) {
        if (report)
            qDebug() << "Error opening the navigation block:" << m_mapping.errorString();
        return false;
    }
    NavBlock values;
    m_haveBlock = true;
    if (!read(&values)) {
        if (report)
            qDebug() << "Error reading the navigation block: it holds fewer than" << navBlockViewSize << "bytes";
        m_haveBlock = false;
        m_mapping.close();
        return false;
    }
    return true;
}

bool CNavPlug::read(NavBlock *values) const
{
    if (!m_haveBlock)
        return false;
    NavBlock first;
    NavBlock again;
    if (!m_mapping.read(&first, sizeof first))
        return false;
    // The simulator writes while the block is copied; a copy that two reads agree on is whole.
    for (int tries = 0; tries < 3; ++tries) {
        if (!m_mapping.read(&again, sizeof again))
            return false;
        if (std::memcmp(&first, &again, sizeof first) == 0)
            break;
        first = again;
    }
    *values = again;
    return true;
}

void CNavPlug::dropBlock(int retryMs)
{
    m_haveBlock = false;
    m_mapping.close();
    if (m_connected && m_timer)
        m_timer->start(retryMs);
    qDebug() << "NAVIGATION: block lost";
}

bool CNavPlug::reopen()
{
    if (!m_connected)
        return false;
    if (m_haveBlock)
        return true;
    // Looked for once a second while lost: only the start says why it failed.
    if (!openBlock(false))
        return false;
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
    m_haveBlock = false;
    m_mapping.close();
}

void CNavPlug::stop()
{
    Close();
}
