/*
 * Drives a whole board window through building, placing, closing, outside messages and hot keys.
 * init() gives each test a fresh fixture, and the test acts on the window directly or hands it
 * messages through the fixture's send(). Results are read from the fixture (questions asked, quits
 * counted, work records, tool state) and from globals such as BoardItemOrder and
 * OutsideEraserState. Most message tests show the window first, because a hidden board ignores
 * outside messages, while hot keys act on a hidden one too. Steps that pass through the event loop
 * are awaited with QTRY checks.
 */
#include "tests/support/KovaTest.h"

#include "board/FileOperateManger.h"
#include "board/MessageBoxCount.h"
#include "board/PageMgr.h"
#include "board/BoardManage.h"
#include "board/delDir.h"
#include "desktop/DeskTopWidget.h"
#include "platform/MessageBus.h"
#include "platform/SharedSegment.h"
#include "recording/CloudUpLoad.h"
#include "recording/ScreenCapWid.h"
#include "tests/board/WidgetFixture.h"
#include "tests/support/ShortcutCapture.h"
#include "tools/ActionBar.h"
#include "tools/HotKey.h"
#include "tools/Liangjiaoqi.h"
#include "recording/recState.h"
#include "tools/MouseInputWid.h"
#include "tools/QPenColorLab.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"
#include "tools/lProcessBar.h"

#include <QAction>
#include <QPushButton>
#include <QDialog>
#include <QMenu>
#include <QSharedMemory>

// The board window: how it is built and placed, how it ends, and the private messages it
// takes from other programs.
class tst_Widget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void builtHiddenWithTheDesktopPanelInItsPlace();
    void editActionsAndMenus();
    void fitToScreenPlacesTheActionBarAgain();
    void actionBarStandsOverTheHiddenBoard();

    void closeOfAnEmptyBoardAsksNothingAndQuits();
    void closeAsksTheSaveQuestion_data();
    void closeAsksTheSaveQuestion();
    void closeIsRefusedWhileItRuns();
    void closeFromOutsideWhileADialogIsModal();
    void closeFromOutsideStopsTheRecordingAndEmptiesZiptmp();

    void messagesArriveThroughTheBus();
    void outsideMessagesPassOnlyWhenTheBoardIsFree_data();
    void outsideMessagesPassOnlyWhenTheBoardIsFree();
    void blockedBoardIgnoresOutsideMessages_data();
    void blockedBoardIgnoresOutsideMessages();
    void unknownAndToolPanelMessagesChangeNothing();

    void outsideEraserStroke();
    void eraserMoveOrUpWithoutDownChangesNothing();
    void eraserAfterTheTextToolLeavesSelectMode();
    void clearPageIsOneRecordedOperation();
    void clearPageWithTheHandwritingPenOnlySavesTheState();

    void cameraPictureGoesOnThePage();
    void cameraPictureBytes_data();
    void cameraPictureBytes();
    void badOrMissingCameraPictureIsIgnored();
    void cameraPictureOut();

    void hotKeys();
    void hotKeyWhileAModalDialogOnlyShakesIt();
    void shakeEndsWhereItStarted();

private:
    std::unique_ptr<WindowFixture> m_f;
};

void tst_Widget::init()
{
    // The probes are joined before the fixture builds its window, and cleanup() undoes the two in
    // the opposite order.
    joinWindowProbes();
    m_f = std::make_unique<WindowFixture>();
}

void tst_Widget::cleanup()
{
    // The window goes first, while the probes are still joined. The message box count lies outside
    // the fixture, so it is reset separately and does not carry over into the next test.
    m_f.reset();
    leaveAllProbes();
    resetMessageBoxCount();
}

void tst_Widget::builtHiddenWithTheDesktopPanelInItsPlace()
{
    Widget &w = m_f->window;
    QVERIFY(!w.isVisible());
    QVERIFY(w.windowState() & Qt::WindowFullScreen);
    QCOMPARE(w.windowTitle(), QStringLiteral("KOVABOARD"));
    QVERIFY(w.acceptDrops());
    QVERIFY(w.testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(w.testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(w.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(w.contextMenuPosition(), QPoint(BoardFixture::Width / 2, BoardFixture::Height / 2));
    QCOMPARE(w.lastFolder(), QStringLiteral("/"));
    // A rectangle from (0,0) to (-1,-1) has width and height 0, since QRect counts both corners
    // in: -1 - 0 + 1 = 0. No capture area is chosen yet.
    QCOMPARE(w.captureRect(), QRect(QPoint(0, 0), QPoint(-1, -1)));

    // The globals must point at this window's own objects; other code reaches the board and the
    // mouse input panel through them.
    QCOMPARE(CurrentBoard, w.board());
    QCOMPARE(w.board()->owner(), &w);
    QCOMPARE(MouseInputPanel, w.mouseInput());
    QCOMPARE(w.mouseInput()->parentWidget(), &w);

    // The panel is what the user sees first.
    DeskTopWidget *desk = w.deskTopWidget();
    QCOMPARE(desk->parentWidget(), &w);
    QCOMPARE(desk->pos(), QPoint(BoardFixture::Width - 350, 100));
    QCOMPARE(desk->size(), QSize(224, 667));
    QVERIFY(desk->testAttribute(Qt::WA_TranslucentBackground));
    // A plain child widget cannot be visible while its parent is hidden, so this also shows that
    // the panel is a window of its own. It appears only after the event loop has run, hence the
    // wait.
    QTRY_VERIFY(desk->isVisible());
    QVERIFY(!w.isVisible());

    // The windows of the board side stand hidden; some have no parent.
    QVERIFY(w.fileOperateManger()->isHidden());
    QCOMPARE(w.fileOperateManger()->parentWidget(), &w);
    // Without a parent these windows are not deleted along with the board by Qt's object tree, nor
    // hidden with it. Giving one a parent would change both.
    for (QWidget *lone : {static_cast<QWidget *>(w.hotKey()), static_cast<QWidget *>(w.protractor()),
                          static_cast<QWidget *>(w.setSquare()), static_cast<QWidget *>(w.ruler()),
                          static_cast<QWidget *>(w.recordingState())}) {
        QVERIFY(!lone->parentWidget());
        QVERIFY(lone->isHidden());
    }
    QVERIFY(!w.upLoad()->parent());
    // The cast goes to the interface through which the uploader knows the board; QCOMPARE needs
    // the same pointer type on both sides.
    QCOMPARE(w.upLoad()->boardWindow, static_cast<RecordingBoard *>(&w));
    QCOMPARE(w.penColorLab()->parentWidget(), &w);
    QCOMPARE(w.processBar()->text(), QStringLiteral("Exporting"));

    // Single shot means that the timer fires once, two seconds after its last start, and must be
    // started again for another round.
    QVERIFY(w.recognizeTimer()->isSingleShot());
    QCOMPARE(w.recognizeTimer()->interval(), 2000);
    QVERIFY(!w.recognizeTimer()->isActive());

    const QString folder = AppDirPath + QStringLiteral("/kovaResource/uploadlessonres/");
    QCOMPARE(w.lessonResourceFolder(), folder);
    // Building the window creates this folder on disk; the test does not make it.
    QVERIFY(QDir(folder).exists());
}

void tst_Widget::editActionsAndMenus()
{
    Widget &w = m_f->window;
    // The menu texts are taken from the hot key window's list by position, so a name inserted in
    // that list shifts the text of the actions after it. Entries 8 to 10 belong to none of the
    // actions below, and entry 14 serves both media actions.
    const QStringList &names = w.hotKey()->commandNames;
    QCOMPARE(names.size(), 25);
    const QList<QPair<const char *, QString>> texts = {
        {"copyobject", names[0]}, {"pasteobject", names[1]}, {"pasteDataSlot", names[2]},
        {"pasteImageSlot", names[3]}, {"cutobject", names[4]}, {"cloneobject", names[5]},
        {"deleteobject", names[6]}, {"slotcombin", names[7]}, {"editRichText", names[11]},
        {"slotUrlShow", names[12]}, {"slotZoom", QStringLiteral("Zoom of equal ratio")},
        {"editText", QStringLiteral("ReEditText(Shift+Ctrl+E)")},
        {"slotPaintReview", names[13]}, {"slotMediaPlay", names[14]},
        {"slotWebMediaPlay", names[14]}, {"slotOpenOffice", names[15]}, {"slotDict", names[16]},
        {"slotCentre", names[17]}, {"ToLock", names[18]}, {"topObject", names[19]},
        {"slotpicsave", QStringLiteral("PicSave")}, {"slotFlushleft", names[20]},
        {"slotFlushmiddle", names[21]}, {"slotFlushright", names[22]},
        {"slotAddTrans", names[23]}, {"slotSubTrans", names[24]}};
    for (const auto &t : texts) {
        QAction *a = w.editAction(t.first);
        QVERIFY2(a, t.first);
        QCOMPARE(a->text(), t.second);
        QCOMPARE(a->parent(), &w);
        // The action holds no shortcut itself, even where its text names one, as in
        // "ReEditText(Shift+Ctrl+E)".
        QVERIFY(a->shortcut().isEmpty());
    }

    // Every action, menu and signal finds its slot: a name that does not resolve is only
    // a warning while a window is built.
    static QStringList warnings;
    // The list is static because a lambda can serve as a message handler only if it captures
    // nothing. A static outlives the function, so it is emptied before use.
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    {
        Widget another;
        QCOMPARE(another.editAction("deleteobject")->text(), names[6]);
    }
    qInstallMessageHandler(previous);
    // Only texts containing "connect" count. Other warnings of the platform do not fail the test,
    // but they are printed along if it does fail.
    QVERIFY2(warnings.filter(QStringLiteral("connect")).isEmpty(), qPrintable(warnings.join('\n')));

    // The six edit actions lead; the actions and menus the selection shows or hides follow.
    const QList<QAction *> menu = w.contextMenu()->actions();
    // The order is compared too, not just the presence: code or users that rely on the first six
    // places would notice a swap.
    QCOMPARE(menu.mid(0, 6),
             (QList<QAction *>{w.editAction("cutobject"), w.editAction("copyobject"),
                               w.editAction("pasteobject"), w.editAction("cloneobject"),
                               w.editAction("topObject"), w.editAction("slotcombin")}));
    for (const char *slot : {"deleteobject", "slotUrlShow", "slotZoom", "editText", "editRichText",
                             "slotPaintReview", "slotMediaPlay", "slotWebMediaPlay",
                             "slotOpenOffice", "slotDict", "slotCentre", "ToLock", "slotpicsave"})
        QVERIFY2(menu.contains(w.editAction(slot)), slot);
    // A submenu stands in its parent menu as its menuAction(), which is also what has to be shown
    // or hidden to show or hide the submenu.
    QVERIFY(menu.contains(w.snapMenu()->menuAction()));
    QVERIFY(menu.contains(w.transparenceMenu()->menuAction()));
    QCOMPARE(w.snapMenu()->title(), QStringLiteral("Snapmode"));
    QCOMPARE(w.snapMenu()->actions(),
             (QList<QAction *>{w.editAction("slotFlushleft"), w.editAction("slotFlushmiddle"),
                               w.editAction("slotFlushright")}));
    QCOMPARE(w.transparenceMenu()->title(), QStringLiteral("Transparence"));
    QCOMPARE(w.transparenceMenu()->actions(),
             (QList<QAction *>{w.editAction("slotAddTrans"), w.editAction("slotSubTrans")}));
}

void tst_Widget::actionBarStandsOverTheHiddenBoard()
{
    Widget &w = m_f->window;
    ActionBar *bar = w.actionBar();
    // The bar is a child of the hidden board and still visible, so it has to be a window of its
    // own, like the desktop panel.
    QVERIFY(bar->isVisible());
    QVERIFY(!w.isVisible());
    // The page manager works on the bar's page browser rather than a strip of its own, which ties
    // it to the life of the bar.
    QCOMPARE(w.board()->pageManager()->pageStrip(), bar->pageBrowser());

    // A conference recording of the desktop closes the bar's recording panel.
    bar->button(QStringLiteral("Record"))->setChecked(true);
    emit w.deskTopWidget()->sigWebexRec(true);
    QVERIFY(!bar->button(QStringLiteral("Record"))->isChecked());

    // The strip goes with the bar when the board closes.
    QVERIFY(w.close());
    // close() takes the bar away, so the page manager must have dropped its pointer by then; a
    // pointer kept here would lead to a widget that no longer belongs to the board.
    QVERIFY(!w.board()->pageManager()->pageStrip());
}

void tst_Widget::fitToScreenPlacesTheActionBarAgain()
{
    Widget &w = m_f->window;
    ActionBar *bar = w.actionBar();
    QCOMPARE(bar->parentWidget(), &w);
    // The bar is centred across the screen and ends 40 pixels above its lower edge.
    QCOMPARE(bar->pos(), QPoint((BoardFixture::Width - bar->width()) / 2,
                                BoardFixture::Height - bar->height() - 40));

    // The desktop grew.
    ScreenWidth = 1025;
    ScreenHeight = 700;
    w.fitToScreen();
    QVERIFY(w.windowState() & Qt::WindowFullScreen);
    QCOMPARE(bar->pos(), QPoint((1025 - bar->width()) / 2, 700 - bar->height() - 40));
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. Adding
    // 1 gives the edge, and the gap of 40 then reaches 700 exactly.
    QCOMPARE(bar->geometry().bottom() + 1 + 40, 700);
    QVERIFY(bar->isVisibleTo(&w));
}

void tst_Widget::closeOfAnEmptyBoardAsksNothingAndQuits()
{
    Widget &w = m_f->window;
    QSignalSpy gifClose(&w, &Widget::closeGifPlayWin);
    // The panel must be seen first, or the later check that it is not visible would pass without
    // close() doing anything. The mouse input is shown for the same reason.
    QTRY_VERIFY(w.deskTopWidget()->isVisible());
    w.mouseInput()->show();

    QVERIFY(w.close());
    QVERIFY(m_f->prompts.asked().isEmpty());
    QCOMPARE(m_f->quits, 1);
    QCOMPARE(gifClose.count(), 1);
    // After closing, actionBar() gives null, so callers have to test it.
    QVERIFY(!w.actionBar());
    QVERIFY(!w.deskTopWidget()->isVisible());
    QVERIFY(w.mouseInput()->isHidden());
    QVERIFY(w.isClosing());
    // A second request while the program ends is refused.
    QVERIFY(!w.close());
    QCOMPARE(m_f->quits, 1);
}

void tst_Widget::closeAsksTheSaveQuestion_data()
{
    // The answers are the codes the question gives back: 0 cancels, 1 saves and 2 discards.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("cancel keeps the board") << 0 << false;
    QTest::newRow("discard ends the program") << 2 << true;
    // The save goes on to ask for the lesson's folder; cancelling that keeps the board.
    QTest::newRow("save that did not happen keeps the board") << 1 << false;
}

void tst_Widget::closeAsksTheSaveQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Widget &w = m_f->window;
    // Without this item the board would be empty and would close without asking.
    m_f->addItem(406, QRect(10, 10, 20, 20));   // the board has changed
    w.protractor()->show();
    w.ruler()->show();

    // One answer is queued. With answer 1 the save raises a second prompt, for the folder, which
    // finds no answer waiting, so nothing is saved and the board stays.
    m_f->prompts.queue(answer);
    QCOMPARE(w.close(), closes);
    QCOMPARE(m_f->prompts.asked().size(), answer == 1 ? 2 : 1);
    if (answer == 1)
        QCOMPARE(m_f->prompts.asked().at(1).kind, PromptRequest::Folder);
    const PromptRequest asked = m_f->prompts.asked().first();
    QCOMPARE(asked.className, QStringLiteral("FileOperateManger"));
    QCOMPARE(asked.text, QStringLiteral("Save current prepare lessons ?"));
    // The chosen code also stays in the dialog object, where it can be read after the question is
    // gone.
    QCOMPARE(w.fileOperateManger()->answer, answer);
    // The instruments go before the question.
    QVERIFY(w.protractor()->isHidden());
    QVERIFY(w.ruler()->isHidden());
    QCOMPARE(m_f->quits, closes ? 1 : 0);
    QCOMPARE(w.isClosing(), closes);
    // The bar goes only when the close really happens; a refused close must leave it usable.
    QCOMPARE(bool(w.actionBar()), !closes);

    if (!closes) {
        // The board stays open and a second request asks again.
        const int askedBefore = m_f->prompts.asked().size();
        // Answer 2 discards, so this request succeeds. It would fail if the refused one had left
        // the window marked as busy or closing.
        m_f->prompts.queue(2);
        QVERIFY(w.close());
        QCOMPARE(m_f->prompts.asked().size(), askedBefore + 1);
        QCOMPARE(m_f->quits, 1);
    }
}

void tst_Widget::closeIsRefusedWhileItRuns()
{
    Widget &w = m_f->window;
    m_f->addItem(406, QRect(10, 10, 20, 20));
    QList<bool> inner;
    // The responder runs while the outer close() waits for its answer, which is the one moment
    // when a nested request can be tried. Both ways in, close() and mClose(), have to refuse. The
    // returned 2 then lets the outer request finish.
    PromptService::setResponder([&](const PromptRequest &) {
        inner << w.close() << w.mClose();
        return QVariant(2);
    });
    QVERIFY(w.close());
    // The responder holds references to local variables, so it is taken out before they go.
    PromptService::setResponder(nullptr);
    QCOMPARE(inner, (QList<bool>{false, false}));
    QCOMPARE(m_f->quits, 1);
}

void tst_Widget::closeFromOutsideWhileADialogIsModal()
{
    Widget &w = m_f->window;
    QDialog box;
    box.setModal(true);
    // A known place is needed for the comparison below: a refused close leaves the dialog where it
    // is, unlike a hot key, which shakes it.
    box.move(100, 80);
    box.show();
    // The dialog becomes the active modal widget through the event loop; asking earlier could find
    // none and let the close through.
    QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&box));

    QVERIFY(!w.mClose());
    QCOMPARE(m_f->quits, 0);
    QVERIFY(!w.isClosing());
    QVERIFY(w.actionBar());
    QCOMPARE(box.pos(), QPoint(100, 80));

    box.hide();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The same request now succeeds, so the refusal left nothing behind.
    QVERIFY(w.mClose());
    QCOMPARE(m_f->quits, 1);
}

void tst_Widget::closeFromOutsideStopsTheRecordingAndEmptiesZiptmp()
{
    Widget &w = m_f->window;
    // The folder is looked for under the current directory, and the files below are written
    // through the fixture's directory, so the test relies on the two being the same place.
    const QString zip = QDir::currentPath() + QStringLiteral("/ziptmp");
    QVERIFY(QDir().mkpath(zip + QStringLiteral("/lesson/pages")));
    m_f->dir.write(QStringLiteral("ziptmp/a.wbb"), "a");
    // A name with a leading dot is hidden on Unix, so a listing without the hidden flag would
    // leave this file behind.
    m_f->dir.write(QStringLiteral("ziptmp/lesson/.hidden"), "b");
    m_f->dir.write(QStringLiteral("ziptmp/lesson/pages/1.png"), "c");
    // A linked folder is not followed out of ziptmp.
    QVERIFY(QDir().mkpath(m_f->dir.file(QStringLiteral("outside"))));
    m_f->dir.write(QStringLiteral("outside/keep.txt"), "d");
    QVERIFY(QFile::link(m_f->dir.file(QStringLiteral("outside")), zip + QStringLiteral("/link")));

    // The camera's preview window is asked to close.
    QList<quint32> preview;
    // The test takes the preview window's name on the bus and thereby receives what the board
    // sends to it.
    MessageBus camera;
    QVERIFY(camera.listen(QStringLiteral("exhibition"),
                          [&](quint32 message, qint64, qint64) { preview << message; }));

    // The flag is set by hand, so no real recording has to run. mClose() must send the stop signal
    // once and clear the flag.
    w.upLoad()->recording = true;
    QSignalSpy stop(w.upLoad(), &CloudUpLoad::mStopScreenCapSig);
    QVERIFY(w.mClose());
    QCOMPARE(stop.count(), 1);
    QVERIFY(!w.upLoad()->recording);
    QCOMPARE(m_f->quits, 1);

    // Hidden entries are asked for to find ".hidden", and system entries so that a link whose
    // target is gone is listed as well. The iterator does not follow links, so "outside/keep.txt"
    // cannot appear here.
    QDirIterator files(zip, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
    // Files are removed but the folder tree stays. The link itself goes, while the folder it
    // pointed to keeps its file.
    QVERIFY(QDir(zip + QStringLiteral("/lesson/pages")).exists());
    QVERIFY(m_f->dir.exists(QStringLiteral("outside/keep.txt")));
    QVERIFY(!QFileInfo(zip + QStringLiteral("/link")).isSymLink());
    // The message travels through the bus and arrives later. Comparing the whole list also shows
    // that it came just once.
    QTRY_COMPARE(preview, QList<quint32>{WmClose});
}

void tst_Widget::messagesArriveThroughTheBus()
{
    Widget &w = m_f->window;
    // A hidden board would drop the message, and the wait below would run out.
    w.show();
    m_f->addItem(406, QRect(10, 10, 20, 20));
    m_f->addItem(406, QRect(40, 10, 20, 20));
    // The window title is the address on the bus; renaming the window would cut off the senders
    // that use it.
    QVERIFY(MessageBus::post(w.windowTitle(), MsgClearPage));
    QTRY_VERIFY(BoardItemOrder.isEmpty());
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemsDeleted));
}

void tst_Widget::outsideMessagesPassOnlyWhenTheBoardIsFree_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<int>("toolCode");
    QTest::addColumn<bool>("allowed");
    // Tool mode 106 blocks with or without a code. The codes 205, 206, 207 and 209 block in the
    // modes listed with them, while 208, which lies between them, does not.
    QTest::newRow("pen") << true << 100 << 211 << true;
    QTest::newRow("hidden board") << false << 100 << 211 << false;
    QTest::newRow("recognition tools") << true << 106 << 342 << false;
    QTest::newRow("recognition tools, no code") << true << 106 << 0 << false;
    QTest::newRow("spotlight") << true << 100 << 205 << false;
    QTest::newRow("206") << true << 101 << 206 << false;
    QTest::newRow("207") << true << 103 << 207 << false;
    QTest::newRow("magnifier") << true << 0 << 209 << false;
    QTest::newRow("208 is no teaching tool") << true << 100 << 208 << true;
    QTest::newRow("eraser") << true << 103 << 221 << true;
}

void tst_Widget::outsideMessagesPassOnlyWhenTheBoardIsFree()
{
    QFETCH(bool, visible);
    QFETCH(int, toolMode);
    QFETCH(int, toolCode);
    QFETCH(bool, allowed);
    // The rule is a plain function of three values, so its table needs no window state. The next
    // test checks that the window really applies it.
    QCOMPARE(outsideMessagesAllowed(visible, toolMode, toolCode), allowed);
}

void tst_Widget::blockedBoardIgnoresOutsideMessages_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<int>("toolCode");
    // One row for each ground of refusal: the board is hidden, the tool mode is 106, or the tool
    // code is a teaching tool's.
    QTest::newRow("hidden") << false << 100 << 211;
    QTest::newRow("recognition") << true << 106 << 342;
    QTest::newRow("magnifier") << true << 100 << 209;
}

void tst_Widget::blockedBoardIgnoresOutsideMessages()
{
    QFETCH(bool, visible);
    QFETCH(int, toolMode);
    QFETCH(int, toolCode);
    Widget &w = m_f->window;
    w.setVisible(visible);
    m_f->setToolState(toolMode, toolCode, 0, BoardManage::DrawMode);
    m_f->addItem(406, QRect(10, 10, 20, 20));
    const int records = m_f->recordCount();

    // A valid picture is laid ready, so the camera messages would have something to do. If nothing
    // happens, it is the block that stopped them and not an absent segment.
    QSharedMemory camera(SharedSegment::key(QStringLiteral("Camera")));
    const QByteArray bmp = bmpBytes(4, 3);
    QVERIFY(SharedSegment::create(camera, bmp.size()));
    memcpy(camera.data(), bmp.constData(), size_t(bmp.size()));
    QSignalSpy out(&w, &Widget::exhiImage);

    for (quint32 m : {MsgEraserDown, MsgEraserMove, MsgEraserUp, MsgClearPage, MsgCameraToPage,
                      MsgCameraOut})
        m_f->send(m, 30, 30);
    QCOMPARE(BoardItemOrder.size(), 1);
    QCOMPARE(m_f->recordCount(), records);
    // The tool state is listed as mode, code, shape and board mode. An eraser message that got
    // through would have made it 103, 221.
    QCOMPARE(m_f->toolState(), (QVector<int>{toolMode, toolCode, 0, BoardManage::DrawMode}));
    QCOMPARE(out.count(), 0);
}

void tst_Widget::unknownAndToolPanelMessagesChangeNothing()
{
    Widget &w = m_f->window;
    // The board is visible and holds the pen, so it is free for outside messages. What is refused
    // below is refused for its number alone.
    w.show();
    m_f->setToolState(100, 211, 0, BoardManage::SelectMode);
    m_f->addItem(406, QRect(10, 10, 20, 20));
    const int records = m_f->recordCount();
    for (quint32 m : {2030u, 2033u, 2037u, 2038u, 2040u, 4024u, 4031u, 2023u, 4032u, 0u})
        QVERIFY(!w.winEvent(m, 20, 20));
    QCOMPARE(BoardItemOrder.size(), 1);
    QCOMPARE(m_f->recordCount(), records);
    QCOMPARE(m_f->toolState(), (QVector<int>{100, 211, 0, BoardManage::SelectMode}));

    // The numbers sit at the ends of two ranges, 2038 to 2040 and 4024 to 4031; the next loop
    // takes the neighbours just outside, 2037, 2041, 4023 and 4032.
    for (quint32 m : {2038u, 2039u, 2040u, 4024u, 4027u, 4031u})
        QVERIFY(isToolPanelMessage(m));
    for (quint32 m : {2037u, 2041u, 4023u, 4032u, 2024u})
        QVERIFY(!isToolPanelMessage(m));
}

void tst_Widget::outsideEraserStroke()
{
    Widget &w = m_f->window;
    w.show();
    // The four values differ from those of the eraser, so a forgotten one would show when the
    // state is put back at the end.
    m_f->setToolState(101, 202, 304, BoardManage::SelectMode);
    m_f->addItem(406, QRect(10, 10, 20, 20));
    const int records = m_f->recordCount();

    m_f->send(MsgEraserDown, 50, 60);
    // The down message stores the current tool here before it switches to the eraser. The up
    // message needs these values to restore it.
    QCOMPARE(OutsideEraserState.toolMode, 101);
    QCOMPARE(OutsideEraserState.toolCode, 202);
    QCOMPARE(OutsideEraserState.shapeCode, 304);
    QCOMPARE(OutsideEraserState.mode, int(BoardManage::SelectMode));
    QCOMPARE(m_f->toolState(), (QVector<int>{103, 221, 0, BoardManage::DrawMode}));
    QVERIFY(m_f->board.drawing());
    QCOMPARE(w.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(QCursor::pos(), QPoint(50, 60));
    // While the stroke runs it is the store's current item. The pointer is kept, because the
    // points are read after the release.
    auto *eraser = dynamic_cast<StrokeProbe *>(m_f->board.store()->currentItem());
    QVERIFY(eraser);
    QCOMPARE(eraser->tool, 221);

    m_f->send(MsgEraserMove, 70, 80);
    m_f->send(MsgEraserMove, 90, 85);
    QCOMPARE(QCursor::pos(), QPoint(90, 85));
    m_f->send(MsgEraserUp, 95, 90);
    // The place of the down message is the first point and each move adds one. The release at
    // (95,90) is passed on separately and does not become a point.
    QCOMPARE(eraser->points, (QVector<QPoint>{QPoint(50, 60), QPoint(70, 80), QPoint(90, 85)}));
    QCOMPARE(eraser->log.last(), QStringLiteral("create release 95,90"));
    // One eraser record, and the board is back as it was.
    QCOMPARE(m_f->recordCount(), records + 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::StrokeErased));
    QVERIFY(!m_f->board.drawing());
    QCOMPARE(m_f->toolState(), (QVector<int>{101, 202, 304, BoardManage::SelectMode}));
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    // The eraser stroke does not join the page's item order; the item from before remains the only
    // entry.
    QCOMPARE(BoardItemOrder.size(), 1);
}

void tst_Widget::eraserMoveOrUpWithoutDownChangesNothing()
{
    Widget &w = m_f->window;
    w.show();
    m_f->setToolState(100, 211, 0, BoardManage::DrawMode);
    const int records = m_f->recordCount();
    m_f->send(MsgEraserMove, 10, 10);
    m_f->send(MsgEraserUp, 20, 20);
    QCOMPARE(m_f->recordCount(), records);
    QCOMPARE(m_f->toolState(), (QVector<int>{100, 211, 0, BoardManage::DrawMode}));
    QVERIFY(!m_f->board.store()->currentItem());
    // 0 means that no tool was saved. A down message would have put the pen's mode, 100, here.
    QCOMPARE(OutsideEraserState.toolMode, 0);

    // A tap without movement leaves no eraser record and no eraser drawing.
    m_f->send(MsgEraserDown, 10, 10);
    // Even without a record the up message has to end the drawing, drop the eraser item and
    // restore the pen.
    m_f->send(MsgEraserUp, 10, 10);
    QCOMPARE(m_f->recordCount(), records);
    QVERIFY(!m_f->board.drawing());
    QVERIFY(!m_f->board.store()->currentItem());
    QCOMPARE(m_f->toolState(), (QVector<int>{100, 211, 0, BoardManage::DrawMode}));
}

void tst_Widget::eraserAfterTheTextToolLeavesSelectMode()
{
    m_f->window.show();
    m_f->setToolState(105, 215, 0, BoardManage::DrawMode);
    m_f->send(MsgEraserDown, 10, 10);
    m_f->send(MsgEraserMove, 30, 30);
    m_f->send(MsgEraserUp, 30, 30);
    // Mode and code come back as they were, but the board mode does not: with tool mode 105 it
    // ends in SelectMode although it was DrawMode before. Other tools get their old board mode
    // back.
    QCOMPARE(m_f->toolState(), (QVector<int>{105, 215, 0, BoardManage::SelectMode}));
}

void tst_Widget::clearPageIsOneRecordedOperation()
{
    Widget &w = m_f->window;
    w.show();
    m_f->setToolState(100, 211, 0, BoardManage::SelectMode);
    TableProbe *a = m_f->addItem(406, QRect(10, 10, 20, 20));
    TableProbe *b = m_f->addItem(406, QRect(40, 10, 20, 20));
    TableProbe *c = m_f->addItem(409, QRect(70, 10, 20, 20));
    // The same item is selected in the store and on the canvas and copied to the clipboard.
    // Clearing must release all three, or they would go on pointing at an item that is no longer
    // on the page.
    m_f->board.store()->setSelection(b);
    m_f->board.canvas()->setSelectedItem(b);
    m_f->board.store()->copySelection();
    const int records = m_f->recordCount();

    m_f->send(MsgClearPage);
    QVERIFY(BoardItemOrder.isEmpty());
    QCOMPARE(m_f->recordCount(), records + 1);
    const WorkRecord &r = m_f->lastRecord();
    QCOMPARE(r.action, int(Work::ItemsDeleted));
    QCOMPARE(r.pageId, m_f->board.currentPageId());
    // The ids stand in page order, so the record tells which items went and in which order they
    // lay.
    QCOMPARE(r.items, (QVector<int>{a->itemId(), b->itemId(), c->itemId()}));
    // Each item remembers where it lay, to come back there on an undo.
    int position = 0;
    for (TableProbe *item : {a, b, c}) {
        const ezOpRecord *last = item->history().record(item->history().count() - 1);
        QCOMPARE(last->kind, int(ezOpRecord::Deleted));
        // The first step of the deletion record carries the item's place in the page order in its
        // x value: 0 for a, 1 for b and 2 for c.
        QCOMPARE(int(last->steps.first().x), position++);
        // The items are only marked as deleted and still exist, which is what lets an undo bring
        // them back.
        QVERIFY(item->isDeleted());
    }
    QVERIFY(!m_f->board.store()->selection());
    QVERIFY(!m_f->board.canvas()->selectedItem());
    QCOMPARE(m_f->board.store()->clipboardMode(), int(ezItemStore::NoClipboard));
    QCOMPARE(m_f->toolState(), (QVector<int>{100, 211, 0, BoardManage::SelectMode}));

    // An empty page records nothing more.
    m_f->send(MsgClearPage);
    QCOMPARE(m_f->recordCount(), records + 1);
}

void tst_Widget::clearPageWithTheHandwritingPenOnlySavesTheState()
{
    // The recognition tools never let the message through; the handwriting pen's own
    // rule is only reached when the message is handed on directly.
    m_f->window.show();
    m_f->setToolState(106, 217, 3, BoardManage::DrawMode);
    m_f->addItem(406, QRect(10, 10, 20, 20));
    m_f->send(MsgClearPage);
    // Mode 106 closes the board to outside messages, so the item stays and no tool is saved.
    QCOMPARE(BoardItemOrder.size(), 1);
    QCOMPARE(OutsideEraserState.toolMode, 0);
}

void tst_Widget::cameraPictureGoesOnThePage()
{
    Widget &w = m_f->window;
    w.show();
    m_f->setToolState(100, 211, 0, BoardManage::DrawMode);

    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    // One corner has its own colour, so a picture turned upside down or mirrored on its way
    // through the BMP bytes would not compare equal.
    picture.setPixel(0, 0, qRgb(250, 0, 0));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(picture.save(&buffer, "BMP"));
    QSharedMemory camera(SharedSegment::key(QStringLiteral("Camera")));
    // The camera's segment is larger than its picture.
    QVERIFY(SharedSegment::create(camera, bmp.size() + 100));
    memcpy(camera.data(), bmp.constData(), size_t(bmp.size()));

    QList<quint32> preview;
    MessageBus previewWindow;
    QVERIFY(previewWindow.listen(QStringLiteral("exhibition"),
                                 [&](quint32 message, qint64, qint64) { preview << message; }));

    const int records = m_f->recordCount();
    m_f->send(MsgCameraToPage, 1);
    QCOMPARE(BoardItemOrder.size(), 1);
    auto *item = dynamic_cast<PictureProbe *>(BoardItemOrder.first());
    QVERIFY(item);
    QCOMPARE(item->typeCode(), 420);
    QCOMPARE(item->at, QPoint(200, 200));
    // The formats may differ after decoding, so both sides are compared as RGB32.
    QCOMPARE(item->picture.convertToFormat(QImage::Format_RGB32), picture);
    QCOMPARE(m_f->board.canvas()->selectedItem(), static_cast<ezPaint *>(item));
    QCOMPARE(m_f->recordCount(), records + 1);
    QCOMPARE(m_f->lastRecord().action, int(Work::ItemDrawn));
    QCOMPARE(m_f->lastRecord().items, QVector<int>{item->itemId()});
    // The board lets go of the segment, so the camera may write its next picture.
    QVERIFY(!CameraMemory.isAttached());

    // With wParam 1 the preview stays (only the test's own mark arrives); with 0 it is
    // closed.
    QVERIFY(MessageBus::post(QStringLiteral("exhibition"), 999));
    QTRY_COMPARE(preview, QList<quint32>{999});
    m_f->send(MsgCameraToPage, 0);
    QCOMPARE(BoardItemOrder.size(), 2);
    // The segment is still there, so the same picture goes on the page a second time, and now the
    // preview is told to close.
    QTRY_COMPARE(preview, (QList<quint32>{999, WmClose}));
}

void tst_Widget::cameraPictureBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");   // invalid: refused

    const QByteArray good = bmpBytes(5, 3);
    QTest::newRow("24 bits") << good << QSize(5, 3);
    QTest::newRow("32 bits") << bmpBytes(2, 2, 32) << QSize(2, 2);
    // Pixels of 8 bits are indexes into a palette; with no entries there is no colour to look up.
    QTest::newRow("8 bits without palette entries") << bmpBytes(4, 2, 8) << QSize();
    // A negative height is how a BMP marks rows stored from the top down. The size that comes out
    // is positive.
    QTest::newRow("top-down rows") << bmpBytes(3, -2) << QSize(3, 2);
    // The old 12-byte header holds width and height in 16 bits each, at other places than the
    // 40-byte one, so it needs its own reading.
    QTest::newRow("core header") << bmpBytes(3, 2, 24, 12) << QSize(3, 2);
    QTest::newRow("trailing bytes of the segment") << good + QByteArray(64, '\0') << QSize(5, 3);

    QTest::newRow("empty") << QByteArray() << QSize();
    QTest::newRow("zeros") << QByteArray(200, '\0') << QSize();
    QTest::newRow("headers only") << good.left(54) << QSize();
    // A row of five 24-bit pixels takes 15 bytes, padded to 16, so three rows need 48 bytes after
    // the 54 of the headers. One byte less is refused.
    QTest::newRow("last row missing") << good.left(good.size() - 1) << QSize();

    // Each row starts from a fresh copy of the good picture and changes one little-endian field: 2
    // is the file size, 10 the start of the pixels, 14 the header size, 18 the width, 22 the
    // height, 28 the bit depth and 30 the compression. The depth has two bytes; writing four there
    // would run into the compression.
    auto patched = [&good](int offset, quint32 value, int bytes = 4) {
        QByteArray b = good;
        auto *d = reinterpret_cast<uchar *>(b.data()) + offset;
        if (bytes == 4)
            qToLittleEndian<quint32>(value, d);
        else
            qToLittleEndian<quint16>(quint16(value), d);
        return b;
    };
    QTest::newRow("not BM") << QByteArray("XM") + good.mid(2) << QSize();
    QTest::newRow("pixels beyond the end") << patched(10, 4000) << QSize();
    QTest::newRow("pixels inside the header") << patched(10, 20) << QSize();
    QTest::newRow("header larger than the data") << patched(14, 100000) << QSize();
    QTest::newRow("header too short") << patched(14, 8) << QSize();
    // At 24 bits this width overflows a 32-bit row size, so an unchecked product could come out
    // small and seem to fit.
    QTest::newRow("huge width") << patched(18, 0x7fffffff) << QSize();
    QTest::newRow("negative width") << patched(18, quint32(-5)) << QSize();
    QTest::newRow("zero height") << patched(22, 0) << QSize();
    // 3000 rows of 16 bytes would need 48000 bytes, and 48 are there.
    QTest::newRow("rows claimed beyond the data") << patched(22, 3000) << QSize();
    QTest::newRow("wide beyond the limit") << patched(18, 20000) << QSize();
    QTest::newRow("bit depth 7") << patched(28, 7, 2) << QSize();
    QTest::newRow("unknown compression") << patched(30, 9) << QSize();
    // The file size field is not relied on: the picture is measured against the bytes really
    // present, so a false value does no harm to a good picture.
    QTest::newRow("file size field lies") << patched(2, 0xffffffff) << QSize(5, 3);
}

void tst_Widget::cameraPictureBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const QImage picture = cameraPictureFromBytes(bytes);
    // A default QSize is invalid, and that marks the rows where a null picture is expected.
    QCOMPARE(picture.isNull(), !size.isValid());
    if (!picture.isNull())
        QCOMPARE(picture.size(), size);
    // In a bottom-up file the first stored pixel belongs to the lowest row, here (0,2). Another
    // colour would mean that the rows were read in the wrong order.
    if (size == QSize(5, 3))
        QCOMPARE(QColor(picture.pixel(0, 2)), QColor(40, 40, 40));   // bottom-up: row 0 last
}

void tst_Widget::badOrMissingCameraPictureIsIgnored()
{
    m_f->window.show();
    m_f->setToolState(100, 211, 0, BoardManage::DrawMode);
    const int records = m_f->recordCount();

    // No camera segment at all.
    m_f->send(MsgCameraToPage, 1);
    QVERIFY(BoardItemOrder.isEmpty());

    // A segment whose picture claims more than it holds.
    QByteArray bmp = bmpBytes(8, 8);
    // Offset 22 is the height. Eight 24-bit pixels take 24 bytes a row, so 4000 rows claim 96000
    // bytes where 192 are stored.
    qToLittleEndian<qint32>(4000, reinterpret_cast<uchar *>(bmp.data()) + 22);
    QSharedMemory camera(SharedSegment::key(QStringLiteral("Camera")));
    QVERIFY(SharedSegment::create(camera, bmp.size()));
    memcpy(camera.data(), bmp.constData(), size_t(bmp.size()));
    m_f->send(MsgCameraToPage, 1);
    QVERIFY(BoardItemOrder.isEmpty());
    QCOMPARE(m_f->recordCount(), records);
}

void tst_Widget::cameraPictureOut()
{
    Widget &w = m_f->window;
    w.show();
    QList<QImage> seen;
    // The image is copied during the signal, so the test does not depend on how long the pointer
    // stays valid.
    connect(&w, &Widget::exhiImage, this, [&](QImage *picture) { seen << *picture; });

    m_f->send(MsgCameraOut);
    QCOMPARE(seen.size(), 1);
    // Without a segment the signal is still sent, with a null picture, so receivers have to check
    // for it.
    QVERIFY(seen.first().isNull());

    const QByteArray bmp = bmpBytes(3, 2);
    QSharedMemory camera(SharedSegment::key(QStringLiteral("Camera")));
    QVERIFY(SharedSegment::create(camera, bmp.size()));
    memcpy(camera.data(), bmp.constData(), size_t(bmp.size()));
    m_f->send(MsgCameraOut);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.last().size(), QSize(3, 2));
    // This message only hands the picture out; unlike MsgCameraToPage it puts nothing on the page.
    QVERIFY(BoardItemOrder.isEmpty());
}

void tst_Widget::hotKeys()
{
    Widget &w = m_f->window;
    HotKey *keys = w.hotKey();
    CloudUpLoad *upLoad = w.upLoad();
    // A hot key message carries the virtual key in the high word of lParam and the modifiers in
    // the low word, where 2 is Ctrl. F9 therefore arrives as 0x78 << 16 | 2, which is 0x780002.
    auto hotKey = [&](int key) { m_f->send(WmHotKey, 0, qint64(key) << 16 | 0x0002); };

    // No command has a global key at first: no message acts.
    keys->show();
    // Key 0 is the risky value here: it must not match commands that have no key yet.
    hotKey(0);
    QVERIFY(keys->isVisible());
    QVERIFY(!upLoad->startTimer.isActive());

    // The three keys as a teacher sets them; they count after "default".
    typeShortcut(*keys, HotKey::ScreenCap, Qt::ControlModifier, Qt::Key_F9);
    typeShortcut(*keys, HotKey::RecordS, Qt::ControlModifier, Qt::Key_F10);
    typeShortcut(*keys, HotKey::RecordP, Qt::ControlModifier, Qt::Key_F11);
    keys->on_default_btn_clicked();
    // These are the Windows virtual key codes of F9, F10 and F11, not Qt's key values, because the
    // message brings the former.
    QCOMPARE(keys->screencapKey, 0x78);
    QCOMPARE(keys->recordSKey, 0x79);
    QCOMPARE(keys->recordPKey, 0x7A);

    hotKey(keys->screencapKey);
    QVERIFY(keys->isHidden());
    // Closing through the hot key saves the list.
    QVERIFY(QFile::exists(QStringLiteral("info.ini")));
    QVERIFY(!upLoad->startTimer.isActive());

    // Pause waits for a running recording.
    hotKey(keys->recordPKey);
    QVERIFY(!upLoad->pauseTimer.isActive());
    hotKey(keys->recordSKey);
    // The start runs through a timer, so no recording is under way yet at this point. The flag is
    // set by hand to let the pause key act.
    QVERIFY(upLoad->startTimer.isActive());
    upLoad->recording = true;
    hotKey(keys->recordPKey);
    QVERIFY(upLoad->pauseTimer.isActive());

    // A key the window does not hold does nothing; the hot keys work on a hidden board.
    QVERIFY(!w.isVisible());
    keys->show();
    // 0x41 is the virtual key of the letter A, which was given to no command.
    hotKey(0x41);
    QVERIFY(keys->isVisible());
}

void tst_Widget::hotKeyWhileAModalDialogOnlyShakesIt()
{
    Widget &w = m_f->window;
    QDialog box;
    box.setModal(true);
    box.move(300, 200);
    box.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&box));

    QList<QPoint> places;
    // A local class cannot use the variables of its function, so it gets a pointer to the list. It
    // returns false to let the dialog handle its events as usual.
    struct MoveWatch : QObject
    {
        QList<QPoint> *places;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Move)
                *places << static_cast<QWidget *>(o)->pos();
            return false;
        }
    } watch;
    watch.places = &places;
    // The filter goes on once the dialog stands in its place, so the moves of showing it are not
    // counted.
    box.installEventFilter(&watch);

    typeShortcut(*w.hotKey(), HotKey::ScreenCap, Qt::ControlModifier, Qt::Key_F9);
    typeShortcut(*w.hotKey(), HotKey::RecordS, Qt::ControlModifier, Qt::Key_F10);
    w.hotKey()->on_default_btn_clicked();
    w.hotKey()->show();
    // Both keys are valid ones that would otherwise act: the first starts the timer, the second
    // hides the hot key window. With the dialog open neither may happen.
    m_f->send(WmHotKey, 0, qint64(w.hotKey()->recordSKey) << 16);
    m_f->send(WmHotKey, 0, qint64(w.hotKey()->screencapKey) << 16);
    QVERIFY(!w.upLoad()->startTimer.isActive());
    QVERIFY(w.hotKey()->isVisible());
    // Two messages were sent, so two shakes of at least 24 moves are expected. Afterwards the
    // dialog must be back at its first place, or repeated keys would make it wander.
    QVERIFY(places.size() >= 2 * 24);
    QCOMPARE(box.pos(), QPoint(300, 200));
    box.removeEventFilter(&watch);
}

void tst_Widget::shakeEndsWhereItStarted()
{
    const QVector<QPoint> offsets = shakeOffsets();
    QCOMPARE(offsets.last(), QPoint(0, 0));
    // The list is three equal rounds plus a closing (0,0), so its length less one divides by
    // three.
    QCOMPARE((offsets.size() - 1) % 3, 0);
    const int round = (offsets.size() - 1) / 3;
    for (int i = 0; i < offsets.size() - 1; ++i) {
        // The larger of the two distances counts. At least 2 keeps a step visible, and at most 8
        // keeps the dialog near its place.
        const int reach = qMax(qAbs(offsets[i].x()), qAbs(offsets[i].y()));
        QVERIFY(reach >= 2 && reach <= 8);
        // With rounds of 8 steps, for instance, offsets[17] would be compared with offsets[1]. A
        // list holding just the closing (0,0) never enters the loop, so there is no division by a
        // round of 0.
        QCOMPARE(offsets[i], offsets[i % round]);   // three equal rounds
    }
}

KOVA_TEST_MAIN(tst_Widget)
#include "tst_Widget.moc"
