#ifndef SPOTLIGHT_H
#define SPOTLIGHT_H

#include "tools/ezTools.h"

// The spotlight: darkens the board but for a round hole the teacher drags about; a handle
// on the rim sizes the hole.
class SpotLight : public ezTools
{
    Q_OBJECT
public:
    SpotLight(int width, int height);

    void draw(QPainter *painter, QPixmap board) override;
    bool mouseInput(QMouseEvent *event) override;

    double radius = 70.0;
    int shade = 250;
    int handleX = 0;
    int handleY = 0;
    int handleSize = 25;
    bool resizing = false;

private:
    QPixmap m_handle;
};

// Whether a pointer position is inside the screen, its outermost rows and columns left out.
bool spotlightInside(int x, int y, int screenWidth, int screenHeight);
// The hole's radius for a pointer at distance d from the centre: whole pixels, from 0 to
// half the larger screen side.
double spotlightRadius(double d, int screenWidth, int screenHeight);
// The handle's top-left corner for a hole at c with radius r.
QPoint spotlightHandle(const QPoint &c, double r);

#endif
