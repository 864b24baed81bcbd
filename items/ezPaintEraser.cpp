// The stroke eraser: input, the stencil, the items' masks, painting and replay.
#include "items/ezPaintEraser.h"

#include "board/BoardItemOrder.h"
#include "board/BoardView.h"
#include "board/EraseBuffers.h"
#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "items/EraseMask.h"
#include "tools/MouseInputWid.h"

#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <limits>

KOVA_JOIN_ITEM_TABLE(ezPaintEraser)
{
    ItemClass c;
    c.create = [] { return std::unique_ptr<ezPaint>(std::make_unique<ezPaintEraser>()); };
    c.createForTool = [](int, const ToolContext &context, const PenStyle &,
                         bool smallEraser) -> std::unique_ptr<ezPaint> {
        // The small eraser has a fixed radius; otherwise the size set in the context applies.
        const int radius = smallEraser ? ezPaintEraser::SmallRadius : context.eraserSize;
        return std::make_unique<ezPaintEraser>(radius, context.pressX, context.pressY);
    };
    ItemClassTable::join(ezPaintEraser::TypeCode, c);
}

namespace {
// Points a replay step reveals.
const int ReplayStride = 10;
// A mask's size goes into a history step as a qint16.
const int MaxMaskSide = 32767;

bool panelShown()
{
    return MouseInputPanel && MouseInputPanel->isPanelShown();
}
}

bool strokeEraserSkips(int type)
{
    switch (type) {
    case 421: case 422: case 427: case 428: case 429: case 434:
        return true;
    default:
        return false;
    }
}

bool rectEraserSkips(int type)
{
    // Differs from the stroke eraser in one type: 428 is skipped there but not here.
    return type != 428 && strokeEraserSkips(type);
}

// The result leaves out the start and ends exactly at the target, so consecutive walks join
// without repeating a point. Without movement it is empty.
QVector<QPoint> eraserWalk(int fromX, int fromY, int x, int y)
{
    QVector<QPoint> walk;
    const int dx = std::abs(x - fromX);
    const int dy = std::abs(y - fromY);
    if (dx <= 1 && dy <= 1) {
        if (dx || dy)
            walk << QPoint(x, y);
        return walk;
    }
    const int sx = fromX <= x ? 1 : -1;
    const int sy = fromY <= y ? 1 : -1;
    const int steps = std::max(dx, dy);
    walk.reserve(steps);
    // Along the longer axis one pixel per point; the other rounds to the nearest.
    auto shortAxis = [](int k, int shortSide, int longSide) {
        // Rounding works on unsigned distances and the sign is applied afterwards, so walks in
        // opposite directions mirror each other; an exact half rounds down. From (0, 0) to (5, 2)
        // the y values are 0, 1, 1, 2, 2. The 64-bit product keeps long walks from overflowing.
        const qint64 product = qint64(k) * shortSide;
        qint64 q = product / longSide;
        if (2 * (product % longSide) > longSide)
            ++q;
        return int(q);
    };
    for (int k = 1; k <= steps; ++k) {
        if (dx > dy)
            walk << QPoint(fromX + k * sx, fromY + sy * shortAxis(k, dy, dx));
        else if (dy > dx)
            walk << QPoint(fromX + sx * shortAxis(k, dx, dy), fromY + k * sy);
        else
            walk << QPoint(fromX + k * sx, fromY + k * sy);
    }
    return walk;
}

const QList<ezPaint *> &strokeEraserItems()
{
    return panelShown() ? PanelItemOrder : BoardItemOrder;
}

// Makes the same choice between panel and board as strokeEraserItems, so an id gathered from that
// list is looked up among the same items.
ezPaint *strokeEraserItem(int id)
{
    if (panelShown())
        return MouseInputPanel->itemStore()->itemAt(id);
    return boardView().itemWithId(id);
}

const QPixmap *eraserSource(bool panelToo)
{
    if (panelToo && panelShown())
        return &MouseInputPanel->backgroundPicture();
    return boardView().backgroundPicture();
}

ezPaintEraser::ezPaintEraser()
    : EraserItem(0, 0)
{
    // Leaves the shared stencil alone, so creating an item to be loaded does not disturb a stroke
    // in progress.
    m_typeCode = TypeCode;
}

ezPaintEraser::ezPaintEraser(int radius, int x, int y)
    : EraserItem(x, y)
    , m_lastX(x)
    , m_lastY(y)
    , m_radius(radius)
{
    m_typeCode = TypeCode;
    ensureEraseMaskBuffer();
    const QSize size = eraseMaskBufferSize();
    // The stencil holds one byte per pixel, 1 for kept and 0 for erased. It is shared between
    // strokes, so each new one must reset it or it would erase the previous stroke's area again.
    if (uchar *stencil = eraseMaskBufferBytes())
        std::memset(stencil, 1, size_t(size.width()) * size_t(size.height()));
    // Erasing at the press itself makes a click without movement count.
    eraseAt(x, y, radius);
}

ezPaintEraser::~ezPaintEraser()
{
    clearPoints();
}

void ezPaintEraser::clearPoints()
{
    EraserPoint *p = m_first;
    while (p) {
        EraserPoint *next = p->next;
        delete p;
        p = next;
    }
    // The cursor and replay pointers point into the list too and would dangle if they were not
    // reset with it.
    m_first = m_last = m_cursor = m_replayStart = m_replayEnd = nullptr;
}

void ezPaintEraser::appendPoint(int x, int y, int r)
{
    auto *p = new EraserPoint{x, y, r, nullptr, m_last};
    if (m_last)
        m_last->next = p;
    else
        m_first = p;
    m_last = p;
}

QVector<QPoint> ezPaintEraser::points() const
{
    QVector<QPoint> list;
    for (const EraserPoint *p = m_first; p; p = p->next)
        list << QPoint(p->x, p->y);
    return list;
}

void ezPaintEraser::eraseAt(int x, int y, int r)
{
    const QRect square(QPoint(x - r, y - r), QPoint(x + r, y + r));
    for (const ezPaint *item : strokeEraserItems()) {
        if (!item || item->isLocked() || strokeEraserSkips(item->typeCode()))
            continue;
        if (!item->box().intersects(square))
            continue;
        // Only positions that meet an erasable item are stored, so passing over empty board leaves
        // no points to paint or save.
        appendPoint(x, y, r);
        touch(item->itemId());
    }
}

void ezPaintEraser::walkTo(int x, int y)
{
    // Mouse moves can be many pixels apart; the walk fills the gap so that a fast stroke has no
    // holes.
    for (const QPoint &p : eraserWalk(m_lastX, m_lastY, x, y))
        eraseAt(p.x(), p.y(), m_radius);
    m_lastX = x;
    m_lastY = y;
}

bool ezPaintEraser::creationInput(QEvent *event)
{
    m_painting = true;
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!m_rerunning)
            m_history.beginRecord(ezOpRecord::Drawn);
        return false;
    case QEvent::MouseMove:
        walkTo(mouse->pos().x(), mouse->pos().y());
        return false;
    case QEvent::MouseButtonRelease:
        // In a rerun the stroke is already in the history, so masks and record are left untouched.
        if (m_rerunning)
            return true;
        // Moves since the last paint have not reached the stencil yet; a release that
        // comes before that paint must not lose them.
        for (EraserPoint *p = m_cursor ? m_cursor->next : m_first; p; p = p->next) {
            clearStencilSquare(*p);
            m_cursor = p;
        }
        // The stencil must be complete before the masks are made, and the masks recorded before
        // the commit, so that they belong to this stroke's record.
        applyToItems();
        m_history.commitRecord();
        return true;
    default:
        return false;
    }
}

// Each touched item takes the stroke into its own mask, made afresh when its box changed
// size since the mask was made, and keeps the whole new mask in its history.
void ezPaintEraser::applyToItems()
{
    const QSize stencilSize = eraseMaskBufferSize();
    const uchar *stencil = eraseMaskBufferBytes();
    if (!stencil)
        return;
    const QRect screen(QPoint(0, 0), stencilSize);
    for (int id : qAsConst(m_touched)) {
        ezPaint *item = strokeEraserItem(id);
        if (!item)
            continue;
        const QRect box = item->box();
        const int w = box.width();
        const int h = box.height();
        // The upper limit fits the qint16 casts below and also keeps w * h within an int.
        if (w <= 0 || h <= 0 || w > MaxMaskSide || h > MaxMaskSide)
            continue;
        QByteArray mask;
        // Starting from the item's present mask keeps what earlier strokes erased; a fresh mask is
        // all ones, nothing erased.
        if (item->hasMask() && item->maskWidth() == w && item->maskHeight() == h)
            mask = item->mask();
        else
            mask = QByteArray(w * h, char(1));
        // Writing through data() detaches the byte array first, so the item's own mask changes
        // only when setEraseMask is called.
        andMaskRegion(stencil, reinterpret_cast<uchar *>(mask.data()), screen, box);
        const QVector<quint16> runs = encodeEraseMask(mask, w, h);
        item->setEraseMask(mask, w, h);
        item->recordEraseMask(qint16(w), qint16(h), runs);
    }
}

void ezPaintEraser::clearStencilSquare(const EraserPoint &p)
{
    uchar *stencil = eraseMaskBufferBytes();
    const QSize size = eraseMaskBufferSize();
    if (!stencil)
        return;
    // The square is 2 * radius wide, the same as the one paintReplay draws, and is clipped to the
    // buffer so that memset stays inside it. With radius 5 at x = 2 it spans -3 to 6, clipped to 0
    // to 6, or 7 bytes per row.
    const QRect square = QRect(QPoint(p.x - p.radius, p.y - p.radius),
                               QPoint(p.x + p.radius - 1, p.y + p.radius - 1))
                         & QRect(QPoint(0, 0), size);
    for (int row = square.top(); row <= square.bottom() && !square.isEmpty(); ++row)
        std::memset(stencil + qint64(row) * size.width() + square.left(), 0,
                    size_t(square.width()));
}

void ezPaintEraser::paintReplay(QPainter *painter, QPixmap *layer, const QPoint &offset)
{
    // Before creationInput has run once there is no stroke in progress, and a loaded item draws
    // nothing here.
    if (!m_painting || !painter)
        return;
    const QPixmap *source = eraserSource(true);
    std::unique_ptr<QPainter> onLayer;
    if (layer && !layer->isNull()) {
        onLayer = std::make_unique<QPainter>(layer);
        setCanvasHints(onLayer.get());
    }
    painter->save();
    // Each call draws only the points added since the last one and moves m_cursor along, so the
    // cost does not grow with the length of the stroke.
    EraserPoint *p = m_cursor ? m_cursor->next : m_first;
    for (; p; p = p->next) {
        m_cursor = p;
        const int r = p->radius;
        const QRect from(p->x - r, p->y - r, 2 * r, 2 * r);
        // Erasing on screen means copying the background over the square; the stencil is cleared
        // even without a background, so the masks still come out right.
        if (source && !source->isNull()) {
            painter->drawPixmap(QPoint(p->x - r + offset.x(), p->y - r + offset.y()), *source,
                                from);
            if (onLayer)
                onLayer->drawPixmap(from.topLeft(), *source, from);
        }
        clearStencilSquare(*p);
    }
    painter->restore();
    // The painter on the layer has to end before the layer is converted to an image below.
    onLayer.reset();
    if (panelShown() && layer)
        MouseInputPanel->snapshotImage() =
            layer->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ezPaintEraser::paint(QPainter *painter, int dx, int dy)
{
    const ezOpRecord *cursor = m_history.replayCursor();
    if (!m_rerunning || !painter || !cursor || cursor->kind != ezOpRecord::Drawn)
        return;
    const QPixmap *source = eraserSource(false);
    // Draws from m_replayStart up to but not including m_replayEnd, then leaves the start there,
    // so the next paint continues where this one stopped. A null end means the rest of the list.
    for (; m_replayStart && m_replayStart != m_replayEnd; m_replayStart = m_replayStart->next) {
        const int r = m_replayStart->radius;
        const QRect from(m_replayStart->x - r, m_replayStart->y - r, 2 * r, 2 * r);
        if (source && !source->isNull())
            painter->drawPixmap(from.topLeft() + QPoint(dx, dy), *source, from);
    }
}

bool ezPaintEraser::replayStep(int action)
{
    switch (action) {
    case 11: {
        if (!m_history.advanceReplay())
            return true;
        m_rerunning = true;
        // The first step sets the range to one point and then widens it by the stride. A stroke of
        // 25 points is revealed as 11, 10 and 4 points, and the fourth call finds a null end and
        // finishes.
        if (!m_replayStarted) {
            m_replayStart = m_first;
            m_replayEnd = m_first ? m_first->next : nullptr;
            m_replayStarted = 1;
        }
        if (m_replayEnd) {
            for (int i = 0; i < ReplayStride && m_replayEnd; ++i)
                m_replayEnd = m_replayEnd->next;
            return false;
        }
        // Resetting the flag lets a later replay begin at the first point again.
        m_replayStarted = 0;
        return finishEraserReplay(11);
    }
    case 9:
    case 10:
        return replayUndoRedo(action);
    default:
        return true;
    }
}

void ezPaintEraser::writeTo(QDataStream &out) const
{
    out << qint32(m_lastX) << qint32(m_lastY) << qint32(m_radius);
    writeTouched(out);
    qint32 count = 0;
    // The list keeps no length, so it is walked once for the count, which the reader needs ahead
    // of the points.
    for (const EraserPoint *p = m_first; p; p = p->next)
        ++count;
    out << count;
    for (const EraserPoint *p = m_first; p; p = p->next)
        out << qint32(p->x) << qint32(p->y) << qint32(p->radius);
    ezPaint::writeTo(out);
}

void ezPaintEraser::readFrom(QDataStream &in)
{
    // Old points go first, so reading into a used item replaces its stroke instead of extending
    // it.
    clearPoints();
    qint32 lastX = 0, lastY = 0, radius = 0;
    in >> lastX >> lastY >> radius;
    if (!readTouched(in))
        return;
    m_lastX = lastX;
    m_lastY = lastY;
    m_radius = radius;
    qint32 m = 0;
    in >> m;
    // A point is three 4-byte integers, hence 12. The count is checked before a node is allocated
    // for any point.
    if (in.status() != QDataStream::Ok || !claimBytes(in, m, 12))
        return;
    for (qint32 i = 0; i < m && !in.atEnd(); ++i) {
        qint32 x = 0, y = 0, r = 0;
        in >> x >> y >> r;
        if (in.status() == QDataStream::Ok
            && (!isStoredPoint(QPoint(x, y)) || r < 0 || r > MaxStoredCoordinate)) {
            // Points read up to here stay in the list, and the base part is not read.
            markCorrupt(in);
            return;
        }
        appendPoint(x, y, r);
    }
    if (in.status() != QDataStream::Ok)
        return;
    ezPaint::readFrom(in);
}
