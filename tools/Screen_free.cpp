/*
 * Covers the board outside an opening whose four edges move independently. Until a handle is
 * pressed, side is NoSide and each drawing sets the opening to the whole board; the press ends
 * that, and moves then change the edges that draw fills around.
 */
#include "tools/Screen_free.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The opening keeps more than this between opposite edges.
const int FreeCurtainGap = 81;
}

Screen_free::Screen_free(int width, int height)
    : Screen(width, height)
{
}

int Screen_free::hitTest(int x, int y) const
{
    const int handle = screenHandleAt(x, y, left, top, right, bottom);
    return handle >= 0 ? handle : InOpening;
}

bool Screen_free::handleInput(QMouseEvent *event, int handle)
{
    if (event && handle >= TopHandle && handle <= RightHandle) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Side values are the handle codes plus one, because 0 means that nothing was grabbed.
            side = handle + 1;
        } else if (event->type() == QEvent::MouseMove) {
            dragEdge(handle, event->pos().x(), event->pos().y(), FreeCurtainGap);
            // Runs after a refused drag too, which is why the answer of dragEdge isn't needed.
            snapEdge(handle);
        }
    }
    return ezTools::handleInput(event, handle);
}

void Screen_free::draw(QPainter *painter, QPixmap)
{
    if (!painter)
        return;
    if (side == NoSide) {
        openWholeBoard();
        drawHandles(painter, 38);
        return;
    }
    const int w = boardWidth;
    const int h = boardHeight;
    painter->fillRect(QRect(0, 0, w, top), curtainColour);
    painter->fillRect(QRect(0, bottom, w, h - bottom), curtainColour);
    // The side strips take the full height, so the corners are filled twice.
    painter->fillRect(QRect(0, 0, left, h), curtainColour);
    painter->fillRect(QRect(right, 0, w - right, h), curtainColour);
    drawHandles(painter, 33);
}
