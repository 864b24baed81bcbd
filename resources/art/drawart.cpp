// Draws the program's pictures in one style: flat panels in the blue of the brand,
// rounded corners, a thin light border. Run: kova-drawart <resources/images folder>.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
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

QImage logo(int size)
{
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

QImage messageBar()
{
    QImage image = canvas(320, 210);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, 320, 210), Light, QColor(206, 222, 240), 10);
    p.fillRect(QRectF(10, 6, 300, 3), Brand);
    return image;
}

QImage deskPanel(bool mouseMode)
{
    QImage image = canvas(224, 667);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = mouseMode ? QColor(60, 70, 84, 235) : QColor(Brand.red(), Brand.green(), Brand.blue(), 235);
    const QColor bottom = mouseMode ? QColor(30, 36, 44, 235) : QColor(BrandDark.red(), BrandDark.green(), BrandDark.blue(), 235);
    panel(p, QRectF(0, 0, 224, 667), top, bottom, 14);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    return image.save(path);
}
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    bool ok = true;
    ok &= save(logo(32), dir + QStringLiteral("/taskbar.ico"));
    ok &= save(messageBar(), dir + QStringLiteral("/MsgBar.png"));
    ok &= save(deskPanel(false), dir + QStringLiteral("/background.png"));
    ok &= save(deskPanel(true), dir + QStringLiteral("/mousemodebackground.png"));
    return ok ? 0 : 1;
}
