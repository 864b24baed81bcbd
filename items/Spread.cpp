/*
 * Collects a spray as a list of dabs, each a centre with ready-placed dots, and paints, replays,
 * moves and stores that list. Press, move and timer events each add a dab through layDab, which
 * takes its pattern from the shared SprayDabCounter; the release then computes the frame, commits
 * the history record and stops the timer. Dots are kept in absolute positions, so whatever moves
 * the item must move the dabs by the same amount. Only the centres are stored, and reading
 * rebuilds the dots from each dab's place in the list.
 */
#include "items/Spread.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ItemPainting.h"

#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

qint32 SprayDabCounter = 0;

void resetSprayDabCounter()
{
    SprayDabCounter = 0;
}

SprayDab makeSprayDab(const QPoint &centre, int pattern)
{
    // The remainder keeps the sign of a negative pattern, so -1 stays -1 here and becomes 24
    // below.
    pattern %= SprayPatternCount;
    if (pattern < 0)
        pattern += SprayPatternCount;
    SprayDab dab;
    dab.centre = centre;
    for (int i = 0; i < SprayDotsPerDab; ++i) {
        // Table values 0 to 19 become offsets of -10 to 9 around the centre.
        dab.dots[i] = QPoint(centre.x() + SpreadScatterTable[pattern][i][0] - 10,
                             centre.y() + SpreadScatterTable[pattern][i][1] - 10);
    }
    return dab;
}

Spread::Spread(const PenStyle &style, QObject *owner, int x, int y, int intervalMs)
    : ezPaint(style, x, y)
    , m_owner(owner)
    , m_lastPoint(x, y)
{
    m_typeCode = TypeCode;
    if (owner)
        m_timerId = owner->startTimer(intervalMs);
    // startTimer returns 0 when it fails, while this class marks having no timer with -1.
    if (m_timerId == 0)
        m_timerId = -1;
}

Spread::Spread()
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
}

// The timer id and owner are left at their defaults, so destroying a copy can't kill the timer of
// the spray it came from. The replay cursor starts again at -1.
Spread::Spread(const Spread &other)
    : ezPaint(other)
    , m_dabs(other.m_dabs)
    , m_lastPoint(other.m_lastPoint)
    , m_dabCount(other.m_dabCount)
{
    m_typeCode = TypeCode;
}

Spread::~Spread()
{
    stopTimer();
}

void Spread::stopTimer()
{
    // The owner is a QPointer and reads as null once the board object is gone, so a spray that
    // outlives it makes no call on it.
    if (m_timerId != -1 && m_owner)
        m_owner->killTimer(m_timerId);
    m_timerId = -1;
}

void Spread::layDab(const QPoint &centre)
{
    if (SprayDabCounter >= SprayPatternCount || SprayDabCounter < 0)
        SprayDabCounter = 0;
    m_dabs.push_back(makeSprayDab(centre, SprayDabCounter));
    ++SprayDabCounter;
    ++m_dabCount;
}

// Returns true only when the item is finished: on release, or on the None event of a rerun. A
// rerun lays dabs as live drawing does but leaves the history record alone, which would otherwise
// be written again.
bool Spread::creationInput(QEvent *event)
{
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!mouse)
            return false;
        layDab(mouse->pos());
        m_cursor = int(m_dabs.size()) - 1;
        if (!m_rerunning)
            m_history.beginRecord(ezOpRecord::Drawn);
        return false;
    case QEvent::Timer: {
        const auto *timer = dynamic_cast<const QTimerEvent *>(event);
        // The owner may run other timers, so only this spray's id lays a dab. It lands on the last
        // move's position, or on the constructor's point before any move.
        if (timer && m_timerId != -1 && timer->timerId() == m_timerId)
            layDab(m_lastPoint);
        return false;
    }
    case QEvent::MouseMove:
        if (!mouse)
            return false;
        m_lastPoint = mouse->pos();
        layDab(m_lastPoint);
        return false;
    case QEvent::MouseButtonRelease: {
        // The corners are stretched over the dab centres only; the margin of 15 added afterwards
        // covers the dots, which lie at most 10 from their centre on either axis.
        for (const SprayDab &dab : m_dabs) {
            const QPoint &c = dab.centre;
            m_topLeft = QPoint(std::min(m_topLeft.x(), c.x()), std::min(m_topLeft.y(), c.y()));
            m_bottomRight = QPoint(std::max(m_bottomRight.x(), c.x()),
                                   std::max(m_bottomRight.y(), c.y()));
        }
        m_topLeft -= QPoint(FrameMargin, FrameMargin);
        m_bottomRight += QPoint(FrameMargin, FrameMargin);
        m_rotationCentre = QPoint((m_topLeft.x() + m_bottomRight.x()) / 2,
                                  (m_topLeft.y() + m_bottomRight.y()) / 2);
        updateFrame();
        SprayDabCounter = 0;
        if (!m_rerunning) {
            m_history.addStep(m_dabCount, 0, 0);
            m_history.commitRecord();
        }
        stopTimer();
        return true;
    }
    case QEvent::None:
        if (!m_rerunning)
            return false;
        shiftDabs(-m_moveOffset);
        m_topLeft -= m_moveOffset;
        m_bottomRight -= m_moveOffset;
        return true;
    default:
        return false;
    }
}

void Spread::drawDabs(QPainter *painter, int from, int to) const
{
    QPen pen(m_colour, 1);
    // A cosmetic pen keeps the dots one pixel wide whatever scale the painter has.
    pen.setCosmetic(true);
    painter->setPen(pen);
    for (int i = std::max(from, 0); i < to && i < int(m_dabs.size()); ++i)
        painter->drawPoints(m_dabs[size_t(i)].dots, SprayDotsPerDab);
}

void Spread::paint(QPainter *painter, int dx, int dy)
{
    const ezOpRecord *replaying = m_rerunning ? m_history.replayCursor() : nullptr;
    if (replaying && replaying->kind == ezOpRecord::Drawn) {
        // The dabs shown so far of a spray being replayed; with no cursor, all of them.
        painter->save();
        drawDabs(painter, 0, m_cursor < 0 ? int(m_dabs.size()) : m_cursor);
        painter->restore();
        return;
    }
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, *this, dx, dy);
    drawDabs(painter, 0, int(m_dabs.size()));
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()));
    painter->restore();
}

void Spread::paintReplay(QPainter *painter, QPixmap *, const QPoint &offset)
{
    if (m_dabs.empty())
        return;
    painter->save();
    if (!offset.isNull())
        painter->translate(offset);
    const int last = int(m_dabs.size()) - 1;
    // Only dabs after the cursor are added to what is already painted: with 8 dabs and the cursor
    // at 4, dabs 5 to 7 are drawn and the cursor becomes 7. A lone dab is drawn on every call.
    if (m_dabs.size() == 1)
        drawDabs(painter, 0, 1);
    else
        drawDabs(painter, m_cursor + 1, last + 1);
    m_cursor = last;
    painter->restore();
}

void Spread::advanceReplayCursor(int counter)
{
    const int count = int(m_dabs.size());
    // Counter 2 restarts at index 1, or at 0 for a single dab and -1 for none; later counts
    // advance one dab and stop at the last.
    if (counter == 2)
        m_cursor = count > 1 ? 1 : count - 1;
    else if (counter >= 3 && m_cursor + 1 < count)
        ++m_cursor;
}

int Spread::applyRecord()
{
    const ezOpRecord *first = m_history.record(1);
    if (!first || first->kind != ezOpRecord::Placed)
        return 0;
    const int next = ezPaint::applyRecord();
    shiftDabs(-m_moveOffset);
    return next;
}

bool Spread::dragEvent(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        shiftDabs(event->pos() - m_lastPointer);
    return ezPaint::dragEvent(event);
}

void Spread::moveTo(int x, int y)
{
    const QPoint d = moveStartTo(QPoint(x, y));
    shiftDabs(d);
    recentre();
    updateFrame();
}

void Spread::setCentre(int x, int y)
{
    const QPoint d = moveCentreTo(QPoint(x, y));
    shiftDabs(d);
    recentre();
    updateFrame();
}

void Spread::restoreGeometry(const QVector<ezOpStep> &steps)
{
    const QPoint before = m_topLeft;
    ezPaint::restoreGeometry(steps);
    // The base restores the corners but knows nothing of the dabs, so they follow by the distance
    // the top-left corner moved.
    shiftDabs(m_topLeft - before);
}

void Spread::shiftDabs(const QPoint &d)
{
    if (d.isNull())
        return;
    for (SprayDab &dab : m_dabs) {
        dab.centre += d;
        for (QPoint &dot : dab.dots)
            dot += d;
    }
}

void Spread::writeTo(QDataStream &out) const
{
    // The count and centres go before the base data, 8 bytes a dab; readFrom relies on this order
    // and size.
    out << qint32(m_dabs.size());
    for (const SprayDab &dab : m_dabs)
        out << qint32(dab.centre.x()) << qint32(dab.centre.y());
    ezPaint::writeTo(out);
}

void Spread::readFrom(QDataStream &in)
{
    m_dabs.clear();
    m_cursor = -1;
    m_dabCount = 0;
    qint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok)
        return;
    if (n < 0) {
        markCorrupt(in);
        return;
    }
    // A count beyond the data keeps the dabs that are there and fails the read.
    const qint64 present = std::min<qint64>(n, bytesLeft(in) / 8);
    // Reserving for the dabs present, not the stored count, keeps a damaged count from demanding a
    // huge allocation.
    m_dabs.reserve(size_t(present));
    for (qint64 k = 0; k < present; ++k) {
        qint32 x = 0, y = 0;
        in >> x >> y;
        if (!checkStoredPoints(in, {QPoint(x, y)}))
            return;
        // The pattern follows from the position in the list, so the dab at index 27 gets pattern
        // 2.
        m_dabs.push_back(makeSprayDab(QPoint(x, y), int(k % SprayPatternCount)));
    }
    m_dabCount = int(m_dabs.size());
    if (present < n) {
        markCorrupt(in);
        return;
    }
    ezPaint::readFrom(in);
}

KOVA_JOIN_ITEM_TABLE(Spread)
{
    ItemClass c = itemClassOf<Spread>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Spread>(style, context.owner, context.pressX, context.pressY);
    };
    ItemClassTable::join(Spread::TypeCode, c);
}
