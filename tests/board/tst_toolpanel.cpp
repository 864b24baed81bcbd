/*
 * Drives a real board window through slots, signals, panel buttons and pointer drags, and reads
 * the outcome back from the board's codes, item store, history and grabbed pixels. Each test
 * builds a Place with a screen size, then a Widget, and reaches the board and the panel through
 * that window. A button or slot sets mode, tool and shape codes in BoardManage, and a drag then
 * turns them into a stored item or moves the tool laid over the page. Some settings are global and
 * outlive a window, so the language and magnifier tests set theirs first.
 */
#include "board/BoardFile.h"
#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/PageMgr.h"
#include "board/QPanel.h"
#include "board/ShapeSlots.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "main/Startup.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/SampleLesson.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/SaveShot.h"
#include "tools/ActionBar.h"
#include "tools/Deform.h"
#include "tools/OpenLabelBar.h"
#include "tools/SpotLight.h"
#include "tools/Zhichi.h"
#include "tools/ezToolsMgr.h"

#include <QAbstractButton>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>

// The board's tool panel and the board window's tool commands, on the real board.
class tst_toolpanel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in declaration order, but each builds its own Place and Widget, so
    // no slot should count on a window left by an earlier one.
    void shapeSlotTable();
    void recognisedAndCompassShapes();
    void smallWindowCommands();
    void editToolAndPageMode();
    void boardModeButtons();
    void languageSwitch();
    void panelFollowsTheBoard();
    void aPersonUsesTheTools();
};

namespace {
using Place = BoardPlace;

QAbstractButton *barButton(ActionBar &bar, const QString &name)
{
    return bar.button(name);
}

}

// Walks the whole shape table and calls its slots by name, first unchecked, then checked. A row
// with a fill of 0 or more changes the fill flag; a row with a negative fill sets the three codes
// instead.
void tst_toolpanel::shapeSlotTable()
{
    Place place(800, 600);
    Widget window;
    window.setQuitAction([] {});
    BoardManage &b = *window.board();
    QCOMPARE(shapeSlots().size(), 22);
    for (const ShapeSlot &row : shapeSlots()) {
        // 7, 8 and 9 are marker values: the unchecked call must leave them in place, so a stray
        // write shows.
        b.setToolMode(7);
        b.setToolCode(8);
        b.setShapeCode(9);
        // The flag starts opposite to what a fill row asks for: fill 0 starts from 1, fill 1 from
        // 0. Otherwise a slot that does nothing could pass.
        b.setFillFlag(row.fill == 0 ? 1 : 0);
        const int fill = b.fillFlag();
        // invokeMethod() returns false when the window has no such slot, so a misspelt name in the
        // table fails here.
        QVERIFY(QMetaObject::invokeMethod(&window, row.slot, Q_ARG(bool, false)));
        QCOMPARE(QVector<int>({b.toolMode(), b.toolCode(), b.shapeCode(), b.fillFlag()}),
                 QVector<int>({7, 8, 9, fill}));
        QVERIFY(QMetaObject::invokeMethod(&window, row.slot, Q_ARG(bool, true)));
        if (row.fill >= 0) {
            QCOMPARE(b.fillFlag(), row.fill);
            QCOMPARE(b.toolMode(), 7);
        } else {
            QCOMPARE(QVector<int>({b.toolMode(), b.toolCode(), b.shapeCode()}),
                     QVector<int>({row.toolMode, row.toolCode, row.shapeCode}));
        }
    }
    // One row is checked against plain numbers, because the loop compares the window with the
    // table and would accept a wrong code that stands in the table itself.
    const ShapeSlot *square = shapeSlot("respond_square");
    QCOMPARE(QVector<int>({square->toolMode, square->toolCode, square->shapeCode}),
             QVector<int>({101, 203, 305}));
}

// Emits the tool manager's signals by hand, as if shapes had just been recognised or drawn with
// the compass, and checks what the window stores for them.
void tst_toolpanel::recognisedAndCompassShapes()
{
    Place place(800, 600);
    Widget window;
    window.setQuitAction([] {});
    BoardManage &b = *window.board();
    ezToolsMgr *tools = b.tools();
    const int records = b.history().count();

    // Solid chosen before: recognised shapes are still outlines.
    window.respond_solid_circle(true);
    QCOMPARE(b.fillFlag(), 1);
    // The radii differ by 0.9 here and by exactly 1.0 in the next circle call, which puts the two
    // on either side of the limit between circle and ellipse.
    emit tools->GraphScript_AddCircle(QPoint(200, 200), 50.0f, 50.9f, 0.0);
    QCOMPARE(b.fillFlag(), 0);
    emit tools->GraphScript_AddCircle(QPoint(400, 200), 50.0f, 51.0f, 0.3);
    // Solid is chosen again because the flag is already back at 0; without this the polygon's own
    // reset would not be tested.
    window.respond_solid_polygon(true);
    emit tools->GraphScript_AddPolygon(QPoint(100, 300), QPoint(200, 400), 3,
                                       {QPoint(100, 400), QPoint(200, 400), QPoint(150, 300)}, 4);
    QCOMPARE(b.fillFlag(), 0);
    emit tools->CompassesAddCircle(QPoint(600, 300), 40.0f, 40.0f);
    emit tools->compassePieCircle(QRect(500, 400, 80, 80), QRect(500, 400, 80, 80), 0.0f, 1440.0f);

    const QList<ezPaint *> items = b.store()->items();
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(0)->typeCode(), 407);   // circle: radii under 1 apart
    QCOMPARE(items.at(1)->typeCode(), 408);   // ellipse: 1 apart
    QCOMPARE(items.at(2)->typeCode(), 417);   // free polygon
    QCOMPARE(items.at(3)->typeCode(), 407);
    QCOMPARE(items.at(4)->typeCode(), 431);   // sector
    for (ezPaint *item : items.mid(0, 3))
        QCOMPARE(item->penStyle().fillStyle, 0);
    // The order list and the history keep step with the store: five shapes give five entries and
    // five new records. The history is compared by growth, as it may not start empty.
    QCOMPARE(BoardItemOrder.size(), 5);
    QCOMPARE(b.history().count(), records + 5);
    QVERIFY(!b.store()->currentItem());
}

void tst_toolpanel::smallWindowCommands()
{
    Place place(800, 600);
    Widget window;
    window.setQuitAction([] {});
    QPanel *panel = window.toolPanel();
    QVERIFY(panel);

    // Instruments: 4 is nothing; 3 hides the ruler and unchecks its button.
    window.ruler()->show();
    // Checked by hand, so that both effects of code 3, hiding the ruler and releasing its button,
    // are real changes.
    panel->button(QStringLiteral("instrument_ruler"))->setChecked(true);
    window.sltCloseMtool(4);
    QVERIFY(window.ruler()->isVisible());
    QVERIFY(panel->button(QStringLiteral("instrument_ruler"))->isChecked());
    window.sltCloseMtool(3);
    QVERIFY(!window.ruler()->isVisible());
    QVERIFY(!panel->button(QStringLiteral("instrument_ruler"))->isChecked());

    QVERIFY(window.mShortcutChange());

    // The pen programs' panel messages reach the panel and change nothing.
    const int mode = panel->mode();
    for (quint32 message : {2038u, 2040u, 4024u, 4031u})
        window.winEvent(message, 0, 0);
    QCOMPARE(panel->mode(), mode);

    // An outside eraser stroke shows the panel's eraser look.
    BoardManage &b = *window.board();
    window.show();
    b.setToolMode(100);
    b.setToolCode(211);
    window.winEvent(2024, 100, 100);
    QVERIFY(panel->eraserLook());
    QVERIFY(panel->button(QStringLiteral("eraser"))->isChecked());
    QCOMPARE(QVector<int>({b.toolMode(), b.toolCode()}), QVector<int>({103, 221}));
}

// Turning the edit tool on sends the panel's state signal once, with 2, and replaces the codes 100
// and 211 by 105 and 0. The second half checks which page modes applyPageMode() may overwrite.
void tst_toolpanel::editToolAndPageMode()
{
    Place place(800, 600);
    Widget window;
    window.setQuitAction([] {});
    QPanel *panel = window.toolPanel();
    BoardManage &b = *window.board();
    QSignalSpy states(panel, &QPanel::sigleState);
    b.setToolMode(100);
    b.setToolCode(211);
    panel->setEditTool(true);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toInt(), 2);
    QCOMPARE(QVector<int>({b.toolMode(), b.toolCode(), b.shapeCode(), b.mode()}),
             QVector<int>({105, 0, 0, 2}));

    PageMgr *pages = b.pageManager();
    // With the panel in mode 4, page modes 18 and 20 survive applyPageMode(), while page mode 1
    // further down is replaced by the panel's 4.
    panel->setMode(4);
    for (int kept : {18, 20}) {
        pages->setPageMode(kept);
        panel->applyPageMode();
        QCOMPARE(pages->pageMode(), kept);
    }
    pages->setPageMode(1);
    panel->applyPageMode();
    QCOMPARE(pages->pageMode(), 4);
    // Without "./colorconfig.ini" the board colours read black.
    QCOMPARE(b.canvas()->pageColour(), QColor(0, 0, 0));
}

void tst_toolpanel::boardModeButtons()
{
    Place place(800, 600);
    {
        // The settings object lives in its own block, so its destructor writes the values out
        // before the window is built. The relative path depends on the current directory.
        QSettings ini(QStringLiteral("./colorconfig.ini"), QSettings::IniFormat);
        const QStringList keys = {"BACKCOLOR", "PENCOLOR", "TOOLCOLOR"};
        for (int mode : {0, 1}) {
            ini.beginGroup(QStringLiteral("COLORSET%1").arg(mode));
            for (int k = 0; k < keys.size(); ++k) {
                // Red tells the entries apart, as 10 + mode * 100 + k: group 0 gets 10, 11 and 12
                // for page, pen and tool, group 1 gets 110, 111 and 112.
                ini.setValue(keys[k] + QStringLiteral("_R"), 10 + mode * 100 + k);
                ini.setValue(keys[k] + QStringLiteral("_G"), 20);
                ini.setValue(keys[k] + QStringLiteral("_B"), 30);
            }
            ini.setValue(QStringLiteral("BLACKORWHITE"), mode);
            ini.endGroup();
        }
    }
    Widget window;
    window.setQuitAction([] {});
    window.show();
    QPanel *panel = window.toolPanel();
    BoardManage &b = *window.board();
    click(panel->button(QStringLiteral("mode_board")));
    QCOMPARE(panel->mode(), 4);
    QCOMPARE(b.pageManager()->pageMode(), 4);
    QCOMPARE(b.canvas()->pageColour(), QColor(10, 20, 30));
    QCOMPARE(panel->pen(), QColor(11, 20, 30));
    QCOMPARE(b.toolColour(), QColor(12, 20, 30));
    QCOMPARE(window.grab().toImage().pixelColor(300, 300), QColor(10, 20, 30));
    click(panel->button(QStringLiteral("dark")));
    QCOMPARE(b.boardColourMode(), 1);
    QCOMPARE(b.canvas()->pageColour(), QColor(110, 20, 30));
    click(panel->button(QStringLiteral("mode_note")));
    QCOMPARE(b.pageManager()->pageMode(), 2);
    // Two pixels of one column are compared: row 30 lies between the lines and row 60 on one, so a
    // plain white page would fail.
    const QImage note = window.grab().toImage();
    QCOMPARE(note.pixelColor(300, 30), QColor(Qt::white));
    QVERIFY(note.pixelColor(300, 60) != QColor(Qt::white));   // a ruled line
}

// The language is toggled twice, first through the window's slot (1 to 0), then through the
// panel's button (0 to 1). After each step the global and the two settings files in the work
// folder must agree.
void tst_toolpanel::languageSwitch()
{
    Place place(800, 600);
    Widget window;
    window.setQuitAction([] {});
    QDir().mkpath(WorkDirPath + QStringLiteral("translations"));
    LanguageSet = 1;
    auto stored = [](const QString &name) {
        return QSettings(WorkDirPath + name, QSettings::IniFormat)
            .value(QStringLiteral("LANGUAGESET"))
            .toInt();
    };
    window.reTransLange();
    QCOMPARE(LanguageSet, 0);
    QCOMPARE(stored(QStringLiteral("translations/languageConf.ini")), 0);
    QCOMPARE(readLanguageSetting(WorkDirPath + QStringLiteral("languageConf.ini")), 0);
    QTest::mouseClick(window.toolPanel()->button(QStringLiteral("language")), Qt::LeftButton);
    QCOMPARE(LanguageSet, 1);
    QCOMPARE(stored(QStringLiteral("languageConf.ini")), 1);
    QCOMPARE(stored(QStringLiteral("translations/languageConf.ini")), 1);
}

void tst_toolpanel::panelFollowsTheBoard()
{
    Place place(1024, 768);
    Widget window;
    window.setQuitAction([] {});
    QPanel *panel = window.toolPanel();
    QCOMPARE(window.board()->context().panel, panel);
    QVERIFY(!panel->isVisible());
    window.show();
    QVERIFY(panel->isVisible());
    // The panel takes the right edge over the window's full height: 1024 - 224 puts its left side
    // at x = 800.
    QCOMPARE(panel->geometry(), QRect(1024 - 224, 0, 224, window.height()));
    QVERIFY(panel->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(panel->windowType(), Qt::Tool);
    // Only tools the board can draw are offered.
    QVERIFY(!panel->button(QStringLiteral("shape_square"))->isHidden());
    // isHidden() is asked because a button on a choices page that is not open is not visible
    // either; the button's own hidden flag tells whether it was taken away.
    QVERIFY(!panel->button(QStringLiteral("pen_plain"))->isHidden());
    QVERIFY(panel->button(QStringLiteral("eraser_object"))->isHidden());
    QVERIFY(!panel->button(QStringLiteral("script"))->isHidden());
    QVERIFY(!panel->button(QStringLiteral("instrument_compass"))->isHidden());
    QVERIFY(!panel->button(QStringLiteral("teach_curtain_free"))->isHidden());
    window.hide();
    QVERIFY(!panel->isVisible());
}

// What a person does: opens a board from the bar, then works only with the panel's
// buttons and the pointer on the board.
void tst_toolpanel::aPersonUsesTheTools()
{
    // The offscreen screen's size, which the desktop panel reads back.
    const int W = 800;
    const int H = 600;
    Place place(W, H);
    const QString sample = saveSampleLesson();
    QVERIFY(!sample.isEmpty());

    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    BoardManage &b = *window.board();
    ActionBar &bar = *window.actionBar();
    QPanel *panel = window.toolPanel();
    openFromActionBar(bar, prompts, sample);
    QVERIFY(window.isVisible());
    QVERIFY(panel->isVisible());
    // Later counts build on this one item: the square makes 2, the snapshot 3 and the pen stroke
    // 4, while spotlight and magnifier add nothing.
    QCOMPARE(b.store()->items().size(), 1);
    saveShot(*panel, QStringLiteral("toolpanel.png"));

    // A square from the shape choices.
    click(panel->button(QStringLiteral("shape")));
    QVERIFY(panel->choices()->isVisible());
    saveShot(*panel, QStringLiteral("shapes.png"));
    click(panel->button(QStringLiteral("shape_square")));
    QCOMPARE(QVector<int>({b.toolMode(), b.toolCode(), b.shapeCode(), b.mode()}),
             QVector<int>({101, 203, 305, 1}));
    dragOn(window, QPoint(400, 300), QPoint(520, 420));
    QCOMPARE(b.store()->items().size(), 2);
    QCOMPARE(b.store()->items().last()->typeCode(), 412);
    saveShot(window, QStringLiteral("square.png"));

    // The spotlight darkens all but the hole.
    click(panel->button(QStringLiteral("teach")));
    click(panel->button(QStringLiteral("teach_spotlight")));
    saveShot(*panel, QStringLiteral("teaching.png"));
    QCOMPARE(b.mode(), int(BoardManage::TeachingToolMode));
    QCOMPARE(b.tools()->toolCode, 205);
    auto *spot = qobject_cast<SpotLight *>(b.tools()->currentTool);
    QVERIFY(spot);
    QCOMPARE(b.canvas()->toolOverlay(), static_cast<ezTools *>(spot));
    dragOn(window, QPoint(300, 400), QPoint(340, 420));
    QCOMPARE(spot->centre, QPoint(340, 420));
    panel->radiusSlider()->setValue(120);
    QCOMPARE(spot->radius, 120.0);
    // With centre (340, 420) and radius 120, the point (300, 480) is about 72 away and (400, 360)
    // about 85, so both lie in the hole and keep the page's colours. The corner (10, 590) is far
    // outside and is darkened.
    QImage shown = window.grab().toImage();
    saveShot(window, QStringLiteral("spotlight.png"));
    QCOMPARE(shown.pixelColor(300, 480), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(400, 360), QColor(Qt::black));   // the square's edge
    // Grey 91 at alpha 250 over the white page.
    const QColor corner = shown.pixelColor(10, H - 10);
    // (91 * 250 + 255 * 5) / 255 is 24025 / 255, or 94 in whole numbers. One step either way is
    // allowed for rounding while painting.
    const int grey = (91 * 250 + 255 * 5) / 255;
    QVERIFY2(qAbs(corner.red() - grey) <= 1 && qAbs(corner.blue() - grey) <= 1,
             qPrintable(corner.name()));
    QCOMPARE(b.store()->items().size(), 2);

    // The magnifier: a frame over the square's corner shows it enlarged.
    LastMagnifierValue = 3;
    // LastMagnifierValue is global, so it is set before the click that brings up the lens;
    // otherwise the preset could depend on earlier use.
    click(panel->button(QStringLiteral("teach_magnifier")));
    auto *lens = qobject_cast<Deform *>(b.tools()->currentTool);
    QVERIFY(lens);
    QCOMPARE(lens->preset, 3.5);
    QCOMPARE(lens->zoom, 2.0);
    QVERIFY(!lens->visible);
    dragOn(window, QPoint(380, 280), QPoint(580, 480));
    QCOMPARE(lens->frame, (ezToolSides{380, 280, 580, 480}));
    // Points move away from the frame's top-left corner: x is 380 + 2 * (400 - 380) = 420 and y is
    // 280 + 2 * (300 - 280) = 320. The pixel (421, 340) read below therefore shows about (400,
    // 310), on the square's left edge.
    shown = window.grab().toImage();
    saveShot(window, QStringLiteral("magnifier.png"));
    // The square's top-left corner (400, 300) appears at (420, 320) at zoom 2.
    QVERIFY(qGray(shown.pixel(421, 340)) < 160);
    QCOMPARE(b.store()->items().size(), 2);

    // The whole-board snapshot takes one picture, then the panel leaves the tool.
    QSignalSpy pictures(b.tools(), &ezToolsMgr::add_image);
    click(panel->button(QStringLiteral("teach_snapshot")));
    QCOMPARE(b.tools()->toolCode, 312);
    window.repaint();
    QTRY_COMPARE_WITH_TIMEOUT(pictures.count(), 1, 5000);
    QTRY_COMPARE(b.mode(), int(BoardManage::SelectMode));
    QVERIFY(!b.canvas()->toolOverlay());
    QCOMPARE(pictures.at(0).at(0).value<QImage>().size(), QSize(W, H));
    // Gives a second picture time to arrive, so the count of 1 shows that the tool stopped after
    // the first.
    QTest::qWait(100);
    QCOMPARE(pictures.count(), 1);
    // The picture joins the page where it was taken.
    QTRY_COMPARE(b.store()->items().size(), 3);
    QCOMPARE(b.store()->items().last()->typeCode(), 420);

    // The spotlight again, then exit tools: the page is plain again.
    click(panel->button(QStringLiteral("teach")));
    click(panel->button(QStringLiteral("teach_spotlight")));
    QCOMPARE(b.mode(), int(BoardManage::TeachingToolMode));
    click(panel->button(QStringLiteral("exit")));
    // Leaving the tool must also take it off the canvas. The corner pixel that was grey 94 under
    // the spotlight is read again below and has to be white.
    QVERIFY(!b.canvas()->toolOverlay());
    QVERIFY(panel->button(QStringLiteral("edit"))->isChecked());
    shown = window.grab().toImage();
    saveShot(window, QStringLiteral("exited.png"));
    QCOMPARE(shown.pixelColor(10, H - 10), QColor(Qt::white));

    // And the pen draws again.
    click(panel->button(QStringLiteral("pen")));
    QCOMPARE(QVector<int>({b.toolMode(), b.toolCode(), b.mode()}), QVector<int>({100, 211, 1}));
    dragOn(window, QPoint(100, 500), QPoint(400, 550));
    QCOMPARE(b.store()->items().size(), 4);
    QCOMPARE(b.store()->items().last()->typeCode(), 400);
    saveShot(window, QStringLiteral("board.png"));
}

KOVA_TEST_MAIN(tst_toolpanel)
#include "tst_toolpanel.moc"
