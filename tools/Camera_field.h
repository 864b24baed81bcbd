#ifndef CAMERA_FIELD_H
#define CAMERA_FIELD_H

#include "tools/Camera.h"

// The region snapshot: the teacher drags a rectangle and that part of the board is taken.
class Camera_field : public Camera
{
    Q_OBJECT
public:
    Camera_field(int width, int height);

    void draw(QPainter *painter, QPixmap board) override;
    bool mouseInput(QMouseEvent *event) override;
};

// The dragged rectangle: top-left at the smaller coordinates, the far corner just outside.
QRect snapshotRect(const QPoint &a, const QPoint &b);

#endif
