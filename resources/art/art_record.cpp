// Pictures of the recorder's own dialogs: the hint dialog's word buttons and its
// stronger warning panel, and the close button of the recording settings.
#include "ArtKit.h"

#include <QFont>

using namespace ArtKit;

namespace {
// Paints the dialog pictures and registers them under the image paths they are looked up by.
// RecordArtLook carries the button state into the painting functions, which turn it into colours
// and, for word buttons, a small shift of the text. Word buttons are registered three at a time by
// recordArtAddWordButton, run from the initialiser of recordArtButtons; the warning panel and the
// settings close button go through KOVA_ART.
enum class RecordArtLook { Normal, Hover, Pressed };

QImage recordArtWordButton(const QString &word, RecordArtLook look, const QColor &base)
{
    const int w = 84, h = 32;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One base colour gives all three looks, so a new button needs a single colour; the second
    // panel colour is derived from the result and follows along.
    const QColor top = look == RecordArtLook::Hover ? base.lighter(125)
                       : look == RecordArtLook::Pressed ? base.darker(130) : base;
    panel(p, QRectF(0, 0, w, h), top, top.darker(125), 6);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Light);
    // The rectangle moves without changing size, so the centred word of a pressed button moves one
    // full pixel right and down.
    const int shift = look == RecordArtLook::Pressed ? 1 : 0;
    p.drawText(QRectF(shift, shift, w, h), Qt::AlignCenter, word);
    return image;
}

int recordArtAddWordButton(const QString &stem, const QString &word, const QColor &base)
{
    const QString path = QStringLiteral("images/classRecordWin/") + stem;
    // The lambdas capture by value because word and base are references to the caller's
    // temporaries, which are gone once the array below is initialised. The stem OK_File gives
    // OK_File.png, OK_File_h.png and OK_File_h_p.png.
    ArtKit::add(path + QStringLiteral(".png"), [=] { return recordArtWordButton(word, RecordArtLook::Normal, base); });
    ArtKit::add(path + QStringLiteral("_h.png"), [=] { return recordArtWordButton(word, RecordArtLook::Hover, base); });
    return ArtKit::add(path + QStringLiteral("_h_p.png"),
                       [=] { return recordArtWordButton(word, RecordArtLook::Pressed, base); });
}

// The warning panel with an amber band: the louder of the two hint backgrounds.
QImage recordArtHigherWarning()
{
    QImage image = titledPanel(528, 244);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 150, 20));
    // Leaves 8 pixels free at either side of the 528-pixel panel: 8 + 512 + 8.
    p.drawRect(QRectF(8, 52, 512, 6));
    return image;
}

// The settings dialog's close button: a light cross on the dialog's green, red when
// hovered, darker when pressed.
QImage recordArtSettingsClose(RecordArtLook look)
{
    QImage image = canvas(35, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor back = look == RecordArtLook::Hover ? QColor(200, 40, 35)
                        : look == RecordArtLook::Pressed ? QColor(150, 25, 20) : QColor(13, 75, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0, 0, 35, 20), 3, 3);
    p.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 5), QPointF(22, 14));
    p.drawLine(QPointF(22, 5), QPointF(13, 14));
    return image;
}
}

// The array gives the calls a place to run at namespace scope, during static initialisation; each
// element holds the result of the pressed picture's registration.
static const int recordArtButtons[] = {
    recordArtAddWordButton(QStringLiteral("OK_File"), QStringLiteral("OK"), Brand),
    recordArtAddWordButton(QStringLiteral("NoHintBtn"), QStringLiteral("No hint"), QColor(110, 110, 110)),
    recordArtAddWordButton(QStringLiteral("IgnoreBtn"), QStringLiteral("Ignore"), QColor(110, 110, 110)),
    recordArtAddWordButton(QStringLiteral("DownLoadBtn"), QStringLiteral("Download"), Brand),
};
KOVA_ART("images/classRecordWin/warningHigher.png", recordArtHigherWarning);
// The pressed picture ends in _p here, not in _h_p as for the word buttons.
KOVA_ART("images/recSettingcloseBtn.png", [] { return recordArtSettingsClose(RecordArtLook::Normal); });
KOVA_ART("images/recSettingcloseBtn_h.png", [] { return recordArtSettingsClose(RecordArtLook::Hover); });
KOVA_ART("images/recSettingcloseBtn_p.png", [] { return recordArtSettingsClose(RecordArtLook::Pressed); });
