// The handle icons of the selection frame: a round badge with a white glyph.
#include "ArtKit.h"

#include <QPainterPath>
#include <QPolygonF>

using namespace ArtKit;

namespace {
// Paints one badge of 50 x 50 per glyph and registers each under its image path. A single function
// does all the drawing: it picks the badge colour, paints the disc, switches to a thick light pen
// without a fill, and then draws the strokes for the requested glyph. The glyphs are laid out by
// hand around the centre at (25, 25), so their coordinates hold only for this size.
enum class EditGlyph { Clone, CloneArmed, Delete, Zoom, Menu, OpenFile, Reedit, Review };

QImage editIcon(EditGlyph glyph)
{
    const int size = 50;
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Clone and CloneArmed share their strokes below, so this colour is all that tells them apart.
    const QColor badge = glyph == EditGlyph::Delete ? QColor(200, 50, 40)
                         : glyph == EditGlyph::CloneArmed ? QColor(230, 140, 20) : Brand;
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(badge);
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    p.setPen(QPen(Light, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the badge colour would fill the outlines, and the second clone square would
    // hide a corner of the first.
    p.setBrush(Qt::NoBrush);
    // There is no default case, so a new enumerator without a case here would give a bare disc.
    switch (glyph) {
    case EditGlyph::Clone:
    case EditGlyph::CloneArmed:
        p.drawRect(QRectF(13, 13, 16, 16));
        // Offset by 8 from the first, so the pair spans 13 to 37 and is centred on 25.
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
    // The braces give the path its own scope; without them the later case labels would jump past
    // its initialisation, which C++ forbids.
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
        // This is the one glyph that is filled, so it sets the brush again.
        p.setBrush(Light);
        p.drawPolygon(play);
        break;
    }
    }
    return image;
}
}

KOVA_ART("images/editimage/edit_clone.png", [] { return editIcon(EditGlyph::Clone); });
// Clone is the only handle with a second picture; the others have one look each.
KOVA_ART("images/editimage/edit_clone_p_or_h.png", [] { return editIcon(EditGlyph::CloneArmed); });
KOVA_ART("images/editimage/edit_deleter.png", [] { return editIcon(EditGlyph::Delete); });
KOVA_ART("images/editimage/edit_zoom.png", [] { return editIcon(EditGlyph::Zoom); });
KOVA_ART("images/editimage/edit_menu.png", [] { return editIcon(EditGlyph::Menu); });
KOVA_ART("images/editimage/edit_openfile.png", [] { return editIcon(EditGlyph::OpenFile); });
KOVA_ART("images/editimage/edit_reedit.png", [] { return editIcon(EditGlyph::Reedit); });
KOVA_ART("images/editimage/edit_PaintReview.png", [] { return editIcon(EditGlyph::Review); });
