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
    image.fill(Qt::transparent);
    return image;
}

void panel(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom, qreal radius)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPainterPath path;
    path.addRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    p.fillPath(path, g);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.5));
    p.drawPath(path);
}

static QList<Entry> &list()
{
    static QList<Entry> l;
    return l;
}

int add(const QString &path, std::function<QImage()> draw)
{
    list().append({path, std::move(draw)});
    return list().size();
}

const QList<Entry> &entries()
{
    return list();
}
}
