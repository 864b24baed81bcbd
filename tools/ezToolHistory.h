#ifndef EZTOOLHISTORY_H
#define EZTOOLHISTORY_H

#include "tools/ezToolRecord.h"

#include <QList>

#include <optional>

class QMouseEvent;

// The steps of a teaching tool for the tool's life; kept in memory only.
class ezToolHistory
{
public:
    ezToolHistory();

    // Opens a record of that kind; false (nothing done) while one is open.
    bool begin(int kind);
    // Adds a point to the open record; dropped when none is open.
    void append(const QPoint &p);
    // Closes the open record into the list; false when none is open.
    bool commit();
    // One pointer step: a press opens a record of the kind with the lead point (if any)
    // and the position, a move adds the position, a release commits. True only for a
    // release.
    bool recordStep(QMouseEvent *event, int kind, const QPoint *lead = nullptr);

    int count() const { return m_count; }
    const QList<ezToolRecord> &records() const { return m_records; }
    const ezToolRecord &last() const { return m_last; }
    bool isOpen() const { return m_open.has_value(); }
    const ezToolRecord *openRecord() const { return m_open ? &*m_open : nullptr; }

private:
    int m_count = 1;
    QList<ezToolRecord> m_records;
    ezToolRecord m_last;                 // record 0 until the first commit
    std::optional<ezToolRecord> m_open;
};

#endif
