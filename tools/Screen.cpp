/*
 * Keeps the four edges that the curtains share, and tests, moves and draws the handles on them. A
 * pointer position becomes a handle code in screenHandleAt; a curtain passes that code to dragEdge
 * and then, if it wants snapping, to snapEdge, and the draw functions read the edges afterwards.
 * The edges are board coordinates, and the handles sit at the middle of each edge, so moving one
 * edge also shifts the handles on the two edges beside it.
 */
#include "tools/Screen.h"

#include <QPainter>

namespace {
const int ScreenHandleZone = 36;
const int ScreenSnap = 13;
}

// Comparisons are strict, so a point exactly on an edge misses. With edges 0, 0, 1000, 600 the top
// handle takes x 465 to 535 and y 1 to 35.
int screenHandleAt(int x, int y, int left, int top, int right, int bottom, int allowed)
{
    const int mx = (left + right) / 2;
    const int my = (top + bottom) / 2;
    const bool acrossMiddle = mx - ScreenHandleZone < x && x < mx + ScreenHandleZone;
    const bool alongMiddle = my - ScreenHandleZone < y && y < my + ScreenHandleZone;
    const bool hits[4] = {
        acrossMiddle && top < y && y < top + ScreenHandleZone,
        acrossMiddle && bottom - ScreenHandleZone < y && y < bottom,
        alongMiddle && left < x && x < left + ScreenHandleZone,
        alongMiddle && right - ScreenHandleZone < x && x < right,
    };
    // In a small opening the zones overlap and the lowest code wins: with edges 0, 0, 82, 82 the
    // point (20, 20) hits top and left, and top is returned.
    for (int k = 0; k < 4; ++k) {
        if ((allowed & (1 << k)) && hits[k])
            return k;
    }
    return -1;
}

Screen::Screen(int width, int height)
    : ezTools(width, height)
    , right(width)
    , bottom(height)
    , horizontalBar(QStringLiteral(":/images/screen_horizontal.png"))
    , verticalBar(QStringLiteral(":/images/screen_vertical.png"))
    , upArrow(QStringLiteral(":/images/screen_up.png"))
    , downArrow(QStringLiteral(":/images/screen_down.png"))
    , leftArrow(QStringLiteral(":/images/screen_left.png"))
    , rightArrow(QStringLiteral(":/images/screen_right.png"))
{
}

void Screen::ensureCurtainPicture()
{
    // The board builds every curtain at start; only a scribbled-on one needs the picture.
    if (curtainPicture.isNull() && boardWidth > 0 && boardHeight > 0) {
        curtainPicture = QPixmap(boardWidth, boardHeight);
        curtainPicture.fill(curtainColour);
    }
}

void Screen::openWholeBoard()
{
    left = 0;
    top = 0;
    right = boardWidth;
    bottom = boardHeight;
}

void Screen::drawUp(QPainter *painter)
{
    // The bar starts where the handle's hit zone starts, 36 px left of the middle.
    const QPoint at(midX() - 36, top);
    painter->drawPixmap(at, horizontalBar);
    painter->drawPixmap(at, upArrow);
}

void Screen::drawDown(QPainter *painter, int inset)
{
    const QPoint at(midX() - 36, bottom - inset);
    painter->drawPixmap(at, horizontalBar);
    painter->drawPixmap(at, downArrow);
}

void Screen::drawLeft(QPainter *painter)
{
    const QPoint at(left, midY() - 36);
    painter->drawPixmap(at, verticalBar);
    painter->drawPixmap(at, leftArrow);
}

void Screen::drawRight(QPainter *painter, int inset)
{
    const QPoint at(right - inset, midY() - 36);
    painter->drawPixmap(at, verticalBar);
    painter->drawPixmap(at, rightArrow);
}

void Screen::drawHandles(QPainter *painter, int inset)
{
    drawUp(painter);
    drawDown(painter, inset);
    drawLeft(painter);
    drawRight(painter, inset);
}

// A refused move leaves the edge where it was rather than at the nearest allowed place. With
// bottom 600 and gap 81, y = 518 is taken and y = 519 refused. Nothing here keeps the edge on the
// board.
bool Screen::dragEdge(int handle, int x, int y, int gap)
{
    switch (handle) {
    case TopHandle:
        if (!(y < bottom - gap))
            return false;
        top = y;
        return true;
    case BottomHandle:
        if (!(top < y - gap))
            return false;
        bottom = y;
        return true;
    case LeftHandle:
        if (!(x < right - gap))
            return false;
        left = x;
        return true;
    case RightHandle:
        if (!(left < x - gap))
            return false;
        right = x;
        return true;
    default:
        return false;
    }
}

// Also brings back an edge dragged past the board, since the tests have no outer limit. On a board
// 600 high, bottom 587 or 620 becomes 600, while 586 stays.
void Screen::snapEdge(int handle)
{
    switch (handle) {
    case TopHandle:
        if (top <= ScreenSnap)
            top = 0;
        break;
    case BottomHandle:
        if (bottom + ScreenSnap >= boardHeight)
            bottom = boardHeight;
        break;
    case LeftHandle:
        if (left <= ScreenSnap)
            left = 0;
        break;
    case RightHandle:
        if (right + ScreenSnap >= boardWidth)
            right = boardWidth;
        break;
    default:
        break;
    }
}
