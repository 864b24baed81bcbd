#ifndef EZPAINT_CIRCLE_H
#define EZPAINT_CIRCLE_H

#include "board/ezPaint.h"

// A circle drawn by dragging a diameter, or placed from a recognised or compass-drawn
// shape. It may show two small red crosses on its major axis.
class ezPaint_circle : public ezPaint
{
public:
    enum : int { TypeCode = 407 };

    // The empty circle a stored record is read into.
    ezPaint_circle();
    // A circle pressed at (x, y); it shows its axis marks.
    ezPaint_circle(const PenStyle &pen, int x, int y);
    ezPaint_circle(const ezPaint_circle &other);

    void paint(QPainter *painter, int dx, int dy) override;
    bool creationInput(QEvent *event) override;
    bool dragEvent(QMouseEvent *event) override;
    bool cornerResizeEvent(QMouseEvent *event, int corner) override;
    void scaleFromAnchor(float factor, int x, int y) override;
    bool edgeResizeEvent(QMouseEvent *event, int edge) override;
    void moveTo(int x, int y) override;
    void setCentre(int x, int y) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;
    void buildControlPoints() override;
    void restoreGeometry(const QVector<ezOpStep> &steps) override;
    void snapshotGeometry() override;
    int applyRecord() override;

    // Places the shape at once: centre, radii and rotation, recorded as placed.
    void setEllipse(const QPoint &centre, float rx, float ry, double angle);

    bool axisMarksShown() const { return m_showAxisMarks; }
    void setAxisMarksShown(bool shown) { m_showAxisMarks = shown; }
    QPoint axisMark1() const { return m_axisMark1; }
    QPoint axisMark2() const { return m_axisMark2; }
    float rx() const { return m_rx; }
    float ry() const { return m_ry; }
    QPoint pressPoint() const { return QPoint(m_pressX, m_pressY); }
    QPoint dragPoint() const { return QPoint(m_dragX, m_dragY); }

protected:
    // The box from the centre and radii, plus the pen margin.
    void boxFromRadii();
    void placeAxisMarks();

    int m_pressX = 0;
    int m_pressY = 0;
    int m_dragX = 0;
    int m_dragY = 0;
    float m_rx = 0;
    float m_ry = 0;
    bool m_showAxisMarks = false;
    QPoint m_axisMark1;
    QPoint m_axisMark2;
};

struct AxisMarks
{
    QPoint first;
    QPoint second;
};
// The axis marks of a box with these radii: on the longer axis, both on the middle when
// the radii are within half a pixel. mid is the box's rounded midpoint.
AxisMarks axisMarksOf(const QPoint &mid, float rx, float ry);
// The same for a placed shape: split only when one radius is a pixel or more longer.
AxisMarks placedAxisMarksOf(const QPoint &mid, float rx, float ry);

#endif
