/*
 * Replays recorded board actions from a worker thread, sending them to the receiver as signals
 * paced by a clock. Records and settings are handed over while the thread is idle; play() then
 * starts run(), which enters the page loop or the timed loop. Two atomics couple the threads:
 * m_state carries play, pause and stop inwards and is polled between waits, while ReplayStepDone
 * tells a loop that the signalled step is through and it can go on.
 */
#include "board/ezReview.h"

#include "board/ReplayClock.h"

std::atomic<bool> ReplayStepDone{true};

void resetReplayStepDone()
{
    ReplayStepDone.store(true);
}

namespace {

const int PauseSliceMs = 500;
const int AfterStepMs = 300;
const int PollMs = 30;
const qint64 WaitSliceMs = 1000;

} // namespace

ezReview::ezReview(QObject *parent)
    : QThread(parent)
    , m_clock(&systemReplayClock())
{
    Work::registerMetaType();
}

ezReview::~ezReview()
{
    m_state.store(Stopped);
    wait();
}

bool ezReview::setRecords(const QVector<WorkRecord> &records)
{
    if (isRunning())
        return false;
    // Queued signals of the last run may still point into the old copy; it goes only after
    // the GUI thread has delivered them.
    QVector<WorkRecord> old = m_records;
    // The empty lambda matters for its capture: the implicitly shared vector keeps the old buffer
    // alive until this event's turn comes, after those already queued.
    QMetaObject::invokeMethod(this, [old] {}, Qt::QueuedConnection);
    m_records = records;
    return true;
}

void ezReview::setKind(int kind)
{
    if (!isRunning())
        m_kind = kind;
}

void ezReview::setPageId(int pageId)
{
    if (!isRunning())
        m_pageId = pageId;
}

void ezReview::setRange(int first, int last)
{
    if (isRunning())
        return;
    m_first = first;
    m_last = last;
}

void ezReview::setStepDelay(int ms)
{
    if (!isRunning())
        m_stepDelay = ms;
}

void ezReview::setClock(ReplayClock *clock)
{
    if (!isRunning())
        m_clock = clock ? clock : &systemReplayClock();
}

void ezReview::play()
{
    if (isRunning())
        return;
    // Set before start(): run() turns only Idle into Playing, so a stop given in between stays in
    // force.
    m_state.store(Playing);
    start();
}

void ezReview::run()
{
    if (m_kind != PageReplay && m_kind != TimedReplay)
        return;
    int idle = Idle;
    m_state.compare_exchange_strong(idle, Playing);
    if (isStopped())
        return;
    if (m_kind == PageReplay) {
        playPage();
        return;
    }
    if (playTimed()) {
        m_state.store(Stopped);
        emit reviewfinish();
    }
}

bool ezReview::isStopped() const
{
    const int state = m_state.load();
    return state != Playing && state != Paused;
}

void ezReview::playPage()
{
    ReplayClock &clock = *m_clock;
    for (int i = 1; i < m_records.size(); ++i) {
        const WorkRecord &record = m_records.at(i);
        if (record.pageId != m_pageId || isPageNeutralAction(record.action))
            continue;
        int *ids = Work::itemsPointer(record.items);
        const auto op = Work::action(record.action);
        emit reviewpage();
        // The signal is repeated as a tick until the step reports done: with the default delay of
        // 170 ms, a flag that turns true during the third sleep makes three signals in about 510
        // ms.
        do {
            emit reviewaction(ids, op, ReplayStepDone.load());
            if (m_state.load() == Playing) {
                clock.sleep(m_stepDelay);
            } else if (m_state.load() == Paused) {
                do
                    clock.sleep(PauseSliceMs);
                while (m_state.load() == Paused);
            } else {
                break;
            }
        } while (!ReplayStepDone.load());

        if (m_state.load() == Playing) {
            clock.sleep(AfterStepMs);
        } else if (m_state.load() == Paused) {
            while (m_state.load() == Paused)
                clock.sleep(PauseSliceMs);
        }
        if (isStopped())
            return;   // a stop ends the page replay without a finish signal
    }
    m_state.store(Stopped);
    emit reviewfinish();
}

void ezReview::busyWait(qint64 ms)
{
    // Busy on purpose: a sleeping thread may wake late and the recorded timing would drift.
    ReplayClock &clock = *m_clock;
    const qint64 until = clock.elapsed() + ms;
    while (clock.elapsed() < until)
        clock.spin();
}

// Returns the time lost to a pause, which ends on a slice boundary: a resume after 620 ms is
// noticed at about 1000 ms, and that is the value returned.
qint64 ezReview::busyWhilePaused()
{
    const qint64 from = m_clock->elapsed();
    while (m_state.load() == Paused)
        busyWait(PauseSliceMs);
    return m_clock->elapsed() - from;
}

// False when a stop during a wait ended the run with nothing more to signal.
bool ezReview::playTimed()
{
    // Records run from m_first up to but not including m_last. A range outside these limits plays
    // nothing, yet returns true so that run() still signals the finish.
    if (m_first < 1 || m_last > m_records.size())
        return true;
    ReplayClock &clock = *m_clock;
    qint64 lag = 0;
    bool inSpan = false;
    for (int i = m_first; i < m_last; ++i) {
        const WorkRecord &record = m_records.at(i);
        int *ids = Work::itemsPointer(record.items);
        const auto op = Work::action(record.action);
        if (record.action == Work::SpanStart)
            inSpan = true;
        else if (record.action == Work::SpanEnd)
            inSpan = false;
        // SpanStart is skipped along with what follows it, except Reserved97 records, which go out
        // without a wait. SpanEnd has already cleared the flag and plays like an ordinary record.
        if (inSpan) {
            if (record.action == Work::Reserved97)
                emit reviewaction(ids, op, true);
            continue;
        }

        const qint64 gap = i + 1 < m_records.size()
            ? record.start.msecsTo(m_records.at(i + 1).start) : 0;
        const qint64 turnStart = clock.elapsed();
        // Zero means one signal and no ticking, a positive value limits how long the step may
        // tick, and a negative one sets no limit.
        qint64 duration = record.start.msecsTo(record.end);
        qint64 pausedTotal = 0;
        do {
            const qint64 elapsed = clock.elapsed() - turnStart;
            if (duration == 0) {
                emit reviewaction(ids, op, true);
                break;
            }
            if (duration > 0 && elapsed >= duration) {
                emit nextOperation(ids, op, false);
                break;
            }
            emit reviewaction(ids, op, ReplayStepDone.load());
            if (m_state.load() == Playing) {
                clock.sleep(PollMs);
            } else if (m_state.load() == Paused) {
                const qint64 paused = busyWhilePaused();
                duration += paused;
                pausedTotal += paused;
            } else {
                emit reviewfinish();
                return false;
            }
        } while (!ReplayStepDone.load());

        // The gap counts from start to start, so time already spent comes off and pauses are
        // added: gap 5000, paused 1000, spent 3200 and lag 5 leave 2795 ms, waited as 1000, 1000
        // and about 795.
        const qint64 wait = gap + pausedTotal - (clock.elapsed() - turnStart) - qMax<qint64>(lag, 0);
        if (wait <= 0)
            continue;
        const qint64 waitStart = clock.elapsed();
        qint64 pausedInWait = 0;
        qint64 remaining = wait;
        while (remaining > WaitSliceMs) {
            busyWait(WaitSliceMs);
            if (m_state.load() == Paused)
                pausedInWait += busyWhilePaused();
            if (isStopped())
                return false;
            remaining = wait + pausedInWait - (clock.elapsed() - waitStart);
        }
        busyWait(remaining);
        lag = clock.elapsed() - waitStart - wait - pausedInWait;
    }
    return true;
}
