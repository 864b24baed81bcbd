// Pictures of the lesson reader: a calm blue frame, white reading panels, round keys.
#include "ArtKit.h"

#include <QFont>
#include <QPainterPath>

using namespace ArtKit;

namespace {
// Paints a reader window's backgrounds, list marker, title-bar keys, control keys and logo, and
// registers them by path. Control keys are built from two parts: key paints the face for a Look
// and then calls a glyph function, which adds a shape or a caption in the colours key has set. The
// initialiser of Keys registers all the keys while the file's static objects are set up; the
// remaining pictures go through KOVA_ART at the end. These shared colours stand above Keys and are
// therefore initialised first.
const QColor Deep(34, 88, 150);
const QColor Sky(86, 150, 214);
const QColor Pale(236, 243, 251);
const QColor Line(202, 222, 242);

enum class Look { Normal, Pressed, Disabled };
using Glyph = void (*)(QPainter &, const QRectF &);

// Turns a bare name into the registered path: "pause" becomes "lessonreader/images/pause.png".
QString file(const QString &name)
{
    return QStringLiteral("lessonreader/images/") + name + QStringLiteral(".png");
}

// The outline, gradient and rule follow w and h, but the panels have fixed coordinates laid out
// for 1024 x 768. Another size with withPanels set would need new numbers.
QImage frame(int w, int h, bool withPanels)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 10, 10);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, Sky);
    // Most of the change falls in the top 12 percent, about 92 of 768 pixels; below that the blue
    // darkens slowly to the bottom.
    g.setColorAt(0.12, Deep);
    g.setColorAt(1, QColor(22, 62, 112));
    p.fillPath(outline, g);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(10, 38), QPointF(w - 10, 38));
    if (withPanels) {
        p.setPen(Qt::NoPen);
        p.setBrush(Pale);
        p.drawRoundedRect(QRectF(12, 84, 276, 564), 8, 8);
        p.setBrush(Qt::white);
        // The white panels run from x 302 to 1012, which leaves the same 12 pixel margin on the
        // right as the pale panel has on the left.
        p.drawRoundedRect(QRectF(302, 84, 710, 288), 8, 8);
        p.drawRoundedRect(QRectF(302, 386, 710, 288), 8, 8);
    }
    return image;
}

QImage listBack()
{
    QImage image = canvas(1022, 659);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Pale);
    p.drawRoundedRect(QRectF(12, 8, 998, 640), 10, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(240, 34, 760, 590), 8, 8);
    p.setPen(QPen(Line, 2));
    p.setBrush(QColor(250, 252, 255));
    // This framed box stands on the pale ground, left of the white page that begins at x 240.
    p.drawRect(QRectF(44, 45, 169, 241));
    return image;
}

QImage selector()
{
    QImage image = canvas(60, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Sky, 1.5));
    p.setBrush(QColor(145, 184, 225, 120));
    p.drawRoundedRect(QRectF(1, 1, 58, 22), 5, 5);
    return image;
}

// The state is an index: 0 is the plain look, 1 and 2 are the looks with a background. It must
// agree with the order of the suffixes in Keys.
QImage titleKey(bool close, int state)
{
    QImage image = canvas(39, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // State 0 leaves the background alone. For the close key red drops from 214 to 170 between
    // states 1 and 2; for the other key the white veil grows from alpha 60 to 100.
    if (state > 0)
        p.fillRect(image.rect(), close ? QColor(state == 1 ? 214 : 170, 58, 48)
                                       : QColor(255, 255, 255, state == 1 ? 60 : 100));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        p.drawLine(QPointF(15, 6), QPointF(24, 15));
        p.drawLine(QPointF(24, 6), QPointF(15, 15));
    } else {
        p.drawLine(QPointF(14, 14), QPointF(25, 14));
    }
    return image;
}

// Paints the face first and the glyph on top. The glyph must hold a function, since calling an
// empty std::function throws.
QImage key(int w, int h, Look look, const std::function<void(QPainter &, const QRectF &)> &glyph,
           bool round = false)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = look == Look::Pressed ? QColor(40, 98, 164)
                       : look == Look::Disabled ? QColor(196, 204, 214) : QColor(110, 170, 230);
    const QColor bottom = look == Look::Pressed ? QColor(26, 72, 128)
                          : look == Look::Disabled ? QColor(170, 178, 190) : QColor(44, 108, 178);
    const QRectF body(1, 1, w - 2, h - 2);
    if (round) {
        // The round face builds its own top-to-bottom gradient from the same two colours that the
        // other branch hands to panel.
        QLinearGradient g(body.topLeft(), body.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
        p.setBrush(g);
        p.drawEllipse(body);
    } else {
        panel(p, body, top, bottom, 7);
    }
    p.setPen(QPen(look == Look::Disabled ? QColor(235, 238, 242) : Qt::white, 2.4, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    // Pen and brush are set last, after the face has used its own, because the glyph functions set
    // no colours. This is how a disabled key gets a greyed sign without the glyph knowing the
    // look.
    p.setBrush(look == Look::Disabled ? QColor(235, 238, 242) : Qt::white);
    glyph(p, body);
    return image;
}

void play(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    // The triangle reaches 6 to the left and 11 to the right, yet its centre of gravity is only a
    // third of a pixel off the centre, so it looks centred in the round key.
    p.drawPolygon(QPolygonF({c + QPointF(-6, -10), c + QPointF(11, 0), c + QPointF(-6, 10)}));
}

void pause(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    // The bars are 6 apart, and the 2.4 wide pen set by key adds 1.2 to each side, so about 3.6 of
    // the gap stays visible.
    p.drawRect(QRectF(c.x() - 8, c.y() - 10, 5, 20));
    p.drawRect(QRectF(c.x() + 3, c.y() - 10, 5, 20));
}

void arrow(QPainter &p, const QRectF &r, bool left)
{
    const QPointF c = r.center();
    // The sign mirrors the x offsets: for left the tip is at -7 and the base at 5, for right at 7
    // and -5. The extra parameter does not fit the glyph signature, so Keys wraps the calls in
    // lambdas.
    const qreal s = left ? -1 : 1;
    p.drawPolygon(QPolygonF({c + QPointF(s * 7, 0), c + QPointF(-s * 5, -8), c + QPointF(-s * 5, 8)}));
}

// Returns a glyph function that holds its own copy of the text, so it can be used after the
// argument is gone. It sets only the font; the text colour is the pen that key chose.
std::function<void(QPainter &, const QRectF &)> caption(const QString &text)
{
    return [text](QPainter &p, const QRectF &r) {
        QFont font(QStringLiteral("WenQuanYi Zen Hei"));
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, text);
    };
}

// The three looks of one key under its name, name_dis and name_pressed.
void addKey(const QString &name, int w, int h, const std::function<void(QPainter &, const QRectF &)> &glyph,
            bool round = false)
{
    // Captured by value, because the parameters end with this call while the registered callable
    // may be kept.
    ArtKit::add(file(name), [=] { return key(w, h, Look::Normal, glyph, round); });
    ArtKit::add(file(name + QStringLiteral("_dis")), [=] { return key(w, h, Look::Disabled, glyph, round); });
    ArtKit::add(file(name + QStringLiteral("_pressed")), [=] { return key(w, h, Look::Pressed, glyph, round); });
}

QImage logo()
{
    QImage image(32, 32, QImage::Format_RGB32);
    // A new QImage has undefined contents, and this format has no transparency, so the whole
    // square is filled first.
    image.fill(Deep);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6, 7, 9, 18), 2, 2);
    p.drawRoundedRect(QRectF(17, 7, 9, 18), 2, 2);
    return image;
}

// A lambda called on the spot: defining the constant is what registers the keys, and the 0 it
// returns has no further use.
const int Keys = [] {
    addKey(QStringLiteral("button_0"), 43, 43, play, true);
    addKey(QStringLiteral("pause"), 43, 43, pause, true);
    addKey(QStringLiteral("button_1"), 50, 32, [](QPainter &p, const QRectF &r) { arrow(p, r, true); });
    addKey(QStringLiteral("button_2"), 50, 32, [](QPainter &p, const QRectF &r) { arrow(p, r, false); });
    addKey(QStringLiteral("button_7"), 88, 32, caption(QStringLiteral("复读")));
    addKey(QStringLiteral("button_en"), 88, 32, caption(QStringLiteral("中 / 英")));
    addKey(QStringLiteral("button_ch"), 88, 32, caption(QStringLiteral("English")));
    addKey(QStringLiteral("button_ce"), 88, 32, caption(QStringLiteral("中文")));
    addKey(QStringLiteral("button_8"), 88, 32, caption(QStringLiteral("返回")));
    // These three names put the state before a closing "_p", as in "button_4_dis_p". addKey puts
    // the state last, so they are registered by hand.
    const auto follow = caption(QStringLiteral("跟读"));
    ArtKit::add(file(QStringLiteral("button_4_p")), [=] { return key(88, 32, Look::Normal, follow); });
    ArtKit::add(file(QStringLiteral("button_4_dis_p")), [=] { return key(88, 32, Look::Disabled, follow); });
    ArtKit::add(file(QStringLiteral("button_4_pressed_p")), [=] { return key(88, 32, Look::Pressed, follow); });
    // The position in this list is the state given to titleKey, so "close_hig" is drawn with state
    // 1, the brighter red.
    const char *const states[] = {"_nol", "_hig", "_pre"};
    for (int s = 0; s < 3; ++s) {
        ArtKit::add(file(QStringLiteral("minisize") + QLatin1String(states[s])), [s] { return titleKey(false, s); });
        ArtKit::add(file(QStringLiteral("close") + QLatin1String(states[s])), [s] { return titleKey(true, s); });
    }
    return 0;
}();
} // namespace

KOVA_ART("lessonreader/images/back.png", [] { return frame(1024, 768, false); });
KOVA_ART("lessonreader/images/background.png", [] { return frame(1024, 768, true); });
KOVA_ART("lessonreader/images/listback.png", listBack);
KOVA_ART("lessonreader/images/listselector2.png", selector);
// The path lies outside the images folder and ends in .bmp, so file could not build it.
KOVA_ART("lessonreader/logo.bmp", logo);
