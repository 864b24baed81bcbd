#ifndef SHAPERESIZE_H
#define SHAPERESIZE_H

#include <QPoint>
#include <QPointF>

// What the shapes share when their selection handles resize them.

// numerator / denominator, 0 for a zero denominator.
float ratioOrZero(float numerator, float denominator);
// The factor an edge drag scales a shape by about its centre: the mean of how much
// farther the pointer is from the centre than last time, along x and along y. The caller
// makes sure the last pointer lies on neither of the centre's lines.
float edgeResizeFactor(const QPoint &pointer, const QPoint &centre, const QPoint &last);
// A box a resize must not make: wider or taller than the screen, or 10 px or less.
bool refusedShapeBox(const QPoint &topLeft, const QPoint &bottomRight);
// The anchor a corner drag scales about: the opposite corner of the box for the
// bottom-right (2) and top-left (0) handles; the anchor as it was for the others.
QPointF cornerResizeAnchor(int corner, const QPoint &topLeft, const QPoint &bottomRight,
                           const QPointF &anchor);
// The x and y factors of a corner drag from last to pointer about anchor (0 where the
// last pointer was level with the anchor).
QPointF cornerResizeFactors(const QPoint &pointer, const QPoint &last, const QPointF &anchor);

#endif
