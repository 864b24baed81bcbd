#ifndef ITEMPAINTING_H
#define ITEMPAINTING_H

#include <QRect>

class QPainter;
class ezPaint;

// What the drawn items share when they paint themselves.

// Turns the painter by the item's angle about its rotation centre, then shifts it by
// (dx, dy); the painter is left alone when there is neither.
void setItemTransform(QPainter *painter, const ezPaint &item, int dx, int dy);
// The 17 x 17 square centred on an item's bottom-left box corner where its link icon goes.
QRect linkMarkRect(const QPoint &bottomLeft);
// Draws the link icon of an item that carries a hyperlink, the dark board's picture when
// the board is dark.
void drawLinkMark(QPainter *painter, const QPoint &bottomLeft);

#endif
