/*
 * Pulls a single curtain in from one board edge and lets it be scribbled on. The side value is the
 * lock: a press on a handle sets it, hitTest and draw obey it, and dragLockedEdge clears it when
 * the curtain is pushed back. Scribbles go into the board-sized curtainPicture in board
 * coordinates, and draw shows just the part that the curtain covers.
 */
#include "tools/Screen_unila.h"

#include "board/TrailPath.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const int OneSidedCurtainGap = 38;
const int OneSidedCurtainFree = 13;
}

Screen_unila::Screen_unila(int width, int height)
    : Screen(width, height)
{
}

// Defined here because the unique_ptr needs the complete TrailPath, which the header only
// declares.
Screen_unila::~Screen_unila() = default;

int Screen_unila::hitTest(int x, int y) const
{
    // Once a curtain is pulled, only its own handle takes the pointer.
    const int allowed = side == NoSide ? 0xf
                        : side <= RightSide ? 1 << (side - 1)
                                            : 0;
    const int handle = screenHandleAt(x, y, left, top, right, bottom, allowed);
    if (handle >= 0)
        return handle;
    const bool inOpening = left < x && x < right && top < y && y < bottom;
    return inOpening ? InOpening : OnCurtain;
}

void Screen_unila::dragLockedEdge(int handle, int x, int y)
{
    // The places before the move tell pushing back from pulling out. With top at 20, y = 12 frees
    // the curtain; with top at 0, y = 5 is just as near the board edge but keeps it locked.
    const int oldTop = top;
    const int oldBottom = bottom;
    const int oldLeft = left;
    const int oldRight = right;
    dragEdge(handle, x, y, OneSidedCurtainGap);
    // Pushed back to its board edge, the curtain lets the other handles go again.
    bool freed = false;
    switch (handle) {
    case TopHandle:
        freed = top <= OneSidedCurtainFree && y <= oldTop;
        break;
    case BottomHandle:
        freed = bottom + OneSidedCurtainFree >= boardHeight && y > oldBottom;
        break;
    case LeftHandle:
        freed = left <= OneSidedCurtainFree && x <= oldLeft;
        break;
    case RightHandle:
        freed = right + OneSidedCurtainFree >= boardWidth && x > oldRight;
        break;
    default:
        break;
    }
    // No snapping is needed: with NoSide the next drawing opens the whole board and so puts the
    // edge back.
    if (freed)
        side = NoSide;
}

bool Screen_unila::handleInput(QMouseEvent *event, int handle)
{
    ensureCurtainPicture();
    if (event) {
        const bool isHandle = handle >= TopHandle && handle <= RightHandle;
        if (event->type() == QEvent::MouseButtonPress) {
            if (isHandle)
                side = handle + 1;
            // A press on the curtain itself is left out, so it keeps the scribbles.
            if (isHandle || handle == InOpening)
                curtainPicture.fill(curtainColour);
        } else if (event->type() == QEvent::MouseMove && isHandle) {
            dragLockedEdge(handle, event->pos().x(), event->pos().y());
        }
    }
    return ezTools::handleInput(event, handle);
}

bool Screen_unila::mouseInput(QMouseEvent *event)
{
    ensureCurtainPicture();
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_trail = std::make_unique<TrailPath>(event->pos().x(), event->pos().y());
            break;
        case QEvent::MouseMove:
            // Without a press there is no trail, and a board without a size has no picture to
            // paint on.
            if (m_trail && !curtainPicture.isNull()) {
                m_trail->addEvent(event);
                // A painter only for the segment: one left open would keep the picture
                // from being refilled when the scribbles are wiped.
                QPainter painter(&curtainPicture);
                m_trail->paint(&painter);
            }
            break;
        case QEvent::MouseButtonRelease:
            m_trail.reset();
            break;
        default:
            break;
        }
    }
    return ezTools::mouseInput(event);
}

void Screen_unila::draw(QPainter *painter, QPixmap)
{
    if (!painter)
        return;
    ensureCurtainPicture();
    const int w = boardWidth;
    const int h = boardHeight;
    QRect shown;
    // The two edges beside the curtain go back to the board's, so it spans the full side and its
    // handle sits in the middle. With top = 200 on a 1000 by 600 board, shown is 1000 by 200 from
    // the origin.
    switch (side) {
    case TopSide:
        left = 0;
        right = w;
        shown = QRect(left, 0, right - left, top);
        break;
    case BottomSide:
        left = 0;
        right = w;
        shown = QRect(left, bottom, right - left, h - bottom);
        break;
    case LeftSide:
        top = 0;
        bottom = h;
        shown = QRect(0, top, left, bottom - top);
        break;
    case RightSide:
        top = 0;
        bottom = h;
        shown = QRect(right, top, w - right, bottom - top);
        break;
    default:
        openWholeBoard();
        drawHandles(painter, 38);
        return;
    }
    painter->setClipRect(shown);
    // Drawn at the origin under a clip, the scribbles keep their place on the board while the
    // curtain's edge moves.
    painter->drawPixmap(0, 0, curtainPicture);
    // The handle lies on the opening's side of the edge, outside the clip, so clipping must end
    // first.
    painter->setClipping(false);
    switch (side) {
    case TopSide:
        drawUp(painter);
        break;
    case BottomSide:
        drawDown(painter, 38);
        break;
    case LeftSide:
        drawLeft(painter);
        break;
    // Just RightSide gets here, as the first switch has returned for the other values.
    default:
        painter->drawRect(QRect(QPoint(right - 38, midY() - 36), QPoint(right - 1, midY() + 36)));
        drawRight(painter, 38);
        break;
    }
}
