#ifndef EZPAINT_ELLIPSE_H
#define EZPAINT_ELLIPSE_H

#include "items/ezPaint_circle.h"

// An ellipse drawn from its centre outward by dragging a corner of its box; everything
// but the drawing is the circle's.
class ezPaint_ellipse : public ezPaint_circle
{
public:
    enum : int { TypeCode = 408 };

    ezPaint_ellipse();
    ezPaint_ellipse(const PenStyle &pen, int x, int y);
    ezPaint_ellipse(const ezPaint_ellipse &other);

    bool creationInput(QEvent *event) override;
};

#endif
