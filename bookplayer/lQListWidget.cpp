/*
 * Moves the current cover one row for a wheel event of exactly 180 and builds page steps out of
 * such events. The signals lPre and lNext lead to Pre() and Next(), which take a count from
 * ShelfRules and let step() feed that many events to wheelEvent(). Presses and double clicks are
 * reported by signals, and keys are ignored, so they pass to the parent.
 */
#include "bookplayer/lQListWidget.h"

#include "bookplayer/ShelfRules.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {
// Only these wheel steps move the current cover: the page steps hand them to the view,
// and the ordinary 120 of a wheel notch scrolls nothing.
constexpr int CoverWheelStep = 180;
}

lQListWidget::lQListWidget(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &lQListWidget::lPre, this, &lQListWidget::Pre);
    connect(this, &lQListWidget::lNext, this, &lQListWidget::Next);
}

void lQListWidget::Pre()
{
    step(CoverWheelStep, ShelfRules::preSteps(currentRow()));
}

void lQListWidget::Next()
{
    step(-CoverWheelStep, ShelfRules::nextSteps(currentRow()));
}

void lQListWidget::step(int delta, int count)
{
    // Steps past either end leave the row alone: with 20 covers, 15 steps from row 12 stop at row
    // 19. lSelectItem is still emitted for every step.
    for (int i = 0; i < count; ++i) {
        QWheelEvent wheel(QPointF(391, 212), mapToGlobal(QPoint(391, 212)), QPoint(), QPoint(0, delta),
                          Qt::MiddleButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        wheelEvent(&wheel);
    }
}

void lQListWidget::mousePressEvent(QMouseEvent *event)
{
    // This test must come before the base handler, which makes the pressed cover current;
    // afterwards a first press on any cover would count as one on the current cover.
    const QListWidgetItem *current = currentItem();
    if (current && visualItemRect(current).contains(event->pos()))
        emit lGetSelectItem();
    QListWidget::mousePressEvent(event);
    emit lSelectItem();
    emit updateListPage();
}

void lQListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void lQListWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit lGetSelectItem();
    QListWidget::mouseDoubleClickEvent(event);
}

void lQListWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void lQListWidget::enterEvent(QEvent *event)
{
    event->accept();
}

void lQListWidget::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta != CoverWheelStep && delta != -CoverWheelStep) {
        event->ignore();
        return;
    }
    event->accept();
    const int row = currentRow();
    // A negative delta goes forward. With no current row (-1), the first step forward selects row
    // 0 if there is one.
    if (delta < 0 && row < count() - 1)
        setCurrentRow(row + 1);
    else if (delta > 0 && row > 0)
        setCurrentRow(row - 1);
    emit lSelectItem();
}

void lQListWidget::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}
