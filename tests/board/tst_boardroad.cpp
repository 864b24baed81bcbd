#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/FileOperateManger.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "board/MyPageBrowse.h"
#include "recording/CloudUpLoad.h"
#include "tests/board/BoardRoad.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/ActionBar.h"
#include "tools/OpenLabelBar.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTemporaryDir>

// The main road through the real board window: draw, add a page, page about, save into a
// lesson folder, then open the board again in a new window.
class tst_boardroad : public QObject
{
    Q_OBJECT
private slots:
    void drawSaveAndReopen();
    void aPersonReachesTheBoardFromTheActionBar();
    void aPersonIsToldOfDamageAndOfAFullDisk();
};

namespace {

// A screen, a working folder and a base folder for lessons.
struct LessonPlace
{
    LessonPlace(int width, int height)
    {
        ScreenWidth = width;
        ScreenHeight = height;
        prepareTmpFolder(WorkDirPath);
        base = place.filePath(QStringLiteral("Courseware"));
        QDir().mkpath(base);
    }
    QString filePath(const QString &name) const { return place.filePath(name); }

    TestAppDir dir;
    QTemporaryDir place;
    QString base;
};

void press(QPushButton *button)
{
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// The bar's file pop-up stays open after a command, as it does for a person.
void fileCommand(ActionBar &bar, QPushButton *(OpenLabelBar::*which)() const)
{
    if (!bar.filePopup()->isVisible())
        press(bar.button(QStringLiteral("FileControl")));
    QVERIFY(bar.filePopup()->isVisible());
    press((bar.filePopup()->*which)());
}

// Opens the page strip from the bar and clicks the thumbnail at `position`.
void choosePage(ActionBar &bar, int position)
{
    MyPageBrowse *strip = bar.pageBrowser();
    if (!strip->isVisible())
        press(bar.button(QStringLiteral("PageBrowse")));
    QTRY_VERIFY(strip->isVisible());
    QTRY_COMPARE(strip->size(), QSize(492, 98));
    auto *view = qobject_cast<QQuickWidget *>(strip->view());
    QVERIFY(view);
    QQuickItem *list = view->rootObject()->childItems().value(0);
    QVERIFY(list);
    QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
    QVERIFY(content);
    const QPoint at(position * 96 + 40, 30);
    QTRY_VERIFY(content->childAt(at.x(), at.y()));
    QTest::mouseClick(strip->view(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!strip->isVisible());
}

// The board window as a person meets it: behind the action bar, prompts answered by script.
struct BarWindow
{
    BarWindow()
        : bar(*window.actionBar())
        , board(*window.board())
        , pages(board.pageManager())
    {
        window.setQuitAction([] {});
    }
    ScriptedPrompts prompts;
    Widget window;
    ActionBar &bar;
    BoardManage &board;
    PageMgr *pages;
};

void usePen(BoardManage &board)
{
    board.setToolMode(BoardManage::DrawingTools);
    board.setToolCode(211);
}

}

void tst_boardroad::drawSaveAndReopen()
{
    const LessonPlace place(320, 240);
    const QString &base = place.base;
    const QString recording = place.filePath(QStringLiteral("lesson-1.mp4"));
    {
        QFile f(recording);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("recorded lesson");
    }

    QList<QByteArray> firstPage;
    QList<QByteArray> secondPage;
    QString saved;
    QString title;
    {
        ScriptedPrompts prompts;
        Widget window;
        window.setQuitAction([] {});
        BoardManage &board = *window.board();
        PageMgr *pages = board.pageManager();
        usePen(board);

        dragOn(window, QPoint(20, 20), QPoint(120, 60));
        QCOMPARE(board.store()->items().size(), 1);
        window.NewPage();
        QCOMPARE(pages->pageCount(), 2);
        QCOMPARE(window.pageLabelText(), QStringLiteral("2/2"));
        dragOn(window, QPoint(40, 100), QPoint(200, 110));
        dragOn(window, QPoint(60, 150), QPoint(90, 220));
        secondPage = pageRecords(board);
        QCOMPARE(secondPage.size(), 2);

        window.PageUp();
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(window.pageLabelText(), QStringLiteral("1/2"));
        firstPage = pageRecords(board);
        QCOMPARE(firstPage.size(), 1);
        window.PageUp();
        QCOMPARE(window.pageLabelText(), QStringLiteral("1/2"));
        window.PageDown();
        QCOMPARE(pageRecords(board), secondPage);
        window.PageDown();
        QCOMPARE(pages->currentIndex(), 1);

        window.upLoad()->addRecordedFile(recording);
        prompts.queue(1);      // the lesson-save question: save
        prompts.queue(base);   // the base folder
        prompts.queue(0);      // "saved"
        QVERIFY(window.SaveFile());
        title = window.fileOperateManger()->name;
        QVERIFY(!title.isEmpty());
        saved = base + QLatin1Char('/') + title + QLatin1Char('/') + title + QStringLiteral(".wbb");
        QCOMPARE(board.boardFile()->currentFile(), saved);
        QVERIFY(!pages->isModified());
        QVERIFY(window.isVisible());
    }

    const QString folder = base + QLatin1Char('/') + title + QLatin1Char('/');
    QVERIFY(QFileInfo::exists(saved));
    QFile copy(folder + QStringLiteral("lesson-1.mp4"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("recorded lesson"));
    QFile ini(folder + title + QStringLiteral(".ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = ini.readAll().trimmed().split('\n');
    QCOMPARE(lines.value(0), QByteArray("[PrepareLesson]"));
    QCOMPARE(lines.value(1), "1\\PreTitle=" + title.toUtf8());
    QStringList keys;
    for (const QByteArray &line : lines.mid(1))
        keys << QString::fromLatin1(line.left(line.indexOf('=')));
    QCOMPARE(keys, QStringList({"1\\PreTitle", "1\\PreSubject", "1\\PreVersion", "1\\PreGrade",
                                "1\\PreFascicle", "1\\PreChapter", "1\\PrePeriod", "size"}));

    {
        ScriptedPrompts prompts;
        Widget window;
        window.setQuitAction([] {});
        BoardManage &board = *window.board();
        prompts.queue(saved);
        window.OpenFile();
        QCOMPARE(window.fileOperateManger()->name, title);
        QVERIFY(window.isVisible());
        PageMgr *pages = board.pageManager();
        QCOMPARE(pages->pageCount(), 2);
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(window.pageLabelText(), QStringLiteral("1/2"));
        QCOMPARE(pageRecords(board), firstPage);
        window.selectPage(1);
        QCOMPARE(pageRecords(board), secondPage);
        QCOMPARE(window.lastFolder(), base + QLatin1Char('/') + title);
    }
}

// Only what a person has: the bar over the desktop, its pop-ups, the page strip and
// the pointer on the board.
void tst_boardroad::aPersonReachesTheBoardFromTheActionBar()
{
    const LessonPlace place(800, 600);
    const QString &base = place.base;

    // A lesson board from an earlier lesson: one stroke on one page.
    QString saved;
    QList<QByteArray> firstPage;
    {
        ScriptedPrompts prompts;
        Widget window;
        window.setQuitAction([] {});
        usePen(*window.board());
        dragOn(window, QPoint(30, 30), QPoint(300, 120));
        prompts.queue(1);      // the lesson-save question: save
        prompts.queue(base);   // the base folder
        prompts.queue(0);      // "saved"
        QVERIFY(window.SaveFile());
        saved = window.board()->boardFile()->currentFile();
        firstPage = pageRecords(*window.board());
    }
    QVERIFY(QFileInfo::exists(saved));

    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    ActionBar &bar = *window.actionBar();
    BoardManage &board = *window.board();
    PageMgr *pages = board.pageManager();
    QVERIFY(!window.isVisible());
    QVERIFY(bar.isVisible());

    // Opening the board file from the bar brings the board up.
    prompts.queue(saved);
    fileCommand(bar, &OpenLabelBar::openButton);
    QVERIFY(window.isVisible());
    QCOMPARE(bar.pageText(), QStringLiteral("1/1"));
    QCOMPARE(pageRecords(board), firstPage);

    // The board opens with the pen, in black on a white page.
    dragOn(window, QPoint(400, 30), QPoint(500, 160));
    firstPage = pageRecords(board);
    QCOMPARE(firstPage.size(), 2);
    const QImage shown = window.grab().toImage();
    QCOMPARE(shown.pixelColor(700, 300), QColor(Qt::white));
    QVERIFY2(qGray(shown.pixel(450, 95)) < 100, "the stroke is not seen");
    press(bar.button(QStringLiteral("NewPage")));
    QCOMPARE(bar.pageText(), QStringLiteral("2/2"));
    dragOn(window, QPoint(100, 200), QPoint(400, 260));
    dragOn(window, QPoint(500, 100), QPoint(520, 400));
    const QList<QByteArray> secondPage = pageRecords(board);
    QCOMPARE(secondPage.size(), 2);
    choosePage(bar, 0);
    QCOMPARE(bar.pageText(), QStringLiteral("1/2"));
    QCOMPARE(pageRecords(board), firstPage);
    press(bar.button(QStringLiteral("PageDown")));
    QCOMPARE(pageRecords(board), secondPage);

    // The opened board saves back into its own lesson folder.
    prompts.queue(0);      // "saved"
    fileCommand(bar, &OpenLabelBar::saveButton);
    QVERIFY(!pages->isModified());
    QCOMPARE(board.boardFile()->currentFile(), saved);

    // A new board asks nothing after the save and starts empty.
    const int asked = prompts.asked().size();
    fileCommand(bar, &OpenLabelBar::newButton);
    QCOMPARE(prompts.asked().size(), asked);
    QCOMPARE(pages->pageCount(), 1);
    QVERIFY(pageRecords(board).isEmpty());
    QCOMPARE(bar.pageText(), QStringLiteral("1/1"));

    prompts.queue(saved);
    fileCommand(bar, &OpenLabelBar::openButton);
    QCOMPARE(pages->pageCount(), 2);
    QCOMPARE(bar.pageText(), QStringLiteral("1/2"));
    QCOMPARE(pageRecords(board), firstPage);
    choosePage(bar, 1);
    QCOMPARE(bar.pageText(), QStringLiteral("2/2"));
    QCOMPARE(pageRecords(board), secondPage);
}

// A board damaged past the int limits is refused at the open button; pictures a full
// disk would not take are reported when the page is left by the bar's button.
void tst_boardroad::aPersonIsToldOfDamageAndOfAFullDisk()
{
    const LessonPlace place(800, 600);
    BarWindow w;

    const QString damaged = qEnvironmentVariable("KOVA_SOURCE_DIR")
                            + QStringLiteral("/tests/fixtures/fuzz/board/page-id-max.wbb");
    QVERIFY(QFileInfo::exists(damaged));
    w.prompts.queue(damaged);
    fileCommand(w.bar, &OpenLabelBar::openButton);
    QCOMPARE(w.prompts.asked().last().text, QStringLiteral("Can not open the file!\nThe file is damaged!"));
    QCOMPARE(w.pages->pageCount(), 1);
    QVERIFY(w.board.boardFile()->currentFile().isEmpty());

    usePen(w.board);
    if (!w.window.isVisible())
        press(w.bar.button(QStringLiteral("NewPage")));
    QVERIFY(w.window.isVisible());
    dragOn(w.window, QPoint(30, 30), QPoint(300, 120));
    const int id = w.pages->currentPageId();
    // Folders where the pictures go fail their writes as a full disk does.
    for (const QString &name : {QStringLiteral("backgroundView%1.png"), QStringLiteral(".%1.png")})
        QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("tmp/") + name.arg(id)));
    const int asked = w.prompts.asked().size();
    press(w.bar.button(QStringLiteral("NewPage")));
    QCOMPARE(w.pages->currentIndex(), w.pages->pageCount() - 1);
    QTRY_COMPARE(w.prompts.asked().size(), asked + 1);
    const QString text = w.prompts.asked().last().text;
    QVERIFY2(text.startsWith(QStringLiteral("Pictures of the pages could not be saved"))
                 && text.contains(QStringLiteral("backgroundView%1.png").arg(id)),
             qPrintable(text));
}

KOVA_TEST_MAIN(tst_boardroad)
#include "tst_boardroad.moc"
