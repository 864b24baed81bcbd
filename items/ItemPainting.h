#ifndef ITEMPAINTING_H
#define ITEMPAINTING_H

#include <QRect>
#include <QSize>

class QPainter;
class ezPaint;

// What the drawn items share when they paint themselves.

// Replaces the painter's world transform with a turn by angle degrees about centre,
// then the shift (dx, dy); the painter is left alone when there is neither.
void setItemTransform(QPainter *painter, double angle, const QPoint &centre, int dx, int dy);
// The same with the item's own angle and rotation centre.
void setItemTransform(QPainter *painter, const ezPaint &item, int dx, int dy);
// The 17 x 17 square centred on an item's bottom-left box corner where its link icon goes.
QRect linkMarkRect(const QPoint &bottomLeft);
// Draws the link icon of an item that carries a hyperlink, the dark board's picture when
// the board is dark.
void drawLinkMark(QPainter *painter, const QPoint &bottomLeft);
void drawLinkMark(QPainter *painter, const QPoint &bottomLeft, bool dark);

// The screen items are bounded by: the program's screen size, else the primary screen's.
QSize itemScreenSize();

// The box margin a shape leaves for its pen: half the width, one more for thin pens.
int shapePenMargin(int penWidth);

#endif
