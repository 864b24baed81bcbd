#ifndef LIANGJIAOQI_H
#define LIANGJIAOQI_H

#include "tools/MeasureTool.h"

#include <QPixmap>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>

#include <array>

class QAction;
class QMouseEvent;

// The protractor: a half disc with two degree scales, turned about its centre so that
// its 90-degree mark follows the pointer, and dragged, never wholly off the screen.
class Liangjiaoqi : public MeasureTool
{
    Q_OBJECT
public:
    explicit Liangjiaoqi(QWidget *parent = nullptr);

    double currentAngle() const { return angle; }
    QPoint centrePoint() const { return centre; }
    QRect rotateArea() const { return rotateZone; }
    QRect menuArea() const { return menuZone; }
    QPolygon cutPolygon() const { return maskPolygon; }
    // A zone's centre where it stands now, turned with the protractor.
    QPoint turnedCentre(const QRect &zone) const;

public slots:
    void treat(QMouseEvent *event);
    void setPixmapSize(QAction *action);
    void setTransform(double degress);
    void reset_degress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void turnZoneCorners();
    int diameter() const;

    QPixmap picture;
    QPoint pressPos;
    QPoint lastPos;
    QPoint centre;
    QRect rotateZone;
    std::array<QPoint, 4> rotateCorners{};
    QRect menuZone;
    std::array<QPoint, 4> menuCorners{};
    QPolygonF rotatePolygon;
    QPolygonF menuPolygon;
    double angle = 0;
    double radius = 196;
    bool rotating = false;
    bool moving = false;
    QPolygon maskPolygon;
};

#endif
