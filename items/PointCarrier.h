#ifndef POINTCARRIER_H
#define POINTCARRIER_H

#include "board/ezPaint.h"

// Base of the items drawn point by point that keep their points beside their box (the
// pen stroke's input points, the spray's dabs): the points go wherever the box goes.
class PointCarrier : public ezPaint
{
public:
    using ezPaint::ezPaint;

    bool dragEvent(QMouseEvent *event) override;
    void moveTo(int x, int y) override;
    void setCentre(int x, int y) override;
    void restoreGeometry(const QVector<ezOpStep> &steps) override;

protected:
    virtual void shiftPoints(const QPoint &d) = 0;
    // The replay's QEvent::None step: points and box go back by the move made after the
    // drawing, which the replay does again later. False, and nothing moves, outside a replay.
    bool moveBackByOffset();
    // Widens the box to take in p.
    void spanBox(const QPoint &p);
    // Closes the drawing's record with the number of points drawn.
    void commitDrawing(int pointCount);
};

#endif
