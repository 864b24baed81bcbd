/*
 * Drives the lesson reader by keys and clicks and checks the book list, the lesson window's states
 * and the started program. initTestCase sets up an ALSA device whose playback goes to sink.raw and
 * whose capture comes from a named pipe; init drains the pipe and removes sink.raw before each
 * test. The lesson tests write a book of three sentences, open it in a QLumaret and compare its
 * status values, while ScriptedPrompts collects the messages shown. The last test goes from the
 * list into a lesson and back, then starts the program twice.
 */
#include "BookFixture.h"
#include "LessonBookFixture.h"
#include "lessonreader/LumaretEntry.h"
#include "lessonreader/LumaretRules.h"
#include "lessonreader/QLumaret.h"
#include "lessonreader/Tb3File.h"
#include "lessonreader/tb3List.h"
#include "platform/InstallSettings.h"
#include "platform/SharedSegment.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using LessonBookFixture::Book;
using LessonBookFixture::Sentence;

// The lesson reader's windows: the list of a folder's books, the lesson window's state
// table driven by keys and clicks with the sound through ALSA's file plugin, its
// failures, and the program as a person starts it.
class tst_lumaret : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void labelsAndListLines_data();
    void labelsAndListLines();
    void folderListsItsBooksInFileOrder();
    void playPauseResumeByKeysAndButtons();
    void navigationFollowsTheMask_data();
    void navigationFollowsTheMask();
    void playingThroughEndsAtTheFirstSentence();
    void followReadRecordsAndPlaysBack();
    void displayModesAndEscape();
    void failures();
    void programRoad();

private:
    QString write(const QString &name, const QByteArray &bytes);
    void useDevice(const QString &device);
    QString makeFolder();
    std::unique_ptr<QLumaret> openLesson(const QString &book);
    QByteArray sink() const;
    static Book fixtureBook(int frames = 200);
    static QByteArray gbk(const QString &text);

    // Speaks into the recording: that many bytes of a known pattern.
    QByteArray speak(int bytes);

    QTemporaryDir m_dir;
    // The settings file in the temporary directory through which the windows get their sound
    // device and book key.
    QString m_settings;
    // The test's own end of the voice pipe; -1 until initTestCase opens it.
    int m_voice = -1;
};

namespace {
// Used both as the pcm name in the ALSA configuration and as the AudioDevice setting, which have
// to agree.
const char *Device = "lessondev";

// The sentences the lesson turns to, as each turn happens: on a null sink the sentences
// after the first play faster than heard, too fast for a look now and then.
struct Turns
{
    // The lambda writes into this object but stays connected as long as the tree lives, so a Turns
    // has to stay alive while the tree can still change its item. It must also be made before the
    // step that causes the first turn, or that turn is missed.
    explicit Turns(QLumaret &w)
    {
        QObject::connect(w.tree(), &QTreeWidget::currentItemChanged, w.tree(), [this, &w] {
            // Taken at the first turn only: that is the moment that shows whether recording and
            // playback were both over before the lesson went on.
            if (to.isEmpty())
                followReadOverAtFirst = w.recording() + w.playingBack() == 0;
            to << w.current();
        });
    }
    QList<int> to;
    bool followReadOverAtFirst = false;
};

// Returns a constant true so that QVERIFY can wrap the key press; whether the key had an effect is
// for the next check to say.
bool pressed(QLumaret &w, Qt::Key key)
{
    QTest::keyClick(&w, key);
    return true;
}
}

QByteArray tst_lumaret::gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// Sentence 0 has 1 below it and 2 after it: its mask is next, next sibling and lower.
Book tst_lumaret::fixtureBook(int frames)
{
    Book book;
    Sentence s0;
    // Links are file offsets of records. The three sentences stand at 24, 56 and 88, so 56 points
    // to s1, 88 to s2, and s1's parent link 24 points back to s0.
    s0.lowerLink = 56;
    s0.nextSiblingLink = 88;
    s0.time = 0;
    s0.text1 = "Good /gud/ morning.";
    s0.text2 = gbk(QStringLiteral("早上好。"));
    Sentence s1;
    s1.parentLink = 24;
    // In units of 10 ms, s0 runs from 0 to 1.5 s and s1 from there to 4.2 s.
    s1.time = 150;
    s1.text1 = "How are you?";
    s1.text2 = gbk(QStringLiteral("你好吗？"));
    Sentence s2;
    s2.time = 420;
    s2.text1 = "Fine, thank you.";
    s2.text2 = gbk(QStringLiteral("很好，谢谢。"));
    book.sentences = {s0, s1, s2};
    book.audio = BookFixture::silentFrames(frames);
    return book;
}

// Returns the whole pattern, even when part of it was not taken. A recording is larger than a pipe
// usually holds, so writes fail while the pipe is full; qWait then keeps the window's event loop
// running while the recorder drains it.
QByteArray tst_lumaret::speak(int bytes)
{
    QByteArray voice(bytes, '\0');
    // i / 512 shifts the pattern by one every 512 bytes, so the sound after the 512 skipped bytes
    // differs from the very beginning: byte 0 is 0, byte 512 is 1.
    for (int i = 0; i < bytes; ++i)
        voice[i] = char((i * 5 + i / 512) & 0xFF);
    // What the recorder does not take stays in the pipe: give up on it after a while.
    QElapsedTimer clock;
    clock.start();
    for (int done = 0; done < bytes && clock.elapsed() < 5000;) {
        const ssize_t n = ::write(m_voice, voice.constData() + done, size_t(bytes - done));
        if (n > 0)
            done += int(n);
        else
            QTest::qWait(5);
    }
    return voice;
}

QString tst_lumaret::write(const QString &name, const QByteArray &bytes)
{
    QFileInfo info(m_dir.filePath(name));
    QDir().mkpath(info.path());
    QFile f(info.filePath());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return f.fileName();
}

void tst_lumaret::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The learner's voice comes through a pipe the test fills when it wants the
    // recording to end, so each state of a follow-read can be looked at.
    const QString infile = m_dir.filePath(QStringLiteral("voice.fifo"));
    QCOMPARE(mkfifo(infile.toLocal8Bit().constData(), 0600), 0);
    // Opened for both directions, the pipe keeps a writer for the whole run, so the recorder does
    // not meet an end of file. Non-blocking mode lets init read until nothing is left and lets
    // speak give up on a full pipe.
    m_voice = ::open(infile.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
    QVERIFY(m_voice >= 0);
    // Without truncate false, opening the device again, for a recording or a later sentence, would
    // empty sink.raw and lose the samples of sentence 0.
    const QByteArray conf = QByteArray("pcm.") + Device + " {\n type file\n slave.pcm \"null\"\n file \""
                            + m_dir.filePath(QStringLiteral("sink.raw")).toLocal8Bit() + "\"\n infile \""
                            + infile.toLocal8Bit() + "\"\n format \"raw\"\n truncate false\n}\n";
    const QString confPath = write(QStringLiteral("alsa.conf"), conf);
    qputenv("ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + confPath.toLocal8Bit());
    m_settings = m_dir.filePath(QStringLiteral("TZDesk.conf"));
    // Points the settings at the temporary file before init writes the device and the key into it.
    InstallSettings::setFilePath(m_settings);
}

void tst_lumaret::init()
{
    // Nothing a previous recording left unread reaches the next one.
    char rest[65536];
    // Ends when the non-blocking pipe is empty and read returns -1; on a blocking descriptor the
    // loop would hang here.
    while (::read(m_voice, rest, sizeof rest) > 0) {
    }
    // failures() switches to another device, so the usual one is set again before each test.
    useDevice(QLatin1String(Device));
    // The device does not truncate this file, so samples of an earlier test would otherwise still
    // be there for sink() to return.
    QFile::remove(m_dir.filePath(QStringLiteral("sink.raw")));
}

void tst_lumaret::useDevice(const QString &device)
{
    QSettings s(m_settings, QSettings::IniFormat);
    s.setValue(QStringLiteral("AudioDevice"), device);
    // Has to be the key that LessonBookFixture::write uses by default, or the window could not
    // read the test's books.
    s.setValue(QStringLiteral("LessonBookKey"), QString::fromLatin1(LessonBookFixture::testKey()));
    s.sync();
}

QByteArray tst_lumaret::sink() const
{
    QFile f(m_dir.filePath(QStringLiteral("sink.raw")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// unit1/unit1.txt names three books with CR LF, one of them missing; the cover's name
// is in another letter case.
QString tst_lumaret::makeFolder()
{
    const QByteArray book = LessonBookFixture::write(fixtureBook());
    write(QStringLiteral("unit1/Lesson 2.cvs"), book);
    write(QStringLiteral("unit1/Lesson 1.cvs"), book);
    // Lesson 2 comes before Lesson 1, so a list sorted by name instead of by this file would be
    // noticed.
    write(QStringLiteral("unit1/unit1.txt"), "Lesson 2\r\nGone\r\nLesson 1\r\n");
    write(QStringLiteral("unit1/unit1.jpg"), BookFixture::picture(QSize(80, 120), Qt::darkCyan, "JPG"));
    return m_dir.filePath(QStringLiteral("unit1"));
}

// Also used with books that are refused: the window comes back all the same, and isOpened tells
// whether the book was read.
std::unique_ptr<QLumaret> tst_lumaret::openLesson(const QString &book)
{
    auto w = std::make_unique<QLumaret>();
    w->resize(1024, 768);
    w->loadFile(book);
    w->show();
    return w;
}

// A name survives whole whether CR LF, LF or nothing ends its line, and a line under two bytes
// gives none. Names with a slash, a backslash or a parent folder come back empty, so a list cannot
// lead outside its own folder.
void tst_lumaret::labelsAndListLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("CR LF") << QByteArray("Lesson 1\r\n") << "Lesson 1";
    QTest::newRow("LF only keeps its last character") << QByteArray("Lesson 1\n") << "Lesson 1";
    QTest::newRow("last line without an end") << QByteArray("Lesson 12") << "Lesson 12";
    QTest::newRow("shorter than two bytes") << QByteArray("\n") << "";
    QTest::newRow("one byte at the end") << QByteArray("a") << "";
    QTest::newRow("UTF-8") << QByteArray("第一课\r\n") << QStringLiteral("第一课");
    // These bytes are not valid UTF-8, so the name has to be decoded as GBK instead.
    QTest::newRow("GBK") << gbk(QStringLiteral("第一课")) + "\r\n" << QStringLiteral("第一课");
    QTest::newRow("a folder") << QByteArray("../secret\r\n") << "";
    QTest::newRow("a path") << QByteArray("a/b\r\n") << "";
    QTest::newRow("a Windows path") << QByteArray("a\\b\r\n") << "";
}

void tst_lumaret::labelsAndListLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QCOMPARE(LumaretRules::listLineName(line), name);
    // The checks below do not depend on the row, so they run with one row only.
    if (QTest::currentDataTag() == QLatin1String("CR LF")) {
        // The part between the slashes becomes one space; with the spaces on both sides of it,
        // three stand between the words.
        QCOMPARE(LumaretRules::sentenceLabel("Good /gud/ morning."), QStringLiteral("Good   morning."));
        QCOMPARE(LumaretRules::sentenceLabel("a//b"), QStringLiteral("a b"));
        QCOMPARE(LumaretRules::sentenceLabel(gbk(QStringLiteral("早/zao/上"))), QStringLiteral("早 上"));
        // One second takes 196608 bytes, so two take 393216. A thousand seconds would not fit, and
        // the length is capped at the size of the recording buffer.
        QCOMPARE(LumaretRules::followRecordLength(2), 393216u);
        QCOMPARE(LumaretRules::followRecordLength(1000), LumaretRules::RecordBufferBytes);
        QCOMPARE(LumaretRules::bookFolder(QStringLiteral("D:\\books\\unit1")), QStringLiteral("D:/books/unit1"));
    }
}

void tst_lumaret::folderListsItsBooksInFileOrder()
{
    const QString folder = makeFolder();
    tb3List list(QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\')).replace(QStringLiteral("\\"), QStringLiteral("/")));
    // Gone is named in the list but has no book file, so it is left out and the other two keep
    // their order.
    QCOMPARE(list.bookPaths(), QStringList({folder + QStringLiteral("/Lesson 2.cvs"),
                                            folder + QStringLiteral("/Lesson 1.cvs")}));
    QCOMPARE(list.list()->count(), 2);
    QCOMPARE(list.list()->item(0)->text(), QStringLiteral("Lesson 2"));
    QCOMPARE(list.list()->currentRow(), 0);
    // The 80 x 120 picture is scaled to exactly 163 x 235, so its proportions are not kept.
    QVERIFY(list.cover()->pixmap() && list.cover()->pixmap()->size() == QSize(163, 235));

    tb3List none(m_dir.filePath(QStringLiteral("nowhere")));
    QCOMPARE(none.list()->count(), 0);
}

void tst_lumaret::playPauseResumeByKeysAndButtons()
{
    ScriptedPrompts prompts;
    // Sentence 0 is made to last 20 s, from 0 to 2000 units, which leaves time to pause and resume
    // before the lesson goes on.
    Book longFirst = fixtureBook(4000);
    longFirst.sentences[1].time = 2000;
    longFirst.sentences[2].time = 2500;
    const QString book = write(QStringLiteral("play.cvs"), LessonBookFixture::write(longFirst));
    auto w = openLesson(book);
    QVERIFY(w->isOpened());
    QCOMPARE(w->text1View()->toPlainText(), QStringLiteral("Good /gud/ morning."));
    QCOMPARE(w->text2View()->toPlainText(), QStringLiteral("早上好。"));
    // s1 is a child of s0, so only s0 and s2 stand at the top level.
    QCOMPARE(w->tree()->topLevelItemCount(), 2);
    QCOMPARE(w->tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("How are you?"));

    QVERIFY(pressed(*w, Qt::Key_1));
    // The status is 0 when stopped, 1 while playing and 2 while paused.
    QCOMPARE(w->playStatus(), 1);
    QVERIFY(pressed(*w, Qt::Key_1));
    QCOMPARE(w->playStatus(), 2);
    QVERIFY(w->player().isPaused());
    // Connected during the pause, so the turn to sentence 1 cannot come before the listener is
    // there.
    Turns turns(*w);
    QTest::mouseClick(w->button(QLumaret::Key1), Qt::LeftButton);
    QCOMPARE(w->playStatus(), 1);
    // Sentence 0's samples reach the sound card, and the lesson goes on to sentence 1.
    QTRY_VERIFY_WITH_TIMEOUT(!turns.to.isEmpty(), 30000);
    QCOMPARE(turns.to.first(), 1);
    // 700 frames of 1152 samples at 4 bytes are 3225600 bytes, a lower bound and not the exact
    // length of the sentence.
    QVERIFY(sink().size() > 700 * 1152 * 4);
    QVERIFY(prompts.asked().isEmpty());
    // The book is longer than the test needs, so the sound is ended before the listener and the
    // window go away.
    w->player().stop();
}

// From sentence 0, keys 3, 5 and 7 move and 2, 4 and 6 leave it where it is. Keys 3 and 7 lead to
// the same place, because sentence 1 is both the next and the lower one.
void tst_lumaret::navigationFollowsTheMask_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("current");
    QTest::newRow("2 is grey at the first") << int(Qt::Key_2) << 0;
    QTest::newRow("3 goes on") << int(Qt::Key_3) << 1;
    QTest::newRow("4 is grey") << int(Qt::Key_4) << 0;
    QTest::newRow("5 next sibling") << int(Qt::Key_5) << 2;
    QTest::newRow("6 is grey") << int(Qt::Key_6) << 0;
    QTest::newRow("7 lower") << int(Qt::Key_7) << 1;
}

void tst_lumaret::navigationFollowsTheMask()
{
    QFETCH(int, key);
    QFETCH(int, current);
    ScriptedPrompts prompts;
    const QString book = write(QStringLiteral("nav.cvs"), LessonBookFixture::write(fixtureBook()));
    auto w = openLesson(book);
    // Bit 0 stands for key 2 and bit 5 for key 7, so 101010 allows keys 3, 5 and 7.
    QCOMPARE(int(w->navMask()), 0b101010);
    QCOMPARE(w->button(QLumaret::Key2)->isEnabled(), false);
    QCOMPARE(w->button(QLumaret::Key3)->isEnabled(), true);
    QTest::keyClick(w.get(), Qt::Key(key));
    QCOMPARE(w->current(), current);
    // Moving about while nothing plays must not start the sound.
    QCOMPARE(w->playStatus(), 0);
    if (current == 1) {
        // 010011 allows keys 2, 3 and 6: sentence 1 has one before it, one after it and a parent,
        // but no sibling and nothing below.
        QCOMPARE(int(w->navMask()), 0b010011);
        QCOMPARE(w->tree()->currentItem()->text(0), QStringLiteral("How are you?"));
        QTest::mouseClick(w->button(QLumaret::Key2), Qt::LeftButton);
        QCOMPARE(w->current(), 0);
    }
}

void tst_lumaret::playingThroughEndsAtTheFirstSentence()
{
    ScriptedPrompts prompts;
    const QString book = write(QStringLiteral("through.cvs"), LessonBookFixture::write(fixtureBook(200)));
    auto w = openLesson(book);
    // Two presses switch repeat on and off again, so the run below is made with repeat off.
    QTest::keyClick(w.get(), Qt::Key_R);
    QCOMPARE(w->repeatOn(), 1);
    QTest::keyClick(w.get(), Qt::Key_R);
    QCOMPARE(w->repeatOn(), 0);
    Turns turns(*w);
    QTest::mouseClick(w->button(QLumaret::Key1), Qt::LeftButton);
    // The click sets the status to 1 at once, so a 0 here means that the lesson has run through,
    // not that it has yet to start.
    QTRY_COMPARE_WITH_TIMEOUT(w->playStatus(), 0, 10000);
    QCOMPARE(w->current(), 0);
    QCOMPARE(turns.to, QList<int>({1, 2, 0}));
    QVERIFY(w->button(QLumaret::Key1)->styleSheet().contains(QLatin1String("button_0.png")));
    QVERIFY(prompts.asked().isEmpty());
}

void tst_lumaret::followReadRecordsAndPlaysBack()
{
    ScriptedPrompts prompts;
    const QString book = write(QStringLiteral("follow.cvs"), LessonBookFixture::write(fixtureBook(4000)));
    auto w = openLesson(book);
    QTest::keyClick(w.get(), Qt::Key_1);
    QTest::keyClick(w.get(), Qt::Key_1);
    QCOMPARE(w->playStatus(), 2);
    // F3 also works from a pause: the status goes back to playing, and the follow-read stays
    // pending until the recording can begin.
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(w->playStatus(), 1);
    QCOMPARE(w->followPending(), 1);
    // Sentence 0 lasts 1.5 s; the fraction is dropped, and the one second left gives the 196608
    // bytes checked below.
    QCOMPARE(w->durationSeconds(), 1u);
    // The pipe is still empty, so the recorder has nothing to take and the window stays in this
    // state while the next lines look at it.
    QTRY_COMPARE_WITH_TIMEOUT(int(w->recording()), 1, 10000);
    QCOMPARE(w->recordLength(), 196608u);
    QVERIFY(w->progressBar()->isVisible());
    QCOMPARE(w->statusLabel()->text(), QStringLiteral("录音中..."));
    // While the voice is taken, the lesson's keys and buttons rest; the tree still moves.
    for (int b = QLumaret::Key1; b <= QLumaret::KeyF4; ++b)
        QVERIFY(!w->button(QLumaret::Button(b))->isEnabled());
    // Key 3 would move to sentence 1 and F4 would change the display; neither may have an effect
    // now.
    QTest::keyClick(w.get(), Qt::Key_3);
    QTest::keyClick(w.get(), Qt::Key_F4);
    QCOMPARE(w->displayMode(), 0);
    QCOMPARE(w->current(), 0);
    // The recorder throws the device's first 512 bytes away.
    // The capture device may read ahead of the recorder by a period or so.
    Turns turns(*w);
    // 512 + 196562 + 16384 = 213458 bytes. With too few, the recorder would keep waiting and the
    // turn below would not come.
    const QByteArray voice = speak(512 + int(w->recordLength() - recPlayer::HeaderBytes) + 16384);
    QTRY_VERIFY_WITH_TIMEOUT(!turns.to.isEmpty(), 30000);
    QCOMPARE(turns.to.first(), 1);
    QVERIFY(turns.followReadOverAtFirst);
    // The recording holds the voice after its header, and was played back.
    QCOMPARE(QByteArray(w->recordBuffer() + recPlayer::HeaderBytes, 4096), voice.mid(512, 4096));
    // ... and was played back to its end.
    QCOMPARE(w->recorder().bytesDone(), w->recordLength() - recPlayer::HeaderBytes);
    QVERIFY(prompts.asked().isEmpty());
    w->player().stop();
}

void tst_lumaret::displayModesAndEscape()
{
    ScriptedPrompts prompts;
    const QString book = write(QStringLiteral("modes.cvs"), LessonBookFixture::write(fixtureBook(4000)));
    auto w = openLesson(book);
    // F4 steps through three displays: both texts, then text1 alone, then text2 alone in the same
    // single view, then both again.
    QTest::mouseClick(w->button(QLumaret::KeyF4), Qt::LeftButton);
    QCOMPARE(w->displayMode(), 1);
    QVERIFY(w->singleView()->isVisible() && !w->text1View()->isVisible());
    QCOMPARE(w->singleView()->toPlainText(), QStringLiteral("Good /gud/ morning."));
    QTest::keyClick(w.get(), Qt::Key_F4);
    QCOMPARE(w->singleView()->toPlainText(), QStringLiteral("早上好。"));
    QVERIFY(w->button(QLumaret::KeyF4)->styleSheet().contains(QLatin1String("button_ce.png")));
    QTest::keyClick(w.get(), Qt::Key_F4);
    QCOMPARE(w->displayMode(), 0);
    QVERIFY(w->text1View()->isVisible() && !w->singleView()->isVisible());

    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(w->playStatus(), 1);
    // Escape comes while the sentence still plays, so it has to drop the pending follow-read along
    // with the sound; otherwise a recording could begin in a stopped lesson.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(w->playStatus(), 0);
    QCOMPARE(w->followPending(), 0);
    QVERIFY(!w->player().isActive());
    QVERIFY(w->button(QLumaret::Key1)->isEnabled());
}

// Each block has its own prompts and window, so the count of messages starts at zero every time.
void tst_lumaret::failures()
{
    {
        ScriptedPrompts prompts;
        // The content is a proper book and only the file name is not that of one. It is refused
        // without a message, and Back stays usable.
        const QString other = write(QStringLiteral("notes.txt"), LessonBookFixture::write(fixtureBook()));
        auto w = openLesson(other);
        QVERIFY(!w->isOpened());
        QVERIFY(w->text1View()->toPlainText().isEmpty());
        for (int b = QLumaret::Key1; b <= QLumaret::KeyF4; ++b)
            QVERIFY(!w->button(QLumaret::Button(b))->isEnabled());
        QVERIFY(w->button(QLumaret::Back)->isEnabled());
        QVERIFY(prompts.asked().isEmpty());
    }
    {
        // No frame header where the audio starts: F is 0.
        Book broken = fixtureBook();
        broken.audio = QByteArray(2000, '\0');
        ScriptedPrompts prompts;
        auto w = openLesson(write(QStringLiteral("broken.cvs"), LessonBookFixture::write(broken)));
        QVERIFY(w->isOpened());
        QTest::keyClick(w.get(), Qt::Key_1);
        // The message comes during the key press itself, so nothing is waited for. The status
        // stays at 1 here, whereas the busy device below brings it back to 0.
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().text, QStringLiteral("file error"));
        QCOMPARE(w->playStatus(), 1);
    }
    {
        // A sentence under one second asks for a recording of nothing.
        Book shortFirst = fixtureBook(4000);
        shortFirst.sentences[1].time = 50;
        ScriptedPrompts prompts;
        auto w = openLesson(write(QStringLiteral("short.cvs"), LessonBookFixture::write(shortFirst)));
        QTest::keyClick(w.get(), Qt::Key_F3);
        QTRY_COMPARE_WITH_TIMEOUT(prompts.asked().size(), 1, 10000);
        QCOMPARE(prompts.asked().first().text, QStringLiteral("record failed"));
        QCOMPARE(w->recording(), 0);
        // The lesson stays on its sentence instead of going on as it does after a finished
        // follow-read.
        QCOMPARE(w->current(), 0);
    }
    {
        // No sound card behind "default" here.
        useDevice(QStringLiteral("default"));
        ScriptedPrompts prompts;
        auto w = openLesson(write(QStringLiteral("busy.cvs"), LessonBookFixture::write(fixtureBook(4000))));
        QTest::keyClick(w.get(), Qt::Key_1);
        QTRY_COMPARE_WITH_TIMEOUT(prompts.asked().size(), 1, 10000);
        QCOMPARE(prompts.asked().first().text, QStringLiteral("Equipment resources busy"));
        QCOMPARE(w->playStatus(), 0);
    }
}

void tst_lumaret::programRoad()
{
    const QString folder = makeFolder();
    ScriptedPrompts prompts;
    std::unique_ptr<tb3List> list = LumaretEntry::open({folder});
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QListWidget *books = list->list();
    // Row 1 is Lesson 1, because the list file names Lesson 2 first.
    const QRect row = books->visualItemRect(books->item(1));
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(books->viewport(), Qt::LeftButton, {}, row.center());
    QLumaret *lesson = list->lesson();
    QVERIFY(lesson);
    QVERIFY(lesson->isVisible());
    QCOMPARE(lesson->geometry(), QRect(0, 0, 1024, 768));
    QCOMPARE(lesson->titleLabel()->text(), QStringLiteral("Lesson 1"));
    saveShot(*list, QStringLiteral("lumaret-lesson.png"));

    QTest::keyClick(lesson, Qt::Key_1);
    QCOMPARE(lesson->playStatus(), 1);
    QTest::keyClick(lesson, Qt::Key_F3);
    QTRY_COMPARE_WITH_TIMEOUT(int(lesson->recording()), 1, 10000);
    saveShot(*list, QStringLiteral("lumaret-following.png"));
    // A capture device hands over a piece at a time and the recorder stops between
    // pieces: the voice goes on while Escape waits for the recorder.
    // It talks until Escape came back, however late a loaded machine lets that be.
    std::atomic<bool> escaped{false};
    // The key press below does not return until the recorder has stopped, so the voice has to come
    // from a second thread. When the pipe is full it sleeps 5 ms and tries again; the flag is
    // atomic because both threads use it.
    std::thread talking([this, &escaped] {
        const QByteArray voice(int(recPlayer::RecordChunk), '\x11');
        for (int tries = 0; !escaped && tries < 4000; ++tries) {
            if (::write(m_voice, voice.constData(), size_t(voice.size())) <= 0)
                usleep(5000);
        }
    });
    QTest::keyClick(lesson, Qt::Key_Escape);
    // Set before join, or the thread would first go through all its tries.
    escaped = true;
    talking.join();
    QCOMPARE(lesson->recording() + lesson->playingBack() + lesson->playStatus(), 0);
    QTest::mouseClick(lesson->button(QLumaret::Back), Qt::LeftButton);
    // The lesson may go only once the event loop has run, so this is waited for; the lesson
    // pointer must not be used after it.
    QTRY_VERIFY(!list->lesson());
    QCOMPARE(books->currentRow(), 1);
    saveShot(*list, QStringLiteral("lumaret-list.png"));

    // Started again while this one runs, the program says so and ends.
    const QString prefix = QStringLiteral("lum%1_").arg(QCoreApplication::applicationPid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The prefix holds this test's process id, so a reader started elsewhere on the machine does
    // not count as already running. Both programs get the same prefix, which lets the second find
    // the first.
    env.insert(QStringLiteral("KOVA_SHM_PREFIX"), prefix);
    env.insert(QStringLiteral("KOVA_PROMPT_AUTO"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // KOVA_BIN_DIR has to name the folder of the built program; if it is unset the path becomes
    // /Lumaret.
    const QString program = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/Lumaret");
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {folder});
    QVERIFY(first.waitForStarted());
    QSharedMemory running(prefix + QStringLiteral("LumaretOpened"));
    // Up once its segment can be found.
    QTRY_VERIFY_WITH_TIMEOUT(running.isAttached() || running.attach(), 10000);
    // Lets go of the segment, so that the test does not hold it when the second program looks for
    // it.
    running.detach();
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(program, {folder});
    QVERIFY(second.waitForFinished(10000));
    QVERIFY(second.readAll().contains("Sorvena已经运行！"));
    // A second start is not an error: it ends normally with code 0 and leaves the first program
    // running.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    // Killed, it left its segment behind under a prefix no later run uses.
    SharedSegment::releaseStale(running);
}

QTEST_MAIN(tst_lumaret)
#include "tst_lumaret.moc"
