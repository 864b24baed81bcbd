#ifndef EZREVIEW_H
#define EZREVIEW_H

#include "board/Work.h"

#include <QThread>
#include <QVector>

#include <atomic>

class ReplayClock;

// Written by the board controller's replay step, read by the replay thread: true once every
// item of the signalled record has finished its replay step. True from start-up.
extern std::atomic<bool> ReplayStepDone;
void resetReplayStepDone();

// Plays the board history back on its own thread: one page step by step (kind 0), or a range
// of records with their recorded timing (kind 1). It talks to the GUI thread by signals only.
class ezReview : public QThread
{
    Q_OBJECT
public:
    enum Kind { PageReplay = 0, TimedReplay = 1 };
    enum State { Stopped = 0, Paused = 1, Playing = 2, Idle = 3 };

    explicit ezReview(QObject *parent = nullptr);
    // Stops a running replay and waits for the thread.
    ~ezReview() override;

    // The replay runs on this copy, never on the live history. Refused while running.
    bool setRecords(const QVector<WorkRecord> &records);
    const QVector<WorkRecord> &records() const { return m_records; }

    // Settings are taken while idle only; a running replay keeps its own.
    void setKind(int kind);
    int kind() const { return m_kind; }
    void setPageId(int pageId);
    int pageId() const { return m_pageId; }
    void setRange(int first, int last);
    int first() const { return m_first; }
    int last() const { return m_last; }
    void setStepDelay(int ms);
    int stepDelay() const { return m_stepDelay; }
    // Null gives the system clock back. The clock must outlive the replay.
    void setClock(ReplayClock *clock);

    // Play (2), pause (1) and stop (0) from the GUI thread while the replay runs.
    int state() const { return m_state.load(); }
    void setState(int state) { m_state.store(state); }

    // Starts the replay already playing, so a stop given right after it is never lost.
    void play();

signals:
    void nextOperation(int *ids, Work::action op, bool state);
    void reviewpage();
    void reviewfinish();
    void reviewupdate();
    void reviewaction(int *ids, Work::action op, bool state);

protected:
    void run() override;

private:
    void playPage();
    bool playTimed();
    bool isStopped() const;
    void busyWait(qint64 ms);
    qint64 busyWhilePaused();

    QVector<WorkRecord> m_records;
    int m_stepDelay = 170;
    int m_kind = PageReplay;
    std::atomic<int> m_state{Idle};
    int m_pageId = -1;
    int m_first = 0;
    int m_last = 0;
    ReplayClock *m_clock;
};

#endif
