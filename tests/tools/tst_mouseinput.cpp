/*
 * Drives the mouse input panel of a real Widget window with simulated mouse input and checks its
 * background picture, its item store, the global item orders and the current pen or mode. init()
 * builds a window over a plain one-coloured desktop before each test function and data row, and
 * cleanup() takes it down and resets the shared settings. The drawing tests go through stroke()
 * and then count changed pixels with inkPixels(). Input program messages are either posted on the
 * bus, where the effect has to be awaited, or handed straight to winEvent(), where the return
 * value counts.
 */
#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/MessageBoxCount.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "platform/MessageBus.h"
#include "platform/ProgramLauncher.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/WindowMouse.h"
#include "tools/Deform.h"
#include "tools/MouseInputWid.h"
#include "tools/SpotLight.h"
#include "tools/ezToolsMgr.h"

#include <QColorDialog>
#include <QToolButton>

#include <memory>

// The mouse input panel: strokes stay on it, the eraser and the tools work there, the
// colour dialog, the input program's messages, and the tool panel's switch.
class tst_mouseinput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pencilStrokeStaysOnThePanel();
    void highlighterMakesNothing();
    void eraserStrokeIsFlattenedAtOnce();
    void magnifierThenPenRestoresTheBackground();
    void spotlightValuesReachThePanel();
    void colourBecomesThePanelsAndTheBoards();
    void messagesEraseAndClear();
    void messagesAreIgnoredWhenTheyMustBe_data();
    void messagesAreIgnoredWhenTheyMustBe();
    void pageKeyHidesThePanel();
    void aPersonDrawsOverTheDesktop();

private:
    // Dereferences without a check, so it may be called only while m_window is set: from the
    // middle of init() until cleanup().
    MouseInputWid &panel() { return *m_window->mouseInput(); }
    void stroke(const QPoint &from, const QPoint &to);
    int inkPixels(const QImage &image, const QRect &area) const;

    // Declared in the order they are built. Members are destroyed in reverse, so the window goes
    // before the prompts and the folder, as it does in cleanup().
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Widget> m_window;
};

namespace {
// One size serves the desktop picture, the screen globals and the window, so a position on the
// panel is also a pixel position in its background.
const int W = 640;
const int H = 480;

// A light blue desktop that the strokes stand out on.
QPixmap fakeDesktop()
{
    QPixmap picture(W, H);
    picture.fill(QColor(180, 210, 240));
    return picture;
}

// Must stay the same colour as the fill in fakeDesktop(): inkPixels() compares exactly, so a
// difference of one step would turn the whole desktop into ink.
QRgb desktopColour()
{
    return QColor(180, 210, 240).rgb();
}
}

void tst_mouseinput::init()
{
    m_dir = std::make_unique<TestAppDir>();
    ProgramLauncher::setProgramFolder(qEnvironmentVariable("KOVA_BIN_DIR"));
    ScreenWidth = W;
    ScreenHeight = H;
    prepareTmpFolder(WorkDirPath);
    m_prompts = std::make_unique<ScriptedPrompts>();
    // Set before the window exists and before setBakImg(), so that the panel works on a known
    // picture and not on the real screen.
    MouseInputWid::setDesktopSource(fakeDesktop);
    m_window = std::make_unique<Widget>();
    m_window->setQuitAction([] {});
    m_window->resize(W, H);
    panel().setBakImg();
    panel().show();
    // A failure here makes QtTest skip the test function, so the tests can count on an exposed
    // panel.
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));
}

void tst_mouseinput::cleanup()
{
    // The window goes first, while the prompts, the desktop source and the folder it was used with
    // are still there.
    m_window.reset();
    m_prompts.reset();
    MouseInputWid::setDesktopSource(nullptr);
    // This setting is static and outlives the window; without the reset, the delay of 0 from the
    // page key tests would carry over to later ones.
    MouseInputWid::setPageKeyDelay(-1);
    resetItemOrders();
    m_dir.reset();
}

// Multiplies before dividing, so step 8 lands exactly on the end point. From (100, 100) to (300,
// 200), step 1 adds (200, 100) / 8 = (25, 13), as QPoint rounds 12.5 up, and moves to (125, 113).
void tst_mouseinput::stroke(const QPoint &from, const QPoint &to)
{
    WindowMouse::press(&panel(), from);
    for (int k = 1; k <= 8; ++k)
        WindowMouse::move(&panel(), from + (to - from) * k / 8);
    WindowMouse::release(&panel(), to);
}

// Any difference from the desktop counts as ink, soft edges included. bottom() and right() are
// inclusive: QRect(100, 100, 201, 101) covers x 100 to 300 and y 100 to 200. The area must lie
// inside the image, as QImage::pixel() does not accept other positions.
int tst_mouseinput::inkPixels(const QImage &image, const QRect &area) const
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != desktopColour();
    return count;
}

void tst_mouseinput::pencilStrokeStaysOnThePanel()
{
    BoardManage &board = *m_window->board();
    const QColor boardPen = board.penStyle().colour;
    QCOMPARE(panel().style().colour, boardPen);
    stroke(QPoint(100, 100), QPoint(300, 200));

    QCOMPARE(panel().itemStore()->items().size(), 1);
    // The two lists match only because a single pencil stroke was made; an eraser stroke enters
    // the store but not this order.
    QCOMPARE(PanelItemOrder, panel().itemStore()->items());
    QCOMPARE(panel().isDrawing(), 0);
    // Nothing reached the board: no item, no order, no ink in its layers.
    QVERIFY(board.store()->items().isEmpty());
    QVERIFY(BoardItemOrder.isEmpty());
    QVERIFY(!board.store()->currentItem());
    // The background holds the stroke; away from it the desktop is untouched.
    QVERIFY(inkPixels(panel().background(), QRect(100, 100, 201, 101)) > 50);
    QCOMPARE(inkPixels(panel().background(), QRect(400, 300, 100, 100)), 0);
    // This is the middle of the stroke, so it shows that the grabbed desktop is kept apart from
    // the background drawn on. Clearing the panel relies on that copy.
    QCOMPARE(panel().desktop().pixel(200, 150), desktopColour());
    QVERIFY(!panel().itemStore()->currentItem());
}

void tst_mouseinput::highlighterMakesNothing()
{
    panel().respond_lightPen();
    QCOMPARE(panel().pen(), int(MouseInputWid::LightPen));
    stroke(QPoint(100, 100), QPoint(300, 200));
    QVERIFY(panel().itemStore()->items().isEmpty());
    QVERIFY(!panel().itemStore()->currentItem());
    QCOMPARE(panel().isDrawing(), 0);
    QCOMPARE(inkPixels(panel().background(), QRect(0, 0, W, H)), 0);
}

void tst_mouseinput::eraserStrokeIsFlattenedAtOnce()
{
    // The line runs along y = 200 and the eraser later goes down x = 300, so they cross at (300,
    // 200). The ink check that follows keeps the later count of 0 from passing on an empty
    // picture.
    stroke(QPoint(100, 200), QPoint(500, 200));
    QVERIFY(inkPixels(panel().background(), QRect(280, 190, 40, 20)) > 0);
    panel().respond_eraser();
    QCOMPARE(panel().pen(), int(MouseInputWid::EraserPen));
    QCOMPARE(panel().cursor().shape(), Qt::BitmapCursor);

    // Straight events, no paint in between: the release alone must flatten the squares.
    const QPoint from(300, 150), to(300, 250);
    // sendEvent() delivers at once and leaves the event with the caller, so it may live on the
    // stack. The held buttons are those after the event, which is why a release reports none.
    auto send = [this](QEvent::Type type, const QPoint &p) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                          : Qt::LeftButton;
        QMouseEvent e(type, p, p, p, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel(), &e);
    };
    send(QEvent::MouseButtonPress, from);
    for (int k = 1; k <= 10; ++k)
        send(QEvent::MouseMove, from + (to - from) * k / 10);
    send(QEvent::MouseButtonRelease, to);

    // A strip 8 pixels wide around x = 300 must be bare, while the line left of it keeps its ink:
    // the eraser cuts a gap and does not remove the stroke.
    QCOMPARE(inkPixels(panel().background(), QRect(296, 190, 8, 20)), 0);
    QVERIFY(inkPixels(panel().background(), QRect(150, 190, 40, 20)) > 0);
    QVERIFY(panel().itemStore()->items().first()->hasMask());
    // The eraser is kept in the store, never drawn as a stroke.
    QCOMPARE(panel().itemStore()->items().size(), 2);
    QCOMPARE(PanelItemOrder.size(), 1);
}

void tst_mouseinput::magnifierThenPenRestoresTheBackground()
{
    stroke(QPoint(100, 100), QPoint(300, 200));
    // QImage shares its data until one side is changed, so this copy keeps the old pixels even if
    // the panel paints on its own image later.
    const QImage before = panel().background();
    LastMagnifierValue = 4;
    panel().respond_zoom();
    QCOMPARE(panel().mode(), int(MouseInputWid::ToolMode));
    QCOMPARE(panel().tools()->toolCode, int(ezToolsMgr::Magnifier));
    QCOMPARE(panel().canvas()->toolOverlay(), panel().magnifierTool());
    // A drag in tool mode goes to the magnifier, not to a pen.
    stroke(QPoint(150, 120), QPoint(350, 300));
    panel().repaint();
    QCOMPARE(panel().itemStore()->items().size(), 1);
    // The snapshot includes the tool overlay while the background holds just the strokes, so the
    // two differ while the magnifier is up and agree again once a pen is chosen.
    QVERIFY(panel().snapshotImage() != before);

    panel().respond_pencil();
    QCOMPARE(panel().mode(), int(MouseInputWid::DrawingMode));
    QVERIFY(!panel().canvas()->toolOverlay());
    QCOMPARE(panel().background(), before);
    QCOMPARE(panel().snapshotImage(), before);

    panel().respond_spotlight();
    QCOMPARE(panel().tools()->currentTool, panel().spotlightTool());
    QCOMPARE(panel().canvas()->toolOverlay(), panel().spotlightTool());
    panel().respond_brushPen();
    QCOMPARE(panel().pen(), int(MouseInputWid::BrushPen));
    QVERIFY(!panel().canvas()->toolOverlay());
}

void tst_mouseinput::spotlightValuesReachThePanel()
{
    // Starts with another tool in place, so the checks show that light values arriving through the
    // window also switch the panel to the spotlight.
    panel().respond_zoom();
    m_window->lightevalue(120);
    m_window->lightcolor(200);
    auto *spot = qobject_cast<SpotLight *>(panel().spotlightTool());
    QVERIFY(spot);
    QCOMPARE(panel().tools()->currentTool, panel().spotlightTool());
    QCOMPARE(panel().tools()->toolCode, int(ezToolsMgr::Spotlight));
    QCOMPARE(spot->radius, 120);
    QCOMPARE(spot->shade, 200);
}

void tst_mouseinput::colourBecomesThePanelsAndTheBoards()
{
    // The scripted prompts make way because this test installs a responder of its own. That
    // responder runs inside respond_colorSet(), while the dialog is open, so it can look at the
    // open state and ask a second time.
    m_prompts.reset();
    int asked = 0;
    int countWhileOpen = -1;
    bool openWhileAsked = false;
    PromptService::setResponder([&](const PromptRequest &r) -> QVariant {
        ++asked;
        countWhileOpen = MessageBoxCount;
        auto *dialog = panel().findChild<QColorDialog *>();
        // QVERIFY expands to a bare return and cannot be used in a lambda that returns a value.
        // Answering 0 rejects the dialog instead, and openWhileAsked stays false for the check
        // afterwards.
        if (!dialog || r.title != QStringLiteral("Color Setting"))
            return 0;
        openWhileAsked = panel().colourDialogIsOpen();
        // A second request while it is up opens nothing.
        panel().respond_colorSet();
        dialog->setCurrentColor(Qt::red);
        return int(QDialog::Accepted);
    });
    panel().respond_colorSet();
    // The responder holds references to local variables, so it must not stay installed beyond this
    // test.
    PromptService::setResponder(nullptr);
    QCOMPARE(asked, 1);
    QVERIFY(openWhileAsked);
    QCOMPARE(countWhileOpen, 1);
    QCOMPARE(MessageBoxCount, 0);
    QVERIFY(!panel().colourDialogIsOpen());
    QCOMPARE(panel().style().colour, QColor(Qt::red));
    QCOMPARE(m_window->board()->penStyle().colour, QColor(Qt::red));

    // Cancelled: both keep it.
    PromptService::setResponder([](const PromptRequest &) { return QVariant(0); });
    panel().respond_colorSet();
    PromptService::setResponder(nullptr);
    QCOMPARE(panel().style().colour, QColor(Qt::red));

    // The next stroke is red.
    stroke(QPoint(100, 100), QPoint(300, 200));
    // Red must exceed green by more than 30. The desktop has red 180 and green 210 and never
    // counts; pure red has 255 against 0, and an even blend of both, about 217 against 105, still
    // counts.
    int red = 0;
    const QImage bg = panel().background();
    for (int y = 100; y <= 200; ++y)
        for (int x = 100; x <= 300; ++x)
            red += qRed(bg.pixel(x, y)) > qGreen(bg.pixel(x, y)) + 30;
    QVERIFY2(red > 20, qPrintable(QString::number(bg.pixel(200, 150), 16)));
}

void tst_mouseinput::messagesEraseAndClear()
{
    stroke(QPoint(100, 200), QPoint(500, 200));
    // Differs from the pencil the panel starts with, so the later check proves that the previous
    // pen is restored and not merely a default.
    panel().respond_brushPen();
    const QString title = QStringLiteral("MouseInput2.8");
    QCOMPARE(panel().windowTitle(), title);

    // An input program erases over the bus: its stroke is flattened, the pen comes back.
    QVERIFY(MessageBus::post(title, 2024, 300, 150));
    // The panel may act after post() has returned, so the check is repeated while the event loop
    // runs.
    QTRY_COMPARE(panel().pen(), int(MouseInputWid::EraserPen));
    QVERIFY(panel().itemStore()->currentItem());
    // Ten moves in steps of 10; the fifth, at y = 200, crosses the stroke.
    for (int y = 160; y <= 250; y += 10)
        QVERIFY(MessageBus::post(title, 2025, 300, y));
    QVERIFY(MessageBus::post(title, 2026, 300, 250));
    QTRY_COMPARE(panel().pen(), int(MouseInputWid::BrushPen));
    QCOMPARE(panel().mode(), int(MouseInputWid::DrawingMode));
    QCOMPARE(inkPixels(panel().background(), QRect(296, 190, 8, 20)), 0);
    QVERIFY(inkPixels(panel().background(), QRect(150, 190, 40, 20)) > 0);

    // Everything cleared: the desktop as grabbed, nothing kept.
    QVERIFY(MessageBus::post(title, 2027, 0, 0));
    QTRY_VERIFY(panel().itemStore()->items().isEmpty());
    QVERIFY(PanelItemOrder.isEmpty());
    QCOMPARE(panel().background(), panel().desktop());
    QCOMPARE(panel().pen(), int(MouseInputWid::BrushPen));
}

void tst_mouseinput::messagesAreIgnoredWhenTheyMustBe_data()
{
    // State 0 hides the panel, 1 puts it in tool mode, and 2 leaves it visible with the pencil, so
    // that the position or the message number has to be the reason for ignoring it. With a width
    // of 640, valid x values run from 0 to 639, which puts 645 and -3 outside.
    QTest::addColumn<int>("state");
    QTest::addColumn<uint>("message");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("hidden, clear") << 0 << 2027u << QPoint(0, 0);
    QTest::newRow("hidden, eraser down") << 0 << 2024u << QPoint(300, 200);
    QTest::newRow("tool mode, clear") << 1 << 2027u << QPoint(0, 0);
    QTest::newRow("tool mode, eraser down") << 1 << 2024u << QPoint(300, 200);
    QTest::newRow("outside, eraser down") << 2 << 2024u << QPoint(W + 5, 200);
    QTest::newRow("negative, eraser down") << 2 << 2024u << QPoint(-3, 200);
    QTest::newRow("other number") << 2 << 2030u << QPoint(300, 200);
}

void tst_mouseinput::messagesAreIgnoredWhenTheyMustBe()
{
    QFETCH(int, state);
    QFETCH(uint, message);
    QFETCH(QPoint, at);
    stroke(QPoint(100, 200), QPoint(500, 200));
    if (state == 0)
        panel().hide();
    else if (state == 1)
        panel().respond_spotlight();
    // Taken after the state is set up, so the comparison sees only what the message does.
    const QImage before = panel().background();
    QVERIFY(!panel().winEvent(message, at.x(), at.y()));
    QCOMPARE(panel().itemStore()->items().size(), 1);
    QVERIFY(!panel().itemStore()->currentItem());
    QCOMPARE(panel().pen(), int(MouseInputWid::PencilPen));
    QCOMPARE(panel().background(), before);
    // Moves and ups without an eraser down change nothing either.
    QVERIFY(!panel().winEvent(2025, 300, 200));
    QVERIFY(!panel().winEvent(2026, 300, 200));
    QCOMPARE(panel().pen(), int(MouseInputWid::PencilPen));
}

void tst_mouseinput::pageKeyHidesThePanel()
{
    MouseInputWid::setPageKeyDelay(0);
    panel().respond_pageDown();
    QVERIFY(panel().isHidden());
    // Offscreen nothing is sent; the wait runs on a timer, the caller goes on at once.
    QTest::qWait(20);
    // The first key left the panel hidden; unless it is shown again, the check after the second
    // key would pass without that key doing anything.
    panel().show();
    panel().respond_pageUp();
    QVERIFY(panel().isHidden());
}

void tst_mouseinput::aPersonDrawsOverTheDesktop()
{
    // init() has shown the panel already; hiding it makes the button responsible for bringing it
    // up.
    panel().hide();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QPanel *tools = m_window->toolPanel();
    tools->show();
    auto *button = qobject_cast<QToolButton *>(tools->button(QStringLiteral("mouseinput")));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(panel().isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    QCOMPARE(panel().geometry(), QRect(0, 0, W, H));
    QCOMPARE(panel().desktop().size(), QSize(W, H));

    stroke(QPoint(80, 80), QPoint(260, 190));
    QCOMPARE(panel().itemStore()->items().size(), 1);
    QVERIFY(m_window->board()->store()->items().isEmpty());
    QVERIFY(inkPixels(panel().background(), QRect(80, 80, 181, 111)) > 50);
    saveShot(panel(), QStringLiteral("mouseinput.png"));

    // The page keys take the panel away, and the switch follows.
    MouseInputWid::setPageKeyDelay(0);
    panel().respond_pageDown();
    // If the button stayed checked here, the next click would switch it off and the panel would
    // not come back.
    QVERIFY(!button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(panel().isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(panel().isHidden());
    QVERIFY(!button->isChecked());
}

KOVA_TEST_MAIN(tst_mouseinput)
#include "tst_mouseinput.moc"
