#ifndef SCREEN_FREE_H
#define SCREEN_FREE_H

#include "tools/Screen.h"

// The free curtain: four curtains, one from each board edge, round an opening whose edges
// the teacher drags by their handles.
class Screen_free : public Screen
{
    Q_OBJECT
public:
    Screen_free(int width, int height);

    int hitTest(int x, int y) const;
    void draw(QPainter *painter, QPixmap board) override;
    bool handleInput(QMouseEvent *event, int handle) override;
};

#endif
