#ifndef ANGLE_H
#define ANGLE_H

#include "items/Triangle.h"

#include <QRect>

// Two rays from a common vertex, placed with three clicks like the triangle; it marks
// the angle between them and writes its size in degrees.
class Angle : public Triangle
{
public:
    enum : int { TypeCode = 423 };

    explicit Angle(int x = 0, int y = 0);
    Angle(const PenStyle &pen, int x, int y);
    Angle(const Angle &other);

    void paint(QPainter *painter, int dx, int dy) override;
};

// The angle at v2 between the rays to v1 and v3 in whole degrees, 180 from 179.5 up;
// 0 when a ray has no length.
int angleDegrees(const QPointF &v1, const QPointF &v2, const QPointF &v3);
// The direction, in radians, the marker sector starts from: the ray from which the
// counter-clockwise turn to the other ray is at most half a turn.
double angleStart(const QPointF &v1, const QPointF &v2, const QPointF &v3);

// The marker sector round v2 (angles in sixteenths of a degree) and the label's
// baseline point.
struct AngleMarker
{
    int degrees;
    QRect square;
    int start;
    int span;
    QPoint labelPoint;
};
AngleMarker angleMarker(const QPointF &v1, const QPointF &v2, const QPointF &v3);

#endif
