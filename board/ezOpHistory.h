#ifndef EZOPHISTORY_H
#define EZOPHISTORY_H

#include "board/ezOpRecord.h"

#include <memory>
#include <vector>

class QDataStream;

// An item's append-only operation history: a tree of records in the order they were
// added, with a current record for undo and redo and a replay cursor that re-enacts,
// record by record, every move current made.
class ezOpHistory
{
public:
    ezOpHistory();
    ~ezOpHistory();
    ezOpHistory(const ezOpHistory &) = delete;
    ezOpHistory &operator=(const ezOpHistory &) = delete;

    // Opens a record of that kind unless one is open already.
    void beginRecord(int kind);
    void addStep(int x, int y, int kind);
    void discardRecord();
    bool commitRecord();
    bool pushStepMark(bool undo);
    bool canStep(bool undo) const;
    bool advanceReplay();

    void writeTo(QDataStream &out) const;
    // extendedSteps: the page's version word is 0x2301 or above, so every step carries
    // one more qint32. A corrupt block leaves the history fresh and the stream marked.
    void readFrom(QDataStream &in, bool extendedSteps = false);
    // Back to the root alone, with the replay at rest.
    void clear();

    int count() const { return int(m_records.size()); }
    // The record at that index, or null.
    ezOpRecord *record(int index) const;
    ezOpRecord *current() const { return m_current; }
    ezOpRecord *openRecord() const { return m_open.get(); }
    ezOpRecord *replayCursor() const { return m_cursor; }

    int stepIndex() const { return m_stepIndex; }
    void setStepIndex(int index) { m_stepIndex = qint16(index); }
    bool advancePending() const { return m_advancePending; }
    void setAdvancePending(bool pending) { m_advancePending = pending; }
    int replayIndex() const { return m_replayIndex; }

private:
    void append(std::unique_ptr<ezOpRecord> record);
    bool readRecord(QDataStream &in, int position, int total, bool extendedSteps);

    std::vector<std::unique_ptr<ezOpRecord>> m_records;
    ezOpRecord *m_current = nullptr;
    std::unique_ptr<ezOpRecord> m_open;
    ezOpRecord *m_cursor = nullptr;
    qint16 m_stepIndex = 0;
    bool m_advancePending = true;
    qint16 m_replayIndex = 0;
};

#endif
