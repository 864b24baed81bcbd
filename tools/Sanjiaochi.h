#ifndef SANJIAOCHI_H
#define SANJIAOCHI_H

#include "tools/RulerFrame.h"

// The set square: a right isosceles triangle with its long side on top carrying the
// scale and a triangular hole the board shows through. It turns about the left end of
// the long side and grows to the right.
class Sanjiaochi : public RulerFrame
{
    Q_OBJECT
public:
    explicit Sanjiaochi(QWidget *parent = nullptr);

    QRect boundRect() const { return bodyRect; }
    QPolygon inner() const { return innerTriangle; }
    QPolygon outer() const { return outerTriangle; }

protected:
    void paintEvent(QPaintEvent *event) override;
    QPolygon outlineFromCorners() const override;
    QRegion shapeRegion() const override;
    int referenceDistance() const override;
    int lengthBound() const override;
    void applyLength() override;

private:
    void buildTriangles();

    QPolygon innerTriangle;
    QPolygon outerTriangle;
};

#endif
