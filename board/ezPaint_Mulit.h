#ifndef EZPAINT_MULIT_H
#define EZPAINT_MULIT_H

#include "board/ezPaint.h"

#include <QList>

// The multiple selection: a temporary item standing for the items a rubber band caught,
// so they are framed, moved, copied or deleted as one. Not a group: the members keep
// their own identity and histories and stay the item store's; the item is never written
// to a page and is dissolved as soon as the selection ends. While it exists its members
// are out of the drawing order and it stands on top of the order in their place.
class ezPaint_Mulit : public ezPaint
{
public:
    enum : int { TypeCode = 428 };

    explicit ezPaint_Mulit(const QList<ezPaint *> &items);
    ezPaint_Mulit(const ezPaint_Mulit &) = delete;
    // Leaves the members alive.
    ~ezPaint_Mulit() override;

    // The members in member order, each as the drawing surface draws an item.
    void paint(QPainter *painter, int x, int y) override;
    // Every member drags itself (and records its own move); the frame follows.
    bool dragEvent(QMouseEvent *event) override;

    const QList<ezPaint *> &members() const { return m_members; }
    // The box around the rotated frames of all members.
    void updateBounds();

private:
    QList<ezPaint *> m_members;
};

// The box around the rotated frames of items; an empty rectangle for no items.
QRect unionOfFrames(const QList<ezPaint *> &items);

#endif
