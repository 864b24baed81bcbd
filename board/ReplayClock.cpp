/*
 * Provides the replay clock from one elapsed timer, started at the first request and shared by
 * every caller.
 */
#include "board/ReplayClock.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class SystemReplayClock : public ReplayClock
{
public:
    SystemReplayClock() { m_timer.start(); }
    qint64 elapsed() override { return m_timer.elapsed(); }
    // A negative wait becomes 0; cast to unsigned it would be enormous.
    void sleep(int ms) override { QThread::msleep(ulong(qMax(ms, 0))); }
    void spin() override { QThread::yieldCurrentThread(); }

private:
    QElapsedTimer m_timer;
};

} // namespace

ReplayClock &systemReplayClock()
{
    static SystemReplayClock clock;
    return clock;
}
