/*
 * Keeps the undo history of all pages in one list of records. append() links each new step to the
 * one before through prev and next, and m_current, the head, marks where editing stands; undo and
 * redo move the head and are recorded too. Page changes go through markPage() and restorePage(),
 * which save and find a page's head. Links, marks and head are plain indices into m_records, so
 * code that removes or loads records has to translate or check all three together.
 */
#include "board/Work.h"

#include <QDataStream>
#include <QIODevice>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// A board's history can hold tens of thousands of records; freeing them would hold up
// the next board, so a long tail is freed on a worker.
void dropRecordsAfterFirst(std::vector<std::unique_ptr<WorkRecord>> &records)
{
    const size_t keep = 1;
    // Fewer than 1024 records are freed right here. The list must not be empty, since resize()
    // would then add a null record; reset() checks that first.
    if (records.size() < 1024) {
        records.resize(keep);
        return;
    }
    // A vector of unique_ptr cannot be copied, so the lambda holds it through a shared_ptr. Only
    // pointers are moved here; the records themselves are freed on the worker.
    auto tail = std::make_shared<std::vector<std::unique_ptr<WorkRecord>>>();
    tail->reserve(records.size() - keep);
    std::move(records.begin() + keep, records.end(), std::back_inserter(*tail));
    records.resize(keep);
    QThreadPool::globalInstance()->start(QRunnable::create([tail] { tail->clear(); }));
}

// pageId, start, end, item count, action, prev, next
const qint64 MinRecordBytes = 7 * 4;

// Without a device the answer is 0, so a count above zero is then refused by the callers' size
// checks.
qint64 bytesLeft(QDataStream &in)
{
    QIODevice *device = in.device();
    return device ? device->bytesAvailable() : 0;
}

void forceCorrupt(QDataStream &in)
{
    // A short stream says ReadPastEnd; callers look for one failure status.
    in.resetStatus();
    // setStatus() does not replace an earlier error, which is why the status is reset first.
    in.setStatus(QDataStream::ReadCorruptData);
}

// -1 stands for no record; other values must be valid indices.
bool isIndexOrNone(qint32 value, int count)
{
    return value >= -1 && value < count;
}

bool readRecord(QDataStream &in, WorkRecord &record)
{
    qint32 pageId = 0;
    quint32 itemCount = 0;
    in >> pageId >> record.start >> record.end >> itemCount;
    // Each id takes 4 bytes, so a count of 1000 needs 4000 bytes still unread. Testing this before
    // resize() keeps a damaged count from asking for a huge block; the product is taken in 64 bits
    // and cannot overflow.
    if (in.status() != QDataStream::Ok || qint64(itemCount) * 4 > bytesLeft(in))
        return false;
    record.items.resize(int(itemCount));
    for (int &id : record.items) {
        qint32 value = 0;
        in >> value;
        id = value;
    }
    qint32 action = 0, prev = -1, next = -1;
    in >> action >> prev >> next;
    record.pageId = pageId;
    record.action = action;
    record.prev = prev;
    record.next = next;
    return in.status() == QDataStream::Ok;
}

} // namespace

// append() stores these actions without linking them or moving the head, so undo and redo pass
// them by. The exception is a record that changes the page, which becomes the head whatever its
// action.
bool isOutOfChainAction(int action)
{
    switch (action) {
    case Work::Reserved17:
    case Work::Reserved95:
    case Work::Reserved96:
    case Work::Reserved97:
    case Work::StateChanged:
    case Work::PageLinksCleared:
    case Work::SpanStart:
    case Work::SpanEnd:
        return true;
    default:
        return false;
    }
}

// These do not count as edits in countPageEdits(); undo, redo and the span records do.
bool isPageNeutralAction(int action)
{
    return action == Work::PageCreated || action == Work::Reserved95
        || action == Work::Reserved96 || action == Work::Reserved97;
}

Work::Work()
    : m_now([] { return QTime::currentTime(); })
{
    startHistory();
}

Work::~Work() = default;

// Queued signal connections can carry these argument types only once they are registered by name.
void Work::registerMetaType()
{
    qRegisterMetaType<Work::action>("Work::action");
    qRegisterMetaType<int *>("int*");
}

// An empty function brings back the system clock, so m_now can be called without a test.
void Work::setTimeSource(std::function<QTime()> now)
{
    m_now = now ? std::move(now) : [] { return QTime::currentTime(); };
}

void Work::startHistory()
{
    auto first = std::make_unique<WorkRecord>();
    first->start = first->end = m_now();
    first->action = PageCreated;
    first->pageId = 0;
    m_records.push_back(std::move(first));
    m_current = count() - 1;
}

void Work::markStart()
{
    // Kept for a later append() with useKeptStart, whose record then spans from here to its own
    // end time.
    m_keptStart = m_now();
}

// With creation 0 and steps 1 and 2, an undo adds record 3 and moves the head to 1. A new step 4
// then gets prev 1, and record 1 gets next 4, so step 2 stays in the list but redo no longer
// reaches it.
void Work::append(int pageId, const QVector<int> &ids, int action, bool useKeptStart)
{
    const WorkRecord &head = at(m_current);
    if (head.pageId != pageId && action != PageCreated)
        return;   // the operation belongs to a page that is not being edited

    auto record = std::make_unique<WorkRecord>();
    record->end = m_now();
    record->start = useKeptStart ? m_keptStart : record->end;
    record->action = action;
    record->pageId = pageId;
    record->items = ids;
    const int index = count();

    // Only PageCreated gets here with another page id. It becomes the head without a link to the
    // old page, so undo cannot cross into that page.
    if (head.pageId != pageId) {
        m_records.push_back(std::move(record));
        m_current = index;
        return;
    }

    WorkRecord &old = *m_records[size_t(m_current)];
    // At the start of the chain the head stays put, but the undo is still recorded.
    if (action == Undo) {
        if (old.prev >= 0)
            m_current = old.prev;
    } else if (action == Redo) {
        if (old.next >= 0)
            m_current = old.next;
    } else if (!isOutOfChainAction(action)) {
        old.next = index;
        record->prev = m_current;
        m_current = index;
    }
    m_records.push_back(std::move(record));
}

void Work::record(int pageId, int itemId, int action, bool useKeptStart)
{
    append(pageId, QVector<int>{itemId}, action, useKeptStart);
}

int Work::countPageEdits(int pageId) const
{
    int edits = 0;
    for (const auto &record : m_records) {
        if (record->pageId == pageId && !isPageNeutralAction(record->action))
            ++edits;
    }
    return edits;
}

int Work::findPageStart(int pageId) const
{
    for (int i = 0; i < count(); ++i) {
        if (at(i).pageId == pageId && at(i).action == PageCreated)
            return i;
    }
    return -1;
}

void Work::markPage(int pageId)
{
    m_pageMarks[pageId] = m_current;
}

int Work::pageMark(int pageId) const
{
    return m_pageMarks.value(pageId, -1);
}

// Tries the saved mark, then the page's creation record, then its first record of any kind. If
// none exists, setCurrent() refuses -1, the head stays and the result is false.
bool Work::restorePage(int pageId)
{
    int index = pageMark(pageId);
    if (index < 0 || index >= count() || at(index).pageId != pageId)
        index = findPageStart(pageId);
    for (int i = 0; index < 0 && i < count(); ++i) {
        if (at(i).pageId == pageId)
            index = i;
    }
    return setCurrent(index);
}

bool Work::setCurrent(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_current = index;
    return true;
}

// Drops the page's records except Reserved95 and Reserved96. With keepCreation true its
// PageCreated record goes as well; with false that record stays and becomes the head.
void Work::removePage(int pageId, bool keepCreation)
{
    const int oldCount = count();
    // Maps old positions to new ones. If 1 and 3 of five records go, it holds 0, -1, 1, -1, 2: a
    // link to 4 becomes 2 and a link to 3 becomes -1.
    std::vector<int> newIndex(size_t(oldCount), -1);
    std::vector<std::unique_ptr<WorkRecord>> kept;
    int creation = -1;
    for (int i = 0; i < oldCount; ++i) {
        WorkRecord &record = *m_records[size_t(i)];
        const bool ofPage = record.pageId == pageId;
        const bool isCreation = record.action == PageCreated;
        if (ofPage && record.action != Reserved95 && record.action != Reserved96
            && (keepCreation || !isCreation))
            continue;
        newIndex[size_t(i)] = int(kept.size());
        if (ofPage && isCreation)
            creation = int(kept.size());
        kept.push_back(std::move(m_records[size_t(i)]));
    }
    m_records = std::move(kept);

    auto translate = [&](int old) {
        return old >= 0 && old < oldCount ? newIndex[size_t(old)] : -1;
    };
    for (auto &record : m_records) {
        record->prev = translate(record->prev);
        record->next = translate(record->next);
    }
    m_pageMarks.remove(pageId);
    for (auto it = m_pageMarks.begin(); it != m_pageMarks.end(); ++it)
        it.value() = translate(it.value());

    if (creation >= 0) {
        m_current = creation;
        return;
    }
    // The head may have gone with the page; the nearest earlier record keeps it valid
    // until the page manager moves it to the page now shown.
    int head = -1;
    // Walks back from the old head to a survivor: in that example a head of 3 falls back to old
    // record 2, now 1.
    for (int i = std::min(m_current, oldCount - 1); head < 0 && i >= 0; --i)
        head = newIndex[size_t(i)];
    if (head < 0 && !m_records.empty())
        head = 0;
    // append() reads the record at the head, so the list must not stay empty.
    if (head < 0)
        startHistory();
    else
        m_current = head;
}

void Work::reset()
{
    if (m_records.empty()) {
        startHistory();
    } else {
        dropRecordsAfterFirst(m_records);
        // The next record has just been dropped, so the link must be cut or redo would follow a
        // stale index.
        m_records.front()->next = -1;
    }
    m_current = 0;
    m_lessonFlag = 0;
    m_pageMarks.clear();
}

// Swaps instead of copying, so the other object receives this one's history. The lesson flag, kept
// start time and time source stay where they are.
void Work::takeRecords(Work &other)
{
    std::swap(m_records, other.m_records);
    std::swap(m_current, other.m_current);
    std::swap(m_pageMarks, other.m_pageMarks);
}

QVector<WorkRecord> Work::snapshot() const
{
    QVector<WorkRecord> copy;
    copy.reserve(count());
    for (const auto &record : m_records)
        copy.append(*record);
    return copy;
}

void Work::write(QDataStream &out) const
{
    out << qint32(m_current);
    out << quint32(m_pageMarks.size());
    // Marks go out with the highest page id first. read() inserts them by key, so it does not
    // depend on this order, but it does depend on the order of the sections.
    for (auto it = m_pageMarks.constEnd(); it != m_pageMarks.constBegin();) {
        --it;
        out << qint32(it.key()) << qint32(it.value());
    }
    out << qint32(count());
    for (const auto &record : m_records) {
        out << qint32(record->pageId) << record->start << record->end;
        out << quint32(record->items.size());
        for (int id : record->items)
            out << qint32(id);
        out << qint32(record->action) << qint32(record->prev) << qint32(record->next);
    }
}

// Everything is read into locals and checked before the members change, so a corrupt stream leaves
// the present history as it was.
void Work::read(QDataStream &in)
{
    qint32 current = 0;
    quint32 markCount = 0;
    in >> current >> markCount;
    if (in.status() != QDataStream::Ok || qint64(markCount) * 8 > bytesLeft(in))
        return forceCorrupt(in);
    QMap<int, int> marks;
    for (quint32 i = 0; i < markCount; ++i) {
        qint32 key = 0, value = 0;
        in >> key >> value;
        marks.insert(key, value);
    }
    qint32 n = 0;
    in >> n;
    // At least one record is required, and each takes 28 bytes or more: 100 records need 2800
    // bytes unread.
    if (in.status() != QDataStream::Ok || n < 1 || qint64(n) * MinRecordBytes > bytesLeft(in))
        return forceCorrupt(in);

    std::vector<std::unique_ptr<WorkRecord>> records;
    records.reserve(size_t(n));
    for (qint32 i = 0; i < n; ++i) {
        auto record = std::make_unique<WorkRecord>();
        if (!readRecord(in, *record))
            return forceCorrupt(in);
        if (!isIndexOrNone(record->prev, n) || !isIndexOrNone(record->next, n))
            return forceCorrupt(in);
        records.push_back(std::move(record));
    }
    if (!isIndexOrNone(current, n))
        return forceCorrupt(in);
    // The marks come before the record count in the stream, so their range can be checked only
    // now.
    for (int value : qAsConst(marks)) {
        if (!isIndexOrNone(value, n))
            return forceCorrupt(in);
    }

    m_records = std::move(records);
    // Older boards may carry no head; the first record always exists.
    m_current = current < 0 ? 0 : current;
    m_pageMarks = marks;
}

// The result is the address of the QVector object itself, not of its first id. Only itemsAt() can
// turn it back, and the vector must still exist at that time.
int *Work::itemsPointer(const QVector<int> &items)
{
    return reinterpret_cast<int *>(const_cast<QVector<int> *>(&items));
}

const QVector<int> &Work::itemsAt(const int *pointer)
{
    return *reinterpret_cast<const QVector<int> *>(pointer);
}
