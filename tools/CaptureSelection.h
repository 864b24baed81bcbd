#ifndef CAPTURESELECTION_H
#define CAPTURESELECTION_H

#include <QPoint>

// The rectangle of the region overlay as two anchor points and their normalised corners.
// Right and bottom lie one past the last covered pixel.
class CaptureSelection
{
public:
    // Bounds of a move; all four points become (-1, -1).
    void init(int width, int height);
    // The fixed anchor of the next drag; the corners stay as they are.
    void setStartPoint(int x, int y);
    // The moving anchor; the corners follow.
    void setEndPoint(int x, int y);
    // Moves the rectangle within the bounds; the anchors become the corners.
    void moveBy(int dx, int dy);

    QPoint topLeft() const { return m_topLeft; }
    QPoint bottomRight() const { return m_bottomRight; }
    QPoint startPoint() const { return m_startPoint; }
    QPoint endPoint() const { return m_endPoint; }
    int boundWidth() const { return m_boundWidth; }
    int boundHeight() const { return m_boundHeight; }

    int left() const { return m_topLeft.x(); }
    int top() const { return m_topLeft.y(); }
    int right() const { return m_bottomRight.x(); }
    int bottom() const { return m_bottomRight.y(); }
    int width() const { return right() - left(); }
    int height() const { return bottom() - top(); }

private:
    QPoint m_topLeft;
    QPoint m_bottomRight;
    QPoint m_startPoint;
    QPoint m_endPoint;
    int m_boundWidth = 0;
    int m_boundHeight = 0;
};

// One axis of a move: the new low and high edges for a shift of d within [0, bound].
void shiftWithin(int low, int high, int d, int bound, int *newLow, int *newHigh);

#endif
