#ifndef RECORDINGSTATEWORD_H
#define RECORDINGSTATEWORD_H

#include <QMutex>

// The recorder's control word (1 stop, 2 pause, 3 continue), written by the recorder's
// indicator window and readable from a recorder thread. Its lock lives as long as the
// process: one recording ending must not pull the lock from under the next one.
class RecordingStateWord
{
public:
    RecordingStateWord() = default;
    RecordingStateWord(const RecordingStateWord &) = delete;
    RecordingStateWord &operator=(const RecordingStateWord &) = delete;

    int value() const;
    void set(int state);
    // The recording that used the lock has ended; the lock itself stays usable.
    void releaseLocks();
    bool locksReleased() const;
    void reset();

private:
    mutable QMutex m_lock;
    int m_state = 0;
    bool m_released = false;
};

extern RecordingStateWord RecordingState;

void setRecordingState(int state);
void releaseRecordingLocks();

#endif
