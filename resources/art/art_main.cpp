// Pictures of start-up and the desktop panel.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

// Paints an icon, a message background and a tall panel in two colourings, and registers them by
// path. Each function paints a shaded panel over its whole canvas and adds any detail on top. The
// two icon paths share one drawing function.
static QImage logo()
{
    // Corner radius, pen width and stroke are fractions of this size; at 32 the radius is 6.4 and
    // the pen about 2.3.
    const int size = 32;
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, size, size), Brand, BrandDark, size / 5.0);
    // A board with a pen stroke on it.
    p.setPen(QPen(Light, size / 14.0, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke;
    stroke.moveTo(size * 0.22, size * 0.65);
    stroke.cubicTo(size * 0.35, size * 0.25, size * 0.55, size * 0.85, size * 0.78, size * 0.35);
    p.drawPath(stroke);
    return image;
}

static QImage messageBar()
{
    QImage image = canvas(320, 210);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, 320, 210), Light, QColor(206, 222, 240), 10);
    // Drawn after the panel, which would otherwise cover it.
    p.fillRect(QRectF(10, 6, 300, 3), Brand);
    return image;
}

static QImage deskPanel(bool mouseMode)
{
    QImage image = canvas(224, 667);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Brand's components are repeated to add an alpha of 235; mouse mode takes greys of the same
    // opacity.
    const QColor top = mouseMode ? QColor(60, 70, 84, 235) : QColor(Brand.red(), Brand.green(), Brand.blue(), 235);
    const QColor bottom = mouseMode ? QColor(30, 36, 44, 235) : QColor(BrandDark.red(), BrandDark.green(), BrandDark.blue(), 235);
    panel(p, QRectF(0, 0, 224, 667), top, bottom, 14);
    return image;
}

KOVA_ART("images/taskbar.ico", logo);
KOVA_ART("images/desktop.ico", logo);
KOVA_ART("images/MsgBar.png", messageBar);
KOVA_ART("images/background.png", [] { return deskPanel(false); });
KOVA_ART("images/mousemodebackground.png", [] { return deskPanel(true); });
