// The base item record: written in the current layout, read in any of the stored ones.
#include "board/ezPaint.h"

#include "board/RecordStream.h"

#include <QDataStream>

#include <limits>

namespace {
const int MaxFillStyle = 24;   // Qt::BrushStyle up to Qt::TexturePattern

// A counted list of 16-byte values (rectangles, points of doubles), each one a board
// could have written.
template <typename T>
bool readStoredList(QDataStream &in, QVector<T> &values, bool (*stored)(const T &))
{
    quint32 n = 0;
    in >> n;
    // Both element types take 16 bytes in the stream: four 32-bit numbers for a rectangle, two
    // doubles for a point. The count has to be accepted before the list is resized to it.
    if (!claimBytes(in, n, 16))
        return false;
    values.resize(int(n));
    for (T &v : values)
        in >> v;
    if (in.status() != QDataStream::Ok)
        return false;
    for (const T &v : values) {
        if (!stored(v)) {
            markCorrupt(in);
            return false;
        }
    }
    return true;
}
}

// The order and widths here must match what readFrom expects for the current layout. The mask
// bytes come after the link fields, apart from their size, and the history comes last.
void ezPaint::writeTo(QDataStream &out) const
{
    // A mask size is only ever written with its bytes, so the record reads back whole.
    const bool withMask = hasMask();
    out << qint32(m_itemId) << m_colour << m_font;
    out << qint32(m_penStyle) << qint32(m_fillStyle) << qint32(m_penWidth) << qint32(m_alpha);
    out << m_deleted << m_locked;
    out << m_startPoint << m_topLeft << m_bottomRight << m_moveOffset << m_angle;
    out << quint32(m_erasedRects.size());
    for (const QRect &r : m_erasedRects)
        out << r;
    out << qint32(withMask ? m_maskWidth : 0) << qint32(withMask ? m_maskHeight : 0);
    out << quint32(m_anchorOffsets.size());
    for (const QPointF &p : m_anchorOffsets)
        out << p;
    out << m_linkText << qint32(m_linkKind) << qint32(m_linkedPageId) << qint32(m_linkedPageIndex);
    if (withMask)
        out.writeRawData(m_mask.constData(), m_mask.size());
    m_history.writeTo(out);
}

void ezPaint::readFrom(QDataStream &in)
{
    // Whatever the record holds replaces the history, also when it stops short.
    m_history.clear();
    // The layout decides which link fields exist: 512 has only the text, 640 adds the kind, and
    // the others read here also have the page id and index. Fields a layout lacks keep the values
    // they had.
    const int layout = m_recordFormat & LowBitsMask;
    if (layout <= CurrentRecordFormat) {
        qint32 id = 0, penStyle = 0, fillStyle = 0, penWidth = 0, alpha = 0;
        in >> id >> m_colour >> m_font >> penStyle >> fillStyle >> penWidth >> alpha;
        in >> m_deleted >> m_locked;
        in >> m_startPoint >> m_topLeft >> m_bottomRight >> m_moveOffset >> m_angle;
        m_itemId = id;
        m_penStyle = penStyle;
        m_fillStyle = fillStyle;
        m_penWidth = penWidth;
        m_alpha = alpha;
        // The values are checked only after a complete read, so a stream that has already failed
        // keeps its own status.
        if (in.status() == QDataStream::Ok
            && (!checkStoredPoints(in, {m_startPoint, m_topLeft, m_bottomRight, m_moveOffset})
                || !checkStoredValues(in, {m_angle, double(m_penWidth)})))
            return;
        const bool oldLayout = layout == 512 || layout == 640;
        if (oldLayout && (fillStyle < 0 || fillStyle > MaxFillStyle)) {
            markCorrupt(in);
            return;
        }
        if (!readStoredList<QRect>(in, m_erasedRects, &isStoredRect))
            return;
        qint32 maskWidth = 0, maskHeight = 0;
        in >> maskWidth >> maskHeight;
        m_maskWidth = maskWidth;
        m_maskHeight = maskHeight;
        if (!readStoredList<QPointF>(in, m_anchorOffsets, &isStoredPoint))
            return;
        in >> m_linkText;
        if (layout != 512) {
            qint32 kind = 0;
            in >> kind;
            m_linkKind = kind;
        }
        if (!oldLayout) {
            qint32 pageId = 0, pageIndex = 0;
            in >> pageId >> pageIndex;
            m_linkedPageId = pageId;
            m_linkedPageIndex = pageIndex;
        }
    }
    if (in.status() != QDataStream::Ok)
        return;
    m_mask.clear();
    if (m_maskWidth != 0 && m_maskHeight != 0) {
        if (m_maskWidth < 0 || m_maskHeight < 0) {
            markCorrupt(in);
            return;
        }
        // The product is taken in 64 bits, since 60000 by 60000 is 3600000000 and exceeds an int.
        // Without this the limit test below would see an overflowed number.
        const qint64 size = qint64(m_maskWidth) * m_maskHeight;
        if (size > std::numeric_limits<int>::max()) {
            markCorrupt(in);
            return;
        }
        if (!claimBytes(in, size, 1))
            return;
        m_mask.resize(int(size));
        // A short read would leave part of the mask undefined, so it is turned into a stream error
        // and the history is not read.
        if (in.readRawData(m_mask.data(), int(size)) != size) {
            in.setStatus(QDataStream::ReadPastEnd);
            return;
        }
    }
    // The rotation centre and frame are not stored, so they are rebuilt from the corners just
    // read.
    recentre();
    updateFrame();
    // The history follows the mask bytes directly, so it can be read only once exactly that many
    // have been consumed.
    m_history.readFrom(in, m_recordFormat >= ExtendedStepsFormat);
}
