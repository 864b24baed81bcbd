#ifndef REPLAYCLOCK_H
#define REPLAYCLOCK_H

#include <QtGlobal>

// Time as the replay thread sees it. The program uses the system clock; tests give one
// whose time moves only when the replay waits, so recorded delays pass at once.
class ReplayClock
{
public:
    virtual ~ReplayClock() = default;
    // Milliseconds on a monotonic clock.
    virtual qint64 elapsed() = 0;
    // Gives up the thread for ms milliseconds.
    virtual void sleep(int ms) = 0;
    // One turn of a busy wait: the thread keeps running and the clock is read again.
    virtual void spin() = 0;
};

// The clock of the running program (monotonic, shared, thread-safe).
ReplayClock &systemReplayClock();

#endif
