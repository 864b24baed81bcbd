/*
 * Plays one generated six-second clip in PlayMainWin from start to end and checks the shown
 * length, the first second of progress, a screenshot, a seek and the reset at the end. Results are
 * read from the control bar's widgets, the Printscreen signal and the static playState, with timed
 * waits because the player answers later than it is asked. The steps share one playback, so their
 * order matters.
 */
#include "desktop/CtrlWin.h"
#include "desktop/MySlider.h"
#include "desktop/PlayMainWin.h"
#include "main/ProgramGlobals.h"
#include "tests/desktop/FakePlayer.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// The media player window with Debian's player drawing nowhere and playing to no device:
// a short generated clip plays, seeks, gives a screenshot and ends.
class tst_playerreal : public QObject
{
    Q_OBJECT
private slots:
    void clipPlaysSeeksShootsAndEnds();
};

void tst_playerreal::clipPlaysSeeksShootsAndEnds()
{
    TestAppDir dir;
    ScriptedPrompts prompts;
    FakePlayer player(dir, "answer", QStringLiteral("real"));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    const QString clip = dir.file(QStringLiteral("clip.avi"));
    QVERIFY(FakePlayer::makeClip(clip, QStringLiteral("testsrc=size=160x120:rate=25"), 6));

    PlayMainWin window;
    CtrlWin *bar = window.m_ctrlWin;
    QSignalSpy shots(&window, &PlayMainWin::Printscreen);
    window.show();
    window.SlotPlayBtn(QStringLiteral("board|") + clip);
    QTRY_COMPARE_WITH_TIMEOUT(bar->m_totalLabel->text(), QStringLiteral("/00:00:06"), 10000);
    // The slider counts whole seconds, so its range ends at the clip's length and the value 4 set
    // further down means the fourth second.
    QCOMPARE(bar->m_playSlider->maximum(), 6);
    QTRY_COMPARE_WITH_TIMEOUT(bar->m_timeLabel->text(), QStringLiteral("00:00:01"), 5000);

    QTest::mouseClick(bar->m_screenShotBtn, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(shots.count(), 1, 5000);
    const QString target = shots.first().first().toString();
    QVERIFY2(target.startsWith(QStringLiteral("kovaResource/uploadlessonres/")) && target.endsWith("shot0001.png"),
             qPrintable(target));
    QVERIFY(QFileInfo(dir.file(target)).size() > 0);
    QCOMPARE(QImage(dir.file(target)).size(), QSize(160, 120));
    // An empty list means that no shot file stays in the top folder once its copy lies under
    // uploadlessonres.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("shot*.png")}), QStringList());

    bar->m_playSlider->setValue(4);
    // At least 4 and not exactly 4, because playback goes on while the test waits.
    QTRY_VERIFY_WITH_TIMEOUT(window.position() >= 4, 5000);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));

    // The clip's end resets the controls.
    QTRY_COMPARE_WITH_TIMEOUT(PlayMainWin::playState, int(PlayMainWin::Stopped), 10000);
    QCOMPARE(bar->m_timeLabel->text(), QStringLiteral("00:00:00"));
    QCOMPARE(bar->m_totalLabel->text(), QStringLiteral("/00:00:00"));
    QCOMPARE(bar->m_playSlider->value(), 0);
    QVERIFY(!bar->m_stopBtn->isEnabled());
    QVERIFY(prompts.asked().isEmpty());
}

KOVA_TEST_MAIN(tst_playerreal)
#include "tst_playerreal.moc"
