#ifndef EZPAINTERASERRECT_H
#define EZPAINTERASERRECT_H

#include "items/EraserItem.h"

#include <QVector>

// The rectangle eraser: dragged open from its press point, it adds its rectangle to the
// erased rectangles of every board item it meets, each with a record in the item's own
// history, and remembers whom it touched for its undo, redo and replay.
class ezPaintEraserRect : public EraserItem
{
public:
    enum : int { TypeCode = 419 };

    ezPaintEraserRect(int x = 0, int y = 0);
    ezPaintEraserRect(const ezPaintEraserRect &) = delete;

    void paint(QPainter *painter, int dx, int dy) override;
    bool creationInput(QEvent *event) override;
    bool replayStep(int action) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    // The box from the two corners.
    void normalize();

    QPoint startCorner() const { return QPoint(m_startX, m_startY); }
    QPoint currentCorner() const { return QPoint(m_currentX, m_currentY); }

private:
    void eraseItems();

    int m_startX = 0;
    int m_currentX = 0;
    int m_startY = 0;
    int m_currentY = 0;
};

// The corner a drag to (x, y) puts one pixel beyond the pointer, away from the start.
int rectEraserCorner(int pointer, int start);

#endif
