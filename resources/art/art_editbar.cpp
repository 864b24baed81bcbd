// The edit bars of a selected item: their backgrounds and their word buttons, each in an
// enabled, a disabled and a pressed-or-hovered look; and the panel's rich-text button.
#include "ArtKit.h"

#include <QFont>

using namespace ArtKit;

namespace {
// Draws small word buttons and the panels behind them, and registers them by image path. The word
// buttons do not use KOVA_ART: editBarButtons builds three paths from one stem and calls add for
// each. The constants that hold its results exist so that these calls run while the program's
// globals are initialised. The fixed pictures are registered at the end in the usual way.
enum class EditBarLook { Enabled, Disabled, Active };

// Both colours have an alpha of 240 out of 255, so about 6 percent of what lies beneath shows
// through.
QImage editBarBackground(int w, int h)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(1, 1, w - 2, h - 2), QColor(250, 252, 255, 240), QColor(214, 226, 240, 240), 8);
    return image;
}

QImage editBarButton(const QString &word, EditBarLook look)
{
    const int w = 56;
    const int h = 16;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Active swaps the enabled colours, with light text on a brand fill. A look that is neither
    // Active nor Disabled falls through to the enabled colours, here and for the text.
    QColor fill = look == EditBarLook::Active ? Brand
                  : look == EditBarLook::Disabled ? QColor(200, 204, 210) : Light;
    QColor text = look == EditBarLook::Active ? Light
                  : look == EditBarLook::Disabled ? QColor(140, 146, 154) : BrandDark;
    p.setPen(QPen(look == EditBarLook::Disabled ? QColor(170, 176, 184) : Brand, 1));
    p.setBrush(fill);
    // The half-pixel offset puts the outline, 1 wide, on pixel centres: its sides run along 0.5
    // and 55.5 and fill columns 0 and 55 without blurring.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(text);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, word);
    return image;
}

QImage richTextButton()
{
    const int size = 28;
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Light, 1.5));
    p.setBrush(Brand);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 5, 5);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    // Letters take their colour from the pen, so the outline's light pen also draws this text.
    p.drawText(QRect(2, 1, 15, 20), Qt::AlignCenter, QStringLiteral("A"));
    font.setItalic(true);
    font.setPixelSize(11);
    // The painter holds its own copy of the font, so the italic and smaller size take effect only
    // after it is set again.
    p.setFont(font);
    p.drawText(QRect(13, 9, 13, 16), Qt::AlignCenter, QStringLiteral("a"));
    p.setPen(QPen(Light, 1.5));
    p.drawLine(QPointF(5, 23), QPointF(23, 23));
    return image;
}

// The three looks of one word button; answers the last registration.
int editBarButtons(const char *base, const char *word, const char *active)
{
    // The stem "edit_coutbtn" yields edit_coutbtn.png, edit_coutbtnDIS.png and
    // edit_coutbtn_p_or_h.png under images/editimage/. Both strings are read as Latin-1, so a word
    // outside that range would come out garbled.
    const QString stem = QStringLiteral("images/editimage/") + QLatin1String(base);
    const QString text = QString::fromLatin1(word);
    // Capturing the word by value gives each lambda its own copy, independent of this function's
    // locals.
    add(stem + QStringLiteral(".png"), [text] { return editBarButton(text, EditBarLook::Enabled); });
    add(stem + QStringLiteral("DIS.png"), [text] { return editBarButton(text, EditBarLook::Disabled); });
    return add(stem + QLatin1String(active) + QStringLiteral(".png"),
               [text] { return editBarButton(text, EditBarLook::Active); });
}

const int editBarCut = editBarButtons("edit_coutbtn", "Cut", "_p_or_h");
const int editBarCopy = editBarButtons("edit_copybtn", "Copy", "_p_or_h");
const int editBarPaste = editBarButtons("edit_pastebtn", "Paste", "_p_or_h");
const int editBarCombine = editBarButtons("edit_combinebtn", "Combine", "_p_or_h");
const int editBarSplit = editBarButtons("edit_cancelcombinebtn", "Split", "_p_or_h");
const int editBarStick = editBarButtons("edit_stickbtn", "To top", "_p_or_h");
const int editBarUnstick = editBarButtons("edit_cancelstickbtn", "Untop", "_p_or_h");
const int editBarSaveAs = editBarButtons("edit_saveasbtn", "Save as", "_p_or_h");
// This stem's active suffix has its letters the other way round, which is why the suffix is a
// parameter.
const int editBarReplay = editBarButtons("edit_paintreviewbtn", "Replay", "_h_or_p");
}

KOVA_ART("images/editimage/edit_background.png", [] { return editBarBackground(96, 200); });
KOVA_ART("images/editimage/edit_textbackground.png", [] { return editBarBackground(105, 146); });
KOVA_ART("images/panel/richtext.png", [] { return richTextButton(); });
