/*
 * Moves and resizes one block; here the four edges bound the covered part, not the opening. Handle
 * drags change single edges in handleInput, while drags from inside collect in pending through
 * mouseInput. Either draw or the button's release takes pending up, whichever comes first.
 */
#include "tools/Screen_volunt.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const int MovableCurtainGap = 81;
}

Screen_volunt::Screen_volunt(int width, int height)
    : Screen(width, height)
{
}

int Screen_volunt::hitTest(int x, int y) const
{
    const int handle = screenHandleAt(x, y, left, top, right, bottom);
    if (handle >= 0)
        return handle;
    // The block's own border counts as curtain, unlike the strict handle zones.
    const bool inBlock = left <= x && x <= right && top <= y && y <= bottom;
    return inBlock ? OnCurtain : InOpening;
}

// Limits the size, not the place, since a moved block may hang over the board. On a board 600 high
// with top at 100, a bottom handle at 750 would make 650 and is refused. An unknown handle is
// refused as well.
bool Screen_volunt::growsPastBoard(int handle, int x, int y) const
{
    switch (handle) {
    case TopHandle:
        return bottom - y > boardHeight;
    case BottomHandle:
        return y - top > boardHeight;
    case LeftHandle:
        return right - x > boardWidth;
    case RightHandle:
        return x - left > boardWidth;
    default:
        return true;
    }
}

bool Screen_volunt::handleInput(QMouseEvent *event, int handle)
{
    if (event && handle >= TopHandle && handle <= RightHandle) {
        const int x = event->pos().x();
        const int y = event->pos().y();
        if (event->type() == QEvent::MouseButtonPress) {
            side = handle + 1;
        } else if (event->type() == QEvent::MouseMove) {
            if (!growsPastBoard(handle, x, y))
                dragEdge(handle, x, y, MovableCurtainGap);
            snapEdge(handle);
        }
    }
    return ezTools::handleInput(event, handle);
}

bool Screen_volunt::mouseInput(QMouseEvent *event)
{
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            side = Inside;
            lastPos = event->pos();
            break;
        case QEvent::MouseMove:
            // A press at (100, 100) and a move to (130, 90) give (-30, 10); subtracting that
            // shifts the block 30 right and 10 up.
            pending += lastPos - event->pos();
            lastPos = event->pos();
            break;
        case QEvent::MouseButtonRelease:
            // Moves that no drawing took up yet still count: the block ends where the
            // pointer let go, however often the board was painted on the way.
            applyPending();
            break;
        default:
            break;
        }
    }
    return ezTools::mouseInput(event);
}

// Opposite edges shift alike, so the size holds. Clearing pending keeps a movement from counting
// twice when both draw and the release call this.
void Screen_volunt::applyPending()
{
    left -= pending.x();
    right -= pending.x();
    top -= pending.y();
    bottom -= pending.y();
    pending = QPoint();
}

void Screen_volunt::draw(QPainter *painter, QPixmap)
{
    if (!painter)
        return;
    if (side == NoSide)
        openWholeBoard();
    else if (side == Inside)
        applyPending();
    painter->fillRect(QRect(left, top, right - left, bottom - top), curtainColour);
    drawHandles(painter, 38);
}
