/*
 * Puts global board state and a settings reader through their edge cases. The box count and the
 * recording word are process-wide, so each test that touches them resets them on entry and again
 * at its end. The recording tests first write and read the word from one thread, then let several
 * threads write, read and release it at once. The colour test is driven by a table: a row gives
 * the text of an ini file, the mode to read it in and the values that must come back.
 */
#include "board/BoardColourSet.h"
#include "board/MessageBoxCount.h"
#include "board/RecordingStateWord.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QThread>

#include <memory>
#include <vector>

// The modal-box counter, the recorder's control word and the board colour sets.
class tst_BoardHelpers : public QObject
{
    Q_OBJECT
private slots:
    void messageBoxesNest();
    void recordingStateSurvivesReleasedLocks();
    void releasingLocksDuringALaterRecording();
    // Qt Test calls this before colourSet() and runs that test once per row. The _data suffix is
    // the only link between the two, so they must be renamed together.
    void colourSet_data();
    void colourSet();
};

void tst_BoardHelpers::messageBoxesNest()
{
    // A failed check returns from the test before the reset at its end, so the count cannot be
    // assumed to be 0 here.
    resetMessageBoxCount();
    setMessageBoxActive(true);
    setMessageBoxActive(true);
    setMessageBoxActive(false);
    QCOMPARE(MessageBoxCount, 1);   // the outer box is still open
    setMessageBoxActive(false);
    QCOMPARE(MessageBoxCount, 0);

    // A close without an open must not keep the board ignoring messages afterwards.
    setMessageBoxActive(false);
    // The count has to stop at 0. If the extra close took it to -1, the next open would give 0 and
    // the check for 1 below would fail.
    QCOMPARE(MessageBoxCount, 0);
    setMessageBoxActive(true);
    QCOMPARE(MessageBoxCount, 1);
    resetMessageBoxCount();
}

void tst_BoardHelpers::recordingStateSurvivesReleasedLocks()
{
    RecordingState.reset();
    for (int state : {1, 2, 3}) {
        setRecordingState(state);
        QCOMPARE(RecordingState.value(), state);
    }

    // The first recording's thread ended; a second recording writes and reads the word
    // from several threads at once.
    releaseRecordingLocks();
    // The second call checks that releasing twice in a row still leaves the word marked as
    // released.
    releaseRecordingLocks();
    QVERIFY(RecordingState.locksReleased());
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // The index t is captured by value because the loop goes on changing it. It also shifts
        // the cycle: at i = 0 the four threads write 1, 2, 3 and 1, so different values compete
        // for the word.
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < 20000; ++i) {
                setRecordingState(1 + (i + t) % 3);
                const int seen = RecordingState.value();
                // Another thread may have written since, so the range is all that can be checked.
                // A QVERIFY would merely return from the lambda, hence qFatal.
                if (seen < 1 || seen > 3)
                    qFatal("torn recording state %d", seen);
            }
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(60000));
    // The word was marked as released before the threads started; using it again must have taken
    // that mark off.
    QVERIFY(!RecordingState.locksReleased());
    setRecordingState(2);
    QCOMPARE(RecordingState.value(), 2);
    RecordingState.reset();
}

// The thread of an earlier recording ends (and releases the locks) while the next
// recording's indicator and thread already use them.
void tst_BoardHelpers::releasingLocksDuringALaterRecording()
{
    RecordingState.reset();
    // Declared before the threads, because the releaser's lambda holds a reference to it and reads
    // it until the loop ends.
    QAtomicInt running(1);
    std::unique_ptr<QThread> releaser(QThread::create([&running] {
        while (running.loadAcquire())
            releaseRecordingLocks();
    }));
    std::unique_ptr<QThread> recorder(QThread::create([] {
        for (int i = 0; i < 50000; ++i) {
            setRecordingState(1 + i % 3);
            const int seen = RecordingState.value();
            if (seen < 1 || seen > 3)
                qFatal("torn recording state %d", seen);
        }
    }));
    releaser->start();
    recorder->start();
    QVERIFY(recorder->wait(60000));
    // Cleared once the recorder has finished, so that releases go on during its whole run. Without
    // this the releaser would loop on and the wait below would time out.
    running.storeRelease(0);
    QVERIFY(releaser->wait(60000));
    // The recorder's last write is 1 + 49999 % 3 = 2, so reading 3 proves that this write took
    // effect.
    setRecordingState(3);
    QCOMPARE(RecordingState.value(), 3);
    RecordingState.reset();
}

void tst_BoardHelpers::colourSet_data()
{
    QTest::addColumn<QByteArray>("ini");   // null: no file
    QTest::addColumn<int>("boardColourMode");
    QTest::addColumn<QList<QColor>>("colours");   // back, pen, tool, compass, line, text
    QTest::addColumn<int>("blackOrWhite");

    const QByteArray both =
        "[COLORSET0]\n"
        "BACKCOLOR_R=255\nBACKCOLOR_G=255\nBACKCOLOR_B=255\n"
        "PENCOLOR_R=0\nPENCOLOR_G=0\nPENCOLOR_B=0\n"
        "TOOLCOLOR_R=10\nTOOLCOLOR_G=20\nTOOLCOLOR_B=30\n"
        "JHTOOLCOLOR_R=40\nJHTOOLCOLOR_G=50\nJHTOOLCOLOR_B=60\n"
        "LINECOLOR_R=70\nLINECOLOR_G=80\nLINECOLOR_B=90\n"
        "TEXTCOLOR_R=100\nTEXTCOLOR_G=110\nTEXTCOLOR_B=120\n"
        "BLACKORWHITE=0\n"
        "[COLORSET1]\n"
        "BACKCOLOR_R=20\nBACKCOLOR_G=40\nBACKCOLOR_B=30\n"
        "PENCOLOR_R=255\nPENCOLOR_G=255\nPENCOLOR_B=255\n"
        "TOOLCOLOR_R=200\nTOOLCOLOR_G=210\nTOOLCOLOR_B=220\n"
        "JHTOOLCOLOR_R=1\nJHTOOLCOLOR_G=2\nJHTOOLCOLOR_B=3\n"
        "LINECOLOR_R=4\nLINECOLOR_G=5\nLINECOLOR_B=6\n"
        "TEXTCOLOR_R=7\nTEXTCOLOR_G=8\nTEXTCOLOR_B=9\n"
        "BLACKORWHITE=1\n";
    const QList<QColor> light = {QColor(255, 255, 255), QColor(0, 0, 0), QColor(10, 20, 30),
                                 QColor(40, 50, 60), QColor(70, 80, 90), QColor(100, 110, 120)};
    const QList<QColor> dark = {QColor(20, 40, 30), QColor(255, 255, 255), QColor(200, 210, 220),
                                QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    const QList<QColor> black = QVector<QColor>(6, QColor(0, 0, 0)).toList();

    QTest::newRow("light board") << both << 0 << light << 0;
    QTest::newRow("dark board") << both << 1 << dark << 1;
    // Mode 1 selects COLORSET1; a mode such as 2 falls back to COLORSET0.
    QTest::newRow("other mode reads the light set") << both << 2 << light << 0;
    QTest::newRow("missing file") << QByteArray() << 1 << black << 0;
    // The file holds just COLORSET0 while mode 1 asks for COLORSET1. The expected 0, not 1, shows
    // that a missing group is not replaced by the other one.
    QTest::newRow("missing group") << QByteArray("[COLORSET0]\nBLACKORWHITE=1\n") << 1 << black << 0;
    QTest::newRow("missing keys read as 0")
        << QByteArray("[COLORSET1]\nBACKCOLOR_R=90\nPENCOLOR_B=33\nBLACKORWHITE=1\n") << 1
        << QList<QColor>{QColor(90, 0, 0), QColor(0, 0, 33), QColor(0, 0, 0), QColor(0, 0, 0),
                         QColor(0, 0, 0), QColor(0, 0, 0)}
        << 1;
}

void tst_BoardHelpers::colourSet()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, boardColourMode);
    QFETCH(QList<QColor>, colours);
    QFETCH(int, blackOrWhite);

    TestAppDir dir;
    // A default-constructed QByteArray is null, which is how the "missing file" row asks for no
    // file at all.
    if (!ini.isNull())
        QVERIFY(dir.write(QStringLiteral("colorconfig.ini"), ini));

    const BoardColourSet set = BoardColourSet::read(boardColourMode);
    // The order must match the colours column: back, pen, tool, compass, line, text.
    const QList<QColor> read = {set.backColour, set.penColour, set.toolColour,
                                set.compassColour, set.lineColour, set.textColour};
    QCOMPARE(read, colours);
    QCOMPARE(set.blackOrWhite, blackOrWhite);
    QCOMPARE(BoardColourSet::groupName(boardColourMode),
             boardColourMode == 1 ? QStringLiteral("COLORSET1") : QStringLiteral("COLORSET0"));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below
// it; otherwise its meta-object code would not be linked.
KOVA_TEST_MAIN(tst_BoardHelpers)
#include "tst_BoardHelpers.moc"
