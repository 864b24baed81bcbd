/*
 * Keeps a line's two end points and derives the box, centre and frame from them. The ends are the
 * master values: scaling and recentring compute new ends first and then call updateBounds. The
 * offsets from the centre to each end let setCentre put the line back around a new centre, so
 * refreshOffsets has to follow updateBounds whenever the line changes shape. The rest carries the
 * same values through the stream and the history steps.
 */
#include "items/ezPaintLine.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ShapeValues.h"

#include <QDataStream>

ezPaintLine DefaultLineItem(0, 0, ezPaintLine::PlainLine);

void resetDefaultLineItem()
{
    DefaultLineItem.m_mode = ezPaintLine::PlainLine;
}

KOVA_JOIN_ITEM_TABLE(ezPaintLine)
{
    ItemClass c = itemClassOf<ezPaintLine>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        // The pen comes from the tool, but the mode is read from the shared default line at the
        // moment of creation.
        return std::make_unique<ezPaintLine>(style, context.pressX, context.pressY,
                                             DefaultLineItem.mode());
    };
    ItemClassTable::join(ezPaintLine::TypeCode, c);
}

ezPaintLine::ezPaintLine(int x, int y, int mode)
    : ezPaint(0, 0)
    , m_mode(mode)
    , m_x1(x)
    , m_y1(y)
    , m_x2(x)
    , m_y2(y)
{
    m_typeCode = TypeCode;
}

ezPaintLine::ezPaintLine(const PenStyle &pen, int x, int y, int mode)
    : ezPaint(pen, x, y)
    , m_mode(mode)
    , m_x1(x)
    , m_y1(y)
    , m_x2(x)
    , m_y2(y)
{
    m_typeCode = TypeCode;
}

ezPaintLine::ezPaintLine(const ezPaintLine &other)
    : ezPaint(other)
    , m_mode(other.m_mode)
    , m_x1(other.m_x1)
    , m_y1(other.m_y1)
    , m_x2(other.m_x2)
    , m_y2(other.m_y2)
    , m_startOffset(other.m_startOffset)
    , m_endOffset(other.m_endOffset)
{
    m_typeCode = TypeCode;
}

void ezPaintLine::updateBounds()
{
    // Pens thinner than 5 get one extra pixel before halving, so a pen of 1 still leaves a margin
    // of 1; pens of 4 and 5 both leave 2.
    const int p = m_penWidth + (m_penWidth < 5 ? 1 : 0);
    const int m = p / 2;
    int left = int(qMin(m_x1, m_x2));
    int right = int(qMax(m_x1, m_x2));
    int top = int(qMin(m_y1, m_y2));
    int bottom = int(qMax(m_y1, m_y2));
    // The measuring mode is compared whole, while the head modes below are bits that can be
    // combined, 17 being both heads.
    const int grow = m_mode == MeasuringLine ? m + 16 : m;
    left -= grow;
    top -= grow;
    right += grow;
    bottom += grow;
    if (m_mode & (StartHead | EndHead)) {
        const float half = lineHeadSize(m_x1, m_y1, m_x2, m_y2) / 2;
        left = int(left - half);
        right = int(right + half);
        top = int(top - half);
        bottom = int(bottom + half);
    }
    m_topLeft = QPoint(left, top);
    m_bottomRight = QPoint(right, bottom);
    recentre();
    updateFrame();
}

void ezPaintLine::refreshOffsets()
{
    // With the centre at (50, 40) and the start at (10, 20) the offset is (40, 20); setCentre(60,
    // 40) then puts the start at (20, 20).
    m_startOffset = m_rotationCentre - QPoint(int(m_x1), int(m_y1));
    m_endOffset = m_rotationCentre - QPoint(int(m_x2), int(m_y2));
}

void ezPaintLine::moveEnds(float dx, float dy)
{
    m_x1 += dx;
    m_y1 += dy;
    m_x2 += dx;
    m_y2 += dy;
}

void ezPaintLine::scaleFromAnchor(float factor, int x, int y)
{
    if (m_anchorOffsets.size() < 2)
        return;
    // The stored offsets are scaled in place, so successive factors multiply. With the anchor at
    // (100, 100) and an end at (60, 80), a factor of 1.5 turns (40, 20) into (60, 30) and the end
    // moves to (40, 70).
    m_anchorOffsets[0] *= factor;
    m_anchorOffsets[1] *= factor;
    m_x1 = float(x - m_anchorOffsets[0].x());
    m_y1 = float(y - m_anchorOffsets[0].y());
    m_x2 = float(x - m_anchorOffsets[1].x());
    m_y2 = float(y - m_anchorOffsets[1].y());
    updateBounds();
    refreshOffsets();
}

void ezPaintLine::moveTo(int x, int y)
{
    const QPoint d = moveStartTo(QPoint(x, y));
    // Both ends take the shift moveStartTo returns; their offsets stay valid, as a plain shift
    // does not alter them.
    moveEnds(d.x(), d.y());
    recentre();
    updateFrame();
}

void ezPaintLine::setCentre(int x, int y)
{
    m_rotationCentre = QPoint(x, y);
    m_x1 = x - m_startOffset.x();
    m_y1 = y - m_startOffset.y();
    m_x2 = x - m_endOffset.x();
    m_y2 = y - m_endOffset.y();
    updateBounds();
}

void ezPaintLine::setAnchor(int x, int y)
{
    if (m_anchorOffsets.size() < 2)
        m_anchorOffsets.resize(2);
    m_anchorOffsets[0] = QPointF(x - int(m_x1), y - int(m_y1));
    m_anchorOffsets[1] = QPointF(x - int(m_x2), y - int(m_y2));
}

void ezPaintLine::writeTo(QDataStream &out) const
{
    out << qint32(m_mode) << m_x1 << m_y1 << m_x2 << m_y2 << m_startOffset << m_endOffset;
    ezPaint::writeTo(out);
}

void ezPaintLine::readFrom(QDataStream &in)
{
    qint32 mode = 0;
    in >> mode >> m_x1 >> m_y1 >> m_x2 >> m_y2 >> m_startOffset >> m_endOffset;
    m_mode = mode;
    if (in.status() != QDataStream::Ok)
        return;
    // The ends are later converted to int, which is undefined for infinities and NaN, so such a
    // record is marked corrupt and its base part is not read.
    if (!allFinite({m_x1, m_y1, m_x2, m_y2})) {
        markCorrupt(in);
        return;
    }
    ezPaint::readFrom(in);
}

void ezPaintLine::buildControlPoints()
{
    m_controlPoints = {QPoint(int(m_x1), int(m_y1)), QPoint(int(m_x2), int(m_y2)),
                       m_startOffset, m_endOffset};
}

void ezPaintLine::restoreGeometry(const QVector<ezOpStep> &steps)
{
    if (steps.isEmpty())
        return;
    const int n = steps.size();
    const int k = steps.first().y;
    // The first step's y counts the steps at the tail. With 9 steps and a count of 4 they begin at
    // index 5, in the order buildControlPoints lists them. The test below keeps all four reads
    // inside the list and off the first step.
    const int first = n - k;
    if (k < 4 || first < 1)
        return;
    m_x1 = steps[first].x;
    m_y1 = steps[first].y;
    m_x2 = steps[first + 1].x;
    m_y2 = steps[first + 1].y;
    m_startOffset = QPoint(steps[first + 2].x, steps[first + 2].y);
    m_endOffset = QPoint(steps[first + 3].x, steps[first + 3].y);
    updateBounds();
}

void ezPaintLine::snapshotGeometry()
{
    ezPaint::snapshotGeometry();
    // The ends follow the base class's steps, cut to whole pixels; applyRecord expects them in
    // that place and order.
    m_history.addStep(int(m_x1), int(m_y1), 0);
    m_history.addStep(int(m_x2), int(m_y2), 0);
}

int ezPaintLine::applyRecord()
{
    const ezOpRecord *r = m_history.record(1);
    if (!r || r->kind != ezOpRecord::Placed)
        return 0;
    const int i = ezPaint::applyRecord();
    const QVector<ezOpStep> &s = r->steps;
    // The base returns the index of the first step it did not use. If that is 5, the ends are
    // steps 5 and 6, at least 7 steps are needed and 7 is returned; 0 means the record did not
    // fit.
    if (i <= 0 || i + 2 > s.size())
        return 0;
    m_x1 = s[i].x;
    m_y1 = s[i].y;
    m_x2 = s[i + 1].x;
    m_y2 = s[i + 1].y;
    return i + 2;
}

float lineHeadSize(float x1, float y1, float x2, float y2)
{
    // Squared lengths are compared, which saves a square root: 400 is 20 px and 3600 is 60 px,
    // both limits belonging to the smaller size. A line from (0, 0) to (30, 40) gives 2500 and so
    // 6.
    const float q = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
    if (q <= 400)
        return 3;
    if (q <= 3600)
        return 6;
    return 9;
}
