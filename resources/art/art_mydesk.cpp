// Pictures of the role desktop: the portal tiles (each with its lighter second picture),
// the school manager's tiles, the hover frame and the waiting page.
#include "ArtKit.h"

#include <QPainterPath>

using namespace ArtKit;

namespace {

using MyDeskGlyph = std::function<void(QPainter &)>;

// A rounded square in the tile's colour with a light glyph on a 64 x 64 grid.
QImage myDeskTile(const QColor &colour, bool lighter, const MyDeskGlyph &glyph)
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The lighter picture changes the base colour first, so both ends of the gradient follow it.
    // For QColor(14, 62, 120) unlightened, the brightness of 120 becomes 150 at the top and about
    // 104 at the bottom.
    const QColor c = lighter ? colour.lighter(120) : colour;
    panel(p, QRectF(2, 2, 60, 60), c.lighter(125), c.darker(115), 14);
    p.setPen(QPen(Light, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The glyph draws in plain picture coordinates with the pen and empty brush set above. It may
    // change either without restoring them, as nothing is drawn after it.
    glyph(p);
    return image;
}

// All measures hang from the top of the figure and grow with scale. At scale 1 the head spans top
// + 1 to top + 13 and the shoulders are 22 wide, ending at top + 30. The body path stays open, so
// no line closes it at the bottom.
void myDeskPerson(QPainter &p, qreal cx, qreal top, qreal scale)
{
    p.drawEllipse(QPointF(cx, top + 7 * scale), 6 * scale, 6 * scale);
    QPainterPath body;
    body.moveTo(cx - 11 * scale, top + 30 * scale);
    body.cubicTo(cx - 11 * scale, top + 16 * scale, cx + 11 * scale, top + 16 * scale, cx + 11 * scale,
                 top + 30 * scale);
    p.drawPath(body);
}

void myDeskEnvelope(QPainter &p)
{
    p.drawRoundedRect(QRectF(14, 20, 36, 26), 3, 3);
    p.drawPolyline(QPolygonF({QPointF(15, 22), QPointF(32, 35), QPointF(49, 22)}));
}

void myDeskFriends(QPainter &p)
{
    // The second figure stands 15 to the right and 3 lower. At 0.9 the shoulders reach 9.9 either
    // side, so the outlines cross between x 30.1 and 34.9; with no brush neither hides the other.
    myDeskPerson(p, 25, 16, 0.9);
    myDeskPerson(p, 40, 19, 0.9);
}

void myDeskHouse(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(14, 32), QPointF(32, 16), QPointF(50, 32)}));
    // The walls start at y 28 because the roof line passes x 19 and x 45 at about that height.
    // Moving the roof means moving these ends too.
    p.drawPolyline(QPolygonF({QPointF(19, 28), QPointF(19, 48), QPointF(45, 48), QPointF(45, 28)}));
    p.drawRect(QRectF(28, 36, 8, 12));
}

void myDeskBlackboard(QPainter &p)
{
    p.drawRoundedRect(QRectF(13, 16, 38, 26), 2, 2);
    p.drawLine(QPointF(22, 42), QPointF(18, 50));
    p.drawLine(QPointF(42, 42), QPointF(46, 50));
    p.drawLine(QPointF(20, 26), QPointF(36, 26));
    p.drawLine(QPointF(20, 33), QPointF(30, 33));
}

void myDeskTimetable(QPainter &p)
{
    p.drawRoundedRect(QRectF(14, 17, 36, 32), 3, 3);
    p.drawLine(QPointF(14, 26), QPointF(50, 26));
    // Lines at 26 and 38 split the width from 14 to 50 into three columns of 12. They start at y
    // 26, below the heading row.
    for (qreal x : {26.0, 38.0})
        p.drawLine(QPointF(x, 26), QPointF(x, 49));
    p.drawLine(QPointF(14, 37), QPointF(50, 37));
    // These two strokes straddle the sheet's top edge at y 17, like the rings of a wall calendar.
    p.drawLine(QPointF(22, 13), QPointF(22, 20));
    p.drawLine(QPointF(42, 13), QPointF(42, 20));
}

void myDeskSchool(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(12, 28), QPointF(32, 15), QPointF(52, 28)}));
    p.drawRect(QRectF(16, 28, 32, 20));
    p.drawRect(QRectF(28, 36, 8, 12));
    // The pole stands on the roof's tip at (32, 15), and the short stroke from its top is the
    // flag.
    p.drawLine(QPointF(32, 8), QPointF(32, 15));
    p.drawLine(QPointF(32, 8), QPointF(40, 10));
}

void myDeskBook(QPainter &p)
{
    // The book is one unbroken path: out along the top of the left page, down, back to the spine
    // at (32, 48), round the right page to (32, 20), then down the spine. Being one path, its
    // corners all get the pen's round joins.
    QPainterPath book;
    book.moveTo(32, 20);
    book.cubicTo(26, 16, 18, 16, 13, 18);
    book.lineTo(13, 46);
    book.cubicTo(18, 44, 26, 44, 32, 48);
    book.cubicTo(38, 44, 46, 44, 51, 46);
    book.lineTo(51, 18);
    book.cubicTo(46, 16, 38, 16, 32, 20);
    book.lineTo(32, 48);
    p.drawPath(book);
}

void myDeskHomework(QPainter &p)
{
    p.drawRoundedRect(QRectF(16, 14, 28, 36), 3, 3);
    p.drawLine(QPointF(22, 24), QPointF(36, 24));
    p.drawLine(QPointF(22, 31), QPointF(32, 31));
    p.drawLine(QPointF(38, 48), QPointF(50, 30));
    p.drawLine(QPointF(50, 30), QPointF(53, 33));
}

void myDeskScreen(QPainter &p)
{
    p.drawRoundedRect(QRectF(12, 16, 40, 28), 3, 3);
    p.drawLine(QPointF(32, 44), QPointF(32, 50));
    p.drawLine(QPointF(24, 50), QPointF(40, 50));
    // The brush is set only now, after the screen and its stand. Set earlier, it would fill the
    // whole screen and hide the triangle.
    p.setBrush(Light);
    p.drawPolygon(QPolygonF({QPointF(28, 24), QPointF(38, 30), QPointF(28, 36)}));
}

void myDeskPlay(QPainter &p)
{
    p.drawEllipse(QPointF(32, 32), 18, 18);
    // As in myDeskScreen, the brush must come after the outline, or the ring would turn into a
    // full disc.
    p.setBrush(Light);
    p.drawPolygon(QPolygonF({QPointF(27, 23), QPointF(42, 32), QPointF(27, 41)}));
}

void myDeskPrepare(QPainter &p)
{
    p.drawRoundedRect(QRectF(17, 16, 30, 34), 3, 3);
    // The clip spans y 12 to 20 across the sheet's top edge at 16. Nothing is filled, so that edge
    // shows through it.
    p.drawRoundedRect(QRectF(25, 12, 14, 8), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(23, 33), QPointF(29, 39), QPointF(41, 27)}));
}

void myDeskTeacher(QPainter &p)
{
    myDeskPerson(p, 26, 16, 1.0);
    p.drawLine(QPointF(40, 20), QPointF(50, 14));
    p.drawRect(QRectF(40, 22, 12, 10));
}

void myDeskStudent(QPainter &p)
{
    myDeskPerson(p, 32, 18, 1.05);
    // The first point is repeated at the end because drawPolyline does not close a shape by
    // itself.
    p.drawPolyline(QPolygonF({QPointF(20, 16), QPointF(32, 10), QPointF(44, 16), QPointF(32, 22), QPointF(20, 16)}));
}

// The school manager's pictures: one light glyph on a dark brand square.
void myDeskNews(QPainter &p)
{
    p.drawRoundedRect(QRectF(13, 16, 38, 32), 3, 3);
    p.drawRect(QRectF(19, 22, 11, 10));
    // The lines at y 24 and 30 start at x 35 to clear the picture box, which ends at x 30. Those
    // at 38 and 43 lie below the box and start at its left edge, 19.
    for (qreal y : {24.0, 30.0, 38.0, 43.0})
        p.drawLine(QPointF(y < 35 ? 35 : 19, y), QPointF(45, y));
}

void myDeskArchive(QPainter &p)
{
    p.drawRect(QRectF(14, 20, 36, 10));
    p.drawRect(QRectF(16, 30, 32, 18));
    p.drawLine(QPointF(27, 37), QPointF(37, 37));
}

void myDeskQuality(QPainter &p)
{
    p.drawEllipse(QPointF(28, 28), 12, 12);
    // The handle starts where the lens ends on the diagonal: 28 plus about 8.5, just short of 37.
    p.drawLine(QPointF(37, 37), QPointF(49, 49));
    p.drawPolyline(QPolygonF({QPointF(22, 28), QPointF(27, 33), QPointF(35, 23)}));
}

void myDeskLevel(QPainter &p)
{
    p.drawLine(QPointF(14, 50), QPointF(50, 50));
    // Each bar stands 9 further right and 7 taller than the last: the first is 8 high at x 19, the
    // fourth 29 high at x 46.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(19 + 9 * i, 48), QPointF(19 + 9 * i, 40 - 7 * i));
}

void myDeskResAnalysis(QPainter &p)
{
    p.drawEllipse(QPointF(32, 32), 17, 17);
    // Both lines start at the centre. The first ends exactly on the rim, 17 up, and the second
    // just inside it, about 16.6 away.
    p.drawLine(QPointF(32, 32), QPointF(32, 15));
    p.drawLine(QPointF(32, 32), QPointF(46, 41));
}

void myDeskInfo(QPainter &p)
{
    p.drawRoundedRect(QRectF(16, 14, 32, 36), 3, 3);
    p.drawPolyline(QPolygonF({QPointF(21, 24), QPointF(24, 27), QPointF(29, 21)}));
    p.drawPolyline(QPolygonF({QPointF(21, 36), QPointF(24, 39), QPointF(29, 33)}));
    p.drawLine(QPointF(33, 24), QPointF(43, 24));
    p.drawLine(QPointF(33, 37), QPointF(43, 37));
}

void myDeskManage(QPainter &p)
{
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the integer quotient the row, so i = 3 gives the cell
        // at (33, 33). A step of 18 with cells of 14 leaves gaps of 4.
        const QRectF cell(15 + (i % 2) * 18, 15 + (i / 2) * 18, 14, 14);
        p.drawRoundedRect(cell, 3, 3);
    }
}

QImage myDeskHover()
{
    QImage image = canvas(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2));
    p.setBrush(QColor(255, 255, 255, 60));
    // The frame is inset by half the pen's width, so the 2 pixel outline fills the border exactly
    // without being cut.
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 11, 11);
    return image;
}

// The page while the tiles load: faint empty cells under which the turning wait shows.
QImage myDeskWaitPage()
{
    QImage image = canvas(192, 347);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(9 + 58 * c + 5, r * 80 + 17, 48, 48), 10, 10);
    }
    p.setBrush(QColor(0, 0, 0, 90));
    // The dark box is centred across the page, from 66 to 126. It is painted after the cells
    // because it lies over the middle one of the second row.
    p.drawRoundedRect(QRectF(66, 106, 60, 60), 12, 12);
    return image;
}

// One row of the tile tables. The name becomes part of a picture path through QLatin1String, so it
// has to stay within Latin-1. The colour is the base from which myDeskTile derives its gradient.
struct MyDeskTileArt
{
    const char *name;
    QColor colour;
    void (*glyph)(QPainter &);
};

// Each row yields two pictures: "msg" gives images/msg.png and the lighter images/msg_h.png. Both
// tables must stay above myDeskTilesRegistered, since objects at file level are initialised in the
// order they are defined.
const MyDeskTileArt myDeskTiles[] = {
    {"msg", QColor(226, 120, 40), myDeskEnvelope},   {"friend", QColor(60, 160, 90), myDeskFriends},
    {"room", QColor(40, 140, 200), myDeskHouse},     {"class", QColor(70, 110, 200), myDeskBlackboard},
    {"syllabus", QColor(140, 90, 190), myDeskTimetable}, {"school", QColor(200, 80, 70), myDeskSchool},
    {"beforeClass", QColor(30, 150, 160), myDeskBook}, {"homework", QColor(220, 160, 40), myDeskHomework},
    {"classRoom", QColor(50, 120, 170), myDeskScreen}, {"myMedia", QColor(210, 70, 120), myDeskPlay},
    {"prepare", QColor(90, 140, 60), myDeskPrepare}, {"teacher", QColor(120, 100, 180), myDeskTeacher},
    {"student", QColor(40, 170, 190), myDeskStudent},
};

const MyDeskTileArt myDeskManagerTiles[] = {
    {"mgr_news", QColor(14, 62, 120), myDeskNews},       {"mgr_archival", QColor(14, 62, 120), myDeskArchive},
    {"mgr_quality", QColor(14, 62, 120), myDeskQuality}, {"mgr_level", QColor(14, 62, 120), myDeskLevel},
    {"mgr_resana", QColor(14, 62, 120), myDeskResAnalysis}, {"mgr_info", QColor(14, 62, 120), myDeskInfo},
    {"mgr_inte", QColor(14, 62, 120), myDeskManage},
};

int registerMyDeskTiles()
{
    for (const MyDeskTileArt &tile : myDeskTiles) {
        const QString name = QLatin1String(tile.name);
        const QColor colour = tile.colour;
        auto glyph = tile.glyph;
        // The lambda copies the colour and the glyph pointer, so it needs nothing from the loop
        // when it is run later.
        ArtKit::add(QStringLiteral("images/%1.png").arg(name), [=] { return myDeskTile(colour, false, glyph); });
        ArtKit::add(QStringLiteral("images/%1_h.png").arg(name), [=] { return myDeskTile(colour, true, glyph); });
    }
    // These rows get a single picture each; no lighter _h one is registered for them.
    for (const MyDeskTileArt &tile : myDeskManagerTiles) {
        const QColor colour = tile.colour;
        auto glyph = tile.glyph;
        ArtKit::add(QStringLiteral("images/%1.png").arg(QLatin1String(tile.name)),
                    [=] { return myDeskTile(colour, false, glyph); });
    }
    return 0;
}

}

// The value is unused. Initialising this constant is what makes the registration run at program
// start, as a plain call cannot stand at file level.
static const int myDeskTilesRegistered = registerMyDeskTiles();
KOVA_ART("images/deskBtn_h.png", myDeskHover);
KOVA_ART("images/waitMyDesk.png", myDeskWaitPage);
