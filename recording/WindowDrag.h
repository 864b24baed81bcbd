#ifndef WINDOWDRAG_H
#define WINDOWDRAG_H

#include <QPoint>

class QMouseEvent;
class QWidget;

// Moving a frameless window by dragging it with the left mouse button: the press keeps
// the pointer's place in the window, and while the left button alone is held the
// window follows so that this place stays under the pointer. Other buttons do nothing.
class WindowDrag
{
public:
    // True when the press started a drag.
    bool press(QMouseEvent *event, const QWidget *window);
    // The window's new top-left corner; false when no drag is going on.
    bool move(QMouseEvent *event, QPoint *corner) const;
    // True when a drag ended here; corner as for move.
    bool release(QMouseEvent *event, QPoint *corner);
    bool dragging() const { return m_dragging; }

    // The cloud windows keep their top at least 10 pixels above the work area's bottom,
    // so the title strip stays reachable.
    static bool inWorkArea(const QPoint &corner, int workAreaHeight)
    {
        return corner.y() <= workAreaHeight - 10;
    }

private:
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_startCorner;
};

#endif
