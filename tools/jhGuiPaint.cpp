// Drawing the compass: its pictures into its own layer, that layer over the board, and the
// arc and the radius while the teacher draws.
#include "tools/jhGui.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {
// Room round the bounding box for the pencil knob and the knob squares.
const int CompassLayerMargin = 40;
}

// The bounds cover the handle and legs but not the pencil knob, which reaches 31 pixels right of
// the pencil point, hence the margin. Cutting to the layer keeps the copy inside the image.
QRect jhGui::drawnArea() const
{
    return QRect(QPoint(boundLeft, boundTop), QPoint(boundRight, boundBottom))
        .adjusted(-CompassLayerMargin, -CompassLayerMargin, CompassLayerMargin,
                  CompassLayerMargin)
        .intersected(QRect(QPoint(0, 0), m_layerSize));
}

void jhGui::ensureLayer()
{
    // The layer is made at the first paint and then kept; with an empty size there is nothing to
    // make.
    if (!compassImage.isNull() || m_layerSize.isEmpty())
        return;
    compassImage = QImage(m_layerSize, QImage::Format_ARGB32_Premultiplied);
    // The pixels of a new QImage are uninitialised, so they must be cleared before parts are drawn
    // over them.
    compassImage.fill(Qt::transparent);
}

void jhGui::drawParts()
{
    QPainter layer(&compassImage);
    // Source mode replaces pixels, so the transparent fill erases the last drawing; in SourceOver
    // mode it would change nothing. m_drawnArea still holds the old place here.
    layer.setCompositionMode(QPainter::CompositionMode_Source);
    layer.fillRect(m_drawnArea, Qt::transparent);
    layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
    layer.setRenderHint(QPainter::SmoothPixmapTransform);
    layer.drawPixmap(handleRect.topLeft(), handlePicture);
    placeLegs();
    const struct
    {
        float angle;
        const QPixmap &picture;
        QPoint at;
    } legs[2] = {{secondLegAngle, secondLegPicture, secondLegRect.topLeft()},
                 {firstLegAngle, firstLegPicture, firstLegRect.topLeft()}};
    // The second leg goes first, so the first leg lies over it where they cross. Saving and
    // restoring keeps one leg's turn from reaching the other or the knob.
    for (const auto &leg : legs) {
        layer.save();
        if (leg.angle != 0) {
            layer.translate(pivot);
            layer.rotate(leg.angle);
            layer.translate(-pivot);
        }
        layer.drawPixmap(leg.at, leg.picture);
        layer.restore();
    }
    // Needs the corners from placeLegs above, and must precede drawnArea below, which reads the
    // new bounds.
    updateBounds();
    layer.setRenderHint(QPainter::Antialiasing);
    layer.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    layer.setBrush(Qt::gray);
    layer.drawEllipse(QRect(QPoint(pencilPoint.x() + 16, pencilPoint.y() - 8),
                            QPoint(pencilPoint.x() + 31, pencilPoint.y() + 7)));
    m_drawnArea = drawnArea();
}

void jhGui::writeRadius(QPainter *painter, double per) const
{
    painter->setPen(penColour);
    painter->drawText(pencilPoint.x() + 16, pencilPoint.y() + 18,
                      QStringLiteral("%1%2")
                          .arg(int(std::trunc(radius / per + 1.0)))
                          .arg(QStringLiteral("CM")));
}

void jhGui::paint(QPainter *painter)
{
    if (!painter || m_layerSize.isEmpty())
        return;
    ensureLayer();
    painter->save();
    // The layer is redrawn unless the pencil knob is held. During a drawing it stays as it was,
    // and the stored picture is turned as a whole about the needle, so the legs keep their
    // opening.
    if (partInUse != PencilKnob) {
        drawParts();
        writeRadius(painter, 5.32);
        painter->drawImage(m_drawnArea.topLeft(), compassImage, m_drawnArea);
        painter->restore();
        return;
    }
    // Drawing: the compass as last drawn swings round its needle with the pencil.
    painter->save();
    if (arcAngle != 0) {
        painter->translate(centre);
        painter->rotate(arcAngle);
        painter->translate(-centre);
        painter->setFont(QFont(QStringLiteral("Times"), 10));
        painter->setPen(penColour);
        // Whole degrees of the arc, so a span of 967 shows 60. The text is written under the
        // rotation and swings with the compass.
        painter->drawText(centre.x() + 8, centre.y() + 8,
                          QStringLiteral("%1%2").arg(arcSpan / 16).arg(
                              QCoreApplication::translate("jhGui", "\u00b0")));
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(m_drawnArea.topLeft(), compassImage, m_drawnArea);
    // Drops the rotation before the pie is drawn: circleRect and arcStart are in unturned board
    // coordinates and would otherwise be turned twice.
    painter->restore();
    if (arcSpan > 0) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QBrush(penColour), penWidth, Qt::PenStyle(penStyle), Qt::RoundCap,
                             Qt::BevelJoin));
        painter->setBrush(QBrush(penColour, Qt::BrushStyle(brushStyle)));
        painter->drawPie(circleRect(), arcStart, arcSpan);
    }
    writeRadius(painter, 5.3);
    painter->restore();
}
