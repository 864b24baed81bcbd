/*
 * Turns mouse input into a stroke rendered in a shared ink image, then keeps a cut-out of it as
 * the item's own picture. Press, moves and release must arrive in that order: each reattaches the
 * engine to the image's current pixels, and the release computes the box, crops it and commits the
 * drawing. From then on painting uses the picture alone, and records store it beside the input
 * points.
 */
#include "items/Pencil.h"

#include "board/BoardView.h"
#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ItemPainting.h"
#include "main/ProgramGlobals.h"

#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
const quint32 InkGrey = 0x646464;   // the ink image's colour under a fresh stroke, at alpha 0
const int StrokeMargin = 5;         // beyond the pen width on every side of the points
// How far a stroke's box may reach past the ink image: the margin of the widest pen.
const int InkSlack = 64;
// Without a surface or a known screen, a picture no larger than this.
const int FallbackInkSide = 4096;

QRect inkBounds(const QImage *target)
{
    if (target)
        return target->rect();
    if (ScreenWidth > 0 && ScreenHeight > 0)
        return QRect(0, 0, ScreenWidth, ScreenHeight);
    return QRect(0, 0, FallbackInkSide, FallbackInkSide);
}
}

Pencil::Pencil(const PenStyle &style, int x, int y, int tool)
    : Pencil(style, x, y, tool, boardView().inkImage())
{
}

Pencil::Pencil(const PenStyle &style, int x, int y, int tool, QImage *target)
    : PointCarrier(style, x, y)
    , m_tool(tool)
{
    // Any other target leaves m_target null, and the finished stroke then gets a transparent
    // picture.
    if (target && !target->isNull() && target->format() == QImage::Format_ARGB32)
        m_target = target;
    attachTarget();
    // Red goes in the lowest byte: red 255, green 128, blue 0 becomes 0x0080FF.
    pen().setColor(quint32(m_colour.red()) | quint32(m_colour.green()) << 8
                      | quint32(m_colour.blue()) << 16);
    pen().fill(InkGrey);
    if (tool == PenTool) {
        m_typeCode = TypeCode;
        pen().setMode(2);
        pen().setWidth(m_penWidth);
    } else if (tool == BrushPenTool) {
        m_typeCode = TypeCode;
        pen().setMode(3);
        pen().setWidth(m_penWidth + 3);
    }
    // The press point is stored here, so the press event in creationInput must not append it
    // again.
    m_points.append(QPoint(x, y));
    m_pointCount = 1;
}

Pencil::Pencil()
    : PointCarrier(0, 0)
{
    m_typeCode = TypeCode;
}

// The ink target and the engine are not copied; the copy paints from the finished picture.
Pencil::Pencil(const Pencil &other)
    : PointCarrier(other)
    , m_points(other.m_points)
    , m_pointCount(other.m_pointCount)
    , m_tool(other.m_tool)
    , m_picture(other.m_picture)
{
    m_typeCode = TypeCode;
}

Pencil::~Pencil() = default;

BrushPenEngine &Pencil::pen() const
{
    if (!m_engine)
        m_engine = std::make_unique<BrushPenEngine>();
    return *m_engine;
}

void Pencil::attachTarget()
{
    if (!m_target) {
        m_targetBits = nullptr;
        return;
    }
    uchar *bits = m_target->bits();
    // QImage::bits() detaches shared pixels and may return a new address, so address and size are
    // both compared before the engine is attached again.
    if (bits == m_targetBits && m_target->width() == pen().width()
        && m_target->height() == pen().height())
        return;
    m_targetBits = bits;
    pen().attach(bits, m_target->width(), m_target->height());
}

void Pencil::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    // Most strokes are neither turned nor linked: a plain picture draw needs no painter
    // state of its own.
    if (m_angle == 0 && m_linkText.isEmpty()
        && ((dx == 0 && dy == 0) || painter->transform().type() == QTransform::TxNone)) {
        painter->drawImage(m_topLeft + QPoint(dx, dy), m_picture.painted());
        return;
    }
    painter->save();
    setItemTransform(painter, *this, dx, dy);
    painter->drawImage(m_topLeft, m_picture.painted());
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()));
    painter->restore();
}

bool Pencil::creationInput(QEvent *event)
{
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!mouse)
            return false;
        attachTarget();
        pen().beginStroke(mouse->x(), mouse->y());
        // A stroke being rerun must not open a second history record.
        if (!m_rerunning)
            m_history.beginRecord(ezOpRecord::Drawn);
        return false;
    case QEvent::MouseMove:
        if (!mouse)
            return false;
        attachTarget();
        pen().addPoint(mouse->x(), mouse->y());
        m_points.append(mouse->pos());
        ++m_pointCount;
        return false;
    case QEvent::MouseButtonRelease:
        // The release position is not added as a point; returning true ends the creation.
        attachTarget();
        pen().endStroke();
        finishStroke();
        return true;
    case QEvent::None:
        return moveBackByOffset();
    default:
        return false;
    }
}

void Pencil::finishStroke()
{
    for (const QPoint &p : qAsConst(m_points))
        spanBox(p);
    // With pen width 2 the margin is 7, so points from x 10 to 20 give a box from 3 to 27. It must
    // be applied after all points are spanned.
    const int margin = m_penWidth + StrokeMargin;
    m_topLeft -= QPoint(margin, margin);
    m_bottomRight += QPoint(margin, margin);
    // The picture is cut from the ink image, the screen: nothing beyond it was ever drawn,
    // so a stroke reaching far past it (only a replayed record can) keeps to the screen.
    const QRect bounds = inkBounds(m_target).adjusted(-InkSlack, -InkSlack, InkSlack, InkSlack);
    QRect frame(m_topLeft, m_bottomRight);
    if (!bounds.contains(frame)) {
        frame = frame.intersected(bounds);
        if (frame.isEmpty()) {
            // Nothing of the stroke lies near the image, yet it is still committed, with an empty
            // picture and its box unclipped.
            recentre();
            m_picture = StrokePicture();
            updateFrame();
            commitDrawing(m_pointCount);
            return;
        }
        // QRect's corners are inclusive, so the clipped frame goes back into the box unchanged.
        // This precedes recentre, which would otherwise work from the old box.
        m_topLeft = frame.topLeft();
        m_bottomRight = frame.bottomRight();
    }
    recentre();
    QImage picture;
    if (m_target) {
        // The frame may overhang the image by up to InkSlack; copy fills that part with
        // transparent pixels, keeping picture and box the same size.
        picture = m_target->copy(frame);
    } else {
        picture = QImage(frame.size(), QImage::Format_ARGB32);
        picture.fill(0);
    }
    m_picture = StrokePicture(picture);
    updateFrame();
    commitDrawing(m_pointCount);
}

bool Pencil::canReplay() const
{
    return ezPaint::canReplay() && !m_points.isEmpty();
}

void Pencil::shiftPoints(const QPoint &d)
{
    // Returning early also spares a detach of the point list, which copies of the item share.
    if (d.isNull())
        return;
    for (QPoint &p : m_points)
        p += d;
}

void Pencil::writeTo(QDataStream &out) const
{
    // readFrom relies on this order: point count, coordinates, tool, picture, then the base's
    // fields.
    out << qint32(m_points.size());
    for (const QPoint &p : m_points)
        out << qint32(p.x()) << qint32(p.y());
    out << qint32(m_tool);
    m_picture.write(out);
    ezPaint::writeTo(out);
}

void Pencil::readFrom(QDataStream &in)
{
    m_points.clear();
    const bool whole = readPointList(in, m_points);
    // The count follows the points actually read, even when the list was cut short.
    m_pointCount = m_points.size();
    if (!whole)
        return;
    // Format 770 itself still has neither tool nor picture; 771 has both. m_recordFormat must
    // therefore be set before reading starts.
    if ((m_recordFormat & LowBitsMask) > PictureRecordFormat) {
        qint32 tool = 0;
        in >> tool;
        m_tool = tool;
        m_picture = StrokePicture::read(in);
        // A failed picture read stops here, leaving the base's fields untouched.
        if (in.status() != QDataStream::Ok)
            return;
    } else {
        m_picture = StrokePicture();
    }
    ezPaint::readFrom(in);
}

KOVA_JOIN_ITEM_TABLE(Pencil)
{
    ItemClass c = itemClassOf<Pencil>();
    c.createForTool = [](int tool, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        // An ink image supplied by the context takes precedence over the board's own.
        if (context.ink)
            return std::make_unique<Pencil>(style, context.pressX, context.pressY, tool,
                                            context.ink);
        return std::make_unique<Pencil>(style, context.pressX, context.pressY, tool);
    };
    ItemClassTable::join(Pencil::TypeCode, c);
}
