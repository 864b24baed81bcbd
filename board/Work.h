#ifndef WORK_H
#define WORK_H

#include "board/WorkRecord.h"

#include <QMap>
#include <QMetaType>
#include <QTime>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QDataStream;

// The board's time-stamped history of operations over all pages. Records of one page are
// linked into an undo chain; `current` is the head of the chain of the page being edited.
// GUI thread only; the replay thread works on a copy (snapshot()).
class Work
{
public:
    enum action {
        PageCreated = 0,
        ItemDrawn = 1,
        ItemAdded = 2,
        ItemsMoved = 3,
        ItemRotated = 4,
        CornerResized = 6,
        EdgeResized = 7,
        ItemsDeleted = 8,
        Undo = 9,
        Redo = 10,
        StrokeErased = 11,
        RectErased = 12,
        TextEdited = 13,
        Grouped = 14,
        Ungrouped = 15,
        Reserved17 = 17,
        Reserved95 = 95,
        Reserved96 = 96,
        Reserved97 = 97,
        StateChanged = 100,
        PageLinksCleared = 101,
        SpanStart = 106,
        SpanEnd = 109
    };

    Work();
    ~Work();
    Work(const Work &) = delete;
    Work &operator=(const Work &) = delete;

    // Registers "Work::action" (and the id pointer) for queued signals; safe to call often.
    static void registerMetaType();

    void startHistory();
    void markStart();
    void append(int pageId, const QVector<int> &ids, int action, bool useKeptStart);
    void record(int pageId, int itemId, int action, bool useKeptStart);

    int countPageEdits(int pageId) const;
    int findPageStart(int pageId) const;
    void markPage(int pageId);
    int pageMark(int pageId) const;
    // Makes the page's chain current again: its mark, else the start of its records.
    // False (current unchanged) when the history holds nothing of the page.
    bool restorePage(int pageId);

    void removePage(int pageId, bool keepCreation);
    void reset();

    // Takes the records, head and page marks of another history (one just read); that
    // one is left with these.
    void takeRecords(Work &other);

    void write(QDataStream &out) const;
    // On a bad or short stream the status becomes ReadCorruptData and the history is kept.
    void read(QDataStream &in);

    int count() const { return int(m_records.size()); }
    const WorkRecord &at(int index) const { return *m_records[size_t(index)]; }
    QVector<WorkRecord> snapshot() const;

    int current() const { return m_current; }
    // Refused (false) for an index outside the history, so the chain head always exists.
    bool setCurrent(int index);
    QMap<int, int> pageMarks() const { return m_pageMarks; }
    QTime keptStart() const { return m_keptStart; }
    int lessonFlag() const { return m_lessonFlag; }
    void setLessonFlag(int flag) { m_lessonFlag = flag; }

    // Source of "now" for record times; the wall clock unless a test sets another.
    void setTimeSource(std::function<QTime()> now);

    // Replay signals carry a record's item ids as an int pointer; these are its two ends.
    static int *itemsPointer(const QVector<int> &items);
    static const QVector<int> &itemsAt(const int *pointer);

private:
    std::vector<std::unique_ptr<WorkRecord>> m_records;
    int m_current = -1;
    QMap<int, int> m_pageMarks;
    QTime m_keptStart;
    int m_lessonFlag = 0;
    std::function<QTime()> m_now;
};

Q_DECLARE_METATYPE(Work::action)

// Actions that are recorded but never become the head of a page's undo chain.
bool isOutOfChainAction(int action);
// Actions that do not count as work on a page.
bool isPageNeutralAction(int action);

#endif
