/*
 * Checks PlayMainWin by the commands a fake player process receives and by what the bar shows
 * after scripted replies. init and cleanup put a fresh folder and prompt script around each test,
 * and startPlaying adds a fake and a window with a file running. The window reads player output
 * some time after it is written, so answer ends its batch with a length as a marker and waits for
 * the slider to show it. Parsing, naming and the full-screen rule are also tested as plain
 * functions.
 */
#include "desktop/CtrlWin.h"
#include "desktop/MySlider.h"
#include "desktop/PlayMainWin.h"
#include "desktop/PlayWin.h"
#include "desktop/PlayerSlave.h"
#include "main/ProgramGlobals.h"
#include "tests/desktop/FakePlayer.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

// The media player window against a fake player that records what it is told and
// answers as the test scripts it.
class tst_playmainwin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondsAndAnswers_data();
    void secondsAndAnswers();
    void names();
    void argumentListAndFirstVolume();
    void answersDriveTheBarAndTheSeekGuard();
    void queryTripleAfterEveryBatch();
    void dragOfTheHandleSeeksOnRelease();
    void pauseStopAndPlayAgain();
    void screenshotCopiedOnlyFromItsExactLine();
    void playerThatCannotStart_data();
    void playerThatCannotStart();
    void openDialog();
    void dropPlaysTheMediaPath();
    void fullScreenRuleAndKeys();

private:
    void startPlaying(const QString &file, const QByteArray &mode = "quiet");
    // Hands the window answers, then a length of `marker` seconds, and waits until the
    // bar shows that length: everything before it has been read.
    void answer(const QByteArray &lines, int marker);

    // Built from top to bottom and released from bottom to top: the fake is constructed from the
    // folder, and the window runs the fake. cleanup keeps this order by hand, and the order of the
    // members gives the same one on destruction.
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<FakePlayer> m_fake;
    std::unique_ptr<PlayMainWin> m_player;
};

void tst_playmainwin::init()
{
    m_dir = std::make_unique<TestAppDir>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    // The interval is static and so outlasts a window. Setting it here undoes the 20 that a test
    // with the answering fake leaves behind.
    PlayMainWin::setQueryInterval(0, 3600000);
}

// QtTest calls this after each test function and each data row, also when a check has failed, so a
// window does not live on into the next case.
void tst_playmainwin::cleanup()
{
    m_player.reset();
    m_fake.reset();
    m_prompts.reset();
    m_dir.reset();
}

// Comes back once the fake has recorded the first volume command, so the caller can rely on a
// player that runs and reads its input. The interval is set before the window is built. A failed
// wait leaves this helper but not the test that called it.
void tst_playmainwin::startPlaying(const QString &file, const QByteArray &mode)
{
    m_fake = std::make_unique<FakePlayer>(*m_dir, mode);
    // A fake that answers would otherwise be asked as fast as it can reply.
    PlayMainWin::setQueryInterval(mode == "answer" ? 20 : 0, 3600000);
    m_player = std::make_unique<PlayMainWin>();
    m_player->show();
    m_player->SlotPlayBtn(file);
    QTRY_VERIFY(m_fake->commands().contains(QStringLiteral("volume 50 2")));
}

// Writes to the input of the process the window started; the fake returns what follows "say" as
// player output. The marker must differ from the slider's present maximum, or the wait ends before
// the lines are read. That is why callers change it from call to call, as with 3000, 3001 and then
// 3101 to 3104.
void tst_playmainwin::answer(const QByteArray &lines, int marker)
{
    QProcess *player = m_player->players().first();
    for (const QByteArray &line : lines.split('\n'))
        player->write("say " + line + '\n');
    player->write("say ANS_LENGTH=" + QByteArray::number(marker) + '\n');
    QTRY_COMPARE(m_player->m_ctrlWin->m_playSlider->maximum(), marker);
}

void tst_playmainwin::secondsAndAnswers_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shot");
    // Fractions are cut off and not rounded: 12.7 gives 12.
    QTest::newRow("position") << QByteArray("ANS_TIME_POSITION=12.7\n") << int(PlayerAnswer::TimePosition) << 12 << QString();
    QTest::newRow("length") << QByteArray("ANS_LENGTH=3725.4") << int(PlayerAnswer::Length) << 3725 << QString();
    // A number that cannot be read counts as 0, and the line still keeps its kind.
    QTest::newRow("unreadable") << QByteArray("ANS_TIME_POSITION=abc") << int(PlayerAnswer::TimePosition) << 0 << QString();
    // The 40 is not handed on, so seconds stays 0. What counts is the kind, because this answer
    // ends a round of queries.
    QTest::newRow("percent") << QByteArray("ANS_PERCENT_POSITION=40") << int(PlayerAnswer::PercentPosition) << 0 << QString();
    QTest::newRow("shot") << QByteArray("*** screenshot 'shot0007.png' ***\n") << int(PlayerAnswer::Screenshot) << 0 << QStringLiteral("shot0007.png");
    // The quoted name must be a plain shot file name and the stars must end the line. A path, or
    // text after the stars, turns the whole line into Other with no name.
    QTest::newRow("shot elsewhere") << QByteArray("*** screenshot '../a/b.png' ***") << int(PlayerAnswer::Other) << 0 << QString();
    QTest::newRow("shot with more") << QByteArray("*** screenshot 'shot0001.png' *** x") << int(PlayerAnswer::Other) << 0 << QString();
    QTest::newRow("exiting") << QByteArray("Exiting... (End of file)") << int(PlayerAnswer::Exiting) << 0 << QString();
    QTest::newRow("other") << QByteArray("VO: [x11] 160x120") << int(PlayerAnswer::Other) << 0 << QString();
}

void tst_playmainwin::secondsAndAnswers()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kind);
    QFETCH(int, seconds);
    QFETCH(QString, shot);
    const PlayerAnswer parsed = parsePlayerAnswer(line);
    QCOMPARE(int(parsed.kind), kind);
    QCOMPARE(parsed.seconds, seconds);
    QCOMPARE(parsed.shotName, shot);
}

void tst_playmainwin::names()
{
    QCOMPARE(formatSeconds(0), QStringLiteral("00:00:00"));
    // 3725 is 1 * 3600 + 2 * 60 + 5. Hours go up to 23, so 86399 is the last value with a text;
    // 86400 and negative numbers give an empty string.
    QCOMPARE(formatSeconds(3725), QStringLiteral("01:02:05"));
    QCOMPARE(formatSeconds(24 * 3600 - 1), QStringLiteral("23:59:59"));
    QCOMPARE(formatSeconds(24 * 3600), QString());
    QCOMPARE(formatSeconds(-1), QString());

    // The day is written without a leading zero, while hour, minute and second take two digits:
    // the 3rd at 14:05:09 becomes 3_14_05_09. Month and year do not enter the name.
    QCOMPARE(screenshotTarget(QStringLiteral("shot0007.png"), QDateTime(QDate(2026, 5, 3), QTime(14, 5, 9))),
             QStringLiteral("kovaResource/uploadlessonres/3_14_05_09shot0007.png"));

    // 34 digits and then "lesson", 40 characters in all. With a bar in the text the file name is
    // kept whole. Without one the digits are lost and "lesson" remains, and a name as short as
    // clip.avi leaves nothing.
    const QString long40 = QStringLiteral("0123456789012345678901234567890123lesson");
    QCOMPARE(playerTitle(QStringLiteral("board|/a/b/clip.avi")), QStringLiteral("clip.avi"));
    QCOMPARE(playerTitle(QStringLiteral("/a/b/clip.avi")), QString());
    QCOMPARE(playerTitle(QStringLiteral("/a/") + long40), QStringLiteral("lesson"));
    QCOMPARE(playerTitle(QStringLiteral("board|/a/") + long40), long40);

    QCOMPARE(orderOpenedFiles({QStringLiteral("a.avi"), QStringLiteral("b.FLV"), QStringLiteral("c.flv")}),
             QStringList({QStringLiteral("b.FLV"), QStringLiteral("a.avi"), QStringLiteral("c.flv")}));
}

void tst_playmainwin::argumentListAndFirstVolume()
{
    startPlaying(QStringLiteral("board|/tmp/x.avi"));
    // The id is read from the live surface, since it is the native window the player is told to
    // draw into. In the expected list the path comes last, freed of "board|".
    const QString wid = QString::number(m_player->surfaces().first()->winId());
    QCOMPARE(m_fake->arguments(),
             QStringList({"-slave", "-quiet", "-zoom", "-vo", "null", "-ao", "null", "-vf", "screenshot",
                          "-wid", wid, "/tmp/x.avi"}));
    QCOMPARE(m_fake->commands().first(), QStringLiteral("volume 50 2"));
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));
    QVERIFY(m_player->m_ctrlWin->m_stopBtn->isEnabled());

    // A file named like an option reaches the player as a path.
    m_player->SlotPlayBtn(QStringLiteral("-identify"));
    // The fake's record runs on over starts: twelve arguments for each of the two make 24.
    QTRY_COMPARE(m_fake->arguments().size(), 24);
    QCOMPARE(m_fake->arguments().last(), m_dir->file(QStringLiteral("-identify")));
}

void tst_playmainwin::answersDriveTheBarAndTheSeekGuard()
{
    startPlaying(QStringLiteral("board|/tmp/x.avi"));
    CtrlWin *bar = m_player->m_ctrlWin;
    MySlider *slider = bar->m_playSlider;
    answer("ANS_TIME_POSITION=12.7\nANS_LENGTH=3725.4", 3725);
    QCOMPARE(bar->m_timeLabel->text(), QStringLiteral("00:00:12"));
    QCOMPARE(bar->m_totalLabel->text(), QStringLiteral("/01:02:05"));
    QCOMPARE(slider->minimum(), 0);
    // get_percent_pos is the last query of a round, so its count is the number of complete rounds
    // sent. A time and a length have been answered by now, and neither has started another round.
    QCOMPARE(m_fake->count(QStringLiteral("get_percent_pos")), 1);
    // Output that answers nothing starts no second round of queries.
    answer("Starting playback...\nVO: [null] 160x120", 3000);
    QCOMPARE(m_fake->count(QStringLiteral("get_percent_pos")), 1);
    answer("ANS_PERCENT_POSITION=0", 3001);
    // The percent answer closes the round: the next queries go out and the handle stands at the
    // last time read, 12.
    QTRY_COMPARE(m_fake->count(QStringLiteral("get_percent_pos")), 2);
    QCOMPARE(slider->value(), 12);

    slider->setValue(30);
    QTRY_VERIFY(m_fake->commands().contains(QStringLiteral("seek 30 2")));
    // The guard holds the target of the seek, 30, and keeps the handle from jumping back on
    // answers that still give the old time.
    QCOMPARE(m_player->seekGuard(), 30);
    // Four rounds report 12 and the handle stays at 30 through each of them. After the fourth the
    // guard is 0, so the next percent answer moves the handle to the 12 last read.
    for (int i = 1; i <= 4; ++i) {
        answer("ANS_TIME_POSITION=12.0\nANS_PERCENT_POSITION=0", 3100 + i);
        QCOMPARE(slider->value(), 30);
    }
    QCOMPARE(m_player->seekGuard(), 0);
    answer("ANS_PERCENT_POSITION=0", 3200);
    QCOMPARE(slider->value(), 12);

    // A seek to the start sets no guard: the next answer moves the handle.
    slider->setValue(0);
    QTRY_VERIFY(m_fake->commands().contains(QStringLiteral("seek 0 2")));
    QCOMPARE(m_player->seekGuard(), 0);
    answer("ANS_TIME_POSITION=13.0\nANS_PERCENT_POSITION=0", 3300);
    QCOMPARE(slider->value(), 13);
}

void tst_playmainwin::queryTripleAfterEveryBatch()
{
    startPlaying(QStringLiteral("board|/tmp/x.avi"), "answer");
    QTRY_VERIFY(m_fake->count(QStringLiteral("get_percent_pos")) >= 5);
    // Stopping first makes the record complete before it is read. With the opening volume and the
    // closing quit taken off, the rest must split into whole triples; a round cut short or a stray
    // command would shift them and fail.
    m_player->SlotStopBtn();
    QStringList commands = m_fake->commands();
    QCOMPARE(commands.takeFirst(), QStringLiteral("volume 50 2"));
    QCOMPARE(commands.takeLast(), QStringLiteral("quit"));
    QCOMPARE(commands.size() % 3, 0);
    for (int i = 0; i < commands.size(); i += 3)
        QCOMPARE(commands.mid(i, 3), QStringList({"get_time_pos", "get_time_length", "get_percent_pos"}));
}

void tst_playmainwin::dragOfTheHandleSeeksOnRelease()
{
    startPlaying(QStringLiteral("board|/tmp/x.avi"));
    // A length of 600 gives the slider a range in which positions up to 300 are not clamped.
    answer("ANS_PERCENT_POSITION=0", 600);
    MySlider *slider = m_player->m_ctrlWin->m_playSlider;
    slider->setSliderDown(true);
    for (int v : {100, 200, 300})
        slider->setSliderPosition(v);
    // Gives a seek sent too early the time to arrive, so that the empty list means something.
    // After the release one seek to the last position, 300, is expected and not one for each step.
    QTest::qWait(20);
    QCOMPARE(m_fake->commands().filter(QStringLiteral("seek")), QStringList());
    slider->setSliderDown(false);
    QTRY_COMPARE(m_fake->commands().filter(QStringLiteral("seek")), QStringList{QStringLiteral("seek 300 2")});
}

void tst_playmainwin::pauseStopAndPlayAgain()
{
    startPlaying(QStringLiteral("board|/tmp/x.avi"), "answer");
    CtrlWin *bar = m_player->m_ctrlWin;
    QTRY_VERIFY(m_fake->count(QStringLiteral("get_percent_pos")) >= 3);

    QTest::mouseClick(bar->m_pauseBtn, Qt::LeftButton);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Paused));
    QCOMPARE(bar->m_pauseBtn->toolTip(), QStringLiteral("Play"));
    QTRY_COMPARE(m_fake->count(QStringLiteral("pause")), 1);
    // Paused, the loop is quiet and the volume is left alone.
    const int asked = m_fake->count(QStringLiteral("get_time_pos"));
    bar->m_volumeSlider->setValue(80);
    QTest::qWait(50);
    QCOMPARE(m_fake->count(QStringLiteral("get_time_pos")), asked);
    QCOMPARE(m_fake->commands().filter(QStringLiteral("volume 80")), QStringList());

    QTest::mouseClick(bar->m_pauseBtn, Qt::LeftButton);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));
    QCOMPARE(bar->m_pauseBtn->toolTip(), QStringLiteral("Pause"));
    // The same command pauses and continues, so going on shows as a second "pause".
    QTRY_COMPARE(m_fake->count(QStringLiteral("pause")), 2);
    QTRY_VERIFY(m_fake->count(QStringLiteral("get_time_pos")) > asked);

    // Taken before the stop, because the state of this very process is checked after it. That
    // check does not wait, so the player must have ended by the time the click returns.
    QProcess *process = m_player->players().first();
    QTest::mouseClick(bar->m_stopBtn, Qt::LeftButton);
    QCOMPARE(process->state(), QProcess::NotRunning);
    QCOMPARE(m_fake->commands().last(), QStringLiteral("quit"));
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Stopped));
    QVERIFY(!bar->m_stopBtn->isEnabled());
    QVERIFY(!bar->m_playSlider->isEnabled());
    QCOMPARE(bar->m_timeLabel->text(), QStringLiteral("00:00:00"));
    QVERIFY(m_prompts->asked().isEmpty());

    // Play after a stop starts the remembered file again.
    QTest::mouseClick(bar->m_pauseBtn, Qt::LeftButton);
    // The record covers both players, so the restart shows as a second opening volume. It is 50
    // again, although the slider was moved to 80 during the pause.
    QTRY_COMPARE(m_fake->count(QStringLiteral("volume 50 2")), 2);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));
}

void tst_playmainwin::screenshotCopiedOnlyFromItsExactLine()
{
    startPlaying(QStringLiteral("board|/tmp/x.avi"));
    QSignalSpy shots(m_player.get(), &PlayMainWin::Printscreen);
    QVERIFY(QDir(m_dir->file(QStringLiteral("kovaResource/uploadlessonres"))).exists());
    QTest::mouseClick(m_player->m_ctrlWin->m_screenShotBtn, Qt::LeftButton);
    QTRY_COMPARE(shots.count(), 1);
    const QString target = shots.first().first().toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^kovaResource/uploadlessonres/\\d{1,2}_\\d\\d_\\d\\d_\\d\\dshot0001\\.png$"))
                 .match(target).hasMatch(), qPrintable(target));
    QCOMPARE(QImage(m_dir->file(target)).size(), QSize(4, 4));
    QVERIFY(!m_dir->exists(QStringLiteral("shot0001.png")));

    // An empty shot is neither handed on nor deleted; a line of another form touches nothing.
    QVERIFY(m_dir->write(QStringLiteral("shot0009.png"), QByteArray()));
    QVERIFY(m_dir->write(QStringLiteral("keep.png"), "keep"));
    // The marker follows both lines, so the unchanged count below means that they were read and
    // passed over, not that they are still on their way.
    answer("*** screenshot 'shot0009.png' ***\n*** screenshot 'keep.png' ***", 100);
    QCOMPARE(shots.count(), 1);
    QVERIFY(m_dir->exists(QStringLiteral("shot0009.png")));
    QCOMPARE(m_dir->read(QStringLiteral("keep.png")), QByteArray("keep"));
    QCOMPARE(QDir(m_dir->file(QStringLiteral("kovaResource/uploadlessonres"))).entryList(QDir::Files).size(), 1);
}

void tst_playmainwin::playerThatCannotStart_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << QByteArray("answer") << QStringLiteral("/nonexistent/mplayer");
    QTest::newRow("failing") << QByteArray("fail") << QString();
}

void tst_playmainwin::playerThatCannotStart()
{
    QFETCH(QByteArray, mode);
    QFETCH(QString, program);
    // One row names a program that does not exist, the other runs the fake in its failing mode;
    // both must end in a single message and a stopped bar. startPlaying is not used, as it waits
    // for the volume command of a running player.
    m_fake = std::make_unique<FakePlayer>(*m_dir, mode, program);
    m_player = std::make_unique<PlayMainWin>();
    m_player->SlotPlayBtn(QStringLiteral("board|/tmp/x.avi"));
    QTRY_COMPARE(m_prompts->asked().size(), 1);
    QCOMPARE(m_prompts->asked().first().kind, PromptRequest::Message);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Stopped));
    QVERIFY(!m_player->m_ctrlWin->m_stopBtn->isEnabled());
    QCOMPARE(m_player->m_ctrlWin->m_pauseBtn->toolTip(), QStringLiteral("Play"));
}

void tst_playmainwin::openDialog()
{
    m_fake = std::make_unique<FakePlayer>(*m_dir, "quiet");
    m_player = std::make_unique<PlayMainWin>();
    // With no reply queued the dialog counts as cancelled, and the slot returns 1; with a file
    // chosen it returns 0.
    QCOMPARE(m_player->SlotOpenBtn(), 1);
    QVERIFY(!m_player->m_showFlag);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Stopped));
    const PromptRequest asked = m_prompts->asked().first();
    QCOMPARE(asked.kind, PromptRequest::OpenFile);
    QCOMPARE(asked.title, QStringLiteral("OpenFile"));
    QVERIFY(asked.filter.startsWith(QStringLiteral(" Media Files( *.avi ;*.rm ;*.rmvb ;")));
    QVERIFY(asked.filter.endsWith(QStringLiteral(";*.smk ;*.bik ;*.dat )")));

    const QString clip = m_dir->file(QStringLiteral("films/clip.avi"));
    m_prompts->queue(clip);
    QCOMPARE(m_player->SlotOpenBtn(), 0);
    QVERIFY(m_player->m_showFlag);
    QCOMPARE(m_player->playList(), QStringList{clip});
    QCOMPARE(m_player->lastFolder(), m_dir->file(QStringLiteral("films/")));
    // Index 11 is the twelfth argument, the place of the path. value() gives an empty string while
    // the list is still shorter, so the wait may begin before the fake has recorded its start.
    QTRY_COMPARE(m_fake->arguments().value(11), clip);

    // Cancelling while playing pauses and then continues.
    QCOMPARE(m_player->SlotOpenBtn(), 1);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));
    // The state is Playing before and after, so it is the two pause commands that show the
    // interruption.
    QTRY_COMPARE(m_fake->count(QStringLiteral("pause")), 2);
}

void tst_playmainwin::dropPlaysTheMediaPath()
{
    m_fake = std::make_unique<FakePlayer>(*m_dir, "quiet");
    m_player = std::make_unique<PlayMainWin>();
    const QString path = m_dir->file(QStringLiteral("a.avi"));
    int started = 0;
    // A path behind "media|" and a bare path must give the same result. The second drop repeats
    // the path, and both lists still hold it once.
    for (const QString &text : {QStringLiteral("media|") + path, path}) {
        QMimeData data;
        data.setText(text);
        QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window: outside a real drag the application routes no drop.
        static_cast<QObject *>(m_player.get())->event(&drop);
        QCOMPARE(m_player->playList(), QStringList{path});
        QCOMPARE(m_player->rememberedList(), QStringList{path});
        QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));
        // Each drop starts a player of its own with the path.
        ++started;   // not inside the macro: it evaluates its operands on every try
        QTRY_COMPARE(m_fake->arguments().filter(path).size(), started);
    }
    // A drag from another program has no source in this one and is refused.
    QMimeData data;
    data.setText(path);
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_player.get(), &enter);
    QVERIFY(!enter.isAccepted());
}

void tst_playmainwin::fullScreenRuleAndKeys()
{
    // On a screen of 1280 by 1024 the normal size may enter. Reaching the screen's width alone, or
    // its height alone, is enough to refuse.
    QVERIFY(playerEntersFullScreen(QSize(640, 540), 1280, 1024));
    QVERIFY(!playerEntersFullScreen(QSize(1280, 540), 1280, 1024));
    QVERIFY(!playerEntersFullScreen(QSize(640, 1024), 1280, 1024));

    // No fake is made, as no file is played here.
    m_player = std::make_unique<PlayMainWin>();
    m_player->move(30, 40);
    m_player->show();
    // Escape leaves full screen but must not enter it; Return goes both ways.
    QTest::keyClick(m_player.get(), Qt::Key_Escape);
    QVERIFY(!m_player->isFullScreen());
    QTest::keyClick(m_player.get(), Qt::Key_Return);
    QTRY_VERIFY(m_player->isFullScreen());
    QVERIFY(m_player->controlBox()->isHidden());
    QCOMPARE(m_player->m_ctrlWin->m_fullScreenBtn->toolTip(), QStringLiteral("Exit FullScreen"));
    QTest::keyClick(m_player.get(), Qt::Key_Return);
    QTRY_VERIFY(!m_player->isFullScreen());
    QTRY_COMPARE(m_player->size(), QSize(640, 540));
    QVERIFY(!m_player->controlBox()->isHidden());

    // A window as wide as the screen counts as full screen and leaves it.
    m_player->resize(1280, 300);
    m_player->SlotFullScreenBtn();
    QVERIFY(!m_player->isFullScreen());
    QCOMPARE(m_player->m_ctrlWin->m_fullScreenBtn->toolTip(), QStringLiteral("FullScreen"));
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
KOVA_TEST_MAIN(tst_playmainwin)
#include "tst_playmainwin.moc"
