/*
 * Collects the points of one pointer drag in an open record and, on release, chains it to the
 * record before it. Numbering starts at 1 because the initial m_last stands for record 0, which is
 * not in the list.
 */
#include "tools/ezToolHistory.h"

#include <QMouseEvent>

ezToolHistory::ezToolHistory()
{
    m_last.kind = 0;
    m_last.index = 0;
}

bool ezToolHistory::begin(int kind)
{
    if (m_open)
        return false;
    ezToolRecord record;
    record.kind = kind;
    record.index = m_count;
    record.parent = -1;
    m_open = record;
    return true;
}

void ezToolHistory::append(const QPoint &p)
{
    if (m_open)
        m_open->points.append(p);
}

bool ezToolHistory::commit()
{
    if (!m_open)
        return false;
    ezToolRecord record = std::move(*m_open);
    m_open.reset();
    record.parent = m_last.index;
    // The last record is kept by value; its copy in the list learns of the child too.
    m_last.children.append(record.index);
    // On the first commit the list is empty and only m_last takes the child. Later, committing
    // record 2 adds 2 to the children of record 1 here.
    if (!m_records.isEmpty() && m_records.last().index == m_last.index)
        m_records.last().children.append(record.index);
    m_records.append(record);
    ++m_count;
    m_last = record;
    return true;
}

bool ezToolHistory::recordStep(QMouseEvent *event, int kind, const QPoint *lead)
{
    if (!event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        begin(kind);
        if (lead)
            append(*lead);
        append(event->pos());
        return false;
    case QEvent::MouseMove:
        append(event->pos());
        return false;
    case QEvent::MouseButtonRelease:
        commit();
        return true;
    default:
        return false;
    }
}
