/*
 * Moves, turns and draws an instrument held as a bounding box, a pivot and an angle. The pointer
 * methods work by differences from lastPos, so a press has to reach them before the first move.
 * Dragging shifts the box, pivot and outline together, while turning changes just the angle, which
 * paint applies about the pivot. A subclass that changes the bounds must rebuild the outline,
 * since hit tests and painting read it.
 */
#include "tools/jhTool.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <cmath>

jhTool::jhTool()
    : outline(4)
{
}

jhTool::~jhTool() = default;

bool jhTool::mouseInput(QMouseEvent *, int)
{
    return false;
}

bool jhTool::dragInput(QMouseEvent *event)
{
    if (!event)
        return false;
    if (event->type() == QEvent::MouseMove) {
        const QPoint by = event->pos() - lastPos;
        boundLeft += by.x();
        boundRight += by.x();
        boundTop += by.y();
        boundBottom += by.y();
        pivot += by;
        outline.translate(by);
    }
    lastPos = event->pos();
    return history.recordStep(event, 4);
}

bool jhTool::turnInput(QMouseEvent *event)
{
    if (!event)
        return false;
    if (event->type() == QEvent::MouseMove) {
        const QPointF from = QPointF(lastPos - pivot);
        const QPointF to = QPointF(event->pos() - pivot);
        if (!from.isNull() && !to.isNull()) {
            const double by = (std::atan2(to.y(), to.x()) - std::atan2(from.y(), from.x()))
                              * 180 / 3.1415926;
            // Adding 360 before fmod keeps the angle in 0 to 360: turn 10 and by -20 give 350. It
            // also absorbs the jump of atan2 at 180 degrees, where by = -350 has the same effect
            // as +10.
            turn = std::fmod(turn + by + 360, 360);
        }
    }
    lastPos = event->pos();
    return history.recordStep(event, 5);
}

bool jhTool::pivotInput(QMouseEvent *event)
{
    if (!event)
        return false;
    // The inverse of the rotation in paint: the same pivot with the opposite angle.
    QTransform undo;
    undo.translate(pivot.x(), pivot.y());
    undo.rotate(-turn);
    undo.translate(-pivot.x(), -pivot.y());
    transformChanged(undo.map(lastPos));
    return event->type() == QEvent::MouseButtonRelease;
}

void jhTool::paint(QPainter *painter)
{
    if (!painter)
        return;
    painter->save();
    painter->translate(pivot);
    painter->rotate(turn);
    painter->translate(-pivot);
    painter->setPen(QPen(penColour, penWidth, Qt::PenStyle(penStyle)));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(outline);
    painter->restore();
}

void jhTool::transformChanged(const QPoint &)
{
}

int jhTool::hitTest(int x, int y)
{
    if (std::abs(x - pivot.x()) <= 8 && std::abs(y - pivot.y()) <= 8)
        return PivotPart;
    return outline.containsPoint(QPoint(x, y), Qt::OddEvenFill) ? Body : NoPart;
}

void jhTool::updateBounds()
{
    outlineFromBounds();
    // The pivot returns to the middle of the box, so a subclass with a pivot of its own has to
    // override this.
    pivot = QPoint((boundLeft + boundRight) / 2, (boundTop + boundBottom) / 2);
}

void jhTool::outlineFromBounds()
{
    outline = QPolygon({QPoint(boundLeft, boundTop), QPoint(boundRight, boundTop),
                        QPoint(boundRight, boundBottom), QPoint(boundLeft, boundBottom)});
}
