#ifndef PIE_CIRCLE_H
#define PIE_CIRCLE_H

#include "board/ezPaint.h"

#include <QRect>

// A sector cut from the circle the compass drew, its angle written beside it. It is
// never drawn by hand: the board places it from the compass's arc.
class pie_circle : public ezPaint
{
public:
    enum : int { TypeCode = 431 };

    pie_circle();
    pie_circle(const PenStyle &pen, int x, int y);
    pie_circle(const pie_circle &other);

    void paint(QPainter *painter, int dx, int dy) override;
    bool dragEvent(QMouseEvent *event) override;
    bool cornerResizeEvent(QMouseEvent *event, int corner) override;
    void scaleFromAnchor(float factor, int x, int y) override;
    bool edgeResizeEvent(QMouseEvent *event, int edge) override;
    void moveTo(int x, int y) override;
    void setCentre(int x, int y) override;
    void setAnchor(int x, int y) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;
    void buildControlPoints() override;
    void restoreGeometry(const QVector<ezOpStep> &steps) override;
    void snapshotGeometry() override;
    int applyRecord() override;

    // Places the sector: its bounds, the rectangle of its whole circle and its angles in
    // sixteenths of a degree, recorded as placed.
    void setSector(const QRect &bounds, const QRect &pieRect, float startAngle, float spanAngle);

    float startAngle() const { return m_startAngle; }
    float spanAngle() const { return m_spanAngle; }
    QRect pieRect() const { return m_pieRect; }
    QPoint pieCentre() const { return m_pieCentre; }
    float pieRx() const { return m_pieRx; }
    float pieRy() const { return m_pieRy; }
    float halfWidth() const { return m_halfWidth; }
    float halfHeight() const { return m_halfHeight; }
    float relativeX() const { return m_relativeX; }
    float relativeY() const { return m_relativeY; }

private:
    struct Shape
    {
        QPoint topLeft, bottomRight, centre, pieCentre;
        QRect pieRect;
        float pieRx, pieRy, halfWidth, halfHeight;
    };
    Shape shape() const;
    void restoreShape(const Shape &s);
    // Box, pie centre and pie rectangle from the centre, the half extents, the relative
    // position and the radii; grown by half the pen when asked.
    void rebuild(bool growByPen);
    void resizeMove(QMouseEvent *event);

    float m_startAngle = 0;
    float m_spanAngle = 0;
    QRect m_pieRect;
    float m_pieRx = 0;
    float m_pieRy = 0;
    float m_halfWidth = 0;
    float m_halfHeight = 0;
    QPoint m_pieCentre;
    float m_relativeX = 0;
    float m_relativeY = 0;
    QRect m_boundsCopy;
};

// Where a sector's marker and label go: the marker square's half-size and the label's
// baseline point, from the pie rectangle, its centre and the angles in sixteenths.
struct SectorLabel
{
    int markerHalf;
    QPoint point;
};
SectorLabel sectorLabel(const QRect &pieRect, const QPoint &pieCentre, float startAngle,
                        float spanAngle);
// The sector's text: its span in whole degrees and the degree sign.
QString sectorText(float spanAngle);

#endif
