#ifndef SHAPEPAINTING_H
#define SHAPEPAINTING_H

#include <QPoint>

class QPainter;

// Painting steps the line, circle, sector and polygon items share.

// Replaces the painter's world transform with the item's own: a turn by angle degrees
// about centre, then the shift (dx, dy). Leaves the painter as it is when there is
// neither.
void setItemTransform(QPainter *painter, double angle, const QPoint &centre, int dx, int dy);

// The link mark: the link picture in the 17 x 17 square centred on the box's
// bottom-left corner, the dark board's picture when dark is set.
void drawLinkMark(QPainter *painter, const QPoint &bottomLeft, bool dark);

// The box margin a shape leaves for its pen: half the width, one more for thin pens.
int shapePenMargin(int penWidth);

#endif
