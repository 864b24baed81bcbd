#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/PageMgr.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "items/TextInput.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/WindowMouse.h"
#include "tests/support/SaveShot.h"
#include "tools/ActionBar.h"
#include "tools/OpenLabelBar.h"
#include "tools/TextEdit.h"
#include "tools/ToolBar.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>

// A person writes text on the board: the panel's text button, a rectangle dragged on the
// board, typing into the box that opens there, a click on the board to finish.
class tst_textroad : public QObject
{
    Q_OBJECT
private slots:
    void aPersonWritesOnTheBoard();
};

namespace {
// A drag as the platform delivers it to the board window.
void dragOn(QWidget &window, const QPoint &from, const QPoint &to)
{
    WindowMouse::press(&window, from);
    for (int k = 1; k <= 4; ++k)
        WindowMouse::move(&window, from + (to - from) * k / 4);
    WindowMouse::release(&window, to);
}

void click(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Dark pixels inside a rectangle of the window as shown.
int inkIn(QWidget &window, const QRect &area)
{
    const QImage shown = window.grab().toImage();
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

}

void tst_textroad::aPersonWritesOnTheBoard()
{
    TestAppDir dir;
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    const QString lessons = WorkDirPath + QStringLiteral("Courseware");
    QDir().mkpath(lessons);
    QString saved;
    {
        // A lesson board from an earlier lesson: one stroke at the top.
        ScriptedPrompts prompts;
        Widget window;
        window.setQuitAction([] {});
        window.board()->setToolMode(BoardManage::DrawingTools);
        window.board()->setToolCode(211);
        dragOn(window, QPoint(30, 30), QPoint(300, 100));
        prompts.queue(1);
        prompts.queue(lessons);
        prompts.queue(0);
        QVERIFY(window.SaveFile());
        saved = window.board()->boardFile()->currentFile();
        QVERIFY2(QFileInfo::exists(saved), qPrintable(saved));
    }
    {
        ScriptedPrompts prompts;
        Widget window;
        window.setQuitAction([] {});
        ActionBar &bar = *window.actionBar();
        BoardManage &b = *window.board();
        QPanel *panel = window.toolPanel();
        // The board comes up with the lesson opened from the bar.
        prompts.queue(saved);
        if (!bar.filePopup()->isVisible())
            click(bar.button(QStringLiteral("FileControl")));
        click(bar.filePopup()->openButton());
        QVERIFY(window.isVisible());
        QVERIFY(panel->isVisible());

        click(panel->button(QStringLiteral("text")));
        QCOMPARE(b.toolCode(), 215);
        const QRect area(QPoint(100, 150), QPoint(400, 260));
        dragOn(window, area.bottomRight(), area.topLeft());
        TextEdit *box = b.context().textEdit;
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(box->toolBar()->isVisible());
        QCOMPARE(box->geometry().topLeft(), area.topLeft());
        QCOMPARE(box->toolBar()->geometry().topLeft(), QPoint(100, 110));
        QVERIFY(!panel->isVisible());
        saveShot(window, QStringLiteral("textbox.png"));
        saveShot(*box->toolBar(), QStringLiteral("textbar.png"));

        QTest::keyClicks(box, QStringLiteral("Hello"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("board"));
        QCOMPARE(box->toPlainText(), QStringLiteral("Hello\nboard"));

        // A click on the board beside the box ends the typing.
        WindowMouse::click(&window, QPoint(600, 450));
        QVERIFY(!b.context().textEdit);
        QVERIFY(panel->isVisible());
        QCOMPARE(b.store()->items().size(), 2);
        auto *text = dynamic_cast<TextInput *>(b.store()->items().last());
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Hello\nboard"));
        const QRect drawn = text->box().adjusted(0, 0, 1, 1);
        window.repaint();
        saveShot(window, QStringLiteral("textdrawn.png"));
        QVERIFY2(inkIn(window, drawn) > 40, "the text is not seen");

        // Another page and back: the text stays.
        window.NewPage();
        QCOMPARE(inkIn(window, drawn), 0);
        window.PageUp();
        window.repaint();
        QVERIFY2(inkIn(window, drawn) > 40, "the text is gone after a page switch");

        // A box still typed into when the page changes is given up with its input box,
        // and the panel comes back.
        dragOn(window, QPoint(450, 350), QPoint(700, 450));
        QVERIFY(b.context().textEdit);
        QTest::keyClicks(b.context().textEdit, QStringLiteral("draft"));
        QVERIFY(!panel->isVisible());
        window.NewPage();
        QVERIFY(!b.context().textEdit);
        QVERIFY(!b.textBusy());
        QVERIFY(panel->isVisible());
        window.PageUp();
        QCOMPARE(b.store()->items().size(), 2);

        prompts.queue(1);
        prompts.queue(0);
        QVERIFY(window.SaveFile());
        QCOMPARE(b.boardFile()->currentFile(), saved);
    }

    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    prompts.queue(saved);
    window.OpenFile();
    BoardManage &b = *window.board();
    QCOMPARE(b.store()->items().size(), 2);
    auto *rich = dynamic_cast<ezPaint_richText *>(b.store()->items().last());
    QVERIFY(rich);
    QCOMPARE(rich->plainText(), QStringLiteral("Hello\nboard"));
    window.repaint();
    saveShot(window, QStringLiteral("textreopened.png"));
    QVERIFY2(inkIn(window, rich->box()) > 40, "the reopened text is not seen");
}

KOVA_TEST_MAIN(tst_textroad)
#include "tst_textroad.moc"
