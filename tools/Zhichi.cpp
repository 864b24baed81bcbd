/*
 * Lays out and paints a ruler whose left end sits at the window's centre. The constructor places
 * the body, three small zones and the pivot; applyLength moves the right-hand parts to fit
 * rulerLength, and paintEvent works out the scale anew from the current body and length. The
 * turning and the shared geometry come from RulerFrame.
 */
#include "tools/Zhichi.h"

#include "main/ProgramGlobals.h"
#include "tools/MeasureGeometry.h"

#include <QPainter>

Zhichi::Zhichi(QWidget *parent)
    : RulerFrame(3, "Zhichi", MeasureGeometry::ShortestLength, parent)
{
    takeWindowSize();
    const int cx = windowWidth / 2;
    const int cy = windowHeight / 2;
    bodyRect = QRect(QPoint(cx, cy - 25), QPoint(cx + 300, cy + 25));
    menuZone = QRect(QPoint(cx + 140, cy), QPoint(cx + 160, cy + 20));
    rotateZone = QRect(QPoint(cx + 240, cy), QPoint(cx + 260, cy + 20));
    resizeZone = QRect(QPoint(cx + 280, cy), QPoint(cx + 300, cy + 20));
    pivot = QPoint(cx, cy - 5);
    setTransform(0);

    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(87, 124, 208));
    setPalette(palette);
    // Qt fills the widget with the palette's blue before paintEvent, which therefore draws only
    // what lies on top.
    setAutoFillBackground(true);

    resetState();
    update();
}

QPolygon Zhichi::outlineFromCorners() const
{
    return MeasureGeometry::outline(
        {zoneCorners[0], zoneCorners[1], zoneCorners[2], zoneCorners[3]});
}

int Zhichi::referenceDistance() const
{
    return 100;
}

int Zhichi::lengthBound() const
{
    return MeasureGeometry::rulerLengthBound(ScreenWidth, ScreenHeight);
}

// The body's left and top edges stay put, so the ruler grows to the right. With rulerLength 400
// the right edge is cx + 400, the rotate zone spans cx + 340 to cx + 360 and the resize zone cx +
// 380 to cx + 400.
void Zhichi::applyLength()
{
    const int cx = windowWidth / 2;
    const int cy = windowHeight / 2;
    const int right = cx + rulerLength;
    bodyRect.setRight(right);
    bodyRect.setBottom(cy + 25);
    const int mid = (bodyRect.left() + right) / 2;
    menuZone = QRect(QPoint(mid, cy), QPoint(mid + 20, cy + 20));
    rotateZone = QRect(QPoint(right - 60, cy), QPoint(right - 40, cy + 20));
    resizeZone = QRect(QPoint(right - 20, cy), QPoint(right, cy + 20));
}

void Zhichi::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform
                           | QPainter::HighQualityAntialiasing);
    // Turned first, so the scale can be drawn in the coordinates of the unturned body.
    turnPainter(painter);
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    const int top = bodyRect.top();
    const QVector<MeasureGeometry::Division> scale = MeasureGeometry::divisions(
        MeasureGeometry::RulerScale, bodyRect.left(), bodyRect.right(), rulerLength, unitFactor);
    for (const MeasureGeometry::Division &d : scale) {
        painter.drawLine(d.x, top, d.x, top + d.lineLength);
        if (!d.label.isEmpty())
            painter.drawText(d.labelX, top + MeasureGeometry::RulerScale.labelDrop, d.label);
    }
    paintZonePictures(painter);
}
