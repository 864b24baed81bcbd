/*
 * Supplies the triangular shape and scale for the shared instrument frame. The body rectangle is
 * the source: buildTriangles derives both triangles and the pivot from it, outlineFromCorners and
 * shapeRegion turn that shape into the window mask, and paintEvent draws it unturned through a
 * painter that carries the same turn. Whoever changes the rectangle must call buildTriangles and
 * then setTransform, or picture and mask part.
 */
#include "tools/Sanjiaochi.h"

#include "tools/MeasureGeometry.h"

#include <QPainter>
#include <QPainterPath>

Sanjiaochi::Sanjiaochi(QWidget *parent)
    : RulerFrame(2, "Sanjiaochi", 355, parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::white);
    setPalette(palette);
    setAttribute(Qt::WA_TranslucentBackground);

    takeWindowSize();
    const int cx = windowWidth / 2;
    const int cy = windowHeight / 2;
    // Edges 177 either side of the centre give a width of 355, the start length passed to the base
    // class.
    bodyRect = QRect(QPoint(cx - 177, cy - 88), QPoint(cx + 177, cy + 88));
    menuZone = QRect(QPoint(cx - 10, cy - 65), QPoint(cx + 10, cy - 45));
    rotateZone = QRect(QPoint(cx + 54, cy - 65), QPoint(cx + 74, cy - 45));
    resizeZone = QRect(QPoint(cx + 114, cy - 65), QPoint(cx + 134, cy - 45));
    buildTriangles();
    resetState();
}

void Sanjiaochi::buildTriangles()
{
    const int left = bodyRect.left(), top = bodyRect.top();
    const int right = bodyRect.right(), bottom = bodyRect.bottom();
    const int mid = (left + right) / 2;
    // The long side is on top and the tip points down. At the start the hole's upper side runs
    // from cx - 82 to cx + 82.
    outerTriangle = QPolygon({QPoint(left, top), QPoint(mid, bottom), QPoint(right, top)});
    innerTriangle = QPolygon({QPoint(left + 95, top + 45), QPoint(mid, bottom - 50),
                              QPoint(right - 95, top + 45)});
    pivot = QPoint(left, top + 23);
}

QPolygon Sanjiaochi::outlineFromCorners() const
{
    // Relies on corners 0 and 2 being the ends of the top edge and 1 and 3 those of the bottom
    // edge, whose middle is the tip.
    const QPoint apex = (zoneCorners[1] + zoneCorners[3]) / 2;   // rounds
    return QPolygon({zoneCorners[0], zoneCorners[2], apex});
}

QRegion Sanjiaochi::shapeRegion() const
{
    // The hole is cut from the window too: without a compositor a transparent pixel
    // shows black, not the board, and a click there belongs to the board anyway.
    const QPolygon hole =
        angle == 0 ? innerTriangle : MeasureGeometry::turnAbout(pivot, angle).map(innerTriangle);
    return QRegion(maskPolygon, Qt::OddEvenFill) - QRegion(hole, Qt::OddEvenFill);
}

int Sanjiaochi::referenceDistance() const
{
    return rulerLength / 2 - 50;
}

int Sanjiaochi::lengthBound() const
{
    return MeasureGeometry::setSquareLengthBound(windowWidth, windowHeight);
}

void Sanjiaochi::applyLength()
{
    const int cx = windowWidth / 2;
    const int cy = windowHeight / 2;
    // Left and top stay put, so the pivot does not move while the length changes. A length of 455
    // puts the right edge at cx + 227 and the bottom at cy + 113.
    const int right = cx + rulerLength / 2;
    bodyRect.setRight(right);
    bodyRect.setBottom(cy + rulerLength / 4);
    const int mid = (bodyRect.left() + right) / 2;
    menuZone.moveLeft(mid);
    rotateZone.moveLeft(right - 123);
    resizeZone.moveLeft(right - 63);
    buildTriangles();
}

void Sanjiaochi::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform
                           | QPainter::HighQualityAntialiasing);
    turnPainter(painter);
    painter.setPen(QColor(255, 255, 255));
    painter.setBrush(QColor(87, 124, 208));
    QPainterPath path;
    // With odd-even filling the inner triangle, lying inside the outer one, is left unfilled and
    // becomes the hole.
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(outerTriangle);
    path.closeSubpath();
    path.addPolygon(innerTriangle);
    path.closeSubpath();
    painter.drawPath(path);

    const int top = bodyRect.top();
    const QVector<MeasureGeometry::Division> scale = MeasureGeometry::divisions(
        MeasureGeometry::SetSquareScale, bodyRect.left(), bodyRect.right(), rulerLength,
        unitFactor);
    for (const MeasureGeometry::Division &d : scale) {
        // Divisions hang down from the top edge; those with an empty label get just their line.
        painter.drawLine(d.x, top, d.x, top + d.lineLength);
        if (!d.label.isEmpty())
            painter.drawText(d.labelX, top + MeasureGeometry::SetSquareScale.labelDrop, d.label);
    }
    paintZonePictures(painter);
}
