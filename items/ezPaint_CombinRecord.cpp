// The group's record, control points and geometry snapshots.
#include "items/ezPaint_Combin.h"

#include "board/RecordStream.h"

#include <QDataStream>

#include <cmath>

namespace {
// The count comes from the stream, so it has to pass claimBytes, with the stored size of one
// element, before the vector is resized to it.
template <typename T>
bool readCounted(QDataStream &in, QVector<T> &values, qint64 unitSize)
{
    qint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || !claimBytes(in, n, unitSize))
        return false;
    values.resize(n);
    for (T &v : values)
        in >> v;
    return in.status() == QDataStream::Ok;
}

bool storedDouble(double v)
{
    return std::isfinite(v) && isStoredCoordinate(v);
}
}

// The order is fixed by readFrom: the per-member lists, the resize values, the member count, then
// a type code and a record for each member, and the base values last. The type code must precede
// the record because it decides which class reads it.
void ezPaint_Combin::writeTo(QDataStream &out) const
{
    out << m_memberIds << m_memberCentres << m_memberAngles << m_memberOffsets;
    out << m_resizable << m_topLeftOffset << m_bottomRightOffset;
    out << qint32(m_members.size());
    for (const auto &member : m_members) {
        out << qint32(member->typeCode());
        member->writeTo(out);
    }
    ezPaint::writeTo(out);
}

void ezPaint_Combin::readFrom(QDataStream &in)
{
    m_members.clear();
    // The unit sizes are the bytes one element takes in the stream: 2 for an id, 8 for a point of
    // two 32-bit integers, 8 for a double and 16 for a pair of doubles.
    if (!readCounted(in, m_memberIds, 2) || !readCounted(in, m_memberCentres, 8)
        || !readCounted(in, m_memberAngles, 8) || !readCounted(in, m_memberOffsets, 16))
        return;
    in >> m_resizable >> m_topLeftOffset >> m_bottomRightOffset;
    if (in.status() != QDataStream::Ok)
        return;
    for (const QPoint &c : qAsConst(m_memberCentres)) {
        if (!isStoredPoint(c)) {
            markCorrupt(in);
            return;
        }
    }
    for (double a : qAsConst(m_memberAngles)) {
        if (!storedDouble(a)) {
            markCorrupt(in);
            return;
        }
    }
    // The two frame offsets are appended to the member offsets so that one loop checks them all.
    for (const QPointF &p : qAsConst(m_memberOffsets) + QVector<QPointF>{m_topLeftOffset,
                                                                           m_bottomRightOffset}) {
        if (!storedDouble(p.x()) || !storedDouble(p.y())) {
            markCorrupt(in);
            return;
        }
    }
    if (!readMembers(in))
        return;
    ezPaint::readFrom(in);
}

// Members carry no length: one that cannot be made or read leaves nothing after it that
// could be trusted, so the whole record is refused.
bool ezPaint_Combin::readMembers(QDataStream &in)
{
    qint32 m = 0;
    in >> m;
    // Each member takes at least its type code.
    if (in.status() != QDataStream::Ok || !claimBytes(in, m, 4))
        return false;
    const int n = m_memberCentres.size();
    // Other methods index these lists by member number without checking, so a record whose counts
    // differ is refused. The id list is left out of the test because an inner group adds several
    // members under one id.
    if (m != n || m_memberAngles.size() != n || m_memberOffsets.size() != n) {
        markCorrupt(in);
        return false;
    }
    for (qint32 i = 0; i < m; ++i) {
        qint32 type = 0;
        in >> type;
        std::unique_ptr<ezPaint> member = in.status() == QDataStream::Ok ? createMember(type)
                                                                          : nullptr;
        if (!member) {
            markCorrupt(in);
            return false;
        }
        // Format and probing state are handed down before the member reads, so that they are in
        // place when its readFrom runs.
        member->setRecordFormat(m_recordFormat);
        member->setProbing(m_probing);
        member->readFrom(in);
        if (in.status() != QDataStream::Ok) {
            m_members.clear();
            return false;
        }
        m_members.push_back(std::move(member));
    }
    return true;
}

// Lays out one flat list: two corners, the member centres, the member offsets, two frame offsets,
// then a block per member. With two members the group's own part is 8 points. The members' lists
// serve as scratch space and are cleared once copied.
void ezPaint_Combin::buildControlPoints()
{
    for (const auto &member : m_members)
        member->buildControlPoints();
    QVector<QPoint> points{m_topLeft, m_bottomRight};
    points += m_memberCentres;
    for (const QPointF &offset : qAsConst(m_memberOffsets))
        points << offset.toPoint();
    points << m_topLeftOffset.toPoint() << m_bottomRightOffset.toPoint();
    for (const auto &member : m_members) {
        const QVector<QPoint> own = member->controlPoints();
        const QVector<QPointF> anchors = member->anchorOffsets();
        // The header's y counts what follows it: a member with 6 points and 2 anchors gets 8.
        // restoreGeometry steps from block to block by this number.
        points << QPoint(PositionStepMark, own.size() + anchors.size());
        points += own;
        for (const QPointF &a : anchors)
            points << a.toPoint();
        member->clearControlPoints();
    }
    m_controlPoints = points;
}

// The first step's y tells how many of the last steps are points, and reading starts at n - k. The
// points must be taken in the order buildControlPoints laid them out.
void ezPaint_Combin::restoreGeometry(const QVector<ezOpStep> &steps)
{
    if (steps.isEmpty())
        return;
    const int n = steps.size();
    const int k = steps.first().y;
    int at = n - k;
    const int m = int(m_members.size());
    // The group's own points: two corners, a centre and an offset per member, two offsets.
    if (k < 4 + 2 * m || at < 1 || m_memberCentres.size() != m || m_memberOffsets.size() != m)
        return;
    m_topLeft = stepPoint(steps[at]);
    m_bottomRight = stepPoint(steps[at + 1]);
    recentre();
    at += 2;
    for (int i = 0; i < m; ++i)
        m_memberCentres[i] = stepPoint(steps[at++]);
    for (int i = 0; i < m; ++i)
        m_memberOffsets[i] = QPointF(stepPoint(steps[at++]));
    m_topLeftOffset = QPointF(stepPoint(steps[at++]));
    m_bottomRightOffset = QPointF(stepPoint(steps[at++]));
    for (const auto &member : m_members) {
        // A missing mark or a size running past the end stops the walk, since the start of the
        // next block can no longer be found; the remaining members keep their geometry.
        if (at >= n || steps[at].x != PositionStepMark)
            break;
        const int size = steps[at].y;
        if (size < 0 || at + 1 + size > n)
            break;
        // The block keeps its header, because the member's restoreGeometry takes its own point
        // count from the first step, as this one does.
        const QVector<ezOpStep> block = steps.mid(at, size + 1);
        member->restoreGeometry(block);
        const int a = member->anchorOffsets().size();
        if (a > 0 && a <= size) {
            QVector<QPointF> anchors;
            // Anchors were written after the member's points, so they are the last steps of the
            // block.
            for (int j = block.size() - a; j < block.size(); ++j)
                anchors << QPointF(stepPoint(block[j]));
            member->setAnchorOffsets(anchors);
        }
        at += size + 1;
    }
    updateFrame();
}

// Appends the member centres, a mark with the point count, and the points after the base steps.
// applyRecord relies on exactly this order. The control points are needed just for the copying and
// are emptied afterwards.
void ezPaint_Combin::snapshotGeometry()
{
    ezPaint::snapshotGeometry();
    for (const QPoint &c : qAsConst(m_memberCentres))
        m_history.addStep(c.x(), c.y(), 0);
    buildControlPoints();
    m_history.addStep(PositionStepMark, m_controlPoints.size(), 0);
    for (const QPoint &p : qAsConst(m_controlPoints))
        m_history.addStep(p.x(), p.y(), 0);
    m_controlPoints.clear();
}

// Returns the index after the last step used. If the base uses 5 steps and there are 3 members,
// the centres are steps 5 to 7 and the mark is step 8; a count of 20 there gives 29.
int ezPaint_Combin::applyRecord()
{
    const ezOpRecord *r = m_history.record(1);
    if (!r || r->kind != ezOpRecord::Placed)
        return 0;
    const int b = ezPaint::applyRecord();
    const QVector<ezOpStep> &s = r->steps;
    const int m = int(m_members.size());
    if (b <= 0 || b + m >= s.size() || m_memberCentres.size() != m)
        return b;
    for (int i = 0; i < m; ++i)
        m_memberCentres[i] = stepPoint(s[b + i]);
    const int mark = b + m;
    restoreGeometry(s.mid(mark));
    // Comes after the restore so that the members' frames are updated from the corners and angle
    // now in force.
    turnMembers();
    return mark + s[mark].y + 1;
}
