/*
 * Plays clicks and drags on items in select mode and checks the selection, the drawing order, the
 * records and the commands that reach the window. Items are probes placed at known rectangles, so
 * a press point decides whether it hits a corner handle, the body or empty board. A text box is
 * edited through a copy that replaces the old box only if the text changed. As the item classes
 * and counters are shared, each test starts from a new fixture and freshly joined probes.
 */
#include "tests/support/KovaTest.h"

#include "board/ezPaint_Mulit.h"
#include "items/EditMenu.h"
#include "items/TextEditMenu.h"
#include "tests/board/BoardManageFixture.h"
#include "tools/TextEdit.h"

// The board controller's select mode: what presses, moves and releases on items do, the
// handles that reach the board window, a dropped clone, and editing a text box again.
class tst_BoardManageSelect : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pressSelectsAndMoveIsRecorded();
    void rubberBandGathersAndPressOutsideDissolves();
    void handlesReachTheWindow_data();
    void handlesReachTheWindow();
    void menuHandleOpensTheEditBarAtTheWindowPosition();
    void droppedCloneIsPasted();
    void textBoxEditedAgain();
    void textBoxLeftUnchanged();
    void editTextNeedsATextBoxThatCanBeEdited();

private:
    std::unique_ptr<BoardFixture> m_f;
};

namespace {
// Both corners belong to the rectangle. The spots below are three of its corners and its centre,
// so moving the box means moving them too.
const QRect Box(QPoint(100, 100), QPoint(200, 160));
const QPoint CloneSpot(100, 100);
const QPoint DeleteSpot(200, 100);
const QPoint MenuSpot(100, 160);
const QPoint FrameSpot(150, 130);
}

void tst_BoardManageSelect::init()
{
    joinBoardProbes();
    m_f = std::make_unique<BoardFixture>();
    probeDeaths() = 0;
}

void tst_BoardManageSelect::cleanup()
{
    m_f.reset();
    leaveAllProbes();
}

void tst_BoardManageSelect::pressSelectsAndMoveIsRecorded()
{
    BoardManage &b = m_f->board;
    TableProbe *item = m_f->addItem(406, Box);
    b.setMode(BoardManage::SelectMode);
    // Both menus are shown first, since otherwise they would count as hidden whether or not the
    // press hid them.
    b.editMenu()->show();
    b.textEditMenu()->show();

    QVERIFY(m_f->press(FrameSpot));
    const QTime pressed = m_f->clock;
    QCOMPARE(b.store()->selection(), item);
    QCOMPARE(b.canvas()->selectedItem(), item);
    QVERIFY(b.editMenu()->isHidden());
    QVERIFY(b.textEditMenu()->isHidden());
    QVERIFY(m_f->move(FrameSpot + QPoint(20, 10)));
    QVERIFY(m_f->release(FrameSpot + QPoint(20, 10)));
    // The item moves by the distance dragged and does not jump to the pointer: 100,100 plus 20,10
    // gives 120,110.
    QCOMPARE(item->topLeft(), QPoint(120, 110));
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemsMoved));
    QCOMPARE(m_f->lastRecord().items, QVector<int>{item->itemId()});
    QCOMPARE(m_f->lastRecord().start, pressed);

    // The selection is painted with its frame.
    QVERIFY(!m_f->paintWindow().isNull());
}

void tst_BoardManageSelect::rubberBandGathersAndPressOutsideDissolves()
{
    BoardManage &b = m_f->board;
    // The band from 5,5 to 100,60 encloses this item and the next but not the one at 250,180,
    // which starts on top because it was added last.
    TableProbe *a = m_f->addItem(406, QRect(20, 20, 20, 20));
    TableProbe *c = m_f->addItem(406, QRect(60, 20, 20, 20));
    TableProbe *far = m_f->addItem(406, QRect(250, 180, 20, 20));
    b.setMode(BoardManage::SelectMode);

    QVERIFY(!m_f->press(QPoint(5, 5)));
    QVERIFY(b.canvas()->showSelectionRect());
    QVERIFY(m_f->move(QPoint(100, 60)));
    QCOMPARE(b.canvas()->selectionRect(), QRect(QPoint(5, 5), QPoint(100, 60)));
    QVERIFY(m_f->release(QPoint(100, 60)));
    ezPaint_Mulit *multi = b.store()->multiSelection();
    QVERIFY(multi);
    QCOMPARE(b.canvas()->selectedItem(), multi);
    // The two gathered items give up their own places in the order, and the group takes a single
    // place on top.
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{far, multi}));

    // A press outside it puts its members back on top of the order.
    m_f->press(QPoint(300, 120));
    m_f->release(QPoint(300, 120));
    QVERIFY(!b.store()->multiSelection());
    // Dissolving does not restore the first order a, c, far. The members keep their order among
    // themselves but now lie above the item that was not gathered.
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{far, a, c}));
}

// The same spot means different things by type: the bottom left handle opens, plays or paints a
// review depending on the item. For type 406 it opens the edit bar, as the next test shows.
void tst_BoardManageSelect::handlesReachTheWindow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("spot");
    QTest::addColumn<QString>("command");
    QTest::newRow("delete handle") << 406 << DeleteSpot << "delete";
    QTest::newRow("office open handle") << 434 << MenuSpot << "open office";
    QTest::newRow("media open handle") << 421 << MenuSpot << "play";
    QTest::newRow("flash open handle") << 422 << MenuSpot << "play";
    QTest::newRow("rich-text menu handle") << 432 << MenuSpot << "paint review";
}

void tst_BoardManageSelect::handlesReachTheWindow()
{
    QFETCH(int, type);
    QFETCH(QPoint, spot);
    QFETCH(QString, command);
    BoardManage &b = m_f->board;
    m_f->addItem(type, Box);
    b.setMode(BoardManage::SelectMode);
    m_f->press(spot);
    m_f->release(spot);
    // The list must hold exactly one command, so press and release together may trigger the handle
    // only once.
    QCOMPARE(m_f->window.commands, QStringList{command});
    QCOMPARE(b.drawing(), 0);
    QVERIFY(b.editMenu()->isHidden());
}

void tst_BoardManageSelect::menuHandleOpensTheEditBarAtTheWindowPosition()
{
    BoardManage &b = m_f->board;
    m_f->addItem(406, Box);
    // Panning by 10 makes page and window positions differ, so a mix-up between them shows in the
    // result.
    b.setMode(BoardManage::PanMode);
    m_f->press(QPoint(0, 0));
    m_f->move(QPoint(10, 0));
    m_f->release(QPoint(10, 0));
    b.setMode(BoardManage::SelectMode);
    const QPoint onScreen = MenuSpot + QPoint(10, 0);
    QVERIFY(m_f->press(onScreen));
    QVERIFY(!m_f->release(onScreen));
    QVERIFY(b.editMenu()->isVisible());
    // The handle at page position 100,160 is seen at 110,160, so the bar belongs at 72,168. Using
    // the page position would put it at 62,168.
    QCOMPARE(b.editMenu()->pos(), QPoint(onScreen.x() - 38, onScreen.y() + 8));
    QVERIFY(m_f->window.commands.isEmpty());
}

// Cloning takes two gestures. A click on the clone handle arms the item and puts a copy on the
// clipboard, shown as a ghost; a drag on the body then drops the copy and leaves the original in
// place.
void tst_BoardManageSelect::droppedCloneIsPasted()
{
    BoardManage &b = m_f->board;
    TableProbe *item = m_f->addItem(406, Box, QStringLiteral("original"));
    item->setLinkedPageId(3);
    b.setMode(BoardManage::SelectMode);
    m_f->press(CloneSpot);
    m_f->release(CloneSpot);
    QVERIFY(item->isCloneArmed());
    QVERIFY(b.canvas()->ghostItem());
    QCOMPARE(b.canvas()->ghostItem(), b.store()->clipboardItem());

    // Counted after the handle was clicked, so the one new record belongs to the drop alone.
    const int records = m_f->recordCount();
    m_f->press(FrameSpot);
    m_f->move(FrameSpot + QPoint(30, 20));
    QVERIFY(m_f->release(FrameSpot + QPoint(30, 20)));
    QCOMPARE(b.store()->items().size(), 2);
    auto *copy = dynamic_cast<TableProbe *>(b.store()->items().last());
    QVERIFY(copy);
    QCOMPARE(copy->text, QStringLiteral("original"));
    // The original's corner 100,100 plus the drag of 30,20.
    QCOMPARE(copy->topLeft(), QPoint(130, 120));
    QCOMPARE(item->topLeft(), Box.topLeft());
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{item, copy}));
    QCOMPARE(m_f->recordCount(), records + 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemAdded));
    QCOMPARE(m_f->lastRecord().items, QVector<int>{copy->itemId()});
    QCOMPARE(b.pageManager()->page(0)->links.keys(), QList<int>{3});
    // The page's links go from the linked page to an item id, and the paste enters the copy under
    // page 3, the link it took over from the original.
    QCOMPARE(b.pageManager()->page(0)->links.value(3), copy->itemId());
    // The clipboard holds a fresh copy of the selection; the surface shows no clone that
    // is gone.
    QCOMPARE(b.store()->clipboardMode(), int(ezItemStore::CopyMode));
    QVERIFY(b.canvas()->ghostItem() == nullptr
            || b.canvas()->ghostItem() == b.store()->clipboardItem());
    QVERIFY(!m_f->paintWindow().isNull());
}

void tst_BoardManageSelect::textBoxEditedAgain()
{
    BoardManage &b = m_f->board;
    // Items are added below and above the text box so that the test can tell whether the edited
    // copy takes the box's exact place.
    TableProbe *line = m_f->addItem(406, QRect(10, 10, 30, 30));
    TableProbe *box = m_f->addItem(405, Box, QStringLiteral("old"));
    TableProbe *top = m_f->addItem(406, QRect(250, 10, 30, 30));
    b.setMode(BoardManage::SelectMode);
    m_f->press(FrameSpot);
    m_f->release(FrameSpot);
    QCOMPARE(b.store()->selection(), box);
    m_f->useTool(BoardManage::TextTools, 0);

    b.editText();
    QCOMPARE(b.mode(), 1);
    QCOMPARE(b.drawing(), 1);
    QVERIFY(b.textBusy());
    TextEdit *editor = b.context().textEdit;
    QVERIFY(editor);
    // As a child of the window the editor is shown inside it and, by Qt's parent rule, cannot
    // outlive it.
    QCOMPARE(editor->parentWidget(), static_cast<QWidget *>(&m_f->window));
    QCOMPARE(editor->palette().color(QPalette::Window), QColor(Qt::gray));
    QCOMPARE(editor->toolBarFont(), box->font());
    QCOMPARE(textEditingLog(), QStringList{QStringLiteral("old at 1 editor set")});
    auto *copy = dynamic_cast<TableProbe *>(b.store()->currentItem());
    // The copy is edited while the old box stays untouched, so an edit that changes nothing can be
    // dropped.
    QVERIFY(copy && copy != box);
    // The signal is emitted by hand in place of a user choosing a font; the board must pass it to
    // the window.
    emit editor->resetTextFont(QFont(QStringLiteral("Times")));
    QCOMPARE(m_f->window.commands, QStringList{QStringLiteral("font Times")});

    // Typing, then a click on the board ends the editing.
    copy->text = QStringLiteral("new");
    const int records = m_f->recordCount();
    QVERIFY(!m_f->press(QPoint(300, 200)));
    QVERIFY(m_f->release(QPoint(300, 200)));
    QVERIFY(!b.context().textEdit);
    // The board returns to select mode, 2, which it was in when the box was selected.
    QCOMPARE(b.mode(), 2);
    QCOMPARE(b.drawing(), 0);
    QVERIFY(!b.textBusy());
    QVERIFY(!b.store()->currentItem());
    QCOMPARE(b.store()->items().last(), copy);
    QCOMPARE(BoardItemOrder, (QList<ezPaint *>{line, copy, top}));
    QCOMPARE(b.store()->selection(), copy);
    QCOMPARE(b.canvas()->selectedItem(), copy);
    // The old box is marked deleted, not destroyed, and the record names it first and its
    // replacement second, so one record covers both halves of the change.
    QVERIFY(box->isDeleted());
    QCOMPARE(m_f->recordCount(), records + 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::TextEdited));
    QCOMPARE(m_f->lastRecord().items, (QVector<int>{box->itemId(), copy->itemId()}));
}

void tst_BoardManageSelect::textBoxLeftUnchanged()
{
    BoardManage &b = m_f->board;
    TableProbe *box = m_f->addItem(405, Box, QStringLiteral("same"));
    b.setMode(BoardManage::SelectMode);
    m_f->press(FrameSpot);
    m_f->release(FrameSpot);
    m_f->useTool(BoardManage::TextTools, 0);
    b.editText();
    const int records = m_f->recordCount();
    m_f->press(QPoint(300, 200));
    QVERIFY(m_f->release(QPoint(300, 200)));
    QCOMPARE(m_f->recordCount(), records);
    QCOMPARE(b.store()->items(), QList<ezPaint *>{box});
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{box});
    QVERIFY(!box->isDeleted());
    // The one death is the working copy: its text is still the same as the box's, so it is thrown
    // away with no record and no change to the order.
    QCOMPARE(probeDeaths(), 1);
    QCOMPARE(b.mode(), 2);
    QVERIFY(!b.textBusy());
    QVERIFY(!b.context().textEdit);
}

void tst_BoardManageSelect::editTextNeedsATextBoxThatCanBeEdited()
{
    BoardManage &b = m_f->board;
    m_f->addItem(406, Box);
    b.setMode(BoardManage::SelectMode);
    m_f->press(FrameSpot);
    m_f->release(FrameSpot);
    b.editText();
    // A true textBusy does not prove that an editor is open: with a line selected it is set while
    // there is neither an editor nor a current item.
    QVERIFY(b.textBusy());
    QCOMPARE(b.mode(), 2);
    QVERIFY(!b.context().textEdit);
    QVERIFY(!b.store()->currentItem());

    // A text box whose class cannot edit again stays as it is.
    ItemClassTable::join(405, probeClass(405));
    // Added after the class was joined again, so it is made by the class that cannot edit. It lies
    // clear of the first item, so the press at 240,200 hits only this box.
    TableProbe *box = m_f->addItem(405, QRect(220, 180, 40, 40), QStringLiteral("text"));
    m_f->press(QPoint(240, 200));
    m_f->release(QPoint(240, 200));
    QCOMPARE(b.store()->selection(), box);
    b.editText();
    // This refusal is undone completely: the busy flag, the mode and the current item are as they
    // would be with no editing begun.
    QVERIFY(!b.textBusy());
    QCOMPARE(b.mode(), 2);
    QCOMPARE(b.drawing(), 0);
    QVERIFY(!b.context().textEdit);
    QVERIFY(!b.store()->currentItem());
}

KOVA_TEST_MAIN(tst_BoardManageSelect)
#include "tst_BoardManageSelect.moc"
