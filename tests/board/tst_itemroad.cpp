/*
 * Drives the whole board window with simulated mouse and keyboard input, as one long session. Each
 * stage works on what the one before left: the strokes are drawn, combined and parted, one of them
 * is linked and copied, and a rich text is then added, reopened and looked up. Results are read
 * from the global BoardItemOrder, the store's selection and the last entry of the board's history.
 * Because of this chain the stages cannot be reordered or run alone.
 */
#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/ItemTypeCodes.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "cloud/urlfile.h"
#include "items/EditMenu.h"
#include "items/TextEditMenu.h"
#include "items/MyTextEdit.h"
#include "items/RichTextEditWin.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"
#include "tests/support/KovaTest.h"
#include "tests/support/MenuEntry.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/WindowMouse.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// A person works on items with the pointer: two strokes combined from the edit bar and
// parted again from the right-button menu; a link to a page; copy and paste; a rich text
// typed, finished and opened again; a word looked up in the dictionary.
class tst_itemroad : public QObject
{
    Q_OBJECT
private slots:
    void aPersonWorksOnItems();
};

namespace {
// Multiplying before dividing makes the sixth move land exactly on the end point. From (100,100)
// to (200,160) the first move goes to (117,110), as QPoint rounds when divided.
void dragOn(QWidget &window, const QPoint &from, const QPoint &to)
{
    WindowMouse::press(&window, from);
    for (int k = 1; k <= 6; ++k)
        WindowMouse::move(&window, from + (to - from) * k / 6);
    WindowMouse::release(&window, to);
}

// A failed QVERIFY leaves this helper but not the test that called it. The test is marked as
// failed and goes on with its next line.
void click(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The right button on the board, then the menu it brings up.
QMenu *rightClick(Widget &window, const QPoint &at)
{
    WindowMouse::click(&window, at, Qt::RightButton);
    QMenu *menu = window.contextMenu();
    // Waits up to two seconds for the menu, and returns null if it did not appear.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return nullptr;
    return menu;
}
}

void tst_itemroad::aPersonWorksOnItems()
{
    TestAppDir dir;
    ProgramLauncher::setProgramFolder(qEnvironmentVariable("KOVA_BIN_DIR"));
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    // Declared before the window, like the folder above, so both are still there when the window
    // is destroyed.
    ScriptedPrompts prompts;
    Widget window;
    // A quit request from the window then does nothing instead of ending the test run.
    window.setQuitAction([] {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoardManage &b = *window.board();
    QPanel *panel = window.toolPanel();
    panel->show();

    // Two strokes with the pen.
    click(panel->button(QStringLiteral("pen")));
    QCOMPARE(b.toolCode(), 211);
    dragOn(window, QPoint(100, 100), QPoint(200, 160));
    dragOn(window, QPoint(250, 100), QPoint(350, 170));
    QCOMPARE(BoardItemOrder.size(), 2);

    // Rubber-banded with the edit tool, combined from the edit bar.
    click(panel->button(QStringLiteral("edit")));
    QCOMPARE(b.mode(), int(BoardManage::SelectMode));
    // The band has to enclose both strokes, which lie between (100,100) and (350,170).
    dragOn(window, QPoint(60, 60), QPoint(400, 220));
    ezPaint *multi = b.store()->selection();
    QVERIFY(multi);
    QCOMPARE(multi->typeCode(), MultiType);
    // repaint() draws at once, where update() would wait for the event loop, so the selection has
    // been painted before its handle is clicked.
    window.repaint();
    WindowMouse::click(&window, multi->handleRect(ezItemStore::MenuHandle).center());
    EditMenu *bar = b.editMenu();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->combineButton()->isEnabled());
    saveShot(*bar, QStringLiteral("editbar.png"));
    click(bar->combineButton());
    QVERIFY(!bar->isVisible());
    ezPaint *group = b.store()->selection();
    QVERIFY(group);
    QCOMPARE(group->typeCode(), GroupType);
    // The group takes the place of both strokes in the order, instead of being added beside them.
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{group});

    // The right button offers to part them again.
    QMenu *menu = rightClick(window, QPoint(150, 130));
    QVERIFY(menu);
    // The same action combines and parts. With a group selected its text has to offer the parting.
    QAction *combine = window.editAction("slotcombin");
    QCOMPARE(combine->text(), QStringLiteral("Relieve combine(Ctrl+B)"));
    saveShot(*menu, QStringLiteral("contextmenu.png"));
    QVERIFY(chooseMenuEntry(menu, combine));
    QTRY_COMPARE(BoardItemOrder.size(), 2);
    QVERIFY(!BoardItemOrder.contains(group));
    QCOMPARE(b.history().at(b.history().count() - 1).action, int(Work::Ungrouped));

    // One stroke linked to a page through the link dialog.
    ezPaint *first = BoardItemOrder.first();
    WindowMouse::click(&window, first->box().center());
    QCOMPARE(b.store()->selection(), first);
    menu = rightClick(window, first->box().center());
    QVERIFY(menu);
    bool answered = false;
    // Queued before the entry is chosen, because a modal dialog can hold up the code that opens
    // it. The timer fires once an event loop runs.
    QTimer::singleShot(0, this, [&answered] {
        auto *links = qobject_cast<urlfile *>(QApplication::activeModalWidget());
        QVERIFY(links);
        QTest::mouseClick(links->pageRadio, Qt::LeftButton);
        QVERIFY(links->pageRadio->isChecked());
        QTest::mouseClick(links->okButton, Qt::LeftButton);
        // Set last: a failed check in the lambda leaves only the lambda, so the flag stays false
        // and the wait below fails as well.
        answered = true;
    });
    QVERIFY(chooseMenuEntry(menu, window.editAction("slotUrlShow")));
    QTRY_VERIFY(answered);
    QCOMPARE(first->linkKind(), 2);
    QCOMPARE(b.history().at(b.history().count() - 1).action, int(Work::StateChanged));

    // Copy, then paste where the pointer is.
    menu = rightClick(window, first->box().center());
    QVERIFY(chooseMenuEntry(menu, window.editAction("copyobject")));
    // The second right click moves the pointer to another place before the paste.
    menu = rightClick(window, QPoint(500, 400));
    QVERIFY(chooseMenuEntry(menu, window.editAction("pasteobject")));
    QTRY_COMPARE(BoardItemOrder.size(), 3);
    QCOMPARE(b.history().at(b.history().count() - 1).action, int(Work::ItemAdded));

    // A rich text from the text tool's rich-text button.
    click(panel->button(QStringLiteral("text")));
    saveShot(*panel, QStringLiteral("paneltext.png"));
    // click() insists on a visible button, so the text tool is chosen first.
    click(panel->button(QStringLiteral("richtext")));
    RichTextEditWin *editor = b.richTextEditor();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->position(), QPoint(400, 350));
    QTest::keyClicks(editor->textArea(), QStringLiteral("hello"));
    // A click on the board outside the editor finishes the text: the editor closes and the new
    // item is last in the order.
    WindowMouse::click(&window, QPoint(120, 450));
    QVERIFY(!editor->isVisible());
    auto *rich = dynamic_cast<ezPaint_richText *>(BoardItemOrder.last());
    QVERIFY(rich);
    QCOMPARE(rich->plainText(), QStringLiteral("hello"));

    // Selected, opened again from the right-button menu.
    click(panel->button(QStringLiteral("edit")));
    WindowMouse::click(&window, rich->box().center());
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(b.store()->selection(), static_cast<ezPaint *>(rich));
    menu = rightClick(window, rich->box().center());
    saveShot(*menu, QStringLiteral("contextmenutext.png"));
    saveShot(*b.textEditMenu(), QStringLiteral("texteditbar.png"));
    QVERIFY(chooseMenuEntry(menu, window.editAction("editRichText")));
    QTRY_VERIFY(editor->isVisible());
    QCOMPARE(editor->toPlainText(), QStringLiteral("hello"));
    // Closes the editor with the text unchanged. The item must survive this, as the selection is
    // compared with the same pointer below.
    WindowMouse::click(&window, QPoint(120, 550));
    QVERIFY(!editor->isVisible());

    // The dictionary takes the text.
    WindowMouse::click(&window, rich->box().center());
    QCOMPARE(b.store()->selection(), static_cast<ezPaint *>(rich));
    // Has to be set before the lookup starts. The short time lets the thread end well within the
    // wait below.
    b.dictThread().setWatchMs(100);
    prompts.queue(2);   // no dictionary data here: never ask again
    menu = rightClick(window, rich->box().center());
    QVERIFY(chooseMenuEntry(menu, window.editAction("slotDict")));
    QCOMPARE(QString::fromLocal8Bit(b.dictionaryBytes().constData()), QStringLiteral("hello"));
    // The thread ending and the program ending are separate: the thread is done here while the
    // dictionary must still be open. stop() then closes it, so that it does not outlive the test.
    QTRY_VERIFY(!b.dictThread().isRunning());
    QVERIFY2(b.dictThread().programRunning(), "the dictionary program did not stay open");
    b.dictThread().stop();
    QVERIFY(!b.dictThread().programRunning());
}

KOVA_TEST_MAIN(tst_itemroad)
#include "tst_itemroad.moc"
