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

// The handle icons of the selection frame: a round badge with a white glyph.
enum class EditGlyph { Clone, CloneArmed, Delete, Zoom, Menu, OpenFile, Reedit, Review };

QImage editIcon(EditGlyph glyph)
{
    const int size = 50;
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor badge = glyph == EditGlyph::Delete ? QColor(200, 50, 40)
                         : glyph == EditGlyph::CloneArmed ? QColor(230, 140, 20) : Brand;
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(badge);
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    p.setPen(QPen(Light, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case EditGlyph::Clone:
    case EditGlyph::CloneArmed:
        p.drawRect(QRectF(13, 13, 16, 16));
        p.drawRect(QRectF(21, 21, 16, 16));
        break;
    case EditGlyph::Delete:
        p.drawLine(QPointF(16, 16), QPointF(34, 34));
        p.drawLine(QPointF(34, 16), QPointF(16, 34));
        break;
    case EditGlyph::Zoom:
        p.drawLine(QPointF(15, 15), QPointF(35, 35));
        p.drawLine(QPointF(35, 35), QPointF(35, 25));
        p.drawLine(QPointF(35, 35), QPointF(25, 35));
        p.drawLine(QPointF(15, 15), QPointF(15, 25));
        p.drawLine(QPointF(15, 15), QPointF(25, 15));
        break;
    case EditGlyph::Menu:
        for (int y : {16, 25, 34})
            p.drawLine(QPointF(15, y), QPointF(35, y));
        break;
    case EditGlyph::OpenFile: {
        QPainterPath folder;
        folder.moveTo(13, 35);
        folder.lineTo(13, 16);
        folder.lineTo(21, 16);
        folder.lineTo(24, 19);
        folder.lineTo(37, 19);
        folder.lineTo(37, 35);
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    case EditGlyph::Reedit:
        p.drawLine(QPointF(16, 34), QPointF(33, 17));
        p.drawLine(QPointF(14, 36), QPointF(19, 35));
        break;
    case EditGlyph::Review: {
        QPolygonF play({QPointF(19, 15), QPointF(35, 25), QPointF(19, 35)});
        p.setBrush(Light);
        p.drawPolygon(play);
        break;
    }
    }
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
    QDir().mkpath(dir + QStringLiteral("/editimage"));
    const struct { EditGlyph glyph; const char *name; } edits[] = {
        {EditGlyph::Clone, "edit_clone"}, {EditGlyph::CloneArmed, "edit_clone_p_or_h"},
        {EditGlyph::Delete, "edit_deleter"}, {EditGlyph::Zoom, "edit_zoom"},
        {EditGlyph::Menu, "edit_menu"}, {EditGlyph::OpenFile, "edit_openfile"},
        {EditGlyph::Reedit, "edit_reedit"}, {EditGlyph::Review, "edit_PaintReview"},
    };
    for (const auto &e : edits)
        ok &= save(editIcon(e.glyph), dir + QStringLiteral("/editimage/%1.png").arg(QLatin1String(e.name)));
    return ok ? 0 : 1;
}
