/*
 * Drives a real RichTextEditWin through key clicks, triggered actions and mouse events, and checks
 * the text formats, icons, size and position that follow. Most tests type a word first, because
 * formats are read from the first piece of text in the document. Actions work on the current
 * selection, so the tests select or place the cursor before triggering them. The last test puts
 * the editor inside a whole board window and follows the typed text into the item store.
 */
#include "items/RichTextEditWin.h"

#include "board/BoardManage.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "items/MyTextEdit.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/SaveShot.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QToolBar>

// The rich-text editor: its bar, the format actions and their icons, the size box, the
// background modes, dragging the window, fitting it to its text, and the board turning
// what was typed into an item.
class tst_RichTextEditWin : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void newText_data();
    void newText();
    void boldTwice();
    void alignment();
    void sizeBox_data();
    void sizeBox();
    void dragging();
    void pasteAndFit();
    void boardCommitsANewText();
};

namespace {
// The format of the first character.
QTextCharFormat firstFormat(const RichTextEditWin &editor)
{
    // The document must hold text: in an empty first block the iterator is already at its end and
    // has no fragment to read.
    return editor.textArea()->document()->begin().begin().fragment().charFormat();
}

void sendMouse(QWidget &w, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The global position is worked out from where the window stands when the event is sent. Once
    // a drag has moved the window, the same local point therefore gives another global one.
    const QPoint global = w.mapToGlobal(local);
    QMouseEvent e(type, QPointF(local), QPointF(local), QPointF(global), button, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

}

void tst_RichTextEditWin::construction()
{
    RichTextEditWin editor;
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.size(), QSize(460, 320));
    QVERIFY(editor.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!editor.creatingNew);
    // No colour is set until a background mode is chosen, so the invalid colour marks an editor
    // that is not yet set up.
    QVERIFY(!editor.textColour().isValid());
    QCOMPARE(editor.centralWidget(), editor.textArea());
    QToolBar *bar = editor.findChild<QToolBar *>();
    QVERIFY(bar);
    QVERIFY(!bar->isMovable());
    const QList<QAction *> actions = bar->actions();
    // The order is part of the check, as it is the order of the buttons on the bar. The first six
    // are gone through again below; the colour action is left out there because it is not expected
    // to be checkable.
    QCOMPARE(actions.mid(0, 7), (QList<QAction *>{editor.boldAction(), editor.italicAction(),
                                                  editor.underlineAction(), editor.leftAction(),
                                                  editor.centerAction(), editor.rightAction(),
                                                  editor.colorAction()}));
    QCOMPARE(editor.findChild<QComboBox *>(QStringLiteral("comboSize")), editor.sizeBox());
    QCOMPARE(editor.sizeBox()->currentText(), QString::number(QApplication::font().pointSize()));
    QCOMPARE(RichTextEditWin::iconPath(editor.boldAction()),
             QStringLiteral(":/MyTextEditWinImages/textbold.png"));
    // Left alignment starts checked, so its path already has the _h ending that a checked action
    // shows, while bold starts without it.
    QCOMPARE(RichTextEditWin::iconPath(editor.leftAction()),
             QStringLiteral(":/MyTextEditWinImages/textleft_h.png"));
    QVERIFY(editor.leftAction()->isChecked());
    QCOMPARE(editor.boldAction()->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_B));
    QVERIFY(editor.boldAction()->font().bold());
    QVERIFY(editor.italicAction()->font().italic());
    for (QAction *a : actions.mid(0, 6)) {
        QVERIFY(a->isCheckable());
        QVERIFY(!RichTextEditWin::iconPath(a).isEmpty());
        // The path is tested as well as the icon, since a QIcon made from a missing file is not
        // null.
        QVERIFY2(QFile::exists(RichTextEditWin::iconPath(a)),
                 qPrintable(RichTextEditWin::iconPath(a)));
        QVERIFY(!a->icon().isNull());
    }
}

void tst_RichTextEditWin::newText_data()
{
    QTest::addColumn<int>("boardColourMode");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QString>("background");
    QTest::newRow("dark board") << 1 << QColor(Qt::white) << "black";
    QTest::newRow("light board") << 0 << QColor(Qt::black) << "white";
}

// As the board opens it for a new text.
void tst_RichTextEditWin::newText()
{
    QFETCH(int, boardColourMode);
    QFETCH(QColor, text);
    QFETCH(QString, background);
    RichTextEditWin editor;
    editor.creatingNew = true;
    editor.clear();
    editor.moveTo(400, 350);
    // Modes 1 and 3 set the text colour along with the background: white on black and black on
    // white. The mode is set before typing so that the new characters take the colour.
    editor.setBackgroundMode(boardColourMode == 1 ? 1 : 3);
    editor.show();
    QCOMPARE(editor.position(), QPoint(400, 350));
    // position() is the editor's own record and pos() is the widget's; both are compared because
    // they could drift apart.
    QCOMPARE(editor.pos(), QPoint(400, 350));
    QCOMPARE(editor.textColour(), text);
    QVERIFY(editor.textArea()->styleSheet().contains(background));
    QTest::keyClicks(editor.textArea(), QStringLiteral("chalk"));
    QCOMPARE(firstFormat(editor).foreground().color(), text);
    QCOMPARE(editor.toPlainText(), QStringLiteral("chalk"));
    saveShot(editor, QStringLiteral("richeditor-%1.png").arg(boardColourMode));

    // Modes 2 and 4 keep the colour the text has.
    editor.setBackgroundMode(boardColourMode == 1 ? 2 : 4);
    QVERIFY(editor.textArea()->styleSheet().contains(background));
    QCOMPARE(editor.textColour(), editor.textArea()->textColor());
}

void tst_RichTextEditWin::boldTwice()
{
    RichTextEditWin editor;
    editor.show();
    QTest::keyClicks(editor.textArea(), QStringLiteral("word"));
    // The selection makes the triggers change the typed word; with only a cursor they would affect
    // just what is typed next. It stays in place for the italic and underline steps below.
    editor.textArea()->selectAll();
    editor.boldAction()->trigger();
    QVERIFY(editor.boldAction()->isChecked());
    QCOMPARE(firstFormat(editor).fontWeight(), int(QFont::Bold));
    QCOMPARE(RichTextEditWin::iconPath(editor.boldAction()),
             QStringLiteral(":/MyTextEditWinImages/textbold_h.png"));
    editor.boldAction()->trigger();
    QCOMPARE(firstFormat(editor).fontWeight(), int(QFont::Normal));
    // The icon goes back with the format, so the picture follows the checked state and does not
    // merely change on the first click.
    QCOMPARE(RichTextEditWin::iconPath(editor.boldAction()),
             QStringLiteral(":/MyTextEditWinImages/textbold.png"));

    editor.italicAction()->trigger();
    editor.underlineAction()->trigger();
    // Italic and underline are laid on the same word one after the other, and neither may wipe out
    // the other.
    QVERIFY(firstFormat(editor).fontItalic());
    QVERIFY(firstFormat(editor).fontUnderline());
    QCOMPARE(RichTextEditWin::iconPath(editor.underlineAction()),
             QStringLiteral(":/MyTextEditWinImages/textunder_h.png"));
}

void tst_RichTextEditWin::alignment()
{
    RichTextEditWin editor;
    editor.show();
    QTest::keyClicks(editor.textArea(), QStringLiteral("middle"));
    editor.centerAction()->trigger();
    // The three actions exclude each other: checking one clears the others, and the cleared ones
    // must also return to their plain pictures.
    QVERIFY(editor.centerAction()->isChecked());
    QVERIFY(!editor.leftAction()->isChecked());
    QVERIFY(!editor.rightAction()->isChecked());
    QCOMPARE(editor.textArea()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(RichTextEditWin::iconPath(editor.leftAction()),
             QStringLiteral(":/MyTextEditWinImages/textleft.png"));
    QCOMPARE(RichTextEditWin::iconPath(editor.centerAction()),
             QStringLiteral(":/MyTextEditWinImages/textcenter_h.png"));
    QCOMPARE(RichTextEditWin::iconPath(editor.rightAction()),
             QStringLiteral(":/MyTextEditWinImages/textright.png"));
    editor.rightAction()->trigger();
    // The mask lets Qt::AlignAbsolute through, so the expected value has to include it; the action
    // sets that flag so that right stays right in right-to-left text too.
    QCOMPARE(editor.textArea()->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight | Qt::AlignAbsolute);
    QCOMPARE(RichTextEditWin::iconPath(editor.centerAction()),
             QStringLiteral(":/MyTextEditWinImages/textcenter.png"));
    // Moving through paragraphs checks the alignment found there.
    editor.textArea()->moveCursor(QTextCursor::Start);
    // The slot is called directly because the cursor may already be at a place where moving it
    // sends no signal.
    editor.mSlotCursorPositionChanged();
    QVERIFY(editor.rightAction()->isChecked());
}

void tst_RichTextEditWin::sizeBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qreal>("points");
    // Zero stands for an entry that is not a usable size. The typed 0, the letters and the
    // negative number end up the same, and the editor then leaves the text alone.
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("negative") << "-4" << 0.0;
    QTest::newRow("twenty") << "20" << 20.0;
}

void tst_RichTextEditWin::sizeBox()
{
    QFETCH(QString, typed);
    QFETCH(qreal, points);
    QCOMPARE(sizeBoxPoints(typed), points);
    RichTextEditWin editor;
    editor.show();
    QTest::keyClicks(editor.textArea(), QStringLiteral("size"));
    editor.textArea()->selectAll();
    // Taken before typing in the box, as it is what the text must still have after an entry that
    // gives 0.
    const qreal before = firstFormat(editor).fontPointSize();
    QLineEdit *line = editor.sizeBox()->lineEdit();
    // Selecting the old entry makes the typed characters replace it; otherwise 20 would be added
    // to the number already there.
    line->selectAll();
    QTest::keyClicks(line, typed);
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(firstFormat(editor).fontPointSize(), points > 0 ? points : before);
}

void tst_RichTextEditWin::dragging()
{
    RichTextEditWin editor;
    editor.moveTo(100, 100);
    editor.show();
    const QPoint grip(200, 5);
    // A full press, move and release with the right button comes first and must leave the window
    // in place: only the left button drags.
    sendMouse(editor, QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
    sendMouse(editor, QEvent::MouseMove, grip + QPoint(60, 40), Qt::NoButton, Qt::RightButton);
    sendMouse(editor, QEvent::MouseButtonRelease, grip + QPoint(60, 40), Qt::RightButton,
              Qt::NoButton);
    QCOMPARE(editor.pos(), QPoint(100, 100));
    QCOMPARE(editor.position(), QPoint(100, 100));

    sendMouse(editor, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    sendMouse(editor, QEvent::MouseMove, grip + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
    sendMouse(editor, QEvent::MouseButtonRelease, grip + QPoint(60, 40), Qt::LeftButton,
              Qt::NoButton);
    // The window moves by the pointer's path: 100 + 60 = 160 and 100 + 40 = 140.
    QCOMPARE(editor.position(), QPoint(160, 140));
    QCOMPARE(editor.pos(), QPoint(160, 140));
    // Released, a move no longer drags.
    sendMouse(editor, QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(editor.position(), QPoint(160, 140));
}

void tst_RichTextEditWin::pasteAndFit()
{
    RichTextEditWin editor;
    QApplication::clipboard()->setText(QStringLiteral("pasted words\nsecond line"));
    editor.pasteFromClipboard();
    QCOMPARE(editor.toPlainText(), QStringLiteral("pasted words\nsecond line"));
    editor.fitToContent();
    const QSize laid = richTextSize(editor.toHtml());
    // The window takes the width of the laid-out text and 80 more than its height. The size is
    // measured from the editor's own HTML, so the expected value follows the fonts of the machine.
    QCOMPARE(editor.size(), QSize(laid.width(), laid.height() + 80));
    QCOMPARE(editor.editorSize(), editor.size());
}

// The board window's release with the editor shown commits the text as an item.
void tst_RichTextEditWin::boardCommitsANewText()
{
    TestAppDir dir;
    // The screen size and the working folder are set before the window is built, so that its
    // construction already finds them.
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    Widget window;
    // An empty quit action keeps the window from ending the test program.
    window.setQuitAction([] {});
    window.resize(800, 600);
    BoardManage &board = *window.board();
    RichTextEditWin *editor = board.richTextEditor();
    editor->creatingNew = true;
    editor->clear();
    editor->moveTo(400, 350);
    editor->setBackgroundMode(3);
    editor->show();
    QTest::keyClicks(editor->textArea(), QStringLiteral("on the board"));
    // The click goes straight to the board window, away from the editor's place at (400, 350). It
    // is this click that ends the editing, not a key or a button of the editor.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QVERIFY(!editor->isVisible());
    // The flag is cleared with the commit, so the editor is no longer marked as holding a new
    // text.
    QVERIFY(!editor->creatingNew);
    QCOMPARE(board.store()->items().size(), 1);
    auto *item = dynamic_cast<ezPaint_richText *>(board.store()->items().first());
    // Stops the test if the stored item is of another class, as the checks below use the pointer.
    QVERIFY(item);
    QCOMPARE(item->plainText(), QStringLiteral("on the board"));
    QCOMPARE(item->topLeft(), QPoint(400, 350));
    // The item is no wider than the editor's initial 460 and not empty; the exact width depends on
    // the font.
    QVERIFY(item->width() > 0 && item->width() <= 460);
}

KOVA_TEST_MAIN(tst_RichTextEditWin)
#include "tst_RichTextEditWin.moc"
