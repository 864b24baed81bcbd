// The tool panel's choices: pens and lines, erasers, shapes, the text tool and the
// teaching tools, and what choosing one does on the board.
#include "board/QPanel.h"

#include "board/BoardManage.h"
#include "board/ShapeSlots.h"
#include "board/Widget.h"
#include "items/ezPaintLine.h"
#include "tools/Liangjiaoqi.h"
#include "tools/Sanjiaochi.h"
#include "tools/SpotLight.h"
#include "tools/Zhichi.h"
#include "tools/ezToolsMgr.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Buttons per row on each choice page: addChoice puts number 7 in row 7 / 5 = 1, column 7 % 5 = 2.
const int Columns = 5;

struct PenChoice
{
    // Passed to makeButton as the button's name; showChoices looks buttons up by the same text, so
    // renaming pen_plain here means changing it there too.
    const char *name;
    const char *tip;
    // For the four line rows this only decides whether the button is visible; chooseLine passes
    // its own codes to the board.
    int toolCode;
    int lineMode;   // -1: not a line
};
// The tips are only marked for translation here; buildPenChoices translates them with tr when it
// makes the buttons.
const PenChoice PenChoices[] = {
    {"pen_plain", QT_TRANSLATE_NOOP("QPanel", "Pen"), 211, -1},
    {"pen_brush", QT_TRANSLATE_NOOP("QPanel", "Brush pen"), 210, -1},
    {"pen_spray", QT_TRANSLATE_NOOP("QPanel", "Spray"), 214, -1},
    {"pen_fill", QT_TRANSLATE_NOOP("QPanel", "Fill"), 212, -1},
    {"line_plain", QT_TRANSLATE_NOOP("QPanel", "Line"), 320, ezPaintLine::PlainLine},
    {"line_arrow", QT_TRANSLATE_NOOP("QPanel", "Arrow"), 320, ezPaintLine::EndHead},
    {"line_double", QT_TRANSLATE_NOOP("QPanel", "Double arrow"), 320,
     ezPaintLine::StartHead | ezPaintLine::EndHead},
    {"line_measure", QT_TRANSLATE_NOOP("QPanel", "Measuring line"), 320,
     ezPaintLine::MeasuringLine},
};

struct ShapeButton
{
    const char *name;
    const char *tip;
    // Serves twice: as the key shapeSlot looks up and as the name of the slot called on owner, so
    // the text must match both.
    const char *slot;
};
// Shapes and their fills in rows: circles, triangles, quadrilaterals, polygons.
const ShapeButton ShapeButtons[] = {
    {"shape_circle", QT_TRANSLATE_NOOP("QPanel", "Circle"), "respond_standard_circle"}, {"shape_ellipse", QT_TRANSLATE_NOOP("QPanel", "Ellipse"), "respond_ellipse_circle"},
    {"fill_circle_outline", QT_TRANSLATE_NOOP("QPanel", "Outline"), "respond_radii_circle"}, {"fill_circle_solid", QT_TRANSLATE_NOOP("QPanel", "Solid"), "respond_solid_circle"},
    {"shape_equal_triangle", QT_TRANSLATE_NOOP("QPanel", "Equilateral triangle"), "respond_equal_triangle"},
    {"shape_right_triangle", QT_TRANSLATE_NOOP("QPanel", "Right triangle"), "respond_right_triangle"},
    {"shape_three_triangle", QT_TRANSLATE_NOOP("QPanel", "Triangle"), "respond_three_triangle"},
    {"shape_custom_triangle", QT_TRANSLATE_NOOP("QPanel", "Free triangle"), "respond_custom_triangle"},
    {"fill_triangle_outline", QT_TRANSLATE_NOOP("QPanel", "Outline"), "respond_radii_triangle"},
    {"fill_triangle_solid", QT_TRANSLATE_NOOP("QPanel", "Solid"), "respond_solid_triangle"},
    {"shape_square", QT_TRANSLATE_NOOP("QPanel", "Square"), "respond_square"}, {"shape_rect", QT_TRANSLATE_NOOP("QPanel", "Rectangle"), "respond_rect"},
    {"shape_rhombus", QT_TRANSLATE_NOOP("QPanel", "Rhombus"), "respond_rhombus"}, {"shape_trapezia", QT_TRANSLATE_NOOP("QPanel", "Trapezium"), "respond_trapezia"},
    {"shape_paralle", QT_TRANSLATE_NOOP("QPanel", "Parallelogram"), "respond_paralle"}, {"fill_rect_outline", QT_TRANSLATE_NOOP("QPanel", "Outline"), "respond_radii_rect"},
    {"fill_rect_solid", QT_TRANSLATE_NOOP("QPanel", "Solid"), "respond_solid_rect"},
    {"shape_five_polygon", QT_TRANSLATE_NOOP("QPanel", "Pentagon"), "respond_five_polygon"}, {"shape_six_polygon", QT_TRANSLATE_NOOP("QPanel", "Hexagon"), "respond_six_polygon"},
    {"shape_free_polygon", QT_TRANSLATE_NOOP("QPanel", "Polygon"), "respond_free_polygon"},
    {"fill_polygon_outline", QT_TRANSLATE_NOOP("QPanel", "Outline"), "respond_radii_polygon"},
    {"fill_polygon_solid", QT_TRANSLATE_NOOP("QPanel", "Solid"), "respond_solid_polygon"},
};

struct TeachingChoice
{
    const char *name;
    const char *tip;
    int code;
};
const TeachingChoice TeachingChoices[] = {
    {"teach_spotlight", QT_TRANSLATE_NOOP("QPanel", "Spotlight"), ezToolsMgr::Spotlight},
    {"teach_magnifier", QT_TRANSLATE_NOOP("QPanel", "Magnifier"), ezToolsMgr::Magnifier},
    {"teach_snapshot", QT_TRANSLATE_NOOP("QPanel", "Board snapshot"), ezToolsMgr::WholeSnapshot},
    {"teach_region", QT_TRANSLATE_NOOP("QPanel", "Region snapshot"), ezToolsMgr::RegionSnapshot},
};

// Appends a page to the stack and hands its grid back through the second parameter. The page's
// index is its place in the order of these calls, and showChoices selects by index, so that order
// has to agree with the values showChoices is given.
QWidget *choicePage(QStackedWidget *stack, QGridLayout **grid)
{
    auto *page = new QWidget(stack);
    *grid = new QGridLayout(page);
    (*grid)->setContentsMargins(0, 0, 0, 0);
    (*grid)->setSpacing(2);
    stack->addWidget(page);
    return page;
}
}

// Makes a checkable button, moves it onto the page, joins it to m_choiceGroup and derives its cell
// from the running number. Callers add their own signal handling and may hide the button
// afterwards.
QToolButton *QPanel::addChoice(QWidget *page, QGridLayout *grid, int at, const char *name,
                               const QString &tip)
{
    QToolButton *b = makeButton(QString::fromLatin1(name), tip, true);
    b->setParent(page);
    m_choiceGroup->addButton(b);
    grid->addWidget(b, at / Columns, at % Columns);
    return b;
}

void QPanel::buildPenChoices()
{
    QGridLayout *grid = nullptr;
    QWidget *page = choicePage(m_choices, &grid);
    int n = 0;
    for (const PenChoice &c : PenChoices) {
        QToolButton *b = addChoice(page, grid, n++, c.name, tr(c.tip));
        // A tool that is not built keeps its number and its cell, so hiding its button does not
        // shift the ones after it.
        b->setVisible(toolIsBuilt(c.toolCode));
        const int code = c.toolCode;
        const int line = c.lineMode;
        // Listens to clicked, not toggled: showChoices checks a button with setChecked after
        // choosing the tool itself, and setChecked emits no clicked, so the tool is not chosen
        // twice.
        connect(b, &QToolButton::clicked, this, [this, code, line] {
            // A mode of 0 still counts as a line; only a negative value sends the choice down the
            // pen path.
            if (line >= 0)
                chooseLine(line);
            else
                chooseDrawingTool(BoardManage::DrawingTools, code, 0);
        });
    }
}

void QPanel::buildEraserChoices()
{
    QGridLayout *grid = nullptr;
    QWidget *page = choicePage(m_choices, &grid);
    const char *names[4] = {"eraser_stroke", "eraser_rect", "eraser_object", "eraser_page"};
    const QString tips[4] = {tr("Eraser"), tr("Rectangle eraser"), tr("Object eraser"),
                             tr("Clear page")};
    for (int i = 0; i < 4; ++i) {
        QToolButton *b = addChoice(page, grid, i, names[i], tips[i]);
        // The codes follow the order of the names: 221 for the first eraser up to 224 for the page
        // eraser. Reordering the names would change what each button does.
        const int code = 221 + i;
        // The object and page erasers make no item; they come with their own commands.
        b->setVisible(i < 2 && toolIsBuilt(code));
        connect(b, &QToolButton::clicked, this, [this, code] {
            chooseDrawingTool(BoardManage::EraserTools, code, 0);
            // chooseDrawingTool leaves the cursor alone for erasers, so it is set here.
            setEraserCursor(false);
        });
    }
}

void QPanel::buildShapeChoices()
{
    QGridLayout *grid = nullptr;
    QWidget *page = choicePage(m_choices, &grid);
    // Fills get a group of their own, so one fill can be checked beside the checked shape. The
    // group spans the whole page: checking the solid triangle fill unchecks the outline circle
    // fill.
    auto *fills = new QButtonGroup(this);
    fills->setExclusive(true);
    int n = 0;
    for (const ShapeButton &s : ShapeButtons) {
        // The row is read straight away, so a name added to ShapeButtons needs its row in the slot
        // table as well.
        const ShapeSlot *row = shapeSlot(s.slot);
        QToolButton *b = addChoice(page, grid, n++, s.name, tr(s.tip));
        // addChoice has already put the button among the choices; a fill is moved over to the fill
        // group.
        if (row->fill >= 0) {
            m_choiceGroup->removeButton(b);
            fills->addButton(b);
        }
        b->setVisible(row->fill >= 0 || toolIsBuilt(row->shapeCode));
        const QByteArray slot(s.slot);
        // Toggled also fires for the button that loses its check when another is picked; that call
        // ends at the first test, so only the newly checked shape or fill acts.
        connect(b, &QToolButton::toggled, this, [this, slot](bool checked) {
            if (!checked || !owner)
                return;
            leaveTeachingTool();
            // The direct connection runs the slot before this call returns, so the mode tested
            // next is the one the slot left behind. The slot must take one bool.
            QMetaObject::invokeMethod(owner, slot.constData(), Qt::DirectConnection,
                                      Q_ARG(bool, true));
            if (CurrentBoard && CurrentBoard->mode() != BoardManage::DrawMode)
                emit sigleState(BoardManage::DrawMode);
        });
    }
}

void QPanel::buildTeachingChoices()
{
    QGridLayout *grid = nullptr;
    QWidget *page = choicePage(m_choices, &grid);
    int n = 0;
    for (const TeachingChoice &c : TeachingChoices) {
        QToolButton *b = addChoice(page, grid, n++, c.name, tr(c.tip));
        const int code = c.code;
        connect(b, &QToolButton::clicked, this, [this, code] { chooseTeachingTool(code); });
    }
    const char *instruments[3] = {"instrument_protractor", "instrument_setsquare",
                                  "instrument_ruler"};
    const QString tips[3] = {tr("Protractor"), tr("Set square"), tr("Ruler")};
    // The instruments do not go through addChoice and so are not put in m_choiceGroup: each is a
    // switch that shows or hides its own widget, whatever tool is chosen.
    for (int i = 0; i < 3; ++i) {
        QToolButton *b = makeButton(QString::fromLatin1(instruments[i]), tips[i], true);
        b->setParent(page);
        m_instrumentButtons[size_t(i)] = b;
        grid->addWidget(b, 1, i);
        // 1 is the protractor, 2 the set square and 3 the ruler; setInstrumentChecked takes the
        // same numbers.
        const int code = i + 1;
        connect(b, &QToolButton::toggled, this, [this, code](bool on) {
            if (!owner)
                return;
            QWidget *tool = owner->measureTool(code);
            // Raised as well as shown, so the instrument comes out on top of its sibling widgets.
            if (on) {
                tool->show();
                tool->raise();
            } else {
                tool->hide();
            }
        });
    }
    buildCurtainsAndCompass(page, grid);

    auto *sliders = new QWidget(page);
    auto *box = new QVBoxLayout(sliders);
    box->setContentsMargins(0, 0, 0, 0);
    m_radius = new QSlider(Qt::Horizontal, sliders);
    m_radius->setObjectName(QStringLiteral("spotRadius"));
    m_radius->setRange(20, 500);
    m_radius->setValue(70);
    m_shade = new QSlider(Qt::Horizontal, sliders);
    m_shade->setObjectName(QStringLiteral("spotShade"));
    m_shade->setRange(0, 255);
    // The range has to be set first: a new slider ends at 99 and would cut 250 down to that. Both
    // start values are also set before the signals are connected, so building the page sends
    // nothing to the board.
    m_shade->setValue(250);
    box->addWidget(new QLabel(tr("Spotlight size"), sliders));
    box->addWidget(m_radius);
    box->addWidget(new QLabel(tr("Shade"), sliders));
    box->addWidget(m_shade);
    // Row 3 across all five columns, below the teaching choices in row 0 and the instruments in
    // row 1.
    grid->addWidget(sliders, 3, 0, 1, Columns);
    // A move reaches the board only while the spotlight is the current tool. At other times the
    // slider just keeps its value, and chooseTeachingTool reads it when the spotlight is next
    // chosen. The shade slider works the same way.
    connect(m_radius, &QSlider::valueChanged, this, [this](int v) {
        if (owner && CurrentBoard && CurrentBoard->tools()->toolCode == ezToolsMgr::Spotlight)
            owner->lightevalue(v);
    });
    connect(m_shade, &QSlider::valueChanged, this, [this](int v) {
        if (owner && CurrentBoard && CurrentBoard->tools()->toolCode == ezToolsMgr::Spotlight)
            owner->lightcolor(v);
    });
}

// Opens one page of choices and, for pens, erasers and text, selects a default tool at once, so
// the board is ready without a second click. The argument is both the tool group and the page
// index.
void QPanel::showChoices(int which)
{
    m_choices->setCurrentIndex(which);
    m_choices->setVisible(true);
    switch (which) {
    case PenTools:
        chooseDrawingTool(BoardManage::DrawingTools, 211, 0);
        // Only moves the check mark; the tool itself was set by the call above.
        button(QStringLiteral("pen_plain"))->setChecked(true);
        break;
    case EraserTools:
        chooseDrawingTool(BoardManage::EraserTools, 221, 0);
        button(QStringLiteral("eraser_stroke"))->setChecked(true);
        setEraserCursor(false);
        break;
    case TextTool:
        chooseDrawingTool(BoardManage::DrawingTools, 215, 0);
        break;
    default:
        // Shapes and teaching tools wait for a choice.
        leaveTeachingTool();
        break;
    }
}

// Asks for the end of a teaching tool by signal, and only when one is active, so callers can use
// it before any change of tool.
void QPanel::leaveTeachingTool()
{
    if (CurrentBoard && CurrentBoard->mode() == BoardManage::TeachingToolMode)
        emit exitTools();
}

// The common path of pens, erasers, text and lines. The teaching tool is left first, then the
// three codes are stored, and draw mode is requested last, so whoever handles that signal finds
// the new tool already set. Without a board nothing happens.
void QPanel::chooseDrawingTool(int toolMode, int toolCode, int shapeCode)
{
    BoardManage *board = owner ? owner->board() : nullptr;
    if (!board)
        return;
    leaveTeachingTool();
    board->setToolMode(toolMode);
    board->setToolCode(toolCode);
    board->setShapeCode(shapeCode);
    // Read after exitTools has gone out, so a mode changed by its handler is taken into account.
    if (board->mode() != BoardManage::DrawMode)
        emit sigleState(BoardManage::DrawMode);
    // Eraser callers set their own cursor afterwards.
    if (toolMode != BoardManage::EraserTools)
        owner->setCursor(Qt::ArrowCursor);
}

// The kind of line goes into DefaultLineItem, not to the board, which gets the same codes for all
// four kinds. The table's 320 travels here as the shape code, with 200 as the tool code.
void QPanel::chooseLine(int lineMode)
{
    DefaultLineItem.setMode(lineMode);
    chooseDrawingTool(BoardManage::ShapeTools, 200, 320);
}

void QPanel::chooseTeachingTool(int code)
{
    BoardManage *board = owner ? owner->board() : nullptr;
    if (!board)
        return;
    // An unfinished drawing is cancelled before the tool changes.
    board->cancelDrawing();
    board->useTeachingTool(code);
    // The sliders may have moved while another tool was active, when their changes were not passed
    // on, so their present values are handed over now.
    if (code == ezToolsMgr::Spotlight) {
        board->setToolValue(m_radius->value());
        board->setToolShade(m_shade->value());
    }
    owner->setCursor(Qt::ArrowCursor);
    owner->update();
}

// Acts only on the whole-board snapshot; in the region snapshot or any other tool it changes
// nothing.
void QPanel::takeSnapshotResult()
{
    // One picture per choice: left active, the whole-board snapshot would shoot again at
    // every repaint.
    if (CurrentBoard && CurrentBoard->mode() == BoardManage::TeachingToolMode
        && CurrentBoard->tools()->toolCode == ezToolsMgr::WholeSnapshot) {
        emit exitTools();
        selectDefaultTool();
    }
}

// Brings a button in line with its instrument without showing or hiding anything: with signals
// blocked, the toggled handler does not run. Codes outside 1 to 3 are ignored, and code 3 maps to
// index 2.
void QPanel::setInstrumentChecked(int code, bool checked)
{
    if (code < 1 || code > 3)
        return;
    QToolButton *b = m_instrumentButtons[size_t(code - 1)];
    const bool blocked = b->blockSignals(true);
    b->setChecked(checked);
    // Restores the earlier blocking state, which need not have been off.
    b->blockSignals(blocked);
}

// Signals stay on here, unlike for the instruments, so a change of state emits toggled; setting
// the state it already has emits nothing.
void QPanel::setCompassChecked(bool checked)
{
    m_compassButton->setChecked(checked);
}

void QPanel::showBoardTools()
{
    m_modeButtons[0]->setChecked(true);
    // Uses click because setChecked would not emit clicked. A pen button that is already checked
    // is left alone, which keeps the pen the user had chosen.
    if (!toolButtons[PenTools]->isChecked())
        toolButtons[PenTools]->click();
}
