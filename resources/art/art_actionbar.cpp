// Pictures of the board's bottom action bar, its recording panel and its file and export
// pop-ups: white line icons on translucent dark-blue panels.
#include "ArtKit.h"

#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {
enum class State { Normal, Hover, Pressed, Disabled };

// How one look paints a glyph: its line colour, the red of the recording marks and the
// pen width in pixels (kept whatever the glyph's scale).
struct Ink
{
    QColor line;
    QColor accent;
    qreal width;
};

// Glyphs are drawn on a 16 x 16 grid; each button places and scales that grid.
using Glyph = void (*)(QPainter &, const Ink &);

const QColor Red(225, 55, 45);
const QColor Grey(195, 195, 195, 150);

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

Ink inkFor(State state, qreal width)
{
    switch (state) {
    case State::Hover:
        return {Qt::white, Red.lighter(118), width};
    case State::Pressed:
        return {BrandDark, Red, width};
    case State::Disabled:
        return {Grey, QColor(165, 165, 165, 170), width};
    case State::Normal:
        break;
    }
    return {Light, Red, width};
}

void outline(QPainter &p, const Ink &ink)
{
    QPen pen(ink.line, ink.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void solid(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
}

// ---- glyphs ----

// A sheet with a folded corner, marked with a plus (a page to add) or a minus.
void sheet(QPainter &p, const Ink &ink, bool plus)
{
    outline(p, ink);
    QPainterPath page;
    page.moveTo(3, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(13, 5);
    page.lineTo(13, 14.5);
    page.lineTo(3, 14.5);
    page.closeSubpath();
    page.moveTo(9.5, 1.5);
    page.lineTo(9.5, 5);
    page.lineTo(13, 5);
    p.drawPath(page);
    p.drawLine(QPointF(5.5, 10), QPointF(10.5, 10));
    if (plus)
        p.drawLine(QPointF(8, 7.5), QPointF(8, 12.5));
}

void sheetPlus(QPainter &p, const Ink &ink) { sheet(p, ink, true); }
void sheetMinus(QPainter &p, const Ink &ink) { sheet(p, ink, false); }

// A folder; open, its front flap tilts forward.
void folder(QPainter &p, const Ink &ink, bool open)
{
    outline(p, ink);
    QPainterPath path;
    path.moveTo(1.5, 13.5);
    path.lineTo(1.5, 3);
    path.lineTo(6, 3);
    path.lineTo(7.5, 5);
    if (open) {
        path.lineTo(13, 5);
        path.lineTo(13, 7.5);
        path.moveTo(1.5, 13.5);
        path.lineTo(4, 7.5);
        path.lineTo(15, 7.5);
        path.lineTo(12.5, 13.5);
        path.closeSubpath();
    } else {
        path.lineTo(14.5, 5);
        path.lineTo(14.5, 13.5);
        path.closeSubpath();
        path.moveTo(1.5, 7.5);
        path.lineTo(14.5, 7.5);
    }
    p.drawPath(path);
}

void folderClosed(QPainter &p, const Ink &ink) { folder(p, ink, false); }
void folderOpen(QPainter &p, const Ink &ink) { folder(p, ink, true); }

void arrow(QPainter &p, const Ink &ink, bool left)
{
    outline(p, ink);
    const auto at = [left](qreal x, qreal y) { return QPointF(left ? x : 16 - x, y); };
    p.drawLine(at(2.5, 8), at(13.5, 8));
    p.drawPolyline(QPolygonF({at(7, 3.5), at(2.5, 8), at(7, 12.5)}));
}

void arrowLeft(QPainter &p, const Ink &ink) { arrow(p, ink, true); }
void arrowRight(QPainter &p, const Ink &ink) { arrow(p, ink, false); }

// The record button: a red dot in a ring.
void recordMark(QPainter &p, const Ink &ink)
{
    outline(p, ink);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    solid(p, ink.accent);
    p.drawEllipse(QPointF(8, 8), 3.8, 3.8);
}

// A box with an arrow leaving it through its open corner.
void exportBox(QPainter &p, const Ink &ink)
{
    outline(p, ink);
    p.drawPolyline(QPolygonF({QPointF(8, 2.5), QPointF(2.5, 2.5), QPointF(2.5, 13.5), QPointF(13.5, 13.5),
                              QPointF(13.5, 8)}));
    p.drawLine(QPointF(7, 9), QPointF(14, 2));
    p.drawPolyline(QPolygonF({QPointF(9.5, 2), QPointF(14, 2), QPointF(14, 6.5)}));
}

void startDot(QPainter &p, const Ink &ink)
{
    solid(p, ink.accent);
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
}

void pauseBars(QPainter &p, const Ink &ink)
{
    solid(p, ink.line);
    p.drawRoundedRect(QRectF(3.5, 3, 3.2, 10), 1, 1);
    p.drawRoundedRect(QRectF(9.3, 3, 3.2, 10), 1, 1);
}

void stopSquare(QPainter &p, const Ink &ink)
{
    solid(p, ink.line);
    p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.5, 1.5);
}

// A cloud with an arrow rising out of it; the cloud's bottom opens where the arrow passes.
void cloudUp(QPainter &p, const Ink &ink)
{
    QPainterPath cloud;
    cloud.addEllipse(QPointF(4.5, 9.5), 3, 3);
    QPainterPath part;
    part.addEllipse(QPointF(8.5, 7), 4, 4);
    cloud = cloud.united(part);
    part = QPainterPath();
    part.addEllipse(QPointF(12, 9.5), 3, 3);
    cloud = cloud.united(part);
    part = QPainterPath();
    part.addRect(QRectF(4.5, 9.5, 7.5, 3));
    cloud = cloud.united(part).simplified();
    QPainterPath all;
    all.addRect(QRectF(0, 0, 16, 16));
    QPainterPath gap;
    gap.addRect(QRectF(6.2, 11, 3.6, 3));
    p.save();
    p.setClipPath(all.subtracted(gap));
    outline(p, ink);
    p.drawPath(cloud);
    p.restore();
    outline(p, ink);
    p.drawLine(QPointF(8, 15), QPointF(8, 7.5));
    p.drawPolyline(QPolygonF({QPointF(5.5, 10), QPointF(8, 7.5), QPointF(10.5, 10)}));
}

// An arrow into or out of a tray: the small upload and download buttons.
void transfer(QPainter &p, const Ink &ink, bool up)
{
    outline(p, ink);
    p.drawPolyline(QPolygonF({QPointF(2, 10.5), QPointF(2, 14), QPointF(14, 14), QPointF(14, 10.5)}));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 11));
    if (up)
        p.drawPolyline(QPolygonF({QPointF(4.5, 5), QPointF(8, 1.5), QPointF(11.5, 5)}));
    else
        p.drawPolyline(QPolygonF({QPointF(4.5, 7.5), QPointF(8, 11), QPointF(11.5, 7.5)}));
}

void transferUp(QPainter &p, const Ink &ink) { transfer(p, ink, true); }
void transferDown(QPainter &p, const Ink &ink) { transfer(p, ink, false); }

void floppy(QPainter &p, const Ink &ink)
{
    outline(p, ink);
    p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(11.5, 2), QPointF(14, 4.5), QPointF(14, 14), QPointF(2, 14)}));
    p.drawPolyline(QPolygonF({QPointF(5, 2), QPointF(5, 5.5), QPointF(10.5, 5.5), QPointF(10.5, 2)}));
    p.drawPolyline(QPolygonF({QPointF(4.5, 14), QPointF(4.5, 9), QPointF(11.5, 9), QPointF(11.5, 14)}));
}

void envelope(QPainter &p, const Ink &ink)
{
    outline(p, ink);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9.5), 1, 1);
    p.drawPolyline(QPolygonF({QPointF(2, 4.2), QPointF(8, 9), QPointF(14, 4.2)}));
}

void printer(QPainter &p, const Ink &ink)
{
    outline(p, ink);
    p.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(4, 1.5), QPointF(12, 1.5), QPointF(12, 6)}));
    p.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(1.5, 12), QPointF(1.5, 6), QPointF(14.5, 6),
                              QPointF(14.5, 12), QPointF(12, 12)}));
    p.drawRect(QRectF(4, 9.5, 8, 5));
    solid(p, ink.line);
    p.drawEllipse(QPointF(12.3, 8), 0.9, 0.9);
}

// A presentation board on its stand with a bar chart: the export goes to slides.
void slides(QPainter &p, const Ink &ink)
{
    outline(p, ink);
    p.drawRect(QRectF(1.5, 2, 13, 9));
    p.drawLine(QPointF(8, 11), QPointF(8, 13));
    p.drawPolyline(QPolygonF({QPointF(5, 15), QPointF(8, 13), QPointF(11, 15)}));
    p.drawLine(QPointF(4.5, 9), QPointF(4.5, 7.5));
    p.drawLine(QPointF(7, 9), QPointF(7, 5));
    p.drawLine(QPointF(9.5, 9), QPointF(9.5, 6.5));
    p.drawLine(QPointF(12, 9), QPointF(12, 4.5));
}

// ---- buttons ----

// A 22 x 22 button with a 16-pixel glyph in its middle. Hover lights a disc behind the
// glyph; a press fills the disc so that the glyph stands out dark on it.
QImage roundButton(Glyph glyph, State state)
{
    const int size = 22;
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (state == State::Hover || state == State::Pressed) {
        solid(p, state == State::Hover ? QColor(255, 255, 255, 70) : withAlpha(Light, 235));
        p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    }
    p.translate(3, 3);
    glyph(p, inkFor(state, 1.7));
    return image;
}

// A 25 x 13 flat pill with an 11-pixel glyph, for the file pop-up.
QImage tagButton(Glyph glyph, State state)
{
    const int w = 25, h = 13;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(0.5, 0.5, w - 1, h - 1);
    if (state == State::Pressed) {
        solid(p, withAlpha(Light, 240));
    } else {
        p.setPen(QPen(state == State::Disabled ? QColor(195, 195, 195, 70) : QColor(255, 255, 255, 120), 1));
        p.setBrush(QColor(255, 255, 255, state == State::Disabled ? 8 : 28));
    }
    p.drawRoundedRect(pill, 6, 6);
    const qreal glyphSize = 11;
    p.translate((w - glyphSize) / 2, (h - glyphSize) / 2);
    p.scale(glyphSize / 16, glyphSize / 16);
    glyph(p, inkFor(state, 1.15));
    return image;
}

// ---- panels ----

// An etched line: a dark stroke with a light one beside it.
void groove(QPainter &p, qreal x, qreal top, qreal bottom)
{
    p.setPen(QPen(QColor(0, 20, 50, 90), 1));
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(x + 1, top), QPointF(x + 1, bottom));
}

// The bar; kept nearly opaque because the window itself fades to 0.3 until hovered.
QImage barBackground(int w)
{
    const int h = 58;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, w, h), withAlpha(Brand, 235), withAlpha(BrandDark, 235), 14);
    // Between the page buttons and the recording and export buttons.
    groove(p, 283.5, 17, 41);
    return image;
}

// A recessed pill; the page number is written over its plain middle.
QImage pageNumberField()
{
    const int w = 72, h = 40;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, w, h), withAlpha(BrandDark.darker(150), 230), withAlpha(BrandDark.darker(115), 230),
          h / 2.0);
    return image;
}

QImage recordingPanel()
{
    const int w = 147, h = 30;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel(p, QRectF(0, 0, w, h), withAlpha(BrandDark.darker(125), 235), withAlpha(BrandDark.darker(170), 235), 8);
    // A sunken field under the clock, between the two buttons.
    solid(p, QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(35, 5.5, 77, 19), 4, 4);
    return image;
}

}

KOVA_ART("images/backgroundimage_1.png", [] { return barBackground(400); });
KOVA_ART("images/backgroundimage_2.png", [] { return barBackground(522); });
KOVA_ART("images/pagebrowse.png", pageNumberField);
KOVA_ART("images/recordbackimage.png", recordingPanel);
// The file pop-up opens at the bar's left edge: the file button's middle is 104 px in.
KOVA_ART("images/openlabel.png", [] { return pointedPanel(276, 50, 42, 104, 8); });
// The export pop-up's right edge meets the bar's: the export button's middle is 33 px in.
KOVA_ART("images/loadlabel.png", [] { return pointedPanel(170, 50, 42, 170 - 33, 8); });

KOVA_ART("images/newpage.png", [] { return roundButton(sheetPlus, State::Normal); });
KOVA_ART("images/newpageDIS.png", [] { return roundButton(sheetPlus, State::Disabled); });
KOVA_ART("images/newpage_h.png", [] { return roundButton(sheetPlus, State::Hover); });
KOVA_ART("images/delpage.png", [] { return roundButton(sheetMinus, State::Normal); });
KOVA_ART("images/delpageDIS.png", [] { return roundButton(sheetMinus, State::Disabled); });
KOVA_ART("images/delpage_h.png", [] { return roundButton(sheetMinus, State::Hover); });
KOVA_ART("images/filecontrol.png", [] { return roundButton(folderClosed, State::Normal); });
KOVA_ART("images/filecontrolDIS.png", [] { return roundButton(folderClosed, State::Disabled); });
KOVA_ART("images/filecontrol_h.png", [] { return roundButton(folderClosed, State::Hover); });
KOVA_ART("images/pageup.png", [] { return roundButton(arrowLeft, State::Normal); });
KOVA_ART("images/pageupDIS.png", [] { return roundButton(arrowLeft, State::Disabled); });
KOVA_ART("images/pageup_h.png", [] { return roundButton(arrowLeft, State::Hover); });
KOVA_ART("images/pagedown.png", [] { return roundButton(arrowRight, State::Normal); });
KOVA_ART("images/pagedownDIS.png", [] { return roundButton(arrowRight, State::Disabled); });
KOVA_ART("images/pagedown_h.png", [] { return roundButton(arrowRight, State::Hover); });
KOVA_ART("images/recordbtn.png", [] { return roundButton(recordMark, State::Normal); });
KOVA_ART("images/recordbtn_disable.png", [] { return roundButton(recordMark, State::Disabled); });
KOVA_ART("images/recordbtn_h.png", [] { return roundButton(recordMark, State::Hover); });
KOVA_ART("images/loadfile.png", [] { return roundButton(exportBox, State::Normal); });
KOVA_ART("images/loadfile_h.png", [] { return roundButton(exportBox, State::Hover); });

KOVA_ART("images/startrecord.png", [] { return roundButton(startDot, State::Normal); });
KOVA_ART("images/startrecord_p.png", [] { return roundButton(startDot, State::Pressed); });
KOVA_ART("images/startrecord_h.png", [] { return roundButton(startDot, State::Hover); });
KOVA_ART("images/pauserecord.png", [] { return roundButton(pauseBars, State::Normal); });
KOVA_ART("images/pauserecord_p.png", [] { return roundButton(pauseBars, State::Pressed); });
KOVA_ART("images/pauserecord_h.png", [] { return roundButton(pauseBars, State::Hover); });
KOVA_ART("images/stoprecord.png", [] { return roundButton(stopSquare, State::Normal); });
KOVA_ART("images/stoprecord_p.png", [] { return roundButton(stopSquare, State::Pressed); });
KOVA_ART("images/stoprecord_h.png", [] { return roundButton(stopSquare, State::Hover); });
KOVA_ART("images/cloudup.png", [] { return roundButton(cloudUp, State::Normal); });
KOVA_ART("images/cloudup_p.png", [] { return roundButton(cloudUp, State::Pressed); });
KOVA_ART("images/cloudup_h.png", [] { return roundButton(cloudUp, State::Hover); });

KOVA_ART("images/openfile.png", [] { return tagButton(folderOpen, State::Normal); });
KOVA_ART("images/openfile_p.png", [] { return tagButton(folderOpen, State::Pressed); });
KOVA_ART("images/newfile.png", [] { return tagButton(sheetPlus, State::Normal); });
KOVA_ART("images/newfile_p.png", [] { return tagButton(sheetPlus, State::Pressed); });
KOVA_ART("images/savefile.png", [] { return tagButton(floppy, State::Normal); });
KOVA_ART("images/savefile_p.png", [] { return tagButton(floppy, State::Pressed); });
KOVA_ART("images/uploadfile.png", [] { return tagButton(transferUp, State::Normal); });
KOVA_ART("images/uploadfile_p.png", [] { return tagButton(transferUp, State::Pressed); });
KOVA_ART("images/uploadfile_disable.png", [] { return tagButton(transferUp, State::Disabled); });
KOVA_ART("images/downloadfile.png", [] { return tagButton(transferDown, State::Normal); });
KOVA_ART("images/downloadfile_p.png", [] { return tagButton(transferDown, State::Pressed); });
KOVA_ART("images/downloadfile_disable.png", [] { return tagButton(transferDown, State::Disabled); });

KOVA_ART("images/ToEmail.png", [] { return roundButton(envelope, State::Normal); });
KOVA_ART("images/ToEmail_p.png", [] { return roundButton(envelope, State::Pressed); });
KOVA_ART("images/ToPrint.png", [] { return roundButton(printer, State::Normal); });
KOVA_ART("images/ToPrint_p.png", [] { return roundButton(printer, State::Pressed); });
KOVA_ART("images/ToPDF.png", [] { return roundButton(slides, State::Normal); });
KOVA_ART("images/ToPDF_p.png", [] { return roundButton(slides, State::Pressed); });
