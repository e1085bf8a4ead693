#include "cnavplug.h"

#include <QDebug>
#include <QTimer>

CNavPlug::CNavPlug(int periodMs, const QString &blockName)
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
    if (!m_mapping.isOpen())
        return;
    void *view = m_mapping.map(navBlockViewSize);
    if (!view) {
        qDebug() << "Error mapping the navigation block:" << m_mapping.errorString();
        return;
    }
    m_view = view;
    m_block = static_cast<const volatile NavBlock *>(view);
    m_connected = true;
    m_timer->start(timerPeriod(periodMs));
    qDebug() << "NAVIGATION: Connect";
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
