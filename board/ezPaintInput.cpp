// Moving, rotating and the bookkeeping of resizing by the selection handles.
#include "board/ezPaint.h"

#include <QMouseEvent>

namespace {
const int MultipleSelectionType = 428;
}

// Moves the item by the difference between successive pointer positions: a pointer going from x 10
// to 14 to 20 shifts it by 4 and then by 6. The press must come first to set the starting point.
// Only a release can return true.
bool ezPaint::dragEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_moved = false;
        m_lastPointer = pos;
        if (!m_rerunning) {
            m_history.beginRecord(ezOpRecord::Moved);
            m_history.addStep(pos.x(), pos.y(), QEvent::MouseButtonPress);
        }
        return false;
    case QEvent::MouseMove: {
        m_moved = true;
        const QPoint d = pos - m_lastPointer;
        m_lastPointer = pos;
        m_startPoint += d;
        m_topLeft += d;
        m_bottomRight += d;
        recentre();
        updateFrame();
        // A replay moves the item but adds neither to the offset nor to the history.
        if (!m_rerunning) {
            m_moveOffset += d;
            m_history.addStep(pos.x(), pos.y(), QEvent::MouseMove);
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        return closeGesture([&] { m_history.addStep(pos.x(), pos.y(), QEvent::MouseButtonRelease); });
    default:
        return false;
    }
}

bool ezPaint::rotateEvent(QMouseEvent *event)
{
    if (m_typeCode == MultipleSelectionType)
        return false;
    const QPoint pos = event->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_moved = false;
        if (!m_rerunning) {
            // The handle point, not the pointer: undo moves the pointer back there.
            const QPoint handle = m_framePoints[FrameRotateHandle];
            m_history.beginRecord(ezOpRecord::Rotated);
            m_history.addStep(handle.x(), handle.y(), QEvent::MouseButtonPress);
        }
        return false;
    case QEvent::MouseMove: {
        m_moved = true;
        m_rotationPointer = pos;
        // The reference is the top middle of the unrotated box, so each move gives a complete
        // angle instead of adding to the last one. Rounding does not build up, and undo can
        // restore an angle with a single move.
        const QPoint topMiddle((m_topLeft.x() + m_bottomRight.x()) / 2, m_topLeft.y());
        m_angle = rotationAngle(m_rotationCentre, topMiddle, m_rotationPointer);
        updateFrame();
        if (!m_rerunning)
            m_history.addStep(pos.x(), pos.y(), QEvent::MouseMove);
        return false;
    }
    case QEvent::MouseButtonRelease:
        return closeGesture([&] { m_history.addStep(pos.x(), pos.y(), QEvent::MouseButtonRelease); });
    default:
        return false;
    }
}

// Shared end of drag, rotation and resize. A live gesture without any move drops its open record
// and returns false, so a plain click leaves nothing to undo. releaseSteps runs only for a live
// gesture that moved, just before the commit. In a replay the answer is true and the history stays
// untouched.
bool ezPaint::closeGesture(const std::function<void()> &releaseSteps)
{
    const bool moved = m_moved;
    m_moved = false;
    if (m_rerunning)
        return true;
    if (!moved) {
        m_history.discardRecord();
        return false;
    }
    releaseSteps();
    m_history.commitRecord();
    return true;
}

// A press or double click opens the record and a release commits it, so the steps in between must
// arrive in that order.
void ezPaint::recordDrawingStep(const QPoint &pos, int type)
{
    if (m_rerunning)
        return;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        m_history.beginRecord(ezOpRecord::Drawn);
    m_history.addStep(pos.x(), pos.y(), type);
    if (type == QEvent::MouseButtonRelease)
        m_history.commitRecord();
}

bool ezPaint::cornerResizeEvent(QMouseEvent *event, int corner)
{
    return trackResize(event, corner, ezOpRecord::CornerResize);
}

bool ezPaint::edgeResizeEvent(QMouseEvent *event, int edge)
{
    return trackResize(event, edge, ezOpRecord::EdgeResize);
}

bool ezPaint::trackResize(QMouseEvent *event, int handle, int kind)
{
    const QPoint pos = event->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        m_moved = false;
        // Keeps the centre as it was before the resize changes the box.
        m_resizePivot = m_rotationCentre;
        QPoint grabbed(0, 0);
        if (handle == 0)
            grabbed = m_framePoints[FrameTopLeft];
        else if (handle == 2)
            grabbed = m_framePoints[FrameBottomRight];
        m_lastPointer = mapToItem(grabbed.x(), grabbed.y());
        if (!m_rerunning) {
            buildControlPoints();
            m_history.beginRecord(kind);
            // undoRedoResize subtracts this count to find where the gesture ends, so it must equal
            // the number of control points appended on release. The list therefore has to stay
            // unchanged until then.
            m_history.addStep(handle, m_controlPoints.size(), 0);
            m_history.addStep(m_lastPointer.x(), m_lastPointer.y(), QEvent::MouseButtonPress);
        }
        return false;
    }
    case QEvent::MouseMove:
        m_moved = true;
        // The position is recorded before mapToItem converts it, because redo and replay send it
        // back through an event and it is mapped again there.
        if (!m_rerunning)
            m_history.addStep(pos.x(), pos.y(), QEvent::MouseMove);
        m_lastPointer = mapToItem(pos.x(), pos.y());
        updateFrame();
        return false;
    case QEvent::MouseButtonRelease:
        // For handles 0 and 2 the release step holds the frame corner as it ended up, not the
        // pointer. Other handles get no release step, and their control points follow the last
        // move directly.
        return closeGesture([&] {
            if (handle == 0 || handle == 2) {
                const QPoint p = m_framePoints[handle == 0 ? FrameTopLeft : FrameBottomRight];
                m_history.addStep(p.x(), p.y(), QEvent::MouseButtonRelease);
            }
            for (const QPoint &p : qAsConst(m_controlPoints))
                m_history.addStep(p.x(), p.y(), 0);
            m_controlPoints.clear();
        });
    default:
        return false;
    }
}
