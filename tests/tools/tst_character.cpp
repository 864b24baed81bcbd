#include "board/MessageBoxCount.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/Character.h"
#include "tools/characterthread.h"

#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

// The stroke-order picker: which characters it lists, what it starts, and how it hides
// while the player runs.
class tst_character : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // QtTest takes the _data slot as the table for the slot of the same name and runs init() and
    // cleanup() round every row.
    void listsEachCharacterOnce_data();
    void listsEachCharacterOnce();
    void pickerWindow();
    void nothingSelectedStartsNothing();
    void selectedCharactersStartThePlayer_data();
    void selectedCharactersStartThePlayer();
    void pickerHidesWhileThePlayerRuns();
    void stopPlayerEndsIt();
    void keypadEnterPlays();

private:
    QString playerLog() const;
    void selectAll(Character &picker);

    // Held by pointer so that init() can build them afresh and cleanup() can drop them for each
    // test.
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScopedEnv> m_log;
    std::unique_ptr<ScopedEnv> m_stay;
};

void tst_character::init()
{
    m_dir = std::make_unique<TestAppDir>();
    const QString standIn = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/standin-flashplay");
    QVERIFY(QFileInfo(standIn).isExecutable());
    QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Programs/TZFlashPlay"), standIn);
    // Writes the path out to the file now, so that another QSettings on the same file finds it.
    settings.sync();
    m_log = std::make_unique<ScopedEnv>("KOVA_FLASH_STANDIN_LOG",
                                        m_dir->file(QStringLiteral("player.log")).toUtf8());
    m_stay = std::make_unique<ScopedEnv>("KOVA_FLASH_STANDIN_MS", "0");
    Character::setRaiseDelay(0);
}

void tst_character::cleanup()
{
    Character::setRaiseDelay(-1);
    // Dropped in the reverse order of init(): the log variable names a path inside the directory,
    // so the directory goes last.
    m_stay.reset();
    m_log.reset();
    m_dir.reset();
}

// Gives an empty string both for a missing log and for an empty one, so an empty result stands for
// a player that has written nothing. The file is read anew on each call, which lets QTRY_VERIFY
// poll it.
QString tst_character::playerLog() const
{
    QFile f(m_dir->file(QStringLiteral("player.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Relies on the list's extended selection: in single selection each setSelected would drop the one
// before.
void tst_character::selectAll(Character &picker)
{
    for (int i = 0; i < picker.list()->count(); ++i)
        picker.list()->item(i)->setSelected(true);
}

void tst_character::listsEachCharacterOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // The space is left out and the second a is not listed again, so four characters give two
    // rows, in order of first appearance.
    QTest::newRow("a b space a") << QStringLiteral("ab a") << QStringList{"a", "b"};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("line feeds") << QStringLiteral("\n永\n永远\n") << QStringList{"永", "远"};
    QTest::newRow("case counts") << QStringLiteral("aAa") << QStringList{"a", "A"};
    // The four bytes make one character, which QString holds as two QChars. A split by QChar would
    // list two broken halves.
    QTest::newRow("beyond the basic plane")
        << QString::fromUtf8("\xF0\xA0\x80\x80x\xF0\xA0\x80\x80")
        << QStringList{QString::fromUtf8("\xF0\xA0\x80\x80"), "x"};
}

void tst_character::listsEachCharacterOnce()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    Character picker;
    // Leaves rows behind that the second call must clear; the empty text would otherwise still
    // show o, l and d.
    picker.setSource(QStringLiteral("old"));
    picker.setSource(text);
    QCOMPARE(picker.characters(), rows);
    QVERIFY(picker.isHidden());
}

void tst_character::pickerWindow()
{
    QWidget board;
    Character picker(QString(), &board);
    QCOMPARE(picker.windowTitle(), QStringLiteral("strokes of playback"));
    QCOMPARE(picker.geometry(), QRect(400, 400, 170, 280));
    QCOMPARE(picker.minimumSize(), QSize(170, 280));
    QCOMPARE(picker.maximumSize(), QSize(170, 280));
    // A widget with a parent is normally embedded in it; this one must stay a window of its own.
    QVERIFY(picker.isWindow());
    QVERIFY(picker.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(picker.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    QCOMPARE(picker.okButton()->text(), QStringLiteral("ok"));
}

void tst_character::nothingSelectedStartsNothing()
{
    ScriptedPrompts prompts;
    Character picker;
    picker.setSource(QStringLiteral("永远"));
    picker.show();
    QTest::mouseClick(picker.okButton(), Qt::LeftButton);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().title, QStringLiteral("error"));
    QCOMPARE(prompts.asked().first().text,
             QStringLiteral("You have not select any character,please choose!"));
    QCOMPARE(MessageBoxCount, 0);
    QVERIFY(!picker.worker()->isRunning());
    // Nothing can be polled for when the right outcome is no player at all, so a wrongly started
    // one gets 50 ms to write its log.
    QTest::qWait(50);
    QVERIFY(playerLog().isEmpty());
}

void tst_character::selectedCharactersStartThePlayer_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folder") << QStringLiteral("work");
    QTest::newRow("folder with a space") << QStringLiteral("my work");
}

void tst_character::selectedCharactersStartThePlayer()
{
    QFETCH(QString, folder);
    const QString previous = WorkDirPath;
    // The slash belongs to the value, since folder and file names are simply appended to it.
    WorkDirPath = m_dir->file(folder) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("teachchinese")));
    Character picker;
    picker.setSource(QStringLiteral("永远 a"));
    selectAll(picker);
    // Attached before the click so that no signal of the worker is missed. The last one must carry
    // true, which brings the picker back.
    QSignalSpy shown(picker.worker(), &characterthread::hide_or_show);
    QTest::mouseClick(picker.okButton(), Qt::LeftButton);
    QTRY_VERIFY(!shown.isEmpty() && shown.last().first().toBool());
    QVERIFY(picker.worker()->wait(5000));
    const QString movies = WorkDirPath + QStringLiteral("teachchinese/");
    QCOMPARE(picker.worker()->arguments(),
             QStringList({movies + "永.swf", movies + "远.swf", movies + "a.swf"}));
    // One argument each, never quoted; the player titles itself after the first, which
    // does not exist here.
    QTRY_VERIFY(playerLog().contains(QStringLiteral("title")));
    QCOMPARE(playerLog(), QStringLiteral("argument %1永.swf\nargument %1远.swf\nargument %1a.swf\n"
                                         "title flash player\n").arg(movies));
    WorkDirPath = previous;
}

void tst_character::pickerHidesWhileThePlayerRuns()
{
    // Overrides the 0 from init() for this test, so that the player stays long enough for the
    // hiding to be seen.
    const ScopedEnv stay("KOVA_FLASH_STANDIN_MS", "800");
    QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("teachchinese")));
    QVERIFY(m_dir->write(QStringLiteral("teachchinese/永.swf"), "FWS"));
    Character picker;
    // At 50 ms a stay of 800 ms spans about 16 polls.
    picker.worker()->setPollInterval(50);
    picker.setSource(QStringLiteral("永"));
    selectAll(picker);
    picker.show();
    QTest::mouseClick(picker.okButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(picker.isHidden(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(picker.isVisible(), 10000);
    QVERIFY(picker.worker()->wait(5000));
    QVERIFY(playerLog().contains(QStringLiteral("title 永.swf")));
}

void tst_character::stopPlayerEndsIt()
{
    // Far longer than the 5 s wait below, so the worker can finish in time only if stopPlayer()
    // really ends the player.
    const ScopedEnv stay("KOVA_FLASH_STANDIN_MS", "60000");
    Character picker;
    picker.setSource(QStringLiteral("a"));
    selectAll(picker);
    // Starts the player without the ok button and without showing the picker, so its being visible
    // at the end comes from the worker's signal.
    picker.simple_review();
    QTRY_VERIFY_WITH_TIMEOUT(playerLog().contains(QStringLiteral("title")), 10000);
    QVERIFY(picker.worker()->isRunning());
    QSignalSpy shown(picker.worker(), &characterthread::hide_or_show);
    picker.worker()->stopPlayer();
    QVERIFY(picker.worker()->wait(5000));
    QTRY_VERIFY(!shown.isEmpty() && shown.last().first().toBool());
    QTRY_VERIFY(picker.isVisible());
    // Harmless when nothing plays.
    picker.worker()->stopPlayer();
}

// With nothing selected, the error prompt is the sign that playing was asked for: Return must not
// raise it, the keypad's Enter must.
void tst_character::keypadEnterPlays()
{
    ScriptedPrompts prompts;
    Character picker;
    picker.setSource(QStringLiteral("a"));
    picker.show();
    QTest::keyClick(&picker, Qt::Key_Return);
    QVERIFY(prompts.asked().isEmpty());
    QTest::keyClick(&picker, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(prompts.asked().size(), 1);
}

KOVA_TEST_MAIN(tst_character)
#include "tst_character.moc"
