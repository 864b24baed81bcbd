// Dragging the panel, docking it at a screen edge and the floating button.
#include "desktop/DeskTopWidget.h"

#include "board/Widget.h"
#include "main/ProgramGlobals.h"
#include "tools/QPenColorLab.h"
#include "tools/topToolButton.h"

#include <QApplication>
#include <QMouseEvent>

// Three placement functions turn cursor, panel and button coordinates into top-left corners, and
// the panel's mouse handlers and show or hide slots act on them. A press stores the grab point and
// refreshes the screen size; a move shifts the panel and, once the cursor is within 3 pixels of a
// screen edge, docks it, which swaps the panel for the floating button. hideorshowwindow and
// showMainWindow swap them back. createFloatButton must have run before a move, a dock or a swap,
// since they use m_floatBtn without a null check.
bool dockButtonPlace(int gx, int gy, int screenW, int screenH, int buttonW, int buttonH, QPoint *place)
{
    QPoint at;
    // The edges are tested left, top, right, bottom, so a corner belongs to the first match: (2,
    // 2) docks as left.
    if (gx <= 3) {
        at = QPoint(gx, gy + buttonH > screenH ? screenH - buttonH : gy);
    } else if (gy <= 3) {
        at = QPoint(gx + buttonW > screenW ? screenW - buttonW : gx, gy);
    } else if (gx >= screenW - 3) {
        // On a 1920 wide screen with a 60 wide button, a cursor at x 1918 gives 1858.
        at = QPoint(gx - buttonW, gy + buttonH > screenH ? screenH - buttonH : gy);
    } else if (gy >= screenH - 3) {
        at = QPoint(gx + buttonW > screenW ? screenW - buttonW : gx, gy - buttonH);
    } else {
        return false;
    }
    *place = at;
    return true;
}

QPoint floatButtonPlace(const QPoint &panel, int screenW, int screenH, int buttonW, int buttonH)
{
    const int px = panel.x();
    const int py = panel.y();
    if (px < 0)
        return QPoint(0, py < 0 ? 0 : py);
    if (py < 0)
        return QPoint(px, 0);
    if (px + buttonW > screenW)
        return QPoint(screenW - buttonW, py + buttonH > screenH ? screenH - buttonH : py);
    if (py + buttonH > screenH)
        return QPoint(px + 170, screenH - buttonH);
    return panel;
}

// Only the right and bottom edges are clamped: a 224 wide panel for a button at x 1800 on a 1920
// screen lands at 1696.
QPoint panelPlaceAtButton(const QPoint &button, int screenW, int screenH, int panelW, int panelH)
{
    return QPoint(button.x() + panelW > screenW ? screenW - panelW : button.x(),
                  button.y() + panelH > screenH ? screenH - panelH : button.y());
}

void DeskTopWidget::createFloatButton()
{
    m_floatBtn = new topToolButton(QPixmap(m_floatBtnPicture), this, this);
    m_floatBtn->setAttribute(Qt::WA_TranslucentBackground);
    m_floatBtn->setAttribute(Qt::WA_QuitOnClose, false);
    m_floatBtn->move(ScreenWidth / 8 * 7, ScreenHeight / 4);
    m_floatBtn->hide();
}

void DeskTopWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_board && m_board->penColorLab() && !m_board->penColorLab()->isHidden())
        m_board->penColorLab()->sltHidePenColorLab();
    if (event->button() != Qt::LeftButton)
        return;
    updateScreenSize();
    // Kept in panel coordinates, so that mouseMoveEvent can subtract it from the global cursor
    // position.
    m_pressPos = event->pos();
    m_dragging = true;
}

void DeskTopWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void DeskTopWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton || !m_dragging)
        return;
    const QPoint cursor = event->globalPos();
    move(cursor - m_pressPos);
    QPoint place;
    if (dockButtonPlace(cursor.x(), cursor.y(), ScreenWidth, ScreenHeight, m_floatBtn->width(),
                        m_floatBtn->height(), &place))
        dockAt(place);
}

void DeskTopWidget::dockAt(const QPoint &buttonPlace)
{
    hide();
    m_floatBtn->move(buttonPlace);
    m_floatBtn->show();
    // With the panel hidden, closing the last other window would otherwise end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

void DeskTopWidget::moveToFloatButton()
{
    move(panelPlaceAtButton(m_floatBtn->pos(), ScreenWidth, ScreenHeight, width(), height()));
}

void DeskTopWidget::placeFloatButton()
{
    m_floatBtn->move(floatButtonPlace(pos(), ScreenWidth, ScreenHeight, m_floatBtn->width(),
                                      m_floatBtn->height()));
}

void DeskTopWidget::hideorshowwindow()
{
    if (isHidden()) {
        moveToFloatButton();
        move(panelPlaceAtButton(pos(), ScreenWidth, ScreenHeight, width(), height()));
        show();
        raise();
        m_floatBtn->hide();
        QApplication::setQuitOnLastWindowClosed(true);
        return;
    }
    placeFloatButton();
    const QPoint at = m_floatBtn->pos();
    // The button's own size is passed as the panel size to pull back the shift of 170 in
    // floatButtonPlace: x 1970 on a 1920 screen with a 60 wide button becomes 1860.
    dockAt(panelPlaceAtButton(at, ScreenWidth, ScreenHeight, m_floatBtn->width(), m_floatBtn->height()));
}

void DeskTopWidget::showMainWindow()
{
    if (isHidden()) {
        m_floatBtn->hide();
        moveToFloatButton();
        show();
    } else {
        moveToFloatButton();
    }
    raise();
}
