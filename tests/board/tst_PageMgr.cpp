/*
 * Exercises PageMgr on a complete board, PageBoard, which brings together the manager, item store,
 * canvas, history and a "tmp/" folder. One page is in memory at a time: leaving it writes its
 * items to ".<id>.tpg" if it has changed, empties the store and the global BoardItemOrder, and
 * reads the target page. The tests therefore check the page list, the items in memory and the
 * bytes on disk after each move. They also cover failed writes, damaged files, deletion, swapping,
 * taking over the page list of a board file and rewriting pages in an older record format.
 * Positions in the page list and page ids are different numbers, and many tests depend on that.
 */
#include "board/MessageBoxCount.h"
#include "board/PageMgr.h"
#include "board/SavePixmapThreah.h"
#include "board/ezPaint_Mulit.h"
#include "tests/board/PageBoard.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDataStream>
#include <QDateTime>
#include <QMouseEvent>

namespace {

// The spaces just group the digits for reading: "0000 0190" gives the four bytes 00 00 01 90.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A probe whose record cannot be written while `failing` is set.
class FailingProbe : public TableProbe
{
public:
    // 400 is the item type, which shows up as 00000190 in the page file.
    FailingProbe() : TableProbe(400) { text = QStringLiteral("failing"); }
    void writeTo(QDataStream &out) const override
    {
        // The record is written in full first, so the failure shows in the stream's status and
        // nowhere else. A writer that ignored the status would take the page as written.
        TableProbe::writeTo(out);
        if (failing)
            out.setStatus(QDataStream::WriteFailed);
    }
    // Set from the start so that the first attempt to leave the page fails; the test clears it
    // through a raw pointer before trying again.
    bool failing = true;
};

// Hands the event straight to the store without a widget, and returns the store's own int code for
// what it did.
int send(ezItemStore &store, QEvent::Type type, const QPoint &p)
{
    QMouseEvent event(type, QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return store.selectMouseEvent(&event);
}

} // namespace

// The page list and the page item files of a board in "tmp/".
class tst_PageMgr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void newBoardAndNewPage();
    void pageIdsAreNeverReused();
    void switchingWritesAndReadsPages();
    void unchangedPageIsNotRewritten();
    void pageFileLayout();
    void readsPageFiles_data();
    void readsPageFiles();
    void damagedPageIsReported();
    void keptModeStaysInTheFile();
    void newPageOfKeptModeTakesThePageColour();
    void writeFailureKeepsThePage_data();
    void writeFailureKeepsThePage();
    void deletePage_data();
    void deletePage();
    void deletingAnotherPageKeepsTheUndoChain_data();
    void deletingAnotherPageKeepsTheUndoChain();
    void deletedPageLinksAreCleared();
    void swapPagesMovesIdsAndFiles();
    void multipleSelectionIsDissolvedBeforeWriting();
    void setPages_data();
    void setPages();
    void resetStartsANewBoard();
    void olderPagesAreRewritten();
    void modifiedSinceSave();
};

void tst_PageMgr::initTestCase()
{
    // Runs once for the whole program and is undone by leaveAllProbes() at the end, while init()
    // runs again before each test and data row.
    joinAllProbes();
}

void tst_PageMgr::cleanupTestCase()
{
    leaveAllProbes();
}

void tst_PageMgr::init()
{
    // The counter is shared by the whole process and several tests compare it with absolute
    // numbers such as 1 or 3, so leftovers from an earlier test would break them.
    probeDeaths() = 0;
    resetItemOrders();
}

void tst_PageMgr::newBoardAndNewPage()
{
    PageBoard b;
    // A new board already has a page, with id 0 and an empty file. An empty file is a valid page
    // that was never written, not an error.
    QCOMPARE(b.pageIds(), QList<int>{0});
    QCOMPARE(b.tmpFiles(QStringLiteral("*.tpg")), QStringList{QStringLiteral(".0.tpg")});
    QCOMPARE(b.pageBytes(0), QByteArray());

    // An empty page gets no successor.
    QVERIFY(!b.mgr.newPage(1));
    QCOMPARE(b.mgr.pageCount(), 1);

    b.draw(QStringLiteral("a"));
    // The argument is the position of the new page in the list. Page 0 is written before it leaves
    // memory, which the next checks confirm on disk.
    QVERIFY(b.mgr.newPage(1));
    QCOMPARE(b.pageIds(), (QList<int>{0, 1}));
    QCOMPARE(b.mgr.currentIndex(), 1);
    QCOMPARE(b.mgr.currentPageId(), 1);
    // The mode and the edit count take 4 bytes each; anything beyond 8 means that item data
    // follows.
    QVERIFY(b.pageBytes(0).size() > 8);
    QCOMPARE(b.pageBytes(1), QByteArray());
    QVERIFY(b.store.items().isEmpty());
    QVERIFY(BoardItemOrder.isEmpty());
    QCOMPARE(probeDeaths(), 1);   // the written item left memory
    // The history has to follow the switch, or the next edit would be recorded against the page
    // just left.
    QCOMPARE(b.history.at(b.history.current()).pageId, 1);
    QCOMPARE(b.mgr.loadedEdits(), 0);

    // The current page is now the empty page 1, so it gets no successor either; position 5 is
    // outside the list as well.
    QVERIFY(!b.mgr.newPage(2));
    QVERIFY(!b.mgr.newPage(5));
}

void tst_PageMgr::pageIdsAreNeverReused()
{
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    b.draw(QStringLiteral("b"));
    QVERIFY(b.mgr.newPage(2));
    b.draw(QStringLiteral("c"));
    QCOMPARE(b.pageIds(), (QList<int>{0, 1, 2}));

    // Removes position 1, which is id 1 here. The current page moves from position 2 to 1 but
    // stays the same page, id 2, with its item "c" still in memory.
    b.mgr.deletePage(1);
    QCOMPARE(b.pageIds(), (QList<int>{0, 2}));
    QCOMPARE(b.mgr.currentIndex(), 1);
    QCOMPARE(b.itemTexts(), QStringList{QStringLiteral("c")});

    QVERIFY(b.mgr.newPage(b.mgr.currentIndex() + 1));
    // From here on position and id differ: position 1 is id 2. The new page takes id 3 although 1
    // is free, so a file name never comes to mean a different page.
    QCOMPARE(b.pageIds(), (QList<int>{0, 2, 3}));
    QCOMPARE(b.tmpFiles(QStringLiteral("*.tpg")),
             (QStringList{QStringLiteral(".0.tpg"), QStringLiteral(".2.tpg"), QStringLiteral(".3.tpg")}));
    QCOMPARE(b.mgr.nextPageId(), 4);
}

void tst_PageMgr::switchingWritesAndReadsPages()
{
    PageBoard b;
    b.draw(QStringLiteral("a"), QRect(1, 1, 5, 5));
    b.draw(QStringLiteral("b"), QRect(20, 10, 8, 8));
    QVERIFY(b.mgr.newPage(1));
    b.draw(QStringLiteral("c"));

    QVERIFY(!b.mgr.switchPage(1));   // already there
    QVERIFY(!b.mgr.switchPage(2));
    QVERIFY(!b.mgr.switchPage(-1));

    // Writes page 1 with "c" and then rebuilds page 0 from its file.
    QVERIFY(b.mgr.switchPage(0));
    QCOMPARE(b.mgr.currentIndex(), 0);
    QCOMPARE(b.itemTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(PageBoard::orderTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Equal texts wouldn't be enough: the file stores item ids, and reading must turn them into
    // pointers to the newly built items, not to the ones deleted when the page was left.
    QCOMPARE(BoardItemOrder.at(1), b.store.itemAt(1));   // the order names the store's items
    QCOMPARE(b.store.itemAt(1)->box(), QRect(20, 10, 8, 8));
    // The items read back have ids 0 and 1, so the next one drawn must get 2 and not collide.
    QCOMPARE(b.store.nextItemId(), 2);
    QCOMPARE(b.history.at(b.history.current()).pageId, 0);
    // Reading a page is not an edit. If it counted as one, every visit would cause a rewrite.
    QVERIFY(!b.mgr.isCurrentPageChanged());
    QCOMPARE(b.mgr.pageColour(), QColor(Qt::white));

    // An edit after coming back lands in page 0's chain.
    b.draw(QStringLiteral("d"));
    QVERIFY(b.mgr.isCurrentPageChanged());
    QVERIFY(b.mgr.switchPage(1));
    QCOMPARE(b.itemTexts(), QStringList{QStringLiteral("c")});
    QVERIFY(b.mgr.switchPage(0));
    QCOMPARE(b.itemTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    // "a" and "b" before the page was left and "d" after the return make 3 edits, so the count
    // survives the visit to page 1.
    QCOMPARE(b.history.countPageEdits(0), 3);
}

void tst_PageMgr::unchangedPageIsNotRewritten()
{
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    const QString page0 = b.tmpFile(QStringLiteral(".0.tpg"));
    // A time far in the past makes a rewrite visible whatever the resolution of the file system's
    // clock.
    const QDateTime old(QDate(2001, 1, 1), QTime(12, 0));
    auto stamp = [&] {
        // setFileTime() works on an open file. The result is checked so that a file system
        // refusing the change fails here and not in a later comparison.
        QFile file(page0);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime);
    };
    QVERIFY(stamp());

    QVERIFY(b.mgr.switchPage(0));   // page 1 has no edits: not written
    QCOMPARE(b.pageBytes(1), QByteArray());
    QVERIFY(b.mgr.switchPage(1));   // page 0 unchanged since read
    QCOMPARE(QFileInfo(page0).lastModified(), old);
    QVERIFY(b.mgr.switchPage(0));
    QCOMPARE(b.itemTexts(), QStringList{QStringLiteral("a")});

    b.draw(QStringLiteral("b"));
    // The counterpart to the checks above: after a real edit the same switch must write the file
    // and so lose the old time.
    QVERIFY(b.mgr.switchPage(1));
    QVERIFY(QFileInfo(page0).lastModified() != old);
}

void tst_PageMgr::pageFileLayout()
{
    PageBoard b;
    // 10, 20 and 30 are 0a, 14 and 1e in hex. QColor keeps 16 bits per channel and repeats the
    // byte, hence 0a0a 1414 1e1e at the end of the file.
    b.mgr.setPageColour(QColor(10, 20, 30));
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    // The four leading numbers take 16 bytes, so the item's record starts at offset 16. There
    // QDataStream writes "a" as its length in bytes, 2, followed by the UTF-16 unit 0061.
    const QByteArray bytes = b.pageBytes(0);
    // mode 1, edits 1, one item of type 400
    QVERIFY(bytes.startsWith(hex("00000001 00000001 00000001 00000190")));
    // the item's own text comes first in its record
    QVERIFY(bytes.mid(16).startsWith(hex("00000002 0061")));
    // drawing order: one item, id 0; then the colour in its stream form
    QVERIFY(bytes.endsWith(hex("00000001 00000000  01 ffff 0a0a 1414 1e1e 0000")));
}

void tst_PageMgr::readsPageFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    // The mode in force before the page is read. It matters for an empty file, which has no mode
    // of its own.
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QColor>("canvasColour");   // invalid: not touched

    QTest::newRow("8 bytes") << hex("00000001 00000000") << 1 << 1 << QColor();
    // Mode 4 without a stored colour sets the canvas to white, whereas the mode 1 row above leaves
    // the canvas alone.
    QTest::newRow("8 bytes of a colour page") << hex("00000004 00000000") << 1 << 4
                                              << QColor(Qt::white);
    // An empty file takes its mode from the one in force: 1 becomes 4, and 9 becomes 10 in the
    // next row.
    QTest::newRow("never written, ordinary board") << QByteArray() << 1 << 4 << QColor();
    QTest::newRow("never written, note board") << QByteArray() << 9 << 10 << QColor();
    // Mode 4, one edit, no items and an empty drawing order, then the colour: full alpha and a
    // full green channel.
    QTest::newRow("no items, colour") << hex("00000004 00000001 00000000 00000000 01 ffff 0000 ffff 0000 0000")
                                      << 1 << 4 << QColor(Qt::green);
}

void tst_PageMgr::readsPageFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, modeBefore);
    QFETCH(int, mode);
    QFETCH(QColor, canvasColour);

    ScriptedPrompts prompts;
    PageBoard b;
    // Black differs from each colour the rows expect, so a canvas that reading didn't touch can be
    // recognised.
    b.canvas.setPageColour(Qt::black);
    b.draw(QStringLiteral("a"));
    // Page 0 has to be left before its file is replaced, since leaving it writes the drawn item.
    // The item is there because an empty page gets no successor.
    QVERIFY(b.mgr.newPage(1));
    QVERIFY(b.writePageBytes(0, file));
    // Set while page 1 is current, just before the switch, so this is the mode reading starts
    // from.
    b.mgr.setPageMode(modeBefore);

    QVERIFY(b.mgr.switchPage(0));
    QCOMPARE(b.mgr.pageMode(), mode);
    QVERIFY(b.store.items().isEmpty());
    QVERIFY(BoardItemOrder.isEmpty());
    // The manager and the canvas can disagree: with no colour from the file the manager reports
    // white while the canvas keeps its black.
    QCOMPARE(b.mgr.pageColour(), canvasColour.isValid() ? canvasColour : QColor(Qt::white));
    QCOMPARE(b.canvas.pageColour(), canvasColour.isValid() ? canvasColour : QColor(Qt::black));
    // No background picture: the page shows the page colour.
    QCOMPARE(b.canvas.background().toImage().pixelColor(5, 5), b.canvas.pageColour());
    // Short and empty files are ordinary pages, so none of these rows may bring up a message.
    QVERIFY(prompts.asked().isEmpty());
    QCOMPARE(b.history.at(b.history.current()).pageId, 0);
}

void tst_PageMgr::damagedPageIsReported()
{
    // Must exist before the switch, so that the message is recorded here and no dialog waits for a
    // user.
    ScriptedPrompts prompts;
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    // Five items announced, none there.
    QVERIFY(b.writePageBytes(0, hex("00000001 00000003 00000005")));
    QVERIFY(b.mgr.switchPage(0));
    // A damaged page doesn't stop the switch: it is reported once and the page opens empty.
    QCOMPARE(b.mgr.currentIndex(), 0);
    QVERIFY(b.store.items().isEmpty());
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().kind, PromptRequest::Message);
    // The global count must not stay raised after the message has been answered.
    QCOMPARE(MessageBoxCount, 0);
}

void tst_PageMgr::keptModeStaysInTheFile()
{
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    QVERIFY(b.writePageBytes(0, hex("00000012 00000000")));   // mode 18
    QVERIFY(b.mgr.switchPage(0));
    QCOMPARE(b.mgr.pageMode(), 18);

    // The file said 18 and the window now says 1. After the edit below page 0 is written again,
    // and the file must still begin with 18.
    b.mgr.setPageMode(1);   // the board window's mode now
    b.draw(QStringLiteral("b"));
    QVERIFY(b.mgr.switchPage(1));
    QVERIFY(b.pageBytes(0).startsWith(hex("00000012")));

    // A mode of 18 or 20 wins from either side: 20 beats 4, and 18 beats 2 as the second argument.
    // With neither present, -1 and 4 give the second.
    QCOMPARE(storedPageMode(20, 4), 20);
    QCOMPARE(storedPageMode(-1, 4), 4);
    QCOMPARE(storedPageMode(2, 18), 18);
}

void tst_PageMgr::newPageOfKeptModeTakesThePageColour()
{
    for (int mode : {18, 20, 1}) {
        // A fresh board for each mode, so that no page or background carries over.
        PageBoard b;
        b.canvas.setPageColour(Qt::red);
        QPixmap blue(PageBoard::Width, PageBoard::Height);
        blue.fill(Qt::blue);
        b.canvas.setBackground(blue, false);
        b.mgr.setPageMode(mode);
        b.draw(QStringLiteral("a"));
        QVERIFY(b.mgr.newPage(1));
        // In mode 1 the new page keeps the blue picture; in modes 18 and 20 it is filled with the
        // canvas colour, red, although the picture was set later.
        const QColor expected = mode == 1 ? QColor(Qt::blue) : QColor(Qt::red);
        QCOMPARE(b.canvas.background().toImage().pixelColor(30, 30), expected);
    }
}

void tst_PageMgr::writeFailureKeepsThePage_data()
{
    QTest::addColumn<bool>("folderGone");   // else an item record fails
    QTest::addColumn<bool>("leaveByNewPage");
    QTest::newRow("record fails, switch") << false << false;
    QTest::newRow("record fails, new page") << false << true;
    QTest::newRow("folder gone, switch") << true << false;
    QTest::newRow("folder gone, new page") << true << true;
}

void tst_PageMgr::writeFailureKeepsThePage()
{
    QFETCH(bool, folderGone);
    QFETCH(bool, leaveByNewPage);

    ScriptedPrompts prompts;
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    b.draw(QStringLiteral("c"));
    // Going back gives page 0 a complete file on disk and a neighbour to leave for, so the test
    // can tell an intact old file from a half-written one.
    QVERIFY(b.mgr.switchPage(0));
    const QByteArray written = b.pageBytes(0);

    FailingProbe *failing = nullptr;
    if (folderGone) {
        b.draw(QStringLiteral("b"));
        // Without the folder no file can be created. Page 1's file is lost as well, which matters
        // for the message count further down.
        QVERIFY(QDir(WorkDirPath + QStringLiteral("tmp")).removeRecursively());
    } else {
        auto item = std::make_unique<FailingProbe>();
        // Kept because ownership moves to the store two lines below, and the test still has to
        // switch the failure off later.
        failing = item.get();
        // The probe is added by hand to the canvas, the store and the history, the three places an
        // item has to be known in. Without the history record the page would count as unchanged
        // and no write would be tried.
        b.canvas.addItem(failing);
        b.history.record(0, b.store.addItem(std::move(item)), Work::ItemDrawn, false);
    }
    const QStringList texts = b.itemTexts();
    const int deaths = probeDeaths();

    // The two ways of leaving a page must fail alike. With two pages, newPage(1) inserts between
    // them.
    auto leave = [&] { return leaveByNewPage ? b.mgr.newPage(1) : b.mgr.switchPage(1); };
    QVERIFY(!leave());
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().kind, PromptRequest::Message);
    QCOMPARE(b.mgr.currentIndex(), 0);
    QCOMPARE(b.mgr.pageCount(), 2);
    QCOMPARE(b.itemTexts(), texts);
    QCOMPARE(PageBoard::orderTexts(), texts);
    // No item may be destroyed before the write has succeeded, since memory then holds the only
    // copy of the latest edits.
    QCOMPARE(probeDeaths(), deaths);
    QVERIFY(b.mgr.isCurrentPageChanged());
    // What was set aside for the failed write must be cleared, or the next attempt would start
    // from a stale order and item list.
    QVERIFY(b.canvas.orderSnapshot().isEmpty());
    QVERIFY(b.store.itemsToWrite().isEmpty());
    if (!folderGone) {
        // The old file is whole and no temporary file is left beside it.
        QCOMPARE(b.pageBytes(0), written);
        // The pattern also matches names with something after ".tpg", so the 2 stands for .0.tpg
        // and .1.tpg with no partial file beside them.
        QCOMPARE(b.tmpFiles(QStringLiteral("*.tpg*")).size(), 2);
        failing->failing = false;
    } else {
        // Brings back the folder but not page 1's file.
        QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("tmp")));
    }

    // Once the page can be written, leaving it works and nothing is lost.
    QVERIFY(leave());
    // Page 1's file went with the folder: reading it is reported too.
    QCOMPARE(prompts.asked().size(), folderGone && !leaveByNewPage ? 2 : 1);
    // The round trip shows that the edits refused at first did reach the file in the end.
    QVERIFY(b.mgr.switchPage(0));
    QCOMPARE(b.itemTexts(), texts);
}

void tst_PageMgr::deletePage_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QStringList>("items");

    // The sole page can't be removed: it keeps its id, its file and its item.
    QTest::newRow("only page") << 1 << 0 << 0 << QList<int>{0} << 0 << QStringList{QStringLiteral("p0")};
    QTest::newRow("current last page") << 3 << 2 << 2 << QList<int>{0, 1} << 1
                                       << QStringList{QStringLiteral("p1")};
    // Page 2 slides into position 1 and becomes current, so the position stays while the page
    // changes.
    QTest::newRow("current middle page") << 3 << 1 << 1 << QList<int>{0, 2} << 1
                                         << QStringList{QStringLiteral("p2")};
    QTest::newRow("current first page") << 3 << 0 << 0 << QList<int>{1, 2} << 0
                                        << QStringList{QStringLiteral("p1")};
    // The position drops from 2 to 1 but the page stays the same, so its item must remain in
    // memory.
    QTest::newRow("page before the current") << 3 << 2 << 0 << QList<int>{1, 2} << 1
                                             << QStringList{QStringLiteral("p2")};
    QTest::newRow("page after the current") << 3 << 0 << 2 << QList<int>{0, 1} << 0
                                            << QStringList{QStringLiteral("p0")};
    QTest::newRow("outside") << 3 << 1 << 7 << QList<int>{0, 1, 2} << 1
                             << QStringList{QStringLiteral("p1")};
}

void tst_PageMgr::deletePage()
{
    QFETCH(int, pages);
    QFETCH(int, current);
    QFETCH(int, deleted);
    QFETCH(QList<int>, ids);
    QFETCH(int, currentAfter);
    QFETCH(QStringList, items);

    PageBoard b;
    b.draw(QStringLiteral("p0"));
    // Each page gets one item named after its id, which makes the page in memory recognisable by
    // its text. Drawing comes after newPage() and also allows the next newPage(), which an empty
    // page would refuse.
    for (int i = 1; i < pages; ++i) {
        QVERIFY(b.mgr.newPage(i));
        b.draw(QStringLiteral("p%1").arg(i));
    }
    // The last page created is current, and switchPage() returns false for the current page, so
    // that case is skipped.
    if (current != b.mgr.currentIndex())
        QVERIFY(b.mgr.switchPage(current));
    // Read before the deletion, after which the position may name a different page. page() gives
    // null outside the list, which becomes -1.
    const int deletedId = b.mgr.page(deleted) ? b.mgr.page(deleted)->id : -1;

    b.mgr.deletePage(deleted);
    QCOMPARE(b.pageIds(), ids);
    QCOMPARE(b.mgr.pageCount(), ids.size());
    QCOMPARE(b.mgr.currentIndex(), currentAfter);
    QCOMPARE(b.itemTexts(), items);
    QCOMPARE(PageBoard::orderTexts(), items);
    // The current history record must belong to the page now in memory, or an undo would act on
    // another page's items.
    QCOMPARE(b.history.at(b.history.current()).pageId, ids.at(currentAfter));
    // For the only page the id is still listed, so its file is expected to stay; the count below
    // covers that.
    if (!ids.contains(deletedId) && deletedId >= 0)
        QVERIFY(!QFile::exists(b.tmpFile(QStringLiteral(".%1.tpg").arg(deletedId))));
    QCOMPARE(b.tmpFiles(QStringLiteral("*.tpg")).size(), ids.size());
}

void tst_PageMgr::deletingAnotherPageKeepsTheUndoChain_data()
{
    QTest::addColumn<int>("deleted");
    QTest::newRow("page 0, whose creation stays") << 0;
    QTest::newRow("page 1") << 1;
}

void tst_PageMgr::deletingAnotherPageKeepsTheUndoChain()
{
    QFETCH(int, deleted);
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    b.draw(QStringLiteral("b"));
    QVERIFY(b.mgr.newPage(2));
    b.draw(QStringLiteral("c"));
    b.draw(QStringLiteral("d"));
    // Taken as a copy, because deleting a page may change the history's own records.
    const WorkRecord head = b.history.at(b.history.current());
    QCOMPARE(head.action, int(Work::ItemDrawn));

    b.mgr.deletePage(deleted);
    const WorkRecord &now = b.history.at(b.history.current());
    QCOMPARE(now.pageId, 2);
    QCOMPARE(now.action, int(Work::ItemDrawn));
    // The current record may sit at another index now, but it must still describe the drawing of
    // "d" on page 2.
    QCOMPARE(now.items, head.items);
    // The next edit continues the chain: one undo goes back to "d".
    const int before = b.history.current();
    b.draw(QStringLiteral("e"));
    // A link to any other record would make one undo skip "d" or run into the deleted page's
    // edits.
    QCOMPARE(b.history.at(b.history.current()).prev, before);
    QCOMPARE(b.itemTexts(), (QStringList{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}));
}

void tst_PageMgr::deletedPageLinksAreCleared()
{
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    b.draw(QStringLiteral("b"));
    QVERIFY(b.mgr.newPage(2));
    b.draw(QStringLiteral("c"));
    // The linking page has to be in memory, because the test looks at its items as well as at the
    // page's link table.
    QVERIFY(b.mgr.switchPage(0));
    TableProbe *first = b.draw(QStringLiteral("to page 1"));
    TableProbe *second = b.draw(QStringLiteral("to page 2"));
    // The texts count pages from 1, so "Page 2" names position 1, whose id is also 1 here.
    first->setLinkText(QStringLiteral("Page 2"));
    second->setLinkText(QStringLiteral("Page 3"));
    // Page id -> position of the linking item in the store.
    b.mgr.page(0)->links = {{1, 1}, {2, 2}, {9, 0}};

    b.mgr.deletePage(1);
    QCOMPARE(first->linkText(), QString());
    QCOMPARE(second->linkText(), QStringLiteral("Page 3"));
    // Just the entry of the deleted id goes. Id 9 belongs to no page of this board and is left as
    // it was.
    QCOMPARE(b.mgr.page(0)->links, (QMap<int, int>{{2, 2}, {9, 0}}));
    // Clearing a link is an edit of page 0, so it must be the last record in the history and carry
    // page 0's id.
    QCOMPARE(b.history.at(b.history.count() - 1).action, int(Work::PageLinksCleared));
    QCOMPARE(b.history.at(b.history.count() - 1).pageId, 0);
}

void tst_PageMgr::swapPagesMovesIdsAndFiles()
{
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    b.draw(QStringLiteral("b"));
    QVERIFY(b.mgr.newPage(2));
    const QByteArray page0 = b.pageBytes(0);

    // The current page, id 2, moves from position 2 to 0. Nothing is read or written; the two list
    // entries change places.
    b.mgr.swapPages(0, 2);
    QCOMPARE(b.pageIds(), (QList<int>{2, 1, 0}));
    QCOMPARE(b.mgr.currentIndex(), 0);   // the page in memory moved with its entry
    // page() takes a position, while the file name comes from the id: position 2 now leads to
    // .0.tpg, so no file needs renaming.
    QCOMPARE(b.mgr.page(2)->fileName(), QStringLiteral(".0.tpg"));
    QCOMPARE(b.pageBytes(0), page0);
    b.mgr.swapPages(0, 5);
    QCOMPARE(b.pageIds(), (QList<int>{2, 1, 0}));
    // Neither position is the current one, so the current index must not move.
    b.mgr.swapPages(1, 2);
    QCOMPARE(b.pageIds(), (QList<int>{2, 0, 1}));
    QCOMPARE(b.mgr.currentIndex(), 0);
    b.mgr.swapPages(1, 2);

    // Position 2 is id 0 again after the last swap, so this has to read "a" from .0.tpg.
    QVERIFY(b.mgr.switchPage(2));
    QCOMPARE(b.itemTexts(), QStringList{QStringLiteral("a")});
}

void tst_PageMgr::multipleSelectionIsDissolvedBeforeWriting()
{
    PageBoard b;
    QList<ezPaint *> drawn;
    drawn << b.draw(QStringLiteral("a"), QRect(20, 5, 4, 4)) << b.draw(QStringLiteral("b"), QRect(40, 30, 4, 4));
    // The band from (0, 0) to (63, 47) encloses both boxes, those at (20, 5) and (40, 30).
    QCOMPARE(send(b.store, QEvent::MouseButtonPress, QPoint(0, 0)), int(ezItemStore::RubberBand));
    QCOMPARE(send(b.store, QEvent::MouseButtonRelease, QPoint(63, 47)), int(ezItemStore::RubberBand));
    QCOMPARE(b.store.rubberBandList(), drawn);
    QCOMPARE(b.store.makeMultiSelection(), 0);
    // As the controller leaves it: the members out of the order, the selection on top.
    BoardItemOrder = {b.store.multiSelection()};

    // The order now holds just the selection, so writing it as it stands would lose the two
    // members. newPage() has to put them back first.
    QVERIFY(b.mgr.newPage(1));
    QVERIFY(b.mgr.switchPage(0));
    // Both members are drawn again as separate items, in their old order and without a selection
    // item.
    QCOMPARE(PageBoard::orderTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(b.itemTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

void tst_PageMgr::setPages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("taken");

    const QStringList good = {QStringLiteral(".0.tpg"), QStringLiteral(".4.tpg"), QStringLiteral(".9.tpg")};
    QTest::newRow("plain names") << 3 << good << true;
    // Two pages with three names: the first two are used and the third is left over.
    QTest::newRow("more names than pages") << 2 << good << true;
    QTest::newRow("fewer names than pages") << 4 << good << false;
    QTest::newRow("no page") << 0 << good << false;
    // One bad name refuses the whole list, even though the first name is fine.
    QTest::newRow("climbs") << 2 << QStringList{QStringLiteral(".0.tpg"), QStringLiteral("../.1.tpg")} << false;
    QTest::newRow("folder") << 1 << QStringList{QStringLiteral("sub/.1.tpg")} << false;
    // The backslash is refused on every platform, not just where it separates folders.
    QTest::newRow("windows folder") << 1 << QStringList{QStringLiteral("sub\\.1.tpg")} << false;
    QTest::newRow("absolute") << 1 << QStringList{QStringLiteral("/etc/.1.tpg")} << false;
    QTest::newRow("parent") << 1 << QStringList{QStringLiteral("..")} << false;
    QTest::newRow("empty") << 1 << QStringList{QString()} << false;
    // The next page id is the highest plus one, and 2147483647 + 1 doesn't fit an int.
    QTest::newRow("id at the int limit") << 1 << QStringList{QStringLiteral(".2147483647.tpg")} << false;
    QTest::newRow("id past the int limit") << 1 << QStringList{QStringLiteral(".99999999999.tpg")} << false;
    QTest::newRow("negative id") << 1 << QStringList{QStringLiteral(".-3.tpg")} << false;
}

void tst_PageMgr::setPages()
{
    QFETCH(int, count);
    QFETCH(QStringList, names);
    QFETCH(bool, taken);

    PageBoard b;
    // As a board file read leaves "tmp/": the unpacked page files, page 0's among them.
    for (const QString &name : names) {
        // Names with a folder part are skipped, so that the test itself never writes outside
        // "tmp/".
        if (PageEntry::isPlainFileName(name))
            QVERIFY(b.dir.write(QStringLiteral("tmp/") + name, "page"));
    }
    QCOMPARE(b.mgr.setPages(count, 3, names, false), taken);
    if (!taken) {
        // A refusal must leave the board as it was, with its one page.
        QCOMPARE(b.pageIds(), QList<int>{0});
        return;
    }
    QCOMPARE(b.mgr.pageCount(), count);
    // Cutting ".4.tpg" at the dots gives an empty part, "4" and "tpg", so part 1 is the id.
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << names.at(i).section(QLatin1Char('.'), 1, 1).toInt();
    QCOMPARE(b.pageIds(), ids);
    // The entries replaced took no file along, and ids of the board stay used.
    for (const QString &name : names)
        QCOMPARE(b.pageBytes(name.section(QLatin1Char('.'), 1, 1).toInt()), QByteArray("page"));
    // Three pages end with id 9 and give 10; two pages end with id 4 and give 5.
    QCOMPARE(b.mgr.nextPageId(), ids.last() + 1);
}

void tst_PageMgr::resetStartsANewBoard()
{
    PageBoard b;
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    b.draw(QStringLiteral("b"));
    QVERIFY(b.mgr.newPage(2));
    b.draw(QStringLiteral("c"));

    b.mgr.reset();
    QCOMPARE(b.pageIds(), QList<int>{0});
    QCOMPARE(b.tmpFiles(QStringLiteral("*.tpg")), QStringList{QStringLiteral(".0.tpg")});
    QCOMPARE(b.pageBytes(0), QByteArray());
    QVERIFY(b.store.items().isEmpty());
    // "a" and "b" died when their pages were left, and reset() removes "c".
    QCOMPARE(probeDeaths(), 3);
    QCOMPARE(b.history.count(), 1);
    // A new board counts its ids from the start again, unlike a deletion, after which freed ids
    // stay unused.
    QCOMPARE(b.mgr.nextPageId(), 1);
    QVERIFY(!b.mgr.isModified());
    QCOMPARE(b.mgr.pictureSaver()->pendingCount(), 0);
}

// The conversion of an older board: each page read in its old record format and written
// back in the current one, on the GUI thread.
void tst_PageMgr::olderPagesAreRewritten()
{
    PageBoard b;
    b.draw(QStringLiteral("a"));
    b.draw(QStringLiteral("b"));
    QVERIFY(b.mgr.newPage(1));
    // The current page 1 is empty, so the refusal is expected and the board keeps two pages.
    QVERIFY(b.mgr.newPage(2) == false);   // page 1 is empty and stays an empty file
    b.mgr.resetView();
    QVERIFY(b.mgr.setPages(2, 2, {QStringLiteral(".0.tpg"), QStringLiteral(".1.tpg")}, false));

    QVERIFY(b.mgr.probePage(b.tmpFile(QStringLiteral(".0.tpg")), 768));
    QVERIFY(b.mgr.probePage(b.tmpFile(QStringLiteral(".7.tpg")), 768));   // no file rules nothing out
    // Mode 1, one edit and one item of type 000003e7, which is 999. The probe must turn the file
    // down because of the type.
    QVERIFY(b.dir.write(QStringLiteral("tmp/.8.tpg"), hex("00000001 00000001 00000001 000003e7")));
    QVERIFY(!b.mgr.probePage(b.tmpFile(QStringLiteral(".8.tpg")), 768));   // no such item type

    const QByteArray before = b.pageBytes(0);
    // "a" and "b" already died once when page 0 was left, so the end of the test checks the
    // difference and not a total.
    const int deaths = probeDeaths();
    QCOMPARE(b.mgr.readPage(0, 768), 0);
    QCOMPARE(b.itemTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The older format number has to reach each item's own reader; otherwise old records would be
    // read by the current rules.
    QCOMPARE(static_cast<TableProbe *>(b.store.itemAt(1))->readFormat, 768);
    // writePage() also empties the store and the order, so the next page can be read straight
    // after it.
    QCOMPARE(b.mgr.writePage(0), 0);
    QVERIFY(b.store.items().isEmpty());
    QVERIFY(BoardItemOrder.isEmpty());
    QCOMPARE(b.pageBytes(0), before);   // same fields; the probe writes one layout

    QCOMPARE(b.mgr.readPage(1, 768), 0);
    // An empty file gives no items, so ids start from 0 and don't continue from the page before.
    QCOMPARE(b.store.nextItemId(), 0);
    QCOMPARE(b.mgr.writePage(1), 0);
    // A page without items or edits stays an empty file, so converting a board doesn't turn it
    // into a written page.
    QCOMPARE(b.pageBytes(1), QByteArray());
    QCOMPARE(probeDeaths(), deaths + 2);   // the converted items left memory
}

void tst_PageMgr::modifiedSinceSave()
{
    PageBoard b;
    QVERIFY(!b.mgr.isModified());
    QVERIFY(!b.mgr.isCurrentPageChanged());
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.isModified());
    QVERIFY(b.mgr.isCurrentPageChanged());
    // isModified() depends on the history size noted at the last save: one more edit makes the
    // board modified, and noting the present size clears that.
    b.mgr.setSavedHistorySize(b.history.count());
    QVERIFY(!b.mgr.isModified());
}

KOVA_TEST_MAIN(tst_PageMgr)
#include "tst_PageMgr.moc"
