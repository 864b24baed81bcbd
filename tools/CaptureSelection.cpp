/*
 * Keeps a selection rectangle while it is drawn and moved. A drag calls setStartPoint first,
 * because setEndPoint orders the corners from that anchor.
 */
#include "tools/CaptureSelection.h"

#include <QtGlobal>

void CaptureSelection::init(int width, int height)
{
    m_boundWidth = width;
    m_boundHeight = height;
    m_topLeft = m_bottomRight = m_startPoint = m_endPoint = QPoint(-1, -1);
}

void CaptureSelection::setStartPoint(int x, int y)
{
    m_startPoint = QPoint(x, y);
}

void CaptureSelection::setEndPoint(int x, int y)
{
    m_endPoint = QPoint(x, y);
    m_topLeft = QPoint(qMin(m_startPoint.x(), x), qMin(m_startPoint.y(), y));
    m_bottomRight = QPoint(qMax(m_startPoint.x(), x), qMax(m_startPoint.y(), y));
}

void shiftWithin(int low, int high, int d, int bound, int *newLow, int *newHigh)
{
    // Stops at the low edge with the size kept: 10 to 50 moved by -30 becomes 0 to 40.
    const int shift = low + d < 0 ? -low : d;
    int l = low + shift;
    int h = high + shift;
    if (h > bound) {
        const int excess = h - bound;
        h = bound;
        // With bound 100, 60 to 90 moved by 20 reaches 110 and is pushed back to 70 to 100. Only a
        // range longer than the bound shrinks.
        l = qMax(0, l - excess);
    }
    *newLow = l;
    *newHigh = h;
}

void CaptureSelection::moveBy(int dx, int dy)
{
    int l, r, t, b;
    shiftWithin(left(), right(), dx, m_boundWidth, &l, &r);
    shiftWithin(top(), bottom(), dy, m_boundHeight, &t, &b);
    m_topLeft = QPoint(l, t);
    m_bottomRight = QPoint(r, b);
    m_startPoint = m_topLeft;
    m_endPoint = m_bottomRight;
}
