/*
 * Drives the real board window with pointer events, drops and context menu requests, and checks
 * what the board makes of them. A fresh window fixture stands on probe item classes that log the
 * calls they get, so a test sends an event and then reads that log, the item order, the change
 * records or the scripted prompts. Probes have to be joined before the fixture is built and leave
 * after it is gone. Drop parsing and menu placement are also checked directly, through tables of
 * plain values.
 */
#include "tests/support/KovaTest.h"

#include "board/MessageBoxCount.h"
#include "items/RichTextEditWin.h"
#include "tests/board/WidgetFixture.h"
#include "tools/QPenColorLab.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QTimer>
#include <QMimeData>

// The board window's pointer input, drops and context menu.
class tst_WidgetInput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pressGoesToTheBoardWithTheLeftButtonAlone();
    void pressHidesThePenColourPopUp();
    void moveWithoutPressStartsAtTheCursor();
    void rightReleaseEndsOnlyTheShapeRecogniser();
    void releaseWithTheRichTextEditorOpen();

    void dropKinds_data();
    void dropKinds();
    void dropsInsertAtTheBoardPosition_data();
    void dropsInsertAtTheBoardPosition();
    void dropsFromElsewhereAreRefused();
    void fileDropAsksToSaveFirst();
    void defaultDropOpensWithTheDesktop();

    void menuPlacement_data();
    void menuPlacement();
    void contextMenuFollowsTheSelection_data();
    void contextMenuFollowsTheSelection();
    void contextMenuEventShowsThePlacedMenu();

    // Receives the URLs handed to the desktop.
    void openUrl(const QUrl &url) { m_opened << url; }

private:
    // `button` is the one that changed and `buttons` is what is held after the event, so a left
    // release passes LeftButton with NoButton. The local point also serves as the global one, so
    // only window coordinates mean anything in these events.
    QMouseEvent mouse(QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        return QMouseEvent(type, QPointF(at), QPointF(at), button, buttons, Qt::NoModifier);
    }
    // sendEvent delivers before it returns, so the window's state can be checked on the very next
    // line, without running the event loop.
    void sendMouse(QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                   Qt::MouseButtons buttons)
    {
        QMouseEvent e = mouse(type, at, button, buttons);
        QCoreApplication::sendEvent(&m_f->window, &e);
    }

    // Held by pointer so that init can build the fixture after the probes have joined and cleanup
    // can destroy it before they leave.
    std::unique_ptr<WindowFixture> m_f;
    // Filled by openUrl and emptied in init, so URLs from one test cannot reach the next.
    QList<QUrl> m_opened;
};

// QtTest runs init and cleanup around each test function and each row of its data, so every row
// starts with a new window and an empty board.
void tst_WidgetInput::init()
{
    joinWindowProbes();
    m_f = std::make_unique<WindowFixture>();
    m_f->window.show();
    m_opened.clear();
}

void tst_WidgetInput::cleanup()
{
    // The reverse of init: the window and its items go first, while their probe classes are still
    // joined.
    m_f.reset();
    leaveAllProbes();
    resetMessageBoxCount();
}

void tst_WidgetInput::pressGoesToTheBoardWithTheLeftButtonAlone()
{
    Widget &w = m_f->window;
    // With this tool state a press creates a StrokeProbe; the state 106, 342 used further down
    // gives a RecognizerProbe instead.
    m_f->setToolState(100, 211, 0, BoardManage::DrawMode);

    // Both buttons: nothing.
    sendMouse(QEvent::MouseButtonPress, QPoint(30, 40), Qt::RightButton,
              Qt::LeftButton | Qt::RightButton);
    QVERIFY(!w.isPressed());
    QVERIFY(!m_f->board.store()->currentItem());
    // Paste is enabled here, so finding it disabled after the left press below can only be the
    // work of that press.
    QVERIFY(w.editAction("pasteImageSlot")->isEnabled());

    sendMouse(QEvent::MouseButtonPress, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(w.isPressed());
    QCOMPARE(w.lastPress(), QPoint(30, 40));
    // The cast gives null if the press made another kind of item, and the check after it ends the
    // test before the log is read.
    auto *stroke = dynamic_cast<StrokeProbe *>(m_f->board.store()->currentItem());
    QVERIFY(stroke);
    QCOMPARE(stroke->log, QStringList{QStringLiteral("create press 30,40")});
    QVERIFY(!w.editAction("pasteImageSlot")->isEnabled());
    QVERIFY(!w.editAction("pasteDataSlot")->isEnabled());

    sendMouse(QEvent::MouseMove, QPoint(50, 60), Qt::NoButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!w.isPressed());
    // The finished stroke enters the item order on release, together with one ItemDrawn record;
    // until then it is only the store's current item.
    QCOMPARE(BoardItemOrder.size(), 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemDrawn));

    // Press positions are board positions: the page was panned by (10, 5).
    m_f->board.setMode(BoardManage::PanMode);
    // This drag in pan mode shifts the page by (10, 5). The mode must go back to DrawMode before
    // the next press, or that press would pan as well.
    m_f->press(QPoint(0, 0));
    m_f->move(QPoint(10, 5));
    m_f->release(QPoint(10, 5));
    m_f->board.setMode(BoardManage::DrawMode);
    sendMouse(QEvent::MouseButtonPress, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton);
    // The window point (30, 40) less the pan (10, 5) gives the board point (20, 35).
    QCOMPARE(w.lastPress(), QPoint(20, 35));
}

void tst_WidgetInput::pressHidesThePenColourPopUp()
{
    Widget &w = m_f->window;
    w.penColorLab()->show();
    sendMouse(QEvent::MouseButtonPress, QPoint(30, 40), Qt::RightButton, Qt::RightButton);
    // It hides after its short pause, on the event loop.
    QVERIFY(w.penColorLab()->closingTimer()->isActive());
    // Emits the timer's signal by name, so the pop-up closes at once and the test need not wait
    // out the interval.
    QMetaObject::invokeMethod(w.penColorLab()->closingTimer(), "timeout");
    QVERIFY(w.penColorLab()->isHidden());
    // A right press closes the pop-up but does not count as the start of a drawing.
    QVERIFY(!w.isPressed());
}

void tst_WidgetInput::moveWithoutPressStartsAtTheCursor()
{
    Widget &w = m_f->window;
    m_f->setToolState(100, 211, 0, BoardManage::DrawMode);

    // A move without the left button is no drawing.
    sendMouse(QEvent::MouseMove, QPoint(75, 85), Qt::NoButton, Qt::NoButton);
    QVERIFY(!m_f->board.store()->currentItem());

    // The cursor is put 5 pixels away from the move's own position on both axes, so the log shows
    // which point began the stroke: the press is at 70,80 and the move at 75,85.
    QCursor::setPos(w.mapToGlobal(QPoint(70, 80)));
    sendMouse(QEvent::MouseMove, QPoint(75, 85), Qt::NoButton, Qt::LeftButton);
    QVERIFY(w.isPressed());
    auto *stroke = dynamic_cast<StrokeProbe *>(m_f->board.store()->currentItem());
    QVERIFY(stroke);
    QCOMPARE(stroke->log, (QStringList{QStringLiteral("create press 70,80"),
                                       QStringLiteral("create move 75,85")}));
    // The window now counts as pressed, so a further move adds just its own entry to the two
    // already logged, with no second press.
    sendMouse(QEvent::MouseMove, QPoint(90, 95), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(stroke->log.size(), 3);
}

void tst_WidgetInput::rightReleaseEndsOnlyTheShapeRecogniser()
{
    Widget &w = m_f->window;
    m_f->setToolState(100, 211, 0, BoardManage::DrawMode);
    sendMouse(QEvent::MouseButtonPress, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, QPoint(50, 60), Qt::NoButton, Qt::LeftButton);
    // The left button is still held while the right one is released, so the stroke has to go on:
    // still pressed, still drawing, and nothing in the item order until the left release.
    sendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::RightButton, Qt::LeftButton);
    QVERIFY(w.isPressed());
    QVERIFY(m_f->board.drawing());
    QVERIFY(BoardItemOrder.isEmpty());
    sendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!w.isPressed());
    QCOMPARE(BoardItemOrder.size(), 1);

    m_f->setToolState(106, 342, 0, BoardManage::DrawMode);
    sendMouse(QEvent::MouseButtonPress, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton);
    auto *recogniser = dynamic_cast<RecognizerProbe *>(m_f->board.store()->currentItem());
    QVERIFY(recogniser);
    // For the recogniser a right release does end the drawing, and the item is given the release
    // point 35,45.
    sendMouse(QEvent::MouseButtonRelease, QPoint(35, 45), Qt::RightButton, Qt::NoButton);
    QVERIFY(!w.isPressed());
    QCOMPARE(recogniser->log.last(), QStringLiteral("create release 35,45"));
}

void tst_WidgetInput::releaseWithTheRichTextEditorOpen()
{
    Widget &w = m_f->window;
    m_f->setToolState(100, 211, 0, BoardManage::DrawMode);
    RichTextEditWin *editor = m_f->board.richTextEditor();
    editor->setHtml(QStringLiteral("<b>sum</b>"));
    editor->moveTo(60, 70);
    // Marks the text as a new item in the making. The release below has to clear this flag as well
    // as hide the editor.
    editor->creatingNew = true;
    editor->show();

    // A press while the editor is open is not the board's.
    QMouseEvent press = mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton,
                              Qt::LeftButton);
    // Built here and not through sendMouse because the accepted flag is read after delivery. A
    // QEvent starts out accepted, so false means that the window turned the press down.
    QCoreApplication::sendEvent(&w, &press);
    QVERIFY(!press.isAccepted());
    QVERIFY(!w.isPressed());
    QVERIFY(!m_f->board.store()->currentItem());

    const int records = m_f->recordCount();
    // The release ends the editing: the editor's content becomes one item of type 432, with one
    // record for it.
    sendMouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    QVERIFY(editor->isHidden());
    QVERIFY(!editor->creatingNew);
    QCOMPARE(BoardItemOrder.size(), 1);
    auto *item = static_cast<TableProbe *>(BoardItemOrder.first());
    QCOMPARE(item->typeCode(), 432);
    // Looks only for the word, so markup that the item's text carries around it does not matter.
    QVERIFY(item->text.contains(QStringLiteral("sum")));
    QCOMPARE(m_f->recordCount(), records + 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemDrawn));

    // An emptied editor leaves nothing behind.
    editor->clear();
    editor->creatingNew = true;
    editor->show();
    // With no text the release still hides the editor and clears the flag, but the counts stay at
    // one item and records + 1.
    sendMouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    QVERIFY(editor->isHidden());
    QVERIFY(!editor->creatingNew);
    QCOMPARE(BoardItemOrder.size(), 1);
    QCOMPARE(m_f->recordCount(), records + 1);
}

void tst_WidgetInput::dropKinds_data()
{
    QTest::addColumn<QString>("text");
    // The kind travels as an int, so DropKind needs no metatype declaration for the data table.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    auto row = [](const char *name, const char *text, DropKind kind, const char *path) {
        QTest::newRow(name) << QString::fromUtf8(text) << int(kind) << QString::fromUtf8(path);
    };
    row("picture", "image|/res/a.png", DropKind::Image, "/res/a.png");
    row("animated picture", "image|/res/a.gif", DropKind::Gif, "/res/a.gif");
    // The suffix is matched without regard to case, while the path comes back with its case
    // unchanged.
    row("animated picture in capitals", "image|/res/A.GiF", DropKind::Gif, "/res/A.GiF");
    row("gif only inside the name", "image|/res/a.gif.png", DropKind::Image, "/res/a.gif.png");
    row("template", "template|/t/lines.png", DropKind::Template, "/t/lines.png");
    row("media", "media|/m/film.mp4", DropKind::Media, "/m/film.mp4");
    row("flash in capitals", "media|/m/Game.SWF", DropKind::Flash, "/m/Game.SWF");
    // The .swf suffix decides for a web address just as it does for a local path.
    row("web flash", "media|http://h/x.swf", DropKind::Flash, "http://h/x.swf");
    row("board file", "file|/l/lesson.wbb", DropKind::File, "/l/lesson.wbb");
    row("empty file", "file|", DropKind::File, "");
    row("office", "office|/d/talk.pptx", DropKind::Office, "/d/talk.pptx");
    row("anything else", "default|/d/readme.txt", DropKind::Default, "/d/readme.txt");
    row("Chinese path", "image|/资源/图.png", DropKind::Image, "/资源/图.png");
    // The first prefix of the list that the text holds decides, wherever it stands.
    row("image before media", "media|image|/x.swf", DropKind::Image, "media|/x.swf");
    // The prefix is cut out and the text on both sides is kept: "x template|/y.png" without
    // "template|" is "x /y.png".
    row("prefix inside", "x template|/y.png", DropKind::Template, "x /y.png");
    row("no prefix", "/res/a.png", DropKind::None, "");
    // The bar is part of the prefix, so the word "image" alone does not make a picture.
    row("prefix without bar", "image/res/a.png", DropKind::None, "");
    row("empty", "", DropKind::None, "");
}

void tst_WidgetInput::dropKinds()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, path);
    // The preset text proves that the path is written even when no prefix is found: those rows
    // expect an empty string, not "untouched".
    QString found = QStringLiteral("untouched");
    QCOMPARE(int(dropKindOf(text, &found)), kind);
    QCOMPARE(found, path);
}

void tst_WidgetInput::dropsInsertAtTheBoardPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");   // 0: nothing inserted
    QTest::addColumn<QString>("source");
    QTest::newRow("picture") << "image|/res/a.png" << 420 << "/res/a.png";
    QTest::newRow("animated picture") << "image|/res/a.GIF" << 429 << "/res/a.GIF";
    QTest::newRow("media") << "media|/m/film.mp4" << 421 << "/m/film.mp4";
    QTest::newRow("flash") << "media|/m/game.swf" << 422 << "/m/game.swf";
    QTest::newRow("office") << "office|/d/talk.pptx" << 434 << "/d/talk.pptx";
    // The template board mode belongs to the tool panel, which is never made.
    QTest::newRow("template") << "template|/t/lines.png" << 0 << "";
    // Type 0 rows still expect takeDrop to return true: it accepts the drop although nothing is
    // inserted.
    QTest::newRow("no prefix") << "/res/a.png" << 0 << "";
}

void tst_WidgetInput::dropsInsertAtTheBoardPosition()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, source);
    Widget &w = m_f->window;
    // The page is panned by (10, 5).
    m_f->board.setMode(BoardManage::PanMode);
    m_f->press(QPoint(0, 0));
    m_f->move(QPoint(10, 5));
    m_f->release(QPoint(10, 5));
    m_f->board.setMode(BoardManage::DrawMode);
    // Counted after the pan, so a record made by panning could not upset the comparison.
    const int records = m_f->recordCount();

    // Stands in for the widget the drag came from. It has to be another widget, since a null
    // source and the board window itself are refused.
    QWidget list;
    QMimeData data;
    data.setText(text);
    // The window point (110, 105) less the pan (10, 5) is the board point (100, 100) expected for
    // the item below.
    QVERIFY(w.takeDrop(&data, QPoint(110, 105), &list));
    // For a type of 0 the test ends here, after making sure that neither an item nor a record was
    // added.
    if (!type) {
        QVERIFY(BoardItemOrder.isEmpty());
        QCOMPARE(m_f->recordCount(), records);
        return;
    }
    QCOMPARE(BoardItemOrder.size(), 1);
    auto *item = dynamic_cast<PictureProbe *>(BoardItemOrder.first());
    QVERIFY(item);
    QCOMPARE(item->typeCode(), type);
    QCOMPARE(item->text, source);
    QCOMPARE(item->at, QPoint(100, 100));
    QCOMPARE(m_f->recordCount(), records + 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemDrawn));
    // The record has to name exactly the new item's id, which ties the change to this one
    // insertion.
    QCOMPARE(m_f->lastRecord().items, QVector<int>{item->itemId()});
}

void tst_WidgetInput::dropsFromElsewhereAreRefused()
{
    Widget &w = m_f->window;
    m_f->setToolState(100, 211, 0, BoardManage::DrawMode);
    m_f->press(QPoint(5, 5));   // a stroke in progress is dropped by any drop
    QVERIFY(m_f->board.drawing());
    QMimeData data;
    data.setText(QStringLiteral("image|/res/a.png"));
    // Ending the stroke does not depend on the drop being accepted: with a null source the drop is
    // refused, yet the drawing is over.
    QVERIFY(!w.takeDrop(&data, QPoint(50, 50), nullptr));
    QVERIFY(!m_f->board.drawing());
    QVERIFY(!w.takeDrop(&data, QPoint(50, 50), &w));
    QVERIFY(BoardItemOrder.isEmpty());
}

void tst_WidgetInput::fileDropAsksToSaveFirst()
{
    Widget &w = m_f->window;
    QWidget list;
    QMimeData data;
    data.setText(QStringLiteral("file|/l/lesson.wbb"));

    // Nothing changed: nothing to ask.
    QVERIFY(w.takeDrop(&data, QPoint(50, 50), &list));
    QVERIFY(m_f->prompts.asked().isEmpty());

    // Adding an item changes the board, which is what makes the same drop ask this time.
    m_f->addItem(406, QRect(10, 10, 20, 20));
    // The answer has to be queued before the drop, because the question comes up inside takeDrop.
    m_f->prompts.queue(0);
    QVERIFY(w.takeDrop(&data, QPoint(50, 50), &list));
    QCOMPARE(m_f->prompts.asked().size(), 1);
    QCOMPARE(m_f->prompts.asked().first().className, QStringLiteral("FileOperateManger"));
    // After the answer 0 the item is still there, so the drop has not replaced the board.
    QCOMPARE(BoardItemOrder.size(), 1);
}

void tst_WidgetInput::defaultDropOpensWithTheDesktop()
{
    // Sends file URLs to openUrl instead of the desktop. The handler is called by name, so openUrl
    // must be a slot; QtTest does not run it as a test because it takes an argument.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    QWidget list;
    QMimeData data;
    data.setText(QStringLiteral("default|/d/read me.txt"));
    QVERIFY(m_f->window.takeDrop(&data, QPoint(50, 50), &list));
    data.setText(QStringLiteral("default|"));
    QVERIFY(m_f->window.takeDrop(&data, QPoint(50, 50), &list));
    // The handler is set for the whole application, so it comes off before the comparisons, which
    // would leave the function early on a failure.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Two drops but one URL: the empty path opened nothing, and the space in the file name came
    // through intact.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/d/read me.txt"))});
    QVERIFY(BoardItemOrder.isEmpty());
}

void tst_WidgetInput::menuPlacement_data()
{
    QTest::addColumn<QPoint>("requested");
    QTest::addColumn<QSize>("menu");
    QTest::addColumn<QPoint>("placed");
    // A 1024 x 768 screen.
    QTest::newRow("room everywhere") << QPoint(100, 100) << QSize(150, 120) << QPoint(100, 100);
    // 850 + 221 = 1071 runs past 1024, so the menu moves left until it ends 5 pixels before the
    // edge, at x = 798.
    QTest::newRow("narrow menu counts as 221") << QPoint(850, 100) << QSize(150, 120)
                                               << QPoint(1024 - 221 - 5, 100);
    // 803 + 221 is exactly 1024, which still fits. The 5 pixel margin is applied only once a menu
    // overflows, so x stays at 803 rather than 798.
    QTest::newRow("just fits") << QPoint(803, 100) << QSize(150, 120) << QPoint(803, 100);
    // A menu wider than 221 counts with its own width: 1024 - 300 - 5 = 719.
    QTest::newRow("wide menu at the right edge") << QPoint(800, 100) << QSize(300, 120)
                                                 << QPoint(719, 100);
    QTest::newRow("left edge") << QPoint(2, 100) << QSize(150, 120) << QPoint(5, 100);
    // Below the middle line, 768 / 2 = 384, the menu's bottom goes to the requested point: 500 -
    // 120 = 380.
    QTest::newRow("lower half opens upwards") << QPoint(100, 500) << QSize(150, 120)
                                              << QPoint(100, 380);
    QTest::newRow("middle line stays") << QPoint(100, 384) << QSize(150, 120) << QPoint(100, 384);
    // Opening upwards would start at 400 - 500 = -100, off the screen, so the menu is set against
    // the bottom edge at 263.
    QTest::newRow("tall menu, lower half") << QPoint(100, 400) << QSize(150, 500)
                                           << QPoint(100, 768 - 500 - 5);
    // Opening upwards would leave the top at 385 - 384 = 1, inside the margin; the expected 379 is
    // 768 - 384 - 5.
    QTest::newRow("half-screen menu, lower half") << QPoint(100, 385) << QSize(150, 384)
                                                  << QPoint(100, 379);
    // 300 + 400 = 700 would fit on the screen, but a menu this tall, requested in the upper half,
    // goes to the top margin all the same.
    QTest::newRow("tall menu, upper half") << QPoint(100, 300) << QSize(150, 400)
                                           << QPoint(100, 5);
    // 768 - 800 - 5 is negative, so the top margin of 5 wins and the bottom of the menu is cut
    // off.
    QTest::newRow("taller than the screen") << QPoint(100, 600) << QSize(150, 800)
                                            << QPoint(100, 5);
    // Both rules act together: x = 1024 - 221 - 5 = 798 and y = 760 - 120 = 640.
    QTest::newRow("corner") << QPoint(1020, 760) << QSize(150, 120) << QPoint(798, 640);
}

void tst_WidgetInput::menuPlacement()
{
    QFETCH(QPoint, requested);
    QFETCH(QSize, menu);
    QFETCH(QPoint, placed);
    QCOMPARE(contextMenuPlace(requested.x(), requested.y(), menu.width(), menu.height(), 1024, 768),
             placed);
}

void tst_WidgetInput::contextMenuFollowsTheSelection_data()
{
    QTest::addColumn<int>("type");        // 0: nothing selected
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("content");
    // The lists are compared in order, so a row must name its entries in the order in which the
    // test collects them, not the order in which the menu shows them.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("texts");   // lock, combine, centre

    const QStringList lockOnly = {"Lock", "Combine(Ctrl+B)", "The centre of a circle(Ctrl+S)"};
    // "snap" and, further down, "trans" stand for whole submenus; the other names are slots. Paste
    // is missing because it depends on the clipboard, not on the selection.
    const QStringList editable = {"copyobject", "cutobject", "cloneobject", "deleteobject",
                                  "topObject", "snap"};
    QTest::newRow("nothing") << 0 << false << QString() << QStringList() << QStringList()
                             << lockOnly;
    QTest::newRow("line") << 406 << false << QString()
                          << QStringList{"slotZoom", "ToLock", "slotUrlShow"} << editable
                          << lockOnly;
    // A lock takes away everything but the way to undo it: only ToLock is visible, now reading
    // UnLock, and even deleteobject is disabled.
    QTest::newRow("locked line") << 406 << true << QString() << QStringList{"ToLock"}
                                 << QStringList()
                                 << QStringList{"UnLock", "Combine(Ctrl+B)",
                                                "The centre of a circle(Ctrl+S)"};
    QTest::newRow("pen stroke") << 400 << false << QString()
                                << QStringList{"ToLock", "slotUrlShow"} << editable << lockOnly;
    QTest::newRow("office") << 434 << false << QString()
                            << QStringList{"slotOpenOffice", "ToLock", "slotUrlShow"}
                            << QStringList{"deleteobject", "snap"} << lockOnly;
    QTest::newRow("local media") << 421 << false << QStringLiteral("/m/film.mp4")
                                 << QStringList{"slotMediaPlay", "ToLock", "slotUrlShow"}
                                 << QStringList{"deleteobject", "snap"} << lockOnly;
    // The scheme is in capitals on purpose: it must still count as a web address and bring
    // slotWebMediaPlay in place of slotMediaPlay.
    QTest::newRow("web media") << 422 << false << QStringLiteral("HTTP://h/game.swf")
                               << QStringList{"slotWebMediaPlay", "ToLock", "slotUrlShow"}
                               << QStringList{"deleteobject", "snap"} << lockOnly;
    QTest::newRow("opaque picture") << 420 << false << QString()
                                    << QStringList{"slotpicsave", "slotZoom", "ToLock",
                                                   "slotUrlShow"}
                                    << editable + QStringList{"trans", "slotSubTrans"}
                                    << lockOnly;
    QTest::newRow("text box") << 405 << false << QString()
                              << QStringList{"slotDict", "ToLock", "slotUrlShow", "editText"}
                              << editable << lockOnly;
    QTest::newRow("rich text") << 432 << false << QString()
                               << QStringList{"slotDict", "slotPaintReview", "ToLock",
                                              "slotUrlShow", "editRichText"}
                               << editable << lockOnly;
    QTest::newRow("circle with its centre shown") << 407 << false << QString()
                                                  << QStringList{"slotCentre", "slotZoom",
                                                                 "ToLock", "slotUrlShow"}
                                                  << editable
                                                  << QStringList{"Lock", "Combine(Ctrl+B)",
                                                                 "Under cover(Ctrl+S)"};
    QTest::newRow("group") << 427 << false << QString()
                           << QStringList{"ToLock", "slotcombin"} << editable
                           << QStringList{"Lock", "Relieve combine(Ctrl+B)",
                                          "The centre of a circle(Ctrl+S)"};
    QTest::newRow("multiple selection") << 428 << false << QString()
                                        << QStringList{"slotcombin"}
                                        << QStringList{"deleteobject", "snap"} << lockOnly;
}

void tst_WidgetInput::contextMenuFollowsTheSelection()
{
    QFETCH(int, type);
    QFETCH(bool, locked);
    QFETCH(QString, content);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, texts);
    Widget &w = m_f->window;

    // The two changed probe classes must be joined before the item is added and the menu asks
    // about it. They are joined for every row but matter only to types 420 and 407.
    ItemClass picture = probeClass(420);
    // An alpha of 255 is fully opaque, so just one direction of change is left: the row expects
    // slotSubTrans without slotAddTrans.
    picture.pictureAlpha = [](const ezPaint &) { return 255; };
    ItemClassTable::join(420, picture);
    ItemClass circle = probeClass(407);
    // Reports the centre as shown, which turns the entry's text into "Under cover(Ctrl+S)".
    circle.axisMarksShown = [](const ezPaint &) { return true; };
    ItemClassTable::join(407, circle);

    if (type == 427) {
        auto group = std::make_unique<GroupProbe>();
        // The store takes over the group, so the plain pointer is kept for the canvas and the
        // selection.
        GroupProbe *raw = group.get();
        m_f->board.store()->addItem(std::move(group));
        m_f->board.canvas()->addItem(raw);
        m_f->board.store()->setSelection(raw);
    } else if (type) {
        TableProbe *item = m_f->addItem(type, QRect(10, 10, 30, 30), content);
        // Set before the menu is shown, since showContextMenu is the point where the actions are
        // brought into line with the selection.
        item->setLocked(locked);
        m_f->board.store()->setSelection(item);
    }
    w.showContextMenu();
    QVERIFY(w.contextMenu()->isVisible());

    const QStringList shownKinds = {"slotOpenOffice", "slotMediaPlay", "slotWebMediaPlay",
                                    "slotpicsave", "slotDict", "slotPaintReview", "slotCentre",
                                    "slotZoom", "ToLock", "slotcombin", "slotUrlShow", "editText",
                                    "editRichText"};
    QStringList seen;
    for (const QString &slot : shownKinds) {
        if (w.editAction(slot.toLatin1().constData())->isVisible())
            seen << slot;
    }
    QCOMPARE(seen, shown);

    QStringList on;
    for (const char *slot : {"copyobject", "cutobject", "cloneobject", "deleteobject",
                             "pasteobject", "topObject"}) {
        if (w.editAction(slot)->isEnabled())
            on << QString::fromLatin1(slot);
    }
    if (w.snapMenu()->isEnabled())
        on << QStringLiteral("snap");
    if (w.transparenceMenu()->isEnabled())
        on << QStringLiteral("trans");
    // These two count only while their submenu is enabled; otherwise they cannot be reached and
    // their own state says nothing.
    for (const char *slot : {"slotAddTrans", "slotSubTrans"}) {
        if (w.transparenceMenu()->isEnabled() && w.editAction(slot)->isEnabled())
            on << QString::fromLatin1(slot);
    }
    QCOMPARE(on, enabled);

    // Texts are compared for hidden entries too, which is why even the row with nothing selected
    // lists all three.
    QCOMPARE((QStringList{w.editAction("ToLock")->text(), w.editAction("slotcombin")->text(),
                          w.editAction("slotCentre")->text()}),
             texts);
    w.contextMenu()->hide();

    // Paste follows the clipboard, whatever is selected.
    if (type == 406 && !locked) {
        // Copies the line and then clears the selection, so paste can only be enabled by the
        // clipboard, while copyobject goes off for want of an item.
        m_f->board.store()->copySelection();
        m_f->board.store()->setSelection(nullptr);
        w.showContextMenu();
        QVERIFY(w.editAction("pasteobject")->isEnabled());
        QVERIFY(!w.editAction("copyobject")->isEnabled());
        w.contextMenu()->hide();
    }
}

void tst_WidgetInput::contextMenuEventShowsThePlacedMenu()
{
    Widget &w = m_f->window;
    const QPoint cursor(300, 230);   // near the bottom right of the 320 x 240 screen
    // The event below carries no position, so the window has to take the place from the cursor.
    QCursor::setPos(w.mapToGlobal(cursor));
    // ContextMenuEvent is the program's own event number, sent as a bare QEvent and not as Qt's
    // QContextMenuEvent.
    QEvent event{QEvent::Type(ContextMenuEvent)};
    QCoreApplication::sendEvent(&w, &event);
    QVERIFY(w.contextMenu()->isVisible());
    const QSize menu = w.contextMenu()->sizeHint();
    QCOMPARE(w.contextMenuPosition(),
             contextMenuPlace(cursor.x(), cursor.y(), menu.width(), menu.height(),
                              BoardFixture::Width, BoardFixture::Height));
    // Checks x without contextMenuPlace, so an error in that function cannot hide by appearing on
    // both sides. For a menu up to 221 wide it is 320 - 221 - 5 = 94.
    QCOMPARE(w.contextMenuPosition().x(), BoardFixture::Width - qMax(menu.width(), 221) - 5);
    w.contextMenu()->hide();
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included in this same
// file, after the class.
KOVA_TEST_MAIN(tst_WidgetInput)
#include "tst_WidgetInput.moc"
