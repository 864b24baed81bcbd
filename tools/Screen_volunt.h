#ifndef SCREEN_VOLUNT_H
#define SCREEN_VOLUNT_H

#include "tools/Screen.h"

#include <QPoint>

// The movable curtain: one opaque block, at first over the whole board, whose edges the
// teacher drags in and which follows a drag from inside it.
class Screen_volunt : public Screen
{
    Q_OBJECT
public:
    Screen_volunt(int width, int height);

    int hitTest(int x, int y) const;
    void draw(QPainter *painter, QPixmap board) override;
    bool mouseInput(QMouseEvent *event) override;
    bool handleInput(QMouseEvent *event, int handle) override;

    QPoint lastPos;
    // Pointer movement not yet applied to the block, negated.
    QPoint pending;

private:
    bool growsPastBoard(int handle, int x, int y) const;
    void applyPending();
};

#endif
