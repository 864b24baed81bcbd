#ifndef ITEMPAINTBOUNDS_H
#define ITEMPAINTBOUNDS_H

#include <QList>
#include <QRect>
#include <QRegion>
#include <QSize>

class ezPaint;

// Where an item can leave pixels when the drawing surface draws it: its box turned by its
// angle, widened by its pen and the link mark. Items whose painting is not tied to their
// box (text, fills, sprays, groups, media) answer the whole page, so a partial redraw
// always draws them. Null for a null item.
QRect itemPaintBounds(const ezPaint *item, const QSize &page);

// The union of the listed items' paint bounds.
QRegion itemsPaintRegion(const QList<ezPaint *> &items, const QSize &page);

#endif
