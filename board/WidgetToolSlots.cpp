// The board window's drawing-tool and teaching-tool commands: the shape buttons of the
// tool panel, the results of the teaching tools and of shape recognition, the spotlight,
// the pen colour and the language.
#include "board/Widget.h"

#include "items/EquationWidget.h"

#include "board/BoardManage.h"
#include "board/MessageBoxCount.h"
#include "board/QPanel.h"
#include "board/ShapeSlots.h"
#include "board/ezCanvas.h"
#include "items/EquationWidget.h"
#include "main/ProgramGlobals.h"
#include "tools/Liangjiaoqi.h"
#include "tools/MouseInputWid.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"
#include "tools/ezToolsMgr.h"
#include "tools/jhGui.h"

#include <QColorDialog>
#include <QSettings>

namespace {
// Each row holds the slot name, tool mode, tool code, shape code and fill. A row either picks a
// shape, with fill -1, or sets the fill flag to 0 or 1, and then its other numbers are unused.
const QVector<ShapeSlot> SlotTable = {
    {"respond_standard_circle", 101, 201, 326, -1},
    {"respond_ellipse_circle", 101, 201, 327, -1},
    {"respond_radii_circle", -1, 0, 0, 0},
    {"respond_solid_circle", -1, 0, 0, 1},
    {"respond_equal_triangle", 101, 202, 304, -1},
    {"respond_right_triangle", 101, 202, 330, -1},
    {"respond_three_triangle", 101, 202, 331, -1},
    {"respond_custom_triangle", 101, 202, 303, -1},
    {"respond_radii_triangle", -1, 0, 0, 0},
    {"respond_solid_triangle", -1, 0, 0, 1},
    {"respond_square", 101, 203, 305, -1},
    {"respond_rect", 101, 203, 306, -1},
    {"respond_rhombus", 101, 203, 307, -1},
    {"respond_trapezia", 101, 203, 308, -1},
    {"respond_paralle", 101, 203, 322, -1},
    {"respond_radii_rect", -1, 0, 0, 0},
    {"respond_solid_rect", -1, 0, 0, 1},
    {"respond_five_polygon", 101, 204, 309, -1},
    {"respond_six_polygon", 101, 204, 310, -1},
    {"respond_free_polygon", 101, 204, 311, -1},
    {"respond_radii_polygon", -1, 0, 0, 0},
    {"respond_solid_polygon", -1, 0, 0, 1},
};
}

const QVector<ShapeSlot> &shapeSlots()
{
    return SlotTable;
}

// Compares the text, not the pointers, and returns null for an unknown name. The result points
// into the constant table, so it stays valid and must not be freed.
const ShapeSlot *shapeSlot(const char *slot)
{
    for (const ShapeSlot &row : SlotTable) {
        if (qstrcmp(row.slot, slot) == 0)
            return &row;
    }
    return nullptr;
}

void applyShapeSlot(BoardManage &board, const ShapeSlot &row, bool checked)
{
    // When one button of a set replaces another, the old one may report false; ignoring that keeps
    // it from overwriting the new choice.
    if (!checked)
        return;
    // A fill row changes the flag alone and keeps the chosen shape. After respond_square has set
    // 101, 203 and 305, respond_solid_rect only sets the fill flag to 1.
    if (row.fill >= 0) {
        board.setFillFlag(row.fill);
        return;
    }
    board.setToolMode(row.toolMode);
    board.setToolCode(row.toolCode);
    board.setShapeCode(row.shapeCode);
}

// #name turns the method name into the lookup key, so each slot listed below needs a row in
// SlotTable with exactly the same spelling. The result is dereferenced without a test, and a
// missing row would be a null pointer.
#define KOVA_SHAPE_SLOT(name)                                                                \
    void Widget::name(bool checked)                                                          \
    {                                                                                        \
        applyShapeSlot(*m_board, *shapeSlot(#name), checked);                                \
    }
KOVA_SHAPE_SLOT(respond_standard_circle)
KOVA_SHAPE_SLOT(respond_ellipse_circle)
KOVA_SHAPE_SLOT(respond_radii_circle)
KOVA_SHAPE_SLOT(respond_solid_circle)
KOVA_SHAPE_SLOT(respond_equal_triangle)
KOVA_SHAPE_SLOT(respond_right_triangle)
KOVA_SHAPE_SLOT(respond_three_triangle)
KOVA_SHAPE_SLOT(respond_custom_triangle)
KOVA_SHAPE_SLOT(respond_radii_triangle)
KOVA_SHAPE_SLOT(respond_solid_triangle)
KOVA_SHAPE_SLOT(respond_square)
KOVA_SHAPE_SLOT(respond_rect)
KOVA_SHAPE_SLOT(respond_rhombus)
KOVA_SHAPE_SLOT(respond_trapezia)
KOVA_SHAPE_SLOT(respond_paralle)
KOVA_SHAPE_SLOT(respond_radii_rect)
KOVA_SHAPE_SLOT(respond_solid_rect)
KOVA_SHAPE_SLOT(respond_five_polygon)
KOVA_SHAPE_SLOT(respond_six_polygon)
KOVA_SHAPE_SLOT(respond_free_polygon)
KOVA_SHAPE_SLOT(respond_radii_polygon)
KOVA_SHAPE_SLOT(respond_solid_polygon)
#undef KOVA_SHAPE_SLOT

void Widget::respond_graphScript(bool checked)
{
    m_board->setToolMode(BoardManage::RecognitionTools);
    // Unchecking leaves the recognition mode set and puts the tool code to 0; the board's mode is
    // changed only on checking.
    m_board->setToolCode(checked ? 342 : 0);
    m_board->setShapeCode(0);
    if (checked) {
        m_board->setMode(BoardManage::DrawMode);
        update();
    }
}

// Codes 1 to 3 name the instruments. One that was not created is skipped, but its panel button is
// still unchecked; an unknown code returns before the panel is touched.
void Widget::sltCloseMtool(int code)
{
    switch (code) {
    case 1:
        if (m_protractor)
            m_protractor->hide();
        break;
    case 2:
        if (m_setSquare)
            m_setSquare->hide();
        break;
    case 3:
        if (m_ruler)
            m_ruler->hide();
        break;
    default:
        return;
    }
    if (m_panel)
        m_panel->setInstrumentChecked(code, false);
}

void Widget::sltCloseAllMtools()
{
    // The bounds must match the cases of sltCloseMtool(); a further instrument needs both changed.
    for (int code = 1; code <= 3; ++code)
        sltCloseMtool(code);
}

void Widget::respond_gsaddpolygon(QPoint topLeft, QPoint bottomRight, int top,
                                  QVector<QPoint> points, int count)
{
    // Set before the shape is added, to the same value as the respond_radii_ rows, so a fill
    // chosen earlier does not apply to a recognized shape.
    m_board->setFillFlag(0);
    m_board->addRecognizedPolygon(topLeft, bottomRight, top, points, count);
    update();
}

void Widget::respond_gsaddcircle(QPoint centre, float radiusX, float radiusY, double angle)
{
    m_board->setFillFlag(0);
    m_board->addRecognizedCircle(centre, radiusX, radiusY, angle);
    update();
}

// Unlike the recognized circle, this one leaves the fill flag as it was.
void Widget::respond_addCircle(QPoint centre, float radiusX, float radiusY)
{
    m_board->addCompassCircle(centre, radiusX, radiusY);
    update();
}

void Widget::respond_addPie(QRect bounds, QRect pie, float startAngle, float spanAngle)
{
    m_board->addCompassArc(bounds, pie, startAngle, spanAngle);
    update();
}

void Widget::m_CloseBow_compass(bool checked)
{
    if (m_panel)
        m_panel->setCompassChecked(checked);
}

// The ids are passed on unread. A pointer made by Work::itemsPointer() is the address of a
// QVector, not of an int array, so it must not be indexed here.
void Widget::finishCurrentOp(int *ids, Work::action op, bool state)
{
    m_board->replayStep(ids, op, state);
}

void Widget::lightevalue(int value)
{
    if (m_mouseInput) {
        ezToolsMgr *panelTools = m_mouseInput->tools();
        // The spotlight is made the current tool first, so that the value is set with it selected.
        // The board gets the same value below even when there is no input panel.
        panelTools->currentTool = m_mouseInput->spotlightTool();
        panelTools->toolCode = ezToolsMgr::Spotlight;
        panelTools->setToolValue(value);
    }
    m_board->setToolValue(value);
    update();
}

void Widget::lightcolor(int value)
{
    if (m_mouseInput) {
        ezToolsMgr *panelTools = m_mouseInput->tools();
        panelTools->currentTool = m_mouseInput->spotlightTool();
        panelTools->toolCode = ezToolsMgr::Spotlight;
        panelTools->setToolShade(value);
    }
    m_board->setToolShade(value);
    update();
}

void Widget::respond_exitTools()
{
    m_board->exitTools();
    update();
}

// Only an unfinished object needs work: its drawing is cancelled, with a repaint if there was
// something to cancel.
void Widget::finishObject(bool finished)
{
    if (finished)
        return;
    if (m_board->cancelDrawing())
        update();
}

void Widget::slotState(int mode)
{
    m_board->setMode(mode);
    update();
}

void Widget::mSetGraphColor()
{
    setMessageBoxActive(true);
    const QColor colour = QColorDialog::getColor(m_board->penStyle().colour, this,
                                                 tr("Color Setting"));
    setMessageBoxActive(false);
    // Cancelling the dialog yields an invalid colour, and the pen stays as it is.
    if (!colour.isValid())
        return;
    m_board->setPenColor(colour);
    // The compass takes the whole pen style, so this must follow setPenColor() or it would get the
    // old colour.
    if (jhGui *compass = m_board->compass())
        compass->setPenParams(m_board->penStyle());
}

void Widget::respond_PrintScreen(QString file)
{
    m_board->insertImage(file, QPoint(100, 100));
    if (m_panel)
        m_panel->selectDefaultTool();
    update();
}

// Switches between 1 and 0; any value other than 1 becomes 1. Both files get the new value, and
// sync() writes it out at once. Texts already on screen are not changed here.
void Widget::reTransLange()
{
    const int next = LanguageSet == 1 ? 0 : 1;
    // The start-up reads the program folder's file; the translations folder keeps a copy.
    for (const QString &name : {QStringLiteral("translations/languageConf.ini"),
                                QStringLiteral("languageConf.ini")}) {
        QSettings settings(WorkDirPath + name, QSettings::IniFormat);
        settings.setValue(QStringLiteral("LANGUAGESET"), next);
        settings.sync();
    }
    LanguageSet = next;
}

bool Widget::mShortcutChange()
{
    // The handwriting panel and the equation window answer for themselves while open;
    // without either there is nothing to send.
    if (m_equation)
        m_equation->SendSlot();
    if (m_hwr)
        return mCommitMainWin();
    return true;
}
