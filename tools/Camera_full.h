#ifndef CAMERA_FULL_H
#define CAMERA_FULL_H

#include "tools/Camera.h"

// The whole-board snapshot: takes the board the first time it is drawn.
class Camera_full : public Camera
{
    Q_OBJECT
public:
    Camera_full(int width, int height);

    void draw(QPainter *painter, QPixmap board) override;
};

#endif
