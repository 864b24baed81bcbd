/*
 * Runs a restartable one-shot timer on either a QTimer or a manual clock; both end in fire(), so
 * listeners see the same timeout.
 */
#include "recording/QuietTimer.h"

QuietTimer::QuietTimer(int intervalMs, QObject *parent)
    : QObject(parent)
    , m_interval(intervalMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QuietTimer::fire);
}

bool QuietTimer::isActive() const
{
    return m_manual ? m_due >= 0 : m_timer.isActive();
}

void QuietTimer::start()
{
    start(m_interval);
}

void QuietTimer::start(int ms)
{
    // The given time replaces the interval, so a later start() without argument reuses it.
    m_interval = ms;
    if (m_manual)
        m_due = m_now + ms;
    else
        m_timer.start(ms);
}

void QuietTimer::stop()
{
    m_due = -1;
    m_timer.stop();
}

void QuietTimer::setManualClock(bool manual)
{
    stop();
    m_manual = manual;
    m_now = 0;
}

void QuietTimer::advance(int ms)
{
    m_now += ms;
    if (m_manual && m_due >= 0 && m_now >= m_due)
        fire();
}

void QuietTimer::fire()
{
    // Cleared before the signal, so a slot may call start() again.
    m_due = -1;
    emit timeout();
}
