// Pictures of the desktop updater's box.
#include "ArtKit.h"

using namespace ArtKit;

// A ring of dots whose bright head turns, one step per frame.
static QList<QImage> turningDots()
{
    const int size = 40;
    const int dots = 12;
    const QColor behind(222, 232, 244);
    QList<QImage> frames;
    for (int frame = 0; frame < dots; ++frame) {
        QImage image = canvas(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(size / 2.0, size / 2.0);
        for (int i = 0; i < dots; ++i) {
            const int age = (frame - i + dots) % dots;   // 0: the head
            // GIF keeps no partial transparency: the tail fades into the box's own
            // colour behind the picture instead.
            const qreal strength = age == 0 ? 1.0 : qMax(0.2, 1.0 - age / 7.0);
            const QColor ink = age == 0 ? BrandDark : Brand;
            const QColor colour = QColor::fromRgbF(
                behind.redF() + (ink.redF() - behind.redF()) * strength,
                behind.greenF() + (ink.greenF() - behind.greenF()) * strength,
                behind.blueF() + (ink.blueF() - behind.blueF()) * strength);
            p.save();
            p.rotate(360.0 * i / dots);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            const qreal r = age == 0 ? 3.6 : 3.0;
            p.drawEllipse(QPointF(0, -size / 2.0 + 5), r, r);
            p.restore();
        }
        frames.append(image);
    }
    return frames;
}

KOVA_ART_ANIMATION("images/1.gif", 80, turningDots);
