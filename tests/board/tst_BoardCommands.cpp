/*
 * Checks the functions behind the board's commands: lesson titles and save names, the lesson's ini
 * file, copying of recordings, and adding, stepping, selecting, swapping and deleting pages. The
 * first tests call plain functions with strings and temporary folders. The later ones build a
 * BoardFixture, act through the board functions and then look at the page manager and the store,
 * which holds the items of the current page. The last two go through BoardFile and a real file on
 * disk.
 */
#include "board/BoardCommands.h"

#include "board/BoardFile.h"
#include "board/PageMgr.h"
#include "board/ezItemStore.h"
#include "tests/board/BoardManageFixture.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

class tst_BoardCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void titles_data();
    void titles();
    void fallbackTitle();
    void saveSuffix_data();
    void saveSuffix();
    void proposedName_data();
    void proposedName();
    void lessonFolder();
    void boardModeHandOver();
    void lessonIniKeepsKeyOrder();
    void lessonIniReplacesOldFile();
    void recordingsCopiedWhenNewer();
    void newPageNeedsAnEditedPage();
    void newPageRefusedOnNoteBoard();
    void stepsStopAtTheEnds();
    void pagesKeepTheirItems();
    void deletingTheOnlyPageKeepsIt();
    void swapAnswersTheOtherIndex();
    void savedBoardOpensAgain();
    void unreadableBoardKeepsTheOpenOne();
};

void tst_BoardCommands::init()
{
    // QtTest calls init() before each test function and each data row, so every one of them starts
    // with the probe rows joined.
    joinBoardProbes();
}

// The titles are given raw. The test cleans them first and judges the result, so a row's answer is
// about the cleaned text.
void tst_BoardCommands::titles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "Fractions 1" << true;
    QTest::newRow("inner dot") << "a.b" << true;
    QTest::newRow("empty") << "" << false;
    // Cleaning removes all three characters, and the empty title that is left is refused.
    QTest::newRow("only breaks") << "\r\n\t" << false;
    QTest::newRow("con") << "con" << false;
    // The reserved names are matched in lower case and as a whole: "con" is refused, while "Con"
    // and "console" pass.
    QTest::newRow("Con is not con") << "Con" << true;
    QTest::newRow("console") << "console" << true;
    QTest::newRow("com1") << "com1" << false;
    QTest::newRow("com9") << "com9" << false;
    // After "com" a single digit from 1 to 9 makes a reserved name, so 0 and 10 are both allowed.
    QTest::newRow("com0") << "com0" << true;
    QTest::newRow("com10") << "com10" << true;
    QTest::newRow("lpt3") << "lpt3" << false;
    QTest::newRow("lpt") << "lpt" << true;
    QTest::newRow("leading dots") << "..lesson" << false;
    QTest::newRow("trailing dot") << "lesson." << false;
    QTest::newRow("pipe") << "a|b" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "..a\\..\\b" << false;
    QTest::newRow("backslash inside") << "a\\b" << false;
    QTest::newRow("colon") << "a:b" << false;
    QTest::newRow("star") << "a*" << false;
    QTest::newRow("question") << "a?" << false;
    QTest::newRow("quote") << "a\"b" << false;
    QTest::newRow("less") << "a<b" << false;
    QTest::newRow("greater") << "a>b" << false;
    // A space is refused at the end but accepted at the start.
    QTest::newRow("ends in space") << "lesson " << false;
    QTest::newRow("begins with space") << " lesson" << true;
    // Passes because the break is gone before the title is judged, which leaves "lesson".
    QTest::newRow("line break inside") << "les\r\nson" << true;
    // Cleaning leaves "lesson " with its space now at the end. Judging the raw text would miss it,
    // so the order of the two steps matters.
    QTest::newRow("break hides a trailing space") << "lesson \n" << false;
}

void tst_BoardCommands::titles()
{
    QFETCH(QString, title);
    QFETCH(bool, valid);
    QCOMPARE(isValidLessonTitle(cleanLessonTitle(title)), valid);
}

void tst_BoardCommands::fallbackTitle()
{
    QCOMPARE(cleanLessonTitle(QStringLiteral("a\r\n\tb\tc")), QStringLiteral("abc"));
    // The last suffix goes and then the dots that remain: "my.lesson.wbb" becomes "my.lesson" and
    // then "mylesson". The dot in the folder "y.z" plays no part.
    QCOMPARE(fallbackLessonTitle(QStringLiteral("/x/y.z/my.lesson.wbb")), QStringLiteral("mylesson"));
    QCOMPARE(fallbackLessonTitle(QString()), QString());
}

void tst_BoardCommands::saveSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("saved");
    QTest::newRow("wb kept") << "/l/a.wb" << "/l/a.wb";
    QTest::newRow("wbb kept") << "/l/a.wbb" << "/l/a.wbb";
    QTest::newRow("none") << "/l/a" << "/l/a.wbb";
    // A note's suffix does not count as a board suffix, so ".wbb" is added behind it instead of
    // taking its place.
    QTest::newRow("note") << "/l/a.wbm" << "/l/a.wbm.wbb";
    // The suffix is compared with its case, so "WBB" is not recognised.
    QTest::newRow("upper case") << "/l/a.WBB" << "/l/a.WBB.wbb";
}

void tst_BoardCommands::saveSuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, saved);
    QCOMPARE(withBoardSuffix(path), saved);
}

void tst_BoardCommands::proposedName_data()
{
    QTest::addColumn<QString>("office");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asked");
    // The name ends at the first dot, so "lesson.one.wbb" gives "lesson". The answer "x" is there
    // to show up if the user were asked after all.
    QTest::newRow("open board") << "" << "/c/l/lesson.one.wbb" << "x" << "lesson" << false;
    QTest::newRow("new board saved") << "" << "" << "Maths" << "Maths.wbb" << true;
    // An empty answer means no name, and the empty result must not gain a suffix.
    QTest::newRow("new board not saved") << "" << "" << "" << "" << true;
    // An office document keeps its full file name, suffix included, and nobody is asked.
    QTest::newRow("office document") << "/c/doc/talk.pptx" << "/c/doc/talk.wbm" << "x"
                                     << "talk.pptx" << false;
    // A document that is itself an old board is treated like a new board: the title is asked for
    // and the current file is forgotten.
    QTest::newRow("old board document") << "/c/doc/old.wb" << "/c/doc/old.wbm" << "New"
                                        << "New.wbb" << true;
}

void tst_BoardCommands::proposedName()
{
    QFETCH(QString, office);
    QFETCH(QString, current);
    QFETCH(QString, answer);
    QFETCH(QString, name);
    QFETCH(bool, asked);
    bool wasAsked = false;
    QString kept = current;
    QCOMPARE(proposeSaveName(
                 office, current,
                 [&] {
                     // Stands in for the title dialog and notes that it was called, which tells a
                     // proposed name from an answered one.
                     wasAsked = true;
                     return answer;
                 },
                 [&] { kept.clear(); }),
             name);
    QCOMPARE(wasAsked, asked);
    // The path is empty for one of two reasons: the second callback cleared it, as for a ".wb"
    // document, or it was empty from the start. In the other rows it must be left alone.
    QCOMPARE(kept.isEmpty(), QFileInfo(office).suffix() == QLatin1String("wb") || current.isEmpty());
}

void tst_BoardCommands::lessonFolder()
{
    // Backslashes turn into slashes and the result ends in one, so a file name can be put straight
    // behind it.
    QCOMPARE(lessonFolderPath(QStringLiteral("C:\\work\\Courseware"), QStringLiteral("Maths")),
             QStringLiteral("C:/work/Courseware/Maths/"));
    QCOMPARE(folderOfFile(QStringLiteral("/a/b/c.wbb")), QStringLiteral("/a/b/"));
    // The index counts from 0 and the text from 1.
    QCOMPARE(pageIndicatorText(0, 3), QStringLiteral("1/3"));
}

void tst_BoardCommands::boardModeHandOver()
{
    // The first values 18 and 20 come through unchanged, whereas 2 gives way to the second value,
    // unless that is NoToolPanel.
    QCOMPARE(handedOverBoardMode(18, 4), 18);
    QCOMPARE(handedOverBoardMode(20, 2), 20);
    QCOMPARE(handedOverBoardMode(2, 4), 4);
    QCOMPARE(handedOverBoardMode(2, NoToolPanel), 2);
}

void tst_BoardCommands::lessonIniKeepsKeyOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Maths.ini"));
    const LessonDetails details{QStringLiteral("Maths"), QStringLiteral("Mathematics"),
                                QStringLiteral("Edition 2"), QStringLiteral("Grade 7"),
                                QStringLiteral("Volume 1"), QStringLiteral("Chapter 3"),
                                QStringLiteral("Period 2")};
    QVERIFY(writeLessonIni(path, details));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The whole text is compared, so a changed order of keys fails here although QSettings would
    // read the same values from it.
    QCOMPARE(text.trimmed(), QByteArray("[PrepareLesson]\n"
                                        "1\\PreTitle=Maths\n"
                                        "1\\PreSubject=Mathematics\n"
                                        "1\\PreVersion=Edition 2\n"
                                        "1\\PreGrade=Grade 7\n"
                                        "1\\PreFascicle=Volume 1\n"
                                        "1\\PreChapter=Chapter 3\n"
                                        "1\\PrePeriod=Period 2\n"
                                        "size=1"));

    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.beginReadArray(QStringLiteral("PrepareLesson")), 1);
    // QSettings counts array entries from 0 in code and from 1 in the file, so index 0 finds the
    // keys that begin with "1\".
    settings.setArrayIndex(0);
    QCOMPARE(settings.value(QStringLiteral("PreChapter")).toString(), details.chapter);
    QCOMPARE(settings.value(QStringLiteral("PreTitle")).toString(), details.title);
}

void tst_BoardCommands::lessonIniReplacesOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("L.ini"));
    {
        // The block ends this object's life, and its destructor writes the key out. Without the
        // block the old file might not be on disk when the new one is written.
        QSettings old(path, QSettings::IniFormat);
        old.setValue(QStringLiteral("Stale/key"), 1);
    }
    LessonDetails details;
    // In an ini file QSettings takes a bare comma as a list separator, so this title reads back
    // whole only if it was written in quotes.
    details.title = QStringLiteral("L, with a comma");
    QVERIFY(writeLessonIni(path, details));
    QSettings settings(path, QSettings::IniFormat);
    QVERIFY(!settings.contains(QStringLiteral("Stale/key")));
    settings.beginReadArray(QStringLiteral("PrepareLesson"));
    settings.setArrayIndex(0);
    QCOMPARE(settings.value(QStringLiteral("PreTitle")).toString(), details.title);
    QVERIFY(!writeLessonIni(QString(), details));
}

void tst_BoardCommands::recordingsCopiedWhenNewer()
{
    QTemporaryDir dir;
    const QString recordings = dir.filePath(QStringLiteral("rec"));
    const QString lesson = dir.filePath(QStringLiteral("lesson/Maths/"));
    QDir().mkpath(recordings);
    QDir().mkpath(lesson);
    const QDateTime now = QDateTime::currentDateTime();
    auto make = [](const QString &path, const QByteArray &bytes, const QDateTime &when) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The bytes must be out before the time is set, since writing them later, on close, would
        // put the modification time back to the present.
        f.flush();
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    make(recordings + QStringLiteral("/new.mp4"), "new", now);
    make(recordings + QStringLiteral("/old.mp4"), "old recording", now.addSecs(-3600));
    make(recordings + QStringLiteral("/fresh.mp4"), "fresh recording", now);
    make(lesson + QStringLiteral("old.mp4"), "kept", now);
    make(lesson + QStringLiteral("fresh.mp4"), "stale", now.addSecs(-3600));

    const QStringList copied = copyRecordingsInto(
        lesson, {recordings + QStringLiteral("/new.mp4"), recordings + QStringLiteral("/old.mp4"),
                 recordings + QStringLiteral("/fresh.mp4"),
                 recordings + QStringLiteral("/missing.mp4")});
    // Two are copied: "new.mp4" has no counterpart in the lesson, and "fresh.mp4" is an hour newer
    // than its counterpart. "old.mp4" is an hour older than the lesson's file, and "missing.mp4"
    // does not exist and is passed over.
    QCOMPARE(copied.size(), 2);
    auto read = [](const QString &path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    QCOMPARE(read(lesson + QStringLiteral("new.mp4")), QByteArray("new"));
    QCOMPARE(read(lesson + QStringLiteral("old.mp4")), QByteArray("kept"));
    QCOMPARE(read(lesson + QStringLiteral("fresh.mp4")), QByteArray("fresh recording"));
    // With nothing to copy the target folder is still made, including the folder above it.
    QVERIFY(copyRecordingsInto(dir.filePath(QStringLiteral("made/here")), {}).isEmpty());
    QVERIFY(QDir(dir.filePath(QStringLiteral("made/here"))).exists());
}

void tst_BoardCommands::newPageNeedsAnEditedPage()
{
    BoardFixture f;
    PageMgr *pages = f.board.pageManager();
    // The page is still blank, so no page is added. The same call succeeds below once an item is
    // on it.
    QVERIFY(!boardNewPage(f.board, NoToolPanel));
    QCOMPARE(pages->pageCount(), 1);
    f.addItem(400, QRect(10, 10, 20, 20));
    QVERIFY(boardNewPage(f.board, NoToolPanel));
    QCOMPARE(pages->pageCount(), 2);
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(f.board.store()->items().isEmpty());
}

void tst_BoardCommands::newPageRefusedOnNoteBoard()
{
    BoardFixture f;
    f.addItem(400, QRect(10, 10, 20, 20));
    // The page has an item, so the refusal comes from the value 10 and not from a blank page.
    QVERIFY(!boardNewPage(f.board, 10));
    QCOMPARE(f.board.pageManager()->pageCount(), 1);
}

void tst_BoardCommands::stepsStopAtTheEnds()
{
    BoardFixture f;
    PageMgr *pages = f.board.pageManager();
    QVERIFY(!boardStepPage(f.board, -1, NoToolPanel));
    QVERIFY(!boardStepPage(f.board, +1, NoToolPanel));
    f.addItem(400, QRect(10, 10, 20, 20));
    QVERIFY(boardNewPage(f.board, NoToolPanel));
    // The new page is current and also the last, so a step forward has nowhere to go.
    QVERIFY(!boardStepPage(f.board, +1, NoToolPanel));
    QVERIFY(boardStepPage(f.board, -1, NoToolPanel));
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(!boardStepPage(f.board, -1, NoToolPanel));
    QCOMPARE(pages->currentIndex(), 0);
}

void tst_BoardCommands::pagesKeepTheirItems()
{
    BoardFixture f;
    // Set to a mode other than DrawMode, so that the check below shows that a new page brings
    // DrawMode back.
    f.board.setMode(BoardManage::MovePageMode);
    f.addItem(400, QRect(10, 10, 20, 20), QStringLiteral("first"));
    QVERIFY(boardNewPage(f.board, NoToolPanel));
    QCOMPARE(f.board.mode(), int(BoardManage::DrawMode));
    f.addItem(400, QRect(50, 50, 20, 20), QStringLiteral("second"));
    f.addItem(400, QRect(60, 60, 20, 20), QStringLiteral("third"));
    QVERIFY(boardSelectPage(f.board, 0));
    QCOMPARE(f.board.store()->items().size(), 1);
    // Choosing the page already shown answers false, as does an index past the end.
    QVERIFY(!boardSelectPage(f.board, 0));
    QVERIFY(!boardSelectPage(f.board, 7));
    QVERIFY(boardStepPage(f.board, +1, NoToolPanel));
    QCOMPARE(f.board.store()->items().size(), 2);
}

void tst_BoardCommands::deletingTheOnlyPageKeepsIt()
{
    BoardFixture f;
    f.addItem(400, QRect(10, 10, 20, 20));
    QVERIFY(!boardDeletePage(f.board, 0));
    QCOMPARE(f.board.pageManager()->pageCount(), 1);
    QVERIFY(boardNewPage(f.board, NoToolPanel));
    // The current page is the one deleted, so the board has to fall back to page 0 and bring its
    // item back into the store.
    boardDeletePage(f.board, 1);
    QCOMPARE(f.board.pageManager()->pageCount(), 1);
    QCOMPARE(f.board.pageManager()->currentIndex(), 0);
    QCOMPARE(f.board.store()->items().size(), 1);
}

void tst_BoardCommands::swapAnswersTheOtherIndex()
{
    BoardFixture f;
    f.addItem(400, QRect(10, 10, 20, 20));
    QVERIFY(boardNewPage(f.board, NoToolPanel));
    const int secondId = f.board.pageManager()->currentPageId();
    // Asked to swap page 1 with page 0, it answers the index the page has moved to. The id proves
    // that the pages really changed places.
    QCOMPARE(boardSwapPages(f.board, 1, 0), 0);
    QCOMPARE(f.board.pageManager()->page(0)->id, secondId);
}

void tst_BoardCommands::savedBoardOpensAgain()
{
    BoardFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Maths/Maths.wbb"));
    QDir().mkpath(dir.filePath(QStringLiteral("Maths")));
    f.addItem(400, QRect(10, 10, 20, 20), QStringLiteral("one"));
    QVERIFY(boardNewPage(f.board, NoToolPanel));
    f.addItem(400, QRect(40, 40, 20, 20), QStringLiteral("two"));
    f.addItem(400, QRect(70, 70, 20, 20), QStringLiteral("three"));
    QCOMPARE(f.board.boardFile()->save(path), 0);

    // The save made this path the open file. Without the reset the next open would answer
    // AlreadyOpen and read nothing.
    f.board.boardFile()->reset();
    QCOMPARE(f.board.pageManager()->pageCount(), 1);
    QCOMPARE(openBoardDocument(f.board, path), 0);
    QCOMPARE(openBoardDocument(f.board, path), int(BoardFile::AlreadyOpen));
    PageMgr *pages = f.board.pageManager();
    QCOMPARE(pages->pageCount(), 2);
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(f.board.store()->items().size(), 1);
    QVERIFY(boardStepPage(f.board, +1, NoToolPanel));
    QCOMPARE(f.board.store()->items().size(), 2);
}

void tst_BoardCommands::unreadableBoardKeepsTheOpenOne()
{
    BoardFixture f;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.wbb"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a board");
    file.close();
    f.addItem(400, QRect(10, 10, 20, 20));
    QCOMPARE(openBoardDocument(f.board, bad), int(BoardFile::Failed));
    QCOMPARE(openBoardDocument(f.board, dir.filePath(QStringLiteral("x.ppt"))), int(BoardFile::Failed));
    QCOMPARE(f.board.store()->items().size(), 1);
    // Both opens fail but a single message appears, so one of the two refusals is silent.
    QCOMPARE(prompts.asked().size(), 1);
}

KOVA_TEST_MAIN(tst_BoardCommands)
#include "tst_BoardCommands.moc"
