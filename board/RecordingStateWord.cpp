/*
 * Keeps the state and the released flag under one mutex, so threads can read and write them
 * through the shared object, directly or by the two free functions.
 */
#include "board/RecordingStateWord.h"

#include <QMutexLocker>

RecordingStateWord RecordingState;

int RecordingStateWord::value() const
{
    QMutexLocker locker(&m_lock);
    return m_state;
}

void RecordingStateWord::set(int state)
{
    QMutexLocker locker(&m_lock);
    m_state = state;
    // A new state cancels an earlier release.
    m_released = false;
}

void RecordingStateWord::releaseLocks()
{
    QMutexLocker locker(&m_lock);
    m_released = true;
}

bool RecordingStateWord::locksReleased() const
{
    QMutexLocker locker(&m_lock);
    return m_released;
}

void RecordingStateWord::reset()
{
    QMutexLocker locker(&m_lock);
    m_state = 0;
    m_released = false;
}

void setRecordingState(int state)
{
    RecordingState.set(state);
}

void releaseRecordingLocks()
{
    RecordingState.releaseLocks();
}
