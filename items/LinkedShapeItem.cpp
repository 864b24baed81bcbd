/*
 * Stores, reads and lays out the position, size, values and text shared by the linked items. The
 * box used for painting is derived from them by layOut.
 */
#include "items/LinkedShapeItem.h"

#include "board/RecordStream.h"

#include <QDataStream>
#include <QEvent>

LinkedShapeItem::LinkedShapeItem()
    : ezPaint(0, 0)
{
}

LinkedShapeItem::LinkedShapeItem(int x, int y)
    : ezPaint(x, y)
{
}

LinkedShapeItem::LinkedShapeItem(const LinkedShapeItem &other)
    : ezPaint(other)
{
}

bool LinkedShapeItem::creationInput(QEvent *event)
{
    // Only a None event during a re-run is handled; it takes the move offset back out of the start
    // point and box.
    if (event->type() != QEvent::None || !m_rerunning)
        return false;
    m_startPoint -= m_moveOffset;
    m_topLeft -= m_moveOffset;
    m_bottomRight -= m_moveOffset;
    return true;
}

void LinkedShapeItem::writeShape(QDataStream &out, const QString &text) const
{
    // readShape reads in this same order, so the two must change together.
    out << qint32(x) << qint32(y) << qint32(width) << qint32(height);
    for (int v : values)
        out << qint32(v);
    out << text;
}

bool LinkedShapeItem::readShape(QDataStream &in)
{
    // The numbers go through a buffer, so a failed read leaves the old position and size.
    qint32 stored[8] = {};
    for (qint32 &v : stored)
        in >> v;
    in >> link;
    if (in.status() != QDataStream::Ok)
        return false;
    x = stored[0];
    y = stored[1];
    width = stored[2];
    height = stored[3];
    for (int i = 0; i < 4; ++i)
        values[i] = stored[4 + i];
    if (width < 0 || height < 0) {
        markCorrupt(in);
        return false;
    }
    return checkStoredValues(in, {double(x), double(y), double(width), double(height)});
}

void LinkedShapeItem::layOut(int grow)
{
    // The top is not grown: (10, 20) sized 30 by 40 with grow 2 spans (8, 20) to (42, 62).
    m_topLeft = QPoint(x - grow, y);
    m_bottomRight = QPoint(x + width + grow, y + height + grow);
    recentre();
    updateFrame();
}

void LinkedShapeItem::recordInsertion()
{
    m_history.beginRecord(ezOpRecord::Drawn);
    m_history.commitRecord();
}
