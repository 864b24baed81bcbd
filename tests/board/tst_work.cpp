/*
 * Checks the Work history of a board: a flat list of records in which prev and next link the
 * undoable ones into one chain per page, while a head index marks where recording goes on. The
 * tests drive it through record, append and restorePage and compare indices and links with values
 * traced by hand. For files, written() is matched against bytes that historyBytes() builds without
 * QDataStream, and readInto() feeds such bytes back. An operation for a page other than the head's
 * is dropped, so the tests restore or create a page before recording on it.
 */
#include "board/Work.h"
#include "tests/support/KovaTest.h"

#include <QBuffer>
#include <QDataStream>
#include <QtEndian>

namespace {

// Big-endian bytes written by hand, so the layout is pinned independently of QDataStream.
struct Bytes
{
    QByteArray data;
    Bytes &i32(qint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    // The cast keeps the bit pattern, so 0xFFFFFFFF goes out as FF FF FF FF, the same bytes as -1.
    Bytes &u32(quint32 v) { return i32(qint32(v)); }
};

// One record in stream terms. prev and next are record indices, -1 for no link. A record takes 28
// bytes plus 4 for each item, since the ids follow their own count.
struct RawRecord
{
    qint32 page;
    quint32 start;   // ms since midnight, 0xFFFFFFFF for no time
    quint32 end;
    QVector<qint32> items;
    qint32 action;
    qint32 prev;
    qint32 next;
};

// Writes head index, mark count, pairs of page and record index, record count, then the records.
// Indices are not checked, which lets the bad-stream rows pass values out of range. Without marks
// the record count sits at byte 8.
QByteArray historyBytes(qint32 current, const QVector<QPair<qint32, qint32>> &marks,
                        const QVector<RawRecord> &records)
{
    Bytes b;
    b.i32(current).u32(quint32(marks.size()));
    for (const auto &m : marks)
        b.i32(m.first).i32(m.second);
    b.i32(records.size());
    for (const RawRecord &r : records) {
        b.i32(r.page).u32(r.start).u32(r.end).u32(quint32(r.items.size()));
        for (qint32 id : r.items)
            b.i32(id);
        b.i32(r.action).i32(r.prev).i32(r.next);
    }
    return b.data;
}

QByteArray written(const Work &work)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // How QDataStream encodes Qt types depends on its version, so this and readInto must set the
    // same one.
    out.setVersion(QDataStream::Qt_4_4);
    work.write(out);
    return bytes;
}

// The result is the stream's status, which is how a test learns whether read accepted the bytes.
QDataStream::Status readInto(Work &work, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_4);
    work.read(in);
    return in.status();
}

// A clock that ticks one second per reading, from 08:00:00.
struct TickingTime
{
    int ms = 8 * 3600 * 1000;
    std::function<QTime()> source()
    {
        // The lambda holds a pointer to this object, so the clock must outlive the Work that uses
        // it; tests declare it first. An extra reading inside Work would shift the expected times
        // after it.
        return [this] {
            const QTime t = QTime::fromMSecsSinceStartOfDay(ms);
            ms += 1000;
            return t;
        };
    }
};

// Puts the chain state into one text, so a failed comparison shows every link at once. Record 1 on
// page 0 with action 1, prev 0 and next 5 reads 1:p0a1(0,5). Times and items are left out.
QString links(const Work &work)
{
    QStringList parts;
    for (int i = 0; i < work.count(); ++i) {
        const WorkRecord &r = work.at(i);
        parts << QStringLiteral("%1:p%2a%3(%4,%5)").arg(i).arg(r.pageId).arg(r.action)
                     .arg(r.prev).arg(r.next);
    }
    return parts.join(QLatin1Char(' '));
}

// A failing QCOMPARE returns from this helper only; the caller runs on, though the test still
// counts as failed. Comparing the counts first keeps b.at(i) in range.
void compareHistories(const Work &a, const Work &b)
{
    QCOMPARE(a.count(), b.count());
    QCOMPARE(a.current(), b.current());
    QCOMPARE(a.pageMarks(), b.pageMarks());
    for (int i = 0; i < a.count(); ++i) {
        const WorkRecord &x = a.at(i);
        const WorkRecord &y = b.at(i);
        QCOMPARE(x.start, y.start);
        QCOMPARE(x.end, y.end);
        QCOMPARE(x.action, y.action);
        QCOMPARE(x.pageId, y.pageId);
        QCOMPARE(x.items, y.items);
        QCOMPARE(x.prev, y.prev);
        QCOMPARE(x.next, y.next);
    }
}

} // namespace

// QtTest runs the private slots as tests and takes a test's rows from the slot of the same name
// with _data added. A Q_OBJECT class defined in a .cpp needs its moc output included, hence the
// last line of the file.
class tst_work : public QObject
{
    Q_OBJECT
private slots:
    void newBoard();
    void newPageThenItemLinks();
    void undoRedoWalkTheChain();
    void chainMembership_data();
    void chainMembership();
    void otherPageDropped_data();
    void otherPageDropped();
    void keptStart();
    void pageEditsAndStart();
    void resetKeepsFirstRecord();
    void removePageDropsCreation();
    void removePageKeepsCreation();
    void removeOnlyPageOfHistory();
    void restorePage();
    void goldenBytes();
    void roundTrip();
    void headlessFileFallsBackToFirstRecord();
    void badStreamRejected_data();
    void badStreamRejected();
    void actionMetaType();

private:
    // Three pages with interleaved records, each index noted beside its call.
    static void buildThreePages(Work &work);
};

// A fresh Work already holds one record for page 0, so the head has something to stand on. That
// record is the start of the page but not an edit, and a page without a mark reports -1.
void tst_work::newBoard()
{
    Work work;
    QCOMPARE(work.count(), 1);
    QCOMPARE(work.current(), 0);
    QCOMPARE(work.at(0).pageId, 0);
    QCOMPARE(work.at(0).action, 0);
    QVERIFY(work.at(0).items.isEmpty());
    QVERIFY(work.at(0).start.isValid());
    QCOMPARE(work.at(0).start, work.at(0).end);
    QCOMPARE(work.countPageEdits(0), 0);
    QCOMPARE(work.findPageStart(0), 0);
    QCOMPARE(work.pageMark(0), -1);
    QCOMPARE(work.lessonFlag(), 0);
}

void tst_work::newPageThenItemLinks()
{
    Work work;
    work.record(1, -1, Work::PageCreated, false);
    QCOMPARE(work.count(), 2);
    QCOMPARE(work.current(), 1);
    QCOMPARE(work.at(1).prev, -1);          // a new page starts its own chain
    QCOMPARE(work.at(0).next, -1);
    // A single id is stored as a list of one, even when it is -1.
    QCOMPARE(work.at(1).items, QVector<int>{-1});

    // The head is on page 1's creation record, so this is accepted and linked to it. The creation
    // itself is not counted as an edit.
    work.append(1, {4, 5}, Work::ItemDrawn, false);
    QCOMPARE(work.current(), 2);
    QCOMPARE(work.at(2).prev, 1);
    QCOMPARE(work.at(1).next, 2);
    QCOMPARE(work.at(2).items, (QVector<int>{4, 5}));
    QCOMPARE(work.countPageEdits(1), 1);
}

void tst_work::undoRedoWalkTheChain()
{
    Work work;
    work.record(0, 1, Work::ItemDrawn, false);   // 1
    work.record(0, 2, Work::ItemDrawn, false);   // 2

    // An undo is appended as a record of its own, then the head follows prev: from 2 to 1 here,
    // from 1 to 0 on the next call.
    work.record(0, 2, Work::Undo, false);        // 3
    QCOMPARE(work.current(), 1);
    work.record(0, 1, Work::Undo, false);        // 4
    QCOMPARE(work.current(), 0);
    // Nothing left to undo: the record is kept, the head stays on the first record.
    work.record(0, -1, Work::Undo, false);       // 5
    QCOMPARE(work.current(), 0);
    QCOMPARE(work.count(), 6);

    work.record(0, 1, Work::Redo, false);
    work.record(0, 2, Work::Redo, false);
    QCOMPARE(work.current(), 2);
    // Record 2 has next -1, so the head stays while the count still grows from 8 to 9.
    work.record(0, -1, Work::Redo, false);       // nothing left to redo
    QCOMPARE(work.current(), 2);
    QCOMPARE(work.count(), 9);

    // A new operation after an undo replaces the redo branch.
    work.record(0, 2, Work::Undo, false);
    QCOMPARE(work.current(), 1);
    // Gets index 10 because 3 to 9 are the undo and redo records. Record 1's next changes from 2
    // to 10, so record 2 stays in the list but redo from record 1 no longer leads to it.
    work.record(0, 3, Work::ItemsMoved, false);
    QCOMPARE(work.current(), 10);
    QCOMPARE(work.at(1).next, 10);
    QCOMPARE(work.at(10).prev, 1);
    // Undo and redo records never join the chain themselves.
    for (int i = 3; i < 10; ++i) {
        QCOMPARE(work.at(i).prev, -1);
        QCOMPARE(work.at(i).next, -1);
    }
}

// Splits action codes by whether their record enters the undo chain. Codes in neither list, such
// as 5 and 16, are not pinned by this test.
void tst_work::chainMembership_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("joinsChain");
    for (int a : {0, 1, 2, 3, 4, 6, 7, 8, 11, 12, 13, 14, 15})
        QTest::addRow("action %d", a) << a << true;
    for (int a : {17, 95, 96, 97, 100, 101, 106, 109})
        QTest::addRow("action %d", a) << a << false;
}

void tst_work::chainMembership()
{
    QFETCH(int, action);
    QFETCH(bool, joinsChain);
    Work work;
    work.record(0, 1, Work::ItemDrawn, false);
    // The head is on record 1, so the new record gets index 2 whether or not it joins. Joining
    // links both ways and moves the head; otherwise the record is kept with both links at -1.
    work.append(0, {1, 2}, action, false);
    QCOMPARE(work.count(), 3);
    QCOMPARE(work.at(2).action, action);
    QCOMPARE(work.current(), joinsChain ? 2 : 1);
    QCOMPARE(work.at(1).next, joinsChain ? 2 : -1);
    QCOMPARE(work.at(2).prev, joinsChain ? 1 : -1);
}

void tst_work::otherPageDropped_data()
{
    QTest::addColumn<int>("action");
    for (int a : {1, 3, 8, 9, 10, 11, 97, 100, 101})
        QTest::addRow("action %d", a) << a;
}

// The head is on page 0 and the operation names page 3. links() gives one part per record, so
// equal text also proves that nothing was appended. Action 0, page creation, is not among the rows
// because it may switch pages.
void tst_work::otherPageDropped()
{
    QFETCH(int, action);
    Work work;
    work.record(0, 1, Work::ItemDrawn, false);
    const QString before = links(work);
    work.record(3, 7, action, false);
    QCOMPARE(links(work), before);
    QCOMPARE(work.current(), 1);
    QCOMPARE(work.countPageEdits(3), 0);
}

// The last argument of record picks the start: true takes the time kept by markStart, false uses
// the same reading as the end. Each record reads the clock once, so the first one takes 08:00:00
// and the press gets 08:00:01.
void tst_work::keptStart()
{
    TickingTime clock;
    Work work;
    work.setTimeSource(clock.source());
    // Without a press the kept start is no time at all, and stays so on record.
    work.record(0, 1, Work::ItemDrawn, true);
    QVERIFY(work.at(1).start.isNull());
    QVERIFY(work.at(1).end.isValid());

    work.markStart();                                  // 08:00:01
    work.record(0, 2, Work::ItemDrawn, false);         // 08:00:02
    work.record(0, 3, Work::ItemsMoved, true);         // start 08:00:01, end 08:00:03
    QCOMPARE(work.at(2).start, QTime(8, 0, 2));
    QCOMPARE(work.at(2).end, QTime(8, 0, 2));
    QCOMPARE(work.at(3).start, QTime(8, 0, 1));
    QCOMPARE(work.at(3).end, QTime(8, 0, 3));
    // Recording does not use up the kept start; it is still there after record 3 took it.
    QCOMPARE(work.keptStart(), QTime(8, 0, 1));
}

// Creation records and actions 95 to 97 are not edits, but an undo is, although it stays outside
// the chain. With two creations for page 2, at 7 and 9, the first one counts as the start.
void tst_work::pageEditsAndStart()
{
    Work work;
    work.record(0, 1, Work::ItemDrawn, false);
    work.record(0, -1, Work::Reserved95, false);
    work.record(0, -1, Work::Reserved96, false);
    work.record(0, -1, Work::Reserved97, false);
    work.record(0, 1, Work::StateChanged, false);
    work.record(0, 1, Work::Undo, false);
    work.record(2, -1, Work::PageCreated, false);      // 7
    work.record(2, 5, Work::ItemsDeleted, false);
    work.record(2, -1, Work::PageCreated, false);      // same page again: a second start
    QCOMPARE(work.countPageEdits(0), 3);   // drawn, state changed, undo
    QCOMPARE(work.countPageEdits(2), 1);
    QCOMPARE(work.countPageEdits(9), 0);
    QCOMPARE(work.findPageStart(2), 7);
    QCOMPARE(work.findPageStart(9), -1);
}

void tst_work::resetKeepsFirstRecord()
{
    Work work;
    const QTime firstStart = work.at(0).start;
    work.record(0, 1, Work::ItemDrawn, false);
    work.record(1, -1, Work::PageCreated, false);
    work.markPage(1);
    work.setLessonFlag(1);
    work.reset();
    QCOMPARE(work.count(), 1);
    QCOMPARE(work.current(), 0);
    // Record 0 was linked to record 1, which reset removes. A link left at 1 would point past the
    // end of the history.
    QCOMPARE(work.at(0).next, -1);
    QCOMPARE(work.at(0).start, firstStart);
    QVERIFY(work.pageMarks().isEmpty());
    QCOMPARE(work.lessonFlag(), 0);
    // The history records again from the fresh head.
    work.record(0, 1, Work::ItemDrawn, false);
    QCOMPARE(work.current(), 1);
    QCOMPARE(work.at(0).next, 1);
}

// The remove and restore tests depend on these exact indices, so a call added or moved here
// changes their expected values. The chains are 0-1-5, 2-3-8 and 6-7, with 4, 9 and 10 unlinked.
// The marks end as page 0 at 1, page 1 at 3, page 2 at 7 and page 5 at 8.
void tst_work::buildThreePages(Work &work)
{
    work.record(0, 1, Work::ItemDrawn, false);          // 1  p0, linked to 0
    work.markPage(0);                                    //    mark p0 -> 1
    work.record(1, -1, Work::PageCreated, false);       // 2  p1 start
    work.record(1, 1, Work::ItemDrawn, false);          // 3  p1, linked to 2
    work.markPage(1);                                    //    mark p1 -> 3
    work.record(1, -1, Work::Reserved95, false);        // 4  p1, out of chain
    // Without this the next record, for page 0, would be dropped because the head is on page 1.
    QVERIFY(work.restorePage(0));                        //    head back to 1
    work.record(0, 2, Work::ItemDrawn, false);          // 5  p0, linked to 1
    work.record(2, -1, Work::PageCreated, false);       // 6  p2 start
    work.record(2, 1, Work::ItemsMoved, false);         // 7  p2, linked to 6
    work.markPage(2);                                    //    mark p2 -> 7
    QVERIFY(work.restorePage(1));                        //    head back to 3
    work.record(1, 1, Work::ItemsDeleted, false);       // 8  p1, linked to 3
    // markPage stores the head, here 8, under the page id it is given, whatever page that record
    // belongs to.
    work.markPage(5);                                    //    a stray mark on a p1 record
    work.record(1, 1, Work::Reserved96, false);         // 9
    work.record(1, -1, Work::Reserved97, false);        // 10
    QCOMPARE(work.current(), 8);
    QCOMPARE(links(work),
             QStringLiteral("0:p0a0(-1,1) 1:p0a1(0,5) 2:p1a0(-1,3) 3:p1a1(2,8) 4:p1a95(-1,-1) "
                            "5:p0a1(1,-1) 6:p2a0(-1,7) 7:p2a3(6,-1) 8:p1a8(3,-1) "
                            "9:p1a96(-1,-1) 10:p1a97(-1,-1)"));
}

// Surviving records close up, so old 4 5 6 7 9 become 2 3 4 5 6, and links and marks must follow:
// record 1's next goes from 5 to 3, page 2's mark from 7 to 5. Page 1's mark disappears, while
// page 5's, which pointed at removed record 8, becomes -1.
void tst_work::removePageDropsCreation()
{
    Work work;
    buildThreePages(work);
    work.removePage(1, true);
    // Kept: 0 1 4(95) 5 6 7 9(96); the rest of page 1 is gone.
    QCOMPARE(links(work),
             QStringLiteral("0:p0a0(-1,1) 1:p0a1(0,3) 2:p1a95(-1,-1) 3:p0a1(1,-1) "
                            "4:p2a0(-1,5) 5:p2a3(4,-1) 6:p1a96(-1,-1)"));
    QCOMPARE(work.pageMarks(), (QMap<int, int>{{0, 1}, {2, 5}, {5, -1}}));
    // The head was on a removed record: it never points outside the history.
    QVERIFY(work.current() >= 0 && work.current() < work.count());
    // Page 1's whole chain, 2-3-8, is gone, so the head lands on old record 7, now 5.
    QCOMPARE(work.current(), 5);
    QCOMPARE(work.countPageEdits(1), 0);
    // Two records of page 1 survive, but neither is a creation, so no start is found.
    QCOMPARE(work.findPageStart(1), -1);
}

void tst_work::removePageKeepsCreation()
{
    Work work;
    buildThreePages(work);
    work.removePage(1, false);
    // Kept: 0 1 2(creation) 4 5 6 7 9; the creation record's link to a removed one is cut.
    QCOMPARE(links(work),
             QStringLiteral("0:p0a0(-1,1) 1:p0a1(0,4) 2:p1a0(-1,-1) 3:p1a95(-1,-1) "
                            "4:p0a1(1,-1) 5:p2a0(-1,6) 6:p2a3(5,-1) 7:p1a96(-1,-1)"));
    // Of the chain 2-3-8 only the creation record is left, and the head ends there.
    QCOMPARE(work.current(), 2);
    QCOMPARE(work.pageMarks(), (QMap<int, int>{{0, 1}, {2, 6}, {5, -1}}));
    QCOMPARE(work.findPageStart(1), 2);
    // Work on the page goes on from its creation record.
    work.record(1, 9, Work::ItemDrawn, false);
    // Eight records survive, so the new one is number 8. It is accepted because the head is on
    // page 1.
    QCOMPARE(work.at(8).prev, 2);
}

void tst_work::removeOnlyPageOfHistory()
{
    Work work;
    work.record(0, 1, Work::ItemDrawn, false);
    // Both records belong to page 0, the first one included, so a new first record has to take
    // their place.
    work.removePage(0, true);
    // Nothing of the history is left; it starts again rather than lose its head.
    QCOMPARE(work.count(), 1);
    QCOMPARE(work.current(), 0);
    QCOMPARE(work.at(0).action, 0);
    work.record(0, 2, Work::ItemDrawn, false);
    QCOMPARE(work.current(), 1);
}

void tst_work::restorePage()
{
    Work work;
    buildThreePages(work);
    work.removePage(1, true);   // page 5's stray mark is now -1

    QVERIFY(work.restorePage(2));
    QCOMPARE(work.current(), 5);             // its mark
    QVERIFY(work.restorePage(0));
    QCOMPARE(work.current(), 1);

    // A page whose mark is -1 restarts from the start of its records, never from -1.
    work.record(5, -1, Work::PageCreated, false);
    // Seven records survived the removal, so this is 7 and the item after it 8.
    const int start5 = work.current();
    work.record(5, 3, Work::ItemDrawn, false);
    QVERIFY(work.restorePage(0));
    QCOMPARE(work.pageMark(5), -1);
    QVERIFY(work.restorePage(5));
    QCOMPARE(work.current(), start5);

    // A page with no mark at all starts the same way.
    work.record(7, -1, Work::PageCreated, false);
    const int start7 = work.current();
    QVERIFY(work.restorePage(0));
    QVERIFY(work.restorePage(7));
    QCOMPARE(work.current(), start7);

    // A mark pointing at another page's record is not trusted.
    work.markPage(9);                         // page 9 -> a page 7 record
    work.record(9, -1, Work::PageCreated, false);
    const int start9 = work.current();
    QVERIFY(work.restorePage(0));
    QVERIFY(work.restorePage(9));
    QCOMPARE(work.current(), start9);

    // Page 1 kept only out-of-chain records: the first of them is its start.
    QVERIFY(work.restorePage(1));
    // findPageStart gives -1 for a page with no creation record, yet restorePage still finds a
    // record to stand on.
    QCOMPARE(work.current(), 2);

    // A page the history never saw leaves the head where it is.
    QVERIFY(work.restorePage(0));
    QVERIFY(!work.restorePage(42));
    QCOMPARE(work.current(), 1);
    // The head may be 0 to count() - 1; a refused call leaves it unchanged.
    QVERIFY(!work.setCurrent(-1));
    QVERIFY(!work.setCurrent(work.count()));
    QCOMPARE(work.current(), 1);
}

void tst_work::goldenBytes()
{
    TickingTime clock;
    Work work;
    work.setTimeSource(clock.source());
    // The first record was made by the constructor, before the ticking clock was set, so its time
    // is read back instead of assumed.
    const quint32 tf = quint32(work.at(0).start.msecsSinceStartOfDay());
    work.record(0, -1, Work::ItemDrawn, true);   // no press: start is no time, end 08:00:00
    work.markPage(3);
    work.markPage(0);
    work.record(1, -1, Work::PageCreated, false);          // 08:00:01
    work.markStart();                                       // 08:00:02
    // 300000 does not fit in 16 bits. It must appear as 00 04 93 E0, which pins both the width and
    // the byte order of ids.
    work.append(1, {7, 300000}, Work::ItemsMoved, true);   // end 08:00:03
    work.markPage(1);

    const quint32 t0 = 8 * 3600 * 1000;
    const QByteArray expected = historyBytes(
        3,
        {{3, 1}, {1, 3}, {0, 1}},   // highest page id first
        {
            {0, tf, tf, {}, 0, -1, 1},
            {0, 0xFFFFFFFFu, t0, {-1}, 1, 0, -1},
            {1, t0 + 1000, t0 + 1000, {-1}, 0, -1, 3},
            {1, t0 + 2000, t0 + 3000, {7, 300000}, 3, 2, -1},
        });
    QCOMPARE(written(work).toHex(), expected.toHex());

    Work empty;
    // Bytes 0 to 3 hold the head and 4 to 7 the mark count.
    QCOMPARE(written(empty).mid(4, 4), QByteArray(4, '\0'));   // no marks: count 0
}

void tst_work::roundTrip()
{
    Work work;
    buildThreePages(work);
    work.removePage(1, true);
    work.markStart();
    work.record(2, 4, Work::Grouped, true);
    // Moves the head off the last record, so a reader that simply took the end of the list would
    // fail.
    work.setCurrent(3);

    Work copy;
    // The copy gets a record and a mark of its own first, to show that read replaces the old
    // content and does not merge with it.
    copy.record(0, 99, Work::ItemDrawn, false);
    copy.markPage(8);
    QCOMPARE(readInto(copy, written(work)), QDataStream::Ok);
    compareHistories(work, copy);
    QCOMPARE(written(copy), written(work));
}

void tst_work::headlessFileFallsBackToFirstRecord()
{
    // A head of -1 is accepted and becomes 0, unlike the -2 among the bad streams. The mark of -1
    // is kept as it is, and restorePage(2) then goes to the page's creation record, 1.
    const QByteArray bytes = historyBytes(-1, {{2, -1}},
                                          {{0, 1000, 1000, {}, 0, -1, -1},
                                           {2, 2000, 2000, {-1}, 0, -1, -1}});
    Work work;
    QCOMPARE(readInto(work, bytes), QDataStream::Ok);
    QCOMPARE(work.count(), 2);
    QCOMPARE(work.current(), 0);
    QCOMPARE(work.pageMark(2), -1);
    QVERIFY(work.restorePage(2));
    QCOMPARE(work.current(), 1);
}

void tst_work::badStreamRejected_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const RawRecord first{0, 1000, 1000, {}, 0, -1, 1};
    const RawRecord second{0, 2000, 2000, {5}, 1, 0, -1};
    // 80 bytes: 4 for the head, 4 + 8 for the marks, 4 for the record count, then records of 28
    // and 32.
    const QByteArray good = historyBytes(1, {{0, 1}}, {first, second});

    // The cuts fall before and inside the head, after the mark count, inside and after the mark,
    // before the first record, inside it, and in the last field at 76 and 79.
    for (int cut : {0, 3, 8, 12, 16, 20, 40, good.size() - 4, good.size() - 1})
        QTest::addRow("cut at %d", cut) << good.left(cut);

    QTest::newRow("no records") << historyBytes(0, {}, {});
    QTest::newRow("negative record count") << Bytes().i32(0).u32(0).i32(-2).data;
    // With no marks the record count occupies bytes 8 to 11.
    QTest::newRow("record count beyond the bytes")
        << historyBytes(0, {}, {first}).replace(8, 4, Bytes().i32(0x7fffffff).data);
    // This count is 4294967280 unsigned and -16 signed; it must be refused under either reading.
    QTest::newRow("mark count beyond the bytes")
        << Bytes().i32(0).u32(0xfffffff0u).i32(0).i32(1).data;
    // 0x40000000 ids of 4 bytes make 4 GiB, a product that wraps to 0 in 32 bits, so a size check
    // done in that width would let it through.
    QTest::newRow("item count beyond the bytes")
        << Bytes().i32(0).u32(0).i32(1).i32(0).u32(1000).u32(1000).u32(0x40000000u)
               .i32(0).i32(-1).i32(-1).data;
    // With two records the valid indices are 0 and 1, plus -1 for none; the rows from here on step
    // just outside that range or well below it.
    QTest::newRow("current past the end") << historyBytes(2, {}, {first, second});
    QTest::newRow("current below -1") << historyBytes(-2, {}, {first, second});
    QTest::newRow("mark past the end") << historyBytes(0, {{4, 2}}, {first, second});
    QTest::newRow("mark below -1") << historyBytes(0, {{4, -5}}, {first, second});
    RawRecord badPrev = second;
    badPrev.prev = 2;
    QTest::newRow("prev past the end") << historyBytes(0, {}, {first, badPrev});
    RawRecord badNext = first;
    badNext.next = -7;
    QTest::newRow("next below -1") << historyBytes(0, {}, {badNext, second});
}

void tst_work::badStreamRejected()
{
    QFETCH(QByteArray, bytes);
    Work work;
    buildThreePages(work);
    const QByteArray before = written(work);
    // Truncated rows must end this way too, although QDataStream by itself marks a short read as
    // ReadPastEnd.
    QCOMPARE(readInto(work, bytes), QDataStream::ReadCorruptData);
    // Nothing of the open board is lost to a bad file.
    QCOMPARE(written(work), before);
    // The head is still on page 1, so this is accepted and becomes the last record; had the page
    // been lost, it would be dropped.
    work.record(1, 3, Work::ItemDrawn, false);
    QCOMPARE(work.current(), work.count() - 1);
}

void tst_work::actionMetaType()
{
    // Must come before the lookup, because QMetaType::type finds a type by name only once it is
    // registered.
    Work::registerMetaType();
    const int id = QMetaType::type("Work::action");
    QVERIFY(id != QMetaType::UnknownType);
    QCOMPARE(id, qMetaTypeId<Work::action>());
    QVERIFY(QMetaType::type("int*") != QMetaType::UnknownType);

    const QVector<int> ids{3, 1, 4};
    // Comparing addresses shows that the int* leads back to the same vector and not to a copy, so
    // the vector must outlive the pointer.
    int *pointer = Work::itemsPointer(ids);
    QCOMPARE(&Work::itemsAt(pointer), &ids);
}

KOVA_TEST_MAIN(tst_work)
#include "tst_work.moc"
