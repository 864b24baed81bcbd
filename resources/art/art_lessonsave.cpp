// Pictures of the lesson-save dialog: its panel, the close cross, the six word buttons
// in three states and the question and notice badges.
#include "ArtKit.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {
// Paints a dialog's word buttons and its round badges, and registers them together with a panel
// and a close cross. For a button, addWordButton derives three paths from a stem and registers a
// callable for each; the callable runs wordButton, which paints the face, has drawGlyph add the
// sign and then writes the word. The calls to addWordButton sit in the initialiser of
// lessonButtons, so the buttons are registered while static objects are set up.
enum class ButtonState { Normal, Hover, Pressed };
enum class Glyph { Cancel, Save, Upload, Modify, Yes, No };

// Uses only the centre of r, not its size. The offsets reach at most 7 from the centre and half
// the pen adds 1, so a 16 x 16 area holds any sign. It leaves its own pen and an empty brush on
// the painter.
void drawGlyph(QPainter &p, Glyph glyph, const QRectF &r)
{
    p.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    switch (glyph) {
    case Glyph::Cancel:
        p.drawEllipse(c, 6, 6);
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        break;
    case Glyph::Save:
        p.drawRect(QRectF(c.x() - 6, c.y() - 6, 12, 12));
        p.drawRect(QRectF(c.x() - 3, c.y() - 6, 6, 4));
        break;
    case Glyph::Upload:
        // y grows downwards, so -6 is the top, where the shaft and both sides of the head meet.
        p.drawLine(c + QPointF(0, 6), c + QPointF(0, -6));
        p.drawLine(c + QPointF(-5, -1), c + QPointF(0, -6));
        p.drawLine(c + QPointF(5, -1), c + QPointF(0, -6));
        break;
    case Glyph::Modify:
        p.drawLine(c + QPointF(-5, 6), c + QPointF(6, -5));
        p.drawLine(c + QPointF(-7, 7), c + QPointF(-4, 7));
        break;
    case Glyph::Yes:
        p.drawPolyline(QPolygonF({c + QPointF(-6, 0), c + QPointF(-2, 5), c + QPointF(6, -5)}));
        break;
    case Glyph::No:
        p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
        p.drawLine(c + QPointF(5, -5), c + QPointF(-5, 5));
        break;
    }
}

QImage wordButton(Glyph glyph, const QString &word, ButtonState state)
{
    const int w = 84, h = 32;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Hover lightens only the top colour. Pressed starts with the dark shade that the other states
    // end with and goes darker still.
    const QColor top = state == ButtonState::Hover ? Brand.lighter(125)
                       : state == ButtonState::Pressed ? BrandDark : Brand;
    const QColor bottom = state == ButtonState::Pressed ? BrandDark.darker(120) : BrandDark;
    panel(p, QRectF(0, 0, w, h), top, bottom, 6);
    // Moves the sign and the word one pixel right and down while the face stays, so the button
    // looks pushed in.
    const int shift = state == ButtonState::Pressed ? 1 : 0;
    drawGlyph(p, glyph, QRectF(8 + shift, 8 + shift, 16, 16));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    // The word starts 4 pixels after the sign's area, which ends at x 24. Its width of 84 - 32 =
    // 52 ends it at x 80, or 81 when pressed, still inside the face.
    p.drawText(QRectF(28 + shift, shift, w - 32, h), Qt::AlignVCenter | Qt::AlignLeft, word);
    return image;
}

QImage badge(bool question)
{
    const int w = 54, h = 69;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2, 9, 50, 50);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2));
    // The same flag picks colour and character: brand colour with "?", or orange with "!".
    p.setBrush(question ? Brand : QColor(232, 150, 20));
    p.drawEllipse(disc);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    p.drawText(disc, Qt::AlignCenter, question ? QStringLiteral("?") : QStringLiteral("!"));
    return image;
}

// The three states of a word button under its names: "x.png", "x_h.png", "x_h_p.png".
int addWordButton(const QString &stem, Glyph glyph, const QString &word)
{
    // The stem "save_file" gives save_file.png, save_file_h.png and save_file_h_p.png in this
    // folder.
    const QString base = QStringLiteral("images/classRecordWin/") + stem;
    ArtKit::add(base + QStringLiteral(".png"), [=] { return wordButton(glyph, word, ButtonState::Normal); });
    ArtKit::add(base + QStringLiteral("_h.png"), [=] { return wordButton(glyph, word, ButtonState::Hover); });
    // The last result is passed on only so that the call can initialise an element of
    // lessonButtons.
    return ArtKit::add(base + QStringLiteral("_h_p.png"),
                       [=] { return wordButton(glyph, word, ButtonState::Pressed); });
}
}

KOVA_ART("images/classRecordWin/warning.png", [] { return titledPanel(528, 310); });
KOVA_ART("images/classRecordWin/stop.png", [] { return closeCross(false); });
KOVA_ART("images/classRecordWin/stop_h.png", [] { return closeCross(true); });
KOVA_ART("images/classRecordWin/sure.png", [] { return badge(true); });
KOVA_ART("images/classRecordWin/exclamation.png", [] { return badge(false); });
// The array exists for its initialisers, which run in the order written. A new button needs an
// entry here, a Glyph value and a case in drawGlyph; without the case its sign would stay blank.
static const int lessonButtons[] = {
    addWordButton(QStringLiteral("Cancel_file"), Glyph::Cancel, QStringLiteral("Cancel")),
    addWordButton(QStringLiteral("save_file"), Glyph::Save, QStringLiteral("Save")),
    addWordButton(QStringLiteral("Upload_file"), Glyph::Upload, QStringLiteral("Upload")),
    addWordButton(QStringLiteral("Modify_file"), Glyph::Modify, QStringLiteral("Modify")),
    addWordButton(QStringLiteral("Yes_file"), Glyph::Yes, QStringLiteral("Yes")),
    addWordButton(QStringLiteral("No_file"), Glyph::No, QStringLiteral("No")),
};
