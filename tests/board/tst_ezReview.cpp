/*
 * Plays recorded board work and checks which signals come out, in what order and at what time. All
 * tests but the last run on a FakeClock, where waiting takes no real time, and a Recorder usually
 * notes the signals on the replay thread for the test to read once wait() has returned. Pauses,
 * stops and late wakes are queued on the clock before play(), because they run inside the replay's
 * own waits. The last test destroys a running replay on the real clock.
 */
#include "board/ReplayClock.h"
#include "board/ezReview.h"
#include "tests/support/KovaTest.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace {

// Time moves only when the replay waits; hooks play the GUI thread at given moments.
class FakeClock : public ReplayClock
{
public:
    qint64 elapsed() override { return m_now; }
    void sleep(int ms) override { advance(ms); }
    // A busy wait must move time too, or a loop that spins until some moment would never end.
    void spin() override { advance(1); }

    // Queue hooks before play(): the map has no lock, and the replay thread takes entries out of
    // it while it waits.
    void at(qint64 t, std::function<void()> hook) { m_hooks.insert(t, std::move(hook)); }
    // The thread wakes later than asked.
    void jump(qint64 ms) { m_now += ms; }

private:
    // Runs the hooks that fall due within the wait, earliest first, then completes the wait. From
    // 2990, a wait of 10 with a late wake of 200 queued at 2999 ends at 3199, because the target
    // of 3000 has already been passed.
    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        while (!m_hooks.isEmpty() && m_hooks.firstKey() <= target) {
            auto it = m_hooks.begin();
            m_now = qMax(m_now, it.key());
            // Copied and erased before the call, so that a hook may queue further hooks without
            // upsetting the iterator.
            const std::function<void()> hook = it.value();
            m_hooks.erase(it);
            hook();
        }
        m_now = qMax(m_now, target);
    }

    qint64 m_now = 0;
    QMultiMap<qint64, std::function<void()>> m_hooks;
};

// Notes every signal with the replay clock's time, on the replay thread.
class Recorder : public QObject
{
public:
    // The connections are direct so that the lambdas run inside the emit, while the clock still
    // shows the time of the signal.
    Recorder(ezReview &review, ReplayClock &clock) : m_clock(clock)
    {
        connect(&review, &ezReview::reviewaction, this,
                [this](int *ids, Work::action op, bool state) {
                    note(QStringLiteral("action"), ids, op, state);
                    ++actions;
                    if (onAction)
                        onAction(actions);
                },
                Qt::DirectConnection);
        connect(&review, &ezReview::nextOperation, this,
                [this](int *ids, Work::action op, bool state) {
                    note(QStringLiteral("next"), ids, op, state);
                },
                Qt::DirectConnection);
        connect(&review, &ezReview::reviewpage, this,
                [this] { events.append({m_clock.elapsed(), QStringLiteral("page")}); },
                Qt::DirectConnection);
        connect(&review, &ezReview::reviewfinish, this,
                [this] { events.append({m_clock.elapsed(), QStringLiteral("finish")}); },
                Qt::DirectConnection);
    }

    // Repeats of one signal at a steady interval fold into "first..last xN what".
    QStringList summary() const
    {
        QStringList out;
        int i = 0;
        while (i < events.size()) {
            int j = i;
            // The first pair is accepted at any distance and sets the interval for the rest. Times
            // 3000, 3030, 3060, 3090, 3120 and 4120 give a run of five, since 1000 differs from
            // 30, and 4120 opens the next run.
            while (j + 1 < events.size() && events[j + 1].what == events[i].what
                   && (j == i || events[j + 1].t - events[j].t == events[i + 1].t - events[i].t))
                ++j;
            if (j == i)
                out << QStringLiteral("%1 %2").arg(events[i].t).arg(events[i].what);
            else
                out << QStringLiteral("%1..%2 x%3 %4").arg(events[i].t).arg(events[j].t)
                           .arg(j - i + 1).arg(events[i].what);
            i = j + 1;
        }
        return out;
    }

    struct Event
    {
        qint64 t;
        QString what;
    };
    QVector<Event> events;
    int actions = 0;
    std::function<void(int)> onAction;

private:
    void note(const QString &name, int *ids, Work::action op, bool state)
    {
        QStringList idText;
        for (int id : Work::itemsAt(ids))
            idText << QString::number(id);
        events.append({m_clock.elapsed(), QStringLiteral("%1 %2 [%3] %4").arg(name).arg(int(op))
                                              .arg(idText.join(QLatin1Char(',')))
                                              .arg(state ? "true" : "false")});
    }

    ReplayClock &m_clock;
};

// Ten o'clock in milliseconds of the day. The replay works with differences between records, so
// this offset drops out of the expected times.
const int Base = 10 * 3600 * 1000;

WorkRecord rec(int page, int action, const QVector<int> &ids, int startMs, int endMs)
{
    WorkRecord r;
    r.pageId = page;
    r.action = action;
    r.items = ids;
    r.start = QTime::fromMSecsSinceStartOfDay(Base + startMs);
    r.end = QTime::fromMSecsSinceStartOfDay(Base + endMs);
    return r;
}

// An item drawn at once, an item moved over half a second three seconds later, items
// deleted three seconds after that.
QVector<WorkRecord> timedRecords()
{
    return {rec(0, 0, {}, 0, 0), rec(0, 1, {1}, 1000, 1000), rec(0, 3, {1}, 4000, 4500),
            rec(0, 8, {1, 2}, 7000, 7000)};
}

// For page 1 just three of these nine come out: item 1 drawn, items 1 and 2 moved, item 2 deleted.
// The record of page 2 and those with actions 0, 95, 96 and 97 give no signal. The recorded times
// have no effect either, as the page replay keeps its own pace.
QVector<WorkRecord> pageRecords()
{
    return {rec(0, 0, {}, 0, 0),       rec(1, 0, {-1}, 10, 10),  rec(2, 1, {4}, 20, 20),
            rec(1, 1, {1}, 30, 30),    rec(1, 95, {-1}, 40, 40), rec(1, 97, {-1}, 50, 50),
            rec(1, 3, {1, 2}, 60, 90), rec(1, 96, {1}, 95, 95),  rec(1, 8, {2}, 99, 99)};
}

// "1000 pause", "2500 play", "3100 stop", "2999 late 200"
void script(FakeClock &clock, ezReview &review, const QStringList &steps)
{
    for (const QString &step : steps) {
        // Time, verb and, for a late wake, its milliseconds. An unknown verb fails the test, but
        // QFAIL returns from this helper only, so the caller runs on.
        const QStringList w = step.split(QLatin1Char(' '));
        const qint64 t = w[0].toLongLong();
        if (w[1] == QLatin1String("pause"))
            clock.at(t, [&review] { review.setState(ezReview::Paused); });
        else if (w[1] == QLatin1String("play"))
            clock.at(t, [&review] { review.setState(ezReview::Playing); });
        else if (w[1] == QLatin1String("stop"))
            clock.at(t, [&review] { review.setState(ezReview::Stopped); });
        else if (w[1] == QLatin1String("late"))
            clock.at(t, [&clock, ms = w[2].toLongLong()] { clock.jump(ms); });
        else
            QFAIL(qPrintable(step));
    }
}

struct Delivery
{
    QVector<int> ids;
    int op;
    bool state;
    bool onGuiThread;
};

// Lives on the GUI thread, so a default connection from the replay thread is queued. Connecting by
// SLOT name needs Q_OBJECT here.
class StepReceiver : public QObject
{
    Q_OBJECT
public slots:
    void finishCurrentOp(int *ids, Work::action op, bool state)
    {
        delivered.append({Work::itemsAt(ids), int(op), state,
                          QThread::currentThread() == qApp->thread()});
    }

public:
    QVector<Delivery> delivered;
};

} // namespace

class tst_ezReview : public QObject
{
    Q_OBJECT
private slots:
    // ReplayStepDone outlives a test: left at false by one data row, it would make the next row
    // step its records.
    void init() { resetReplayStepDone(); }
    void cleanup() { resetReplayStepDone(); }

    void timedReplay_data();
    void timedReplay();
    void timedSpanPlaysAtOnce();
    void pageReplay_data();
    void pageReplay();
    void otherKindDoesNothing();
    void queuedStepReachesGuiThread();
    void destructionStopsRunningReplay_data();
    void destructionStopsRunningReplay();
};

void tst_ezReview::timedReplay_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    const QString drawn = QStringLiteral("0 action 1 [1] true");
    // The recorded start of 1000 becomes time 0, so the move at 4000 comes at 3000. Its 500 ms are
    // filled with a signal every 30 ms, 17 of them up to 3480, and at 3510 the time is used up and
    // nextOperation ends it. The deletion comes at 7000 - 1000 = 6000, so the overrun of 10 ms is
    // not carried along.
    QTest::newRow("whole history") << 1 << 4 << QStringList()
        << QStringList{drawn, "3000..3480 x17 action 3 [1] false", "3510 next 3 [1] false",
                       "6000 action 8 [1,2] true", "6000 finish"};
    // The end is exclusive: record 3 is not signalled, yet its start decides when the replay
    // finishes.
    QTest::newRow("range ends before the last record: its gap is still waited") << 1 << 3
        << QStringList()
        << QStringList{drawn, "3000..3480 x17 action 3 [1] false", "3510 next 3 [1] false",
                       "6000 finish"};
    QTest::newRow("range starts later") << 2 << 4 << QStringList()
        << QStringList{"0..480 x17 action 3 [1] false", "510 next 3 [1] false",
                       "3000 action 8 [1,2] true", "3000 finish"};
    // A range from 0 leaves record 1 unplayed as well, though the range covers it.
    QTest::newRow("the first record is never replayed") << 0 << 2 << QStringList()
        << QStringList{"0 finish"};
    // With four records the end may be 4 at most; a larger one is not cut to fit, and nothing
    // plays.
    QTest::newRow("range past the history") << 1 << 5 << QStringList()
        << QStringList{"0 finish"};
    QTest::newRow("empty range") << 3 << 3 << QStringList() << QStringList{"0 finish"};

    // The pause lasts 2500 - 1000 = 1500, so 3000 becomes 4500 and 6000 becomes 7500.
    QTest::newRow("pause in a gap shifts the rest by the pause")
        << 1 << 4 << QStringList{"1000 pause", "2500 play"}
        << QStringList{drawn, "4500..4980 x17 action 3 [1] false", "5010 next 3 [1] false",
                       "7500 action 8 [1,2] true", "7500 finish"};
    // The step at 3120 is still sent after the pause at 3100, and the next one comes at 4120. What
    // follows moves by that 1000, not by the 600 between the two hooks: 3510 becomes 4510 and 6000
    // becomes 7000.
    QTest::newRow("pause while an operation plays lengthens it by the pause")
        << 1 << 4 << QStringList{"3100 pause", "3700 play"}
        << QStringList{drawn, "3000..3120 x5 action 3 [1] false",
                       "4120..4480 x13 action 3 [1] false", "4510 next 3 [1] false",
                       "7000 action 8 [1,2] true", "7000 finish"};
    // The move starts 199 ms late and keeps its full length. The deletion is still due at 6000,
    // because gaps are not measured from the last signal.
    QTest::newRow("a late wake is made up on the next gap")
        << 1 << 4 << QStringList{"2999 late 200"}
        << QStringList{drawn, "3199..3679 x17 action 3 [1] false", "3709 next 3 [1] false",
                       "6000 action 8 [1,2] true", "6000 finish"};

    QTest::newRow("stop in a gap ends without finishing") << 1 << 4 << QStringList{"1500 stop"}
        << QStringList{drawn};
    QTest::newRow("stop while paused in a gap") << 1 << 4
        << QStringList{"1000 pause", "1700 stop"} << QStringList{drawn};
    // Unlike a stop in a gap, this one still sends the finish signal, but no nextOperation.
    QTest::newRow("stop while an operation plays finishes") << 1 << 4
        << QStringList{"3100 stop"}
        << QStringList{drawn, "3000..3120 x5 action 3 [1] false", "3120 finish"};
}

void tst_ezReview::timedReplay()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    // Declared first and so destroyed last, after the replay that was given a pointer to it.
    FakeClock clock;
    ezReview review;
    QCOMPARE(review.state(), int(ezReview::Idle));
    review.setClock(&clock);
    review.setKind(ezReview::TimedReplay);
    QVERIFY(review.setRecords(timedRecords()));
    review.setRange(first, last);
    script(clock, review, steps);
    Recorder recorder(review, clock);
    // The items keep reporting unfinished steps, so a timed operation runs its full length.
    ReplayStepDone = false;

    review.play();
    QVERIFY(review.wait(10000));
    QCOMPARE(recorder.summary(), expected);
    QCOMPARE(review.state(), int(ezReview::Stopped));
}

void tst_ezReview::timedSpanPlaysAtOnce()
{
    FakeClock clock;
    ezReview review;
    review.setClock(&clock);
    review.setKind(ezReview::TimedReplay);
    // From action 106 to action 109 replay time stands still at 1500 - 1000 = 500, and neither 106
    // itself nor the drawing of item 6 is signalled. Time goes on from the start of 109, so the
    // 300 ms inside the span are dropped: 500 + (2800 - 1800) = 1500.
    review.setRecords({rec(0, 0, {}, 0, 0), rec(0, 1, {1}, 1000, 1000),
                       rec(0, 106, {-1}, 1500, 1500), rec(0, 97, {5}, 1600, 1600),
                       rec(0, 1, {6}, 1700, 1700), rec(0, 109, {-1}, 1800, 1800),
                       rec(0, 1, {7}, 2800, 2900)});
    review.setRange(1, 7);
    Recorder recorder(review, clock);

    review.play();
    QVERIFY(review.wait(10000));
    // With every step done at once, each record is signalled once and nothing is stepped.
    QCOMPARE(recorder.summary(),
             (QStringList{"0 action 1 [1] true", "500 action 97 [5] true",
                          "500 action 109 [-1] true", "1500 action 1 [7] true", "1530 finish"}));
}

void tst_ezReview::pageReplay_data()
{
    QTest::addColumn<int>("stepDelay");
    QTest::addColumn<int>("stepsPerRecord");   // 0: every step reported done at once
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    // The next page comes after the step delay and another 300 ms: 170 + 300 = 470.
    QTest::newRow("default delay") << 170 << 0 << QStringList()
        << QStringList{"0 page", "0 action 1 [1] true", "470 page", "470 action 3 [1,2] true",
                       "940 page", "940 action 8 [2] true", "1410 finish"};
    QTest::newRow("no delay") << 0 << 0 << QStringList()
        << QStringList{"0 page", "0 action 1 [1] true", "300 page", "300 action 3 [1,2] true",
                       "600 page", "600 action 8 [2] true", "900 finish"};
    // Three signals 170 ms apart, then the usual 470: 340 + 470 = 810. ReplayStepDone stays true
    // from the third signal on, so the later records take one step each.
    QTest::newRow("items need three steps") << 170 << 3 << QStringList()
        << QStringList{"0 page", "0..340 x3 action 1 [1] false", "810 page",
                       "810 action 3 [1,2] true", "1280 page", "1280 action 8 [2] true",
                       "1750 finish"};
    // The whole wait is counted again from the moment of play: 1200 + 470 = 1670.
    QTest::newRow("pause between records") << 170 << 0 << QStringList{"100 pause", "1200 play"}
        << QStringList{"0 page", "0 action 1 [1] true", "1670 page", "1670 action 3 [1,2] true",
                       "2140 page", "2140 action 8 [2] true", "2610 finish"};
    QTest::newRow("pause inside the steps") << 170 << 2 << QStringList{"100 pause", "1200 play"}
        << QStringList{"0 page", "0..170 x2 action 1 [1] false", "1970 page",
                       "1970 action 3 [1,2] true", "2440 page", "2440 action 8 [2] true",
                       "2910 finish"};
    QTest::newRow("stop ends without finishing") << 170 << 0 << QStringList{"100 stop"}
        << QStringList{"0 page", "0 action 1 [1] true"};
    QTest::newRow("stop while paused") << 170 << 0 << QStringList{"100 pause", "800 stop"}
        << QStringList{"0 page", "0 action 1 [1] true"};
}

void tst_ezReview::pageReplay()
{
    QFETCH(int, stepDelay);
    QFETCH(int, stepsPerRecord);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    FakeClock clock;
    ezReview review;
    // The defaults matter, since this test never calls setKind.
    QCOMPARE(review.kind(), int(ezReview::PageReplay));
    QCOMPARE(review.stepDelay(), 170);
    review.setClock(&clock);
    review.setStepDelay(stepDelay);
    review.setRecords(pageRecords());
    review.setPageId(1);
    script(clock, review, steps);
    Recorder recorder(review, clock);
    if (stepsPerRecord > 0) {
        // The controller's replay step reports the items done on the n-th step.
        ReplayStepDone = false;
        // Runs inside the emit, so the flag is set before the replay goes on. The n-th signal
        // itself still carries false.
        recorder.onAction = [stepsPerRecord](int actions) {
            if (actions == stepsPerRecord)
                ReplayStepDone = true;
        };
    }

    review.play();
    QVERIFY(review.wait(10000));
    QCOMPARE(recorder.summary(), expected);
    QCOMPARE(review.state(), int(ezReview::Stopped));
}

void tst_ezReview::otherKindDoesNothing()
{
    FakeClock clock;
    ezReview review;
    review.setClock(&clock);
    review.setRecords(pageRecords());
    review.setPageId(1);
    // Neither of the kinds played above: the thread must end without even a finish signal.
    review.setKind(2);
    Recorder recorder(review, clock);
    review.play();
    QVERIFY(review.wait(10000));
    QVERIFY(recorder.events.isEmpty());
}

void tst_ezReview::queuedStepReachesGuiThread()
{
    FakeClock clock;
    ezReview review;
    // The replay thread makes its signal types known before anyone connects to it.
    QVERIFY(QMetaType::type("Work::action") != QMetaType::UnknownType);
    review.setClock(&clock);
    review.setKind(ezReview::TimedReplay);
    review.setRecords({rec(0, 0, {}, 0, 0), rec(0, 3, {4, 5}, 1000, 1100)});
    review.setRange(1, 2);
    // If steps were reported done, no nextOperation would be sent, as timedSpanPlaysAtOnce shows,
    // and nothing would be delivered.
    ReplayStepDone = false;

    StepReceiver receiver;
    // Connected by signature, the way the board window connects its replay slot.
    QVERIFY(connect(&review, SIGNAL(nextOperation(int *, Work::action, bool)), &receiver,
                    SLOT(finishCurrentOp(int *, Work::action, bool))));
    const auto &delivered = receiver.delivered;

    review.play();
    QVERIFY(review.wait(10000));
    QVERIFY(delivered.isEmpty());   // queued: nothing arrives before the GUI thread turns
    // A new replay is set up before the old signals are delivered; they must still read
    // the items of the run that sent them.
    QVERIFY(review.setRecords({rec(0, 0, {}, 0, 0), rec(0, 1, {9}, 0, 0)}));
    QCoreApplication::processEvents();
    QCOMPARE(delivered.size(), 1);
    QCOMPARE(delivered[0].ids, (QVector<int>{4, 5}));
    QCOMPARE(delivered[0].op, int(Work::ItemsMoved));
    QCOMPARE(delivered[0].state, false);
    QVERIFY(delivered[0].onGuiThread);
}

void tst_ezReview::destructionStopsRunningReplay_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("timed replay waiting a ten-minute gap") << int(ezReview::TimedReplay);
    QTest::newRow("page replay paused") << int(ezReview::PageReplay);
}

void tst_ezReview::destructionStopsRunningReplay()
{
    QFETCH(int, kind);
    // The real clock: the replay must answer a stop within its own wait slices.
    auto review = std::make_unique<ezReview>();
    review->setKind(kind);
    review->setPageId(0);
    review->setRange(1, 3);
    review->setRecords({rec(0, 0, {}, 0, 0), rec(0, 1, {1}, 0, 0), rec(0, 1, {2}, 600000, 600000)});
    // Written on the replay thread through the direct connections and read on this one, hence
    // atomic.
    std::atomic<int> actions{0};
    std::atomic<bool> finished{false};
    ezReview *raw = review.get();
    connect(raw, &ezReview::reviewaction, raw,
            [&actions, raw, kind](int *, Work::action, bool) {
                // Pausing from within the first signal holds the page replay before it can reach
                // the second record.
                if (++actions == 1 && kind == ezReview::PageReplay)
                    raw->setState(ezReview::Paused);
            },
            Qt::DirectConnection);
    connect(raw, &ezReview::reviewfinish, raw, [&finished] { finished = true; },
            Qt::DirectConnection);

    review->play();
    QTRY_VERIFY_WITH_TIMEOUT(actions.load() >= 1, 10000);
    QVERIFY(review->isRunning());
    // A running replay keeps its records and settings.
    QVERIFY(!review->setRecords({}));
    review->setKind(7);
    QCOMPARE(review->kind(), kind);

    QElapsedTimer timer;
    timer.start();
    // The destructor has to end the thread in the middle of its wait or pause. One action and no
    // finish then show that the replay was cut short and did not run through.
    review.reset();
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!finished);
    QCOMPARE(actions.load(), 1);
}

KOVA_TEST_MAIN(tst_ezReview)
#include "tst_ezReview.moc"
