/*
 * Keeps the list of pictures to draw and offers the shapes they share. Registering stores a path
 * with a drawing function and draws nothing; whoever walks entries() calls the functions later.
 * The drawing helpers start from a transparent canvas, paint on it and return the image, taking
 * their colours from the three constants here.
 */
#include "ArtKit.h"

#include <QLinearGradient>
#include <QList>
#include <QPainterPath>

namespace ArtKit {
const QColor Brand(24, 110, 190);
const QColor BrandDark(14, 62, 120);
const QColor Light(236, 244, 252);

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are undefined, so without this, unpainted parts would show garbage.
    image.fill(Qt::transparent);
    return image;
}

void panel(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom, qreal radius)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPainterPath path;
    // Drawn one pixel inside r, because half of the 1.5 pixel border falls outside the path and
    // would be cut off at the picture's edge.
    path.addRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    p.fillPath(path, g);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.5));
    // drawPath also fills with the painter's current brush, so callers must leave none set or it
    // would cover the gradient.
    p.drawPath(path);
}

static QList<Entry> &list()
{
    // Local to the function so that it is built on first use: KOVA_ART calls add during static
    // initialisation, whose order between source files is not fixed.
    static QList<Entry> l;
    return l;
}

int add(const QString &path, std::function<QImage()> draw)
{
    list().append({path, std::move(draw), {}, 0});
    // The new count gives the macro's static constant a value to be initialised with, which is
    // what makes the call run.
    return list().size();
}

int addAnimation(const QString &path, int frameMs, std::function<QList<QImage>()> frames)
{
    list().append({path, {}, std::move(frames), frameMs});
    return list().size();
}

const QList<Entry> &entries()
{
    return list();
}
QImage pointedPanel(int w, int h, qreal body, qreal pointerX, qreal pointerHalfWidth)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(1, 1, w - 2, body - 2), 10, 10);
    QPainterPath pointer;
    // The pointer starts one pixel above the body's lower edge, so the shapes overlap and united
    // leaves no border line between them. With body 42 the edge is at 41 and the pointer starts at
    // 40.
    pointer.moveTo(pointerX - pointerHalfWidth, body - 2);
    pointer.lineTo(pointerX, h - 1);
    pointer.lineTo(pointerX + pointerHalfWidth, body - 2);
    pointer.closeSubpath();
    shape = shape.united(pointer);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(Brand.red(), Brand.green(), Brand.blue(), 235));
    g.setColorAt(1, QColor(BrandDark.red(), BrandDark.green(), BrandDark.blue(), 235));
    p.fillPath(shape, g);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.5));
    p.drawPath(shape);
    return image;
}

QImage titledPanel(int w, int h)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, w, h), QColor(250, 252, 255), QColor(226, 236, 248), 12);
    // A title band the close cross sits on.
    QPainterPath band;
    band.addRoundedRect(QRectF(2, 2, w - 4, 56), 11, 11);
    QPainterPath lower;
    // Covers the band's lower half, from 30 to 58, so its bottom corners are square and just the
    // top ones stay round.
    lower.addRect(QRectF(2, 30, w - 4, 28));
    QLinearGradient g(0, 2, 0, 58);
    g.setColorAt(0, Brand);
    g.setColorAt(1, BrandDark);
    p.fillPath(band.united(lower), g);
    return image;
}

QImage closeCross(bool hover)
{
    const int size = 22;
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? QColor(210, 60, 50) : QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setPen(QPen(Light, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(15, 15));
    p.drawLine(QPointF(15, 7), QPointF(7, 15));
    return image;
}
}
