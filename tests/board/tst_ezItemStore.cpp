/*
 * Tests how an item store makes, owns, writes and reads board items, using probe classes in place
 * of the real item classes. The probes sit in ItemClassTable, which is reached through static
 * calls and so is shared by the tests; each test starts with them joined and may swap or remove
 * some. Items are made through the table, become the store's current item, and get an id when
 * committed or added. The page tests write a count and entries into a byte array and read them
 * back through a second stream. Ownership is checked by counting probe destructions in
 * probeDeaths().
 */
#include "tests/support/KovaTest.h"

#include "board/BoardItemOrder.h"
#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "board/ezItemStore.h"
#include "tests/board/ItemTableProbes.h"

#include <QBuffer>
#include <QDataStream>

// The item table and the store's items: making items by tool, by type code and by copy,
// committing them, and the item list of a page file.
class tst_ezItemStore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after every test function, and for a data-driven
    // test around each row, so changes to the class table or the death count do not carry over to
    // the next row.
    void init();
    void cleanup();

    void tableRows_data();
    void tableRows();
    void codesWithoutAClassMakeNothing();
    void classMakingAnotherCodeIsNotUsed();
    void createForTool_data();
    void createForTool();
    void secondPressDeletesTheFirstItem();
    void feedAndCommit();
    void insertHelpers_data();
    void insertHelpers();
    void contentString();

    void writeItemsLayout();
    void readBackGivesPositionsAsIds();
    void textBoxReadsAsRichText();
    void textBoxWithoutRichTextEndsTheRead_data();
    void textBoxWithoutRichTextEndsTheRead();
    void unknownCodeEndsTheRead_data();
    void unknownCodeEndsTheRead();
    void countsAreCheckedAgainstBytesLeft_data();
    void countsAreCheckedAgainstBytesLeft();
    void brokenRecordIsNotKept();
    void probe_data();
    void probe();

    void resetDeletesOnlyWhenAsked();
    void resetDropsAGroupOnTheClipboard();
    void writeListHandsItemsOver();
};

namespace {
// Runs the given writer on a fresh stream and returns what it wrote. The stream version is the
// same as in Reader, because Qt types such as QRect and QString may be laid out differently in
// another version.
QByteArray bytesOf(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_4);
    write(out);
    return bytes;
}

// A stream over bytes, as the page reader opens a page file.
struct Reader
{
    // The buffer is bound to data while data is still empty, then data is filled before the buffer
    // opens, since a QBuffer's array must not be changed from outside while it is open.
    explicit Reader(const QByteArray &bytes) : buffer(&data)
    {
        data = bytes;
        buffer.open(QIODevice::ReadOnly);
        in.setDevice(&buffer);
        in.setVersion(QDataStream::Qt_4_4);
    }
    // Order matters: data must be constructed before buffer, which takes its address, and
    // destroyed after buffer and in, which still refer to it.
    QByteArray data;
    QBuffer buffer;
    QDataStream in;
};

// Gives null for an item that is not a TableProbe. Callers here use the result without a check, so
// pass only items that a probe class or probeItem() made.
TableProbe *probeOf(ezPaint *item)
{
    return dynamic_cast<TableProbe *>(item);
}

// Builds an item outside the table, so it works for codes the table refuses. No deathFlag is set
// here; a test that counts the deletion of such an item has to set it itself.
std::unique_ptr<TableProbe> probeItem(int type, const QString &text, const QPoint &at)
{
    auto item = std::make_unique<TableProbe>(type);
    item->text = text;
    item->setBox(at, at + QPoint(20, 10));
    return item;
}

// The stored entry of one item: type code, then its record.
void writeEntry(QDataStream &out, const ezPaint &item)
{
    out << qint32(item.typeCode());
    item.writeTo(out);
}
}

// The death count is shared between tests, so it has to start at zero for the exact counts
// compared below.
void tst_ezItemStore::init()
{
    joinAllProbes();
    probeDeaths() = 0;
}

void tst_ezItemStore::cleanup()
{
    leaveAllProbes();
    resetItemOrders();
}

// The three flags are independent permissions for one type code: made by code, copied, and allowed
// inside a group. For example 421 can be made and copied but not held by a group, while 429 can be
// made but not copied.
void tst_ezItemStore::tableRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("cloned");
    QTest::addColumn<bool>("groupHolds");
    QTest::newRow("399") << 399 << false << false << false;
    QTest::newRow("400 pen stroke") << 400 << true << true << true;
    QTest::newRow("401 no class") << 401 << false << false << false;
    QTest::newRow("402 area fill") << 402 << true << true << true;
    QTest::newRow("403 no class") << 403 << false << false << false;
    QTest::newRow("404 spray") << 404 << true << true << true;
    QTest::newRow("405 text box") << 405 << true << true << true;
    QTest::newRow("406 line") << 406 << true << true << true;
    QTest::newRow("417 polygon") << 417 << true << true << true;
    QTest::newRow("418 stroke eraser") << 418 << true << false << false;
    QTest::newRow("419 rectangle eraser") << 419 << true << false << false;
    QTest::newRow("420 picture") << 420 << true << true << true;
    QTest::newRow("421 media") << 421 << true << true << false;
    QTest::newRow("422 flash") << 422 << true << true << false;
    QTest::newRow("426 parallelogram") << 426 << true << true << true;
    QTest::newRow("427 group") << 427 << true << true << false;
    QTest::newRow("428 multiple selection") << 428 << false << false << false;
    QTest::newRow("429 animated picture") << 429 << true << false << false;
    QTest::newRow("430 no class") << 430 << false << false << false;
    QTest::newRow("431 sector") << 431 << true << true << true;
    QTest::newRow("432 rich text") << 432 << true << true << false;
    QTest::newRow("433 recognised shape") << 433 << false << false << false;
    QTest::newRow("434 office") << 434 << true << true << false;
    QTest::newRow("435") << 435 << false << false << false;
    QTest::newRow("499 base") << 499 << false << false << false;
}

// Checks each code three ways: through createByType(), through cloneByType(), and directly against
// the table with GroupHolds. The result must be null exactly where the row says false, and
// otherwise carry the code asked for.
void tst_ezItemStore::tableRows()
{
    QFETCH(int, type);
    QFETCH(bool, created);
    QFETCH(bool, cloned);
    QFETCH(bool, groupHolds);
    ezItemStore store;

    std::unique_ptr<ezPaint> made = store.createByType(type);
    QCOMPARE(bool(made), created);
    if (made)
        QCOMPARE(made->typeCode(), type);

    // A group needs its own probe as the source; every other code, even one without a table row
    // such as 401, can be carried by a plain TableProbe, so the refusal comes from the table and
    // not from the source.
    std::unique_ptr<ezPaint> source;
    if (type == 427)
        source = std::make_unique<GroupProbe>();
    else
        source = std::make_unique<TableProbe>(type);
    std::unique_ptr<ezPaint> copy = store.cloneByType(source.get());
    QCOMPARE(bool(copy), cloned);
    if (copy) {
        QCOMPARE(copy->typeCode(), type);
        // madeBy shows that the copying path of the class was used, not just a new empty item of
        // the same type.
        QCOMPARE(probeOf(copy.get())->madeBy, QStringLiteral("copy"));
    }

    // The same code is asked for again with a narrower use. 432 passes the two checks above but
    // must give nothing here.
    QCOMPARE(bool(ItemClassTable::create(type, ItemClassTable::GroupHolds)), groupHolds);
    QCOMPARE(bool(ItemClassTable::clone(*source, ItemClassTable::GroupHolds)), groupHolds);
}

void tst_ezItemStore::codesWithoutAClassMakeNothing()
{
    ezItemStore store;
    // With 406 taken out, all routes to it must fail: by code, by copy, and by tool 200, which
    // maps to 406. The failed tool press must also leave no current item.
    ItemClassTable::leave(406);
    TableProbe line(406);
    ToolContext context;
    PenStyle style;
    QVERIFY(!store.createByType(406));
    QVERIFY(!store.cloneByType(&line));
    QVERIFY(!store.createForTool(200, &context, &style, false));
    QVERIFY(!store.currentItem());
    QVERIFY(!store.cloneByType(nullptr));

    // Only codes of the table can be joined.
    QVERIFY(!ItemClassTable::join(401, probeClass(401)));
    QVERIFY(!ItemClassTable::join(499, probeClass(499)));
    QVERIFY(!ItemClassTable::joined(401));
    // Joining again after leave() brings the code back, which shows that the refusals came from
    // the missing class and not from the store.
    QVERIFY(ItemClassTable::join(406, probeClass(406)));
    QVERIFY(store.createByType(406));
}

void tst_ezItemStore::classMakingAnotherCodeIsNotUsed()
{
    ezItemStore store;
    // Puts a class that builds 407 under code 406. The store has to compare the built item's own
    // code with the one requested and throw away a mismatch.
    ItemClassTable::join(406, probeClass(407));
    ToolContext context;
    PenStyle style;
    QVERIFY(!store.createByType(406));
    QVERIFY(!store.createForTool(200, &context, &style, false));
    // One wrongly typed item was built and destroyed for createByType() and one for
    // createForTool(), so neither attempt leaks.
    QCOMPARE(probeDeaths(), 2);
}

void tst_ezItemStore::createForTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("type");
    // Pairs of tool and expected type code, where 0 means no item. Several tools may share a type:
    // 200 and 320 both give 406. Tool 342 must give 433 even though tableRows() expects
    // createByType(433) to give nothing, so the two routes follow different rules.
    const QList<QPair<int, int>> tools = {
        {200, 406}, {320, 406}, {210, 400}, {211, 400}, {212, 402}, {214, 404}, {215, 405},
        {221, 418}, {222, 419}, {303, 409}, {304, 410}, {305, 412}, {306, 411}, {307, 413},
        {308, 414}, {309, 415}, {310, 416}, {311, 417}, {321, 423}, {322, 426}, {326, 407},
        {327, 408}, {330, 424}, {331, 425}, {342, 433}, {360, 431},
        // Tools that make no item: shape groups, object and page erasers, teaching tools.
        {0, 0}, {201, 0}, {204, 0}, {223, 0}, {224, 0}, {312, 0}, {400, 0}, {999, 0}};
    for (const auto &t : tools)
        QTest::newRow(qPrintable(QString::number(t.first))) << t.first << t.second;
}

// Checks that the press position, tool number, style and eraser flag all reach the new item. The
// values differ from one another, so a swapped x and y or a mixed-up argument shows up.
void tst_ezItemStore::createForTool()
{
    QFETCH(int, tool);
    QFETCH(int, type);
    ezItemStore store;
    ToolContext context;
    context.pressX = 31;
    context.pressY = 47;
    PenStyle style;
    style.colour = Qt::green;
    style.penWidth = 5;

    ezPaint *item = store.createForTool(tool, &context, &style, true);
    // This holds for both kinds of row: with no item, the returned pointer and the current item
    // must both be null.
    QCOMPARE(store.currentItem(), item);
    if (!type) {
        QVERIFY(!item);
        return;
    }
    QVERIFY(item);
    QCOMPARE(item->typeCode(), type);
    QCOMPARE(item->startPoint(), QPoint(31, 47));
    TableProbe *probe = probeOf(item);
    QCOMPARE(probe->tool, tool);
    QCOMPARE(probe->style.colour, QColor(Qt::green));
    QCOMPARE(probe->style.penWidth, 5);
    QVERIFY(probe->smallEraser);
}

// The store owns the item being drawn until it is committed, so every later createForTool() call
// has to delete it first, even a call that makes nothing.
void tst_ezItemStore::secondPressDeletesTheFirstItem()
{
    ezItemStore store;
    ToolContext context;
    PenStyle style;
    ezPaint *first = store.createForTool(211, &context, &style, false);
    QVERIFY(first);
    QCOMPARE(probeDeaths(), 0);
    ezPaint *second = store.createForTool(326, &context, &style, false);
    QCOMPARE(probeDeaths(), 1);
    QCOMPARE(store.currentItem(), second);

    // A tool without an item still ends the one being drawn.
    QVERIFY(!store.createForTool(223, &context, &style, false));
    QCOMPARE(probeDeaths(), 2);
    QVERIFY(!store.currentItem());

    // One item is made, then the call with a null context deletes it and brings the count from 2
    // to 3. The call with a null style finds nothing left to delete, so the count stays at 3.
    QVERIFY(store.createForTool(211, &context, &style, false));
    QVERIFY(!store.createForTool(211, nullptr, &style, false));
    QVERIFY(!store.createForTool(211, &context, nullptr, false));
    QCOMPARE(probeDeaths(), 3);
}

// Follows an item from press to commit. Feeding returns true only for the release here, which is
// the sign that the item is finished and can be committed.
void tst_ezItemStore::feedAndCommit()
{
    ezItemStore store;
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 5, 5);
    QMouseEvent move = mouse(QEvent::MouseMove, 5, 5);
    // Without a current item, feeding reports false and committing returns -1 instead of an id.
    QVERIFY(!store.feedCurrentItem(&release));
    QCOMPARE(store.commitCurrentItem(), -1);

    ToolContext context;
    PenStyle style;
    // Ids are handed out as list positions: the three rounds give 0, 1 and 2, and itemAt() finds
    // each item under its id. Committing also empties the current slot, so the next press does not
    // delete the committed item.
    for (int expected = 0; expected < 3; ++expected) {
        ezPaint *item = store.createForTool(211, &context, &style, false);
        QVERIFY(!store.feedCurrentItem(&move));
        QVERIFY(store.feedCurrentItem(&release));
        QCOMPARE(store.commitCurrentItem(), expected);
        QCOMPARE(item->itemId(), expected);
        QCOMPARE(store.itemAt(expected), item);
        QVERIFY(!store.currentItem());
    }
    QCOMPARE(store.nextItemId(), 3);
    QVERIFY(!store.itemAt(-1));
    QVERIFY(!store.itemAt(3));

    // A paste made elsewhere takes the next id too.
    QCOMPARE(store.addItem(std::make_unique<TableProbe>(406)), 3);
    // A null item is refused with -1 and uses up no id, so the next id stays at 4.
    QCOMPARE(store.addItem(nullptr), -1);
    QCOMPARE(store.nextItemId(), 4);

    // clearAll forgets the items without deleting them.
    QList<ezPaint *> kept = store.items();
    store.createForTool(211, &context, &style, false);
    store.clearAll();
    // The single death is the uncommitted item made just before; the items already in the list are
    // still alive.
    QCOMPARE(probeDeaths(), 1);
    QVERIFY(store.items().isEmpty());
    QCOMPARE(store.nextItemId(), 0);
    qDeleteAll(kept);
}

// The helper number picks the store call in insertHelpers(). Only the picture and rich-text
// inserts are expected to come out selected. The picture made from an image has no file name, so
// its content is empty.
void tst_ezItemStore::insertHelpers_data()
{
    QTest::addColumn<int>("helper");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("content");
    QTest::newRow("image file") << 0 << 420 << false << "a.png";
    QTest::newRow("image picture") << 1 << 420 << true << "";
    QTest::newRow("rich text") << 2 << 432 << true << "<b>x</b>";
    QTest::newRow("animated picture") << 3 << 429 << false << "b.gif";
    QTest::newRow("media") << 4 << 421 << false << "http://x/v.mp4";
    QTest::newRow("office") << 5 << 434 << false << "c.pptx";
    QTest::newRow("flash") << 6 << 422 << false << "d.swf";
}

// Each insert helper must replace the item being drawn, place the new one at (40, 50), and make it
// current. The insert is a lambda because it runs twice: once with its class in the table and once
// without.
void tst_ezItemStore::insertHelpers()
{
    QFETCH(int, helper);
    QFETCH(int, type);
    QFETCH(bool, selected);
    QFETCH(QString, content);
    ezItemStore store;
    ToolContext context;
    PenStyle style;
    store.createForTool(211, &context, &style, false);

    auto insert = [&]() -> ezPaint * {
        switch (helper) {
        case 0: return store.createImageItem(content, 40, 50);
        case 1: return store.createImageItemFromPicture(QImage(4, 4, QImage::Format_ARGB32), 40, 50);
        case 2: return store.createRichTextItem(40, 50, 460, 320, content);
        case 3: return store.createGifItem(nullptr, content, 40, 50);
        case 4: return store.createMediaItem(content, 40, 50);
        case 5: return store.createOfficeItem(content, 40, 50);
        default: return store.createFlashItem(content, 40, 50);
        }
    };
    ezPaint *item = insert();
    // Checked straight after the insert: the stroke from tool 211 is the one item deleted so far.
    QCOMPARE(probeDeaths(), 1);
    QVERIFY(item);
    QCOMPARE(store.currentItem(), item);
    QCOMPARE(item->typeCode(), type);
    QCOMPARE(item->startPoint(), QPoint(40, 50));
    QCOMPARE(probeOf(item)->text, content);
    QCOMPARE(item->isSelected(), selected);
    QCOMPARE(store.selection(), selected ? item : nullptr);

    // Discarding a selected insert leaves no selection behind.
    store.discardCurrentItem();
    QVERIFY(!store.selection());

    // Without its class the helper has to return null and leave the current slot empty.
    ItemClassTable::leave(type);
    QVERIFY(!insert());
    QVERIFY(!store.currentItem());
}

// The text must come back unchanged, including the upper-case scheme. A null item and an item type
// without content both give an empty string.
void tst_ezItemStore::contentString()
{
    TableProbe media(421);
    media.text = QStringLiteral("HTTP://host/a.flv");
    QCOMPARE(itemContentString(&media), media.text);
    QCOMPARE(itemContentString(nullptr), QString());
    ItemProbe bare;
    QCOMPARE(itemContentString(&bare), QString());
}

void tst_ezItemStore::writeItemsLayout()
{
    ezItemStore store;
    store.addItem(probeItem(406, QStringLiteral("line"), QPoint(1, 2)));
    store.addItem(probeItem(420, QStringLiteral("picture"), QPoint(3, 4)));
    // writeItems() works from the write list, not from the page's items, so this copy has to come
    // first.
    store.copyItemsForWrite();

    const QByteArray written = bytesOf([&](QDataStream &out) { store.writeItems(out); });
    const QByteArray expected = bytesOf([&](QDataStream &out) {
        out << qint32(2);
        writeEntry(out, *store.itemAt(0));
        writeEntry(out, *store.itemAt(1));
    });
    QCOMPARE(written, expected);
    // Integers are stored big-endian: a count of 2, then the first type code, where hex 196 is
    // 1*256 + 9*16 + 6 = 406.
    QCOMPARE(written.left(8), QByteArray::fromHex("00000002" "00000196"));

    // An empty write list still writes a count of zero, so a page without items takes four bytes
    // and can be read back.
    store.resetWriteList(false);
    QCOMPARE(bytesOf([&](QDataStream &out) { store.writeItems(out); }),
             QByteArray::fromHex("00000000"));
}

void tst_ezItemStore::readBackGivesPositionsAsIds()
{
    ezItemStore writer;
    writer.addItem(probeItem(406, QStringLiteral("a"), QPoint(1, 2)));
    writer.addItem(probeItem(400, QStringLiteral("b"), QPoint(3, 4)));
    writer.addItem(probeItem(431, QStringLiteral("c"), QPoint(5, 6)));
    writer.copyItemsForWrite();
    Reader page(bytesOf([&](QDataStream &out) { writer.writeItems(out); }));

    ezItemStore store;
    // The format must be set before reading, since each record is read according to it and the
    // item keeps it afterwards.
    store.setRecordFormat(768);
    store.readItems(page.in);
    QCOMPARE(page.in.status(), QDataStream::Ok);
    QCOMPARE(store.items().size(), 3);
    const QList<int> types = {406, 400, 431};
    const QStringList texts = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        ezPaint *item = store.itemAt(i);
        QCOMPARE(item->itemId(), i);
        QCOMPARE(item->typeCode(), types[i]);
        QCOMPARE(probeOf(item)->text, texts[i]);
        QCOMPARE(probeOf(item)->readFormat, 768);
        QCOMPARE(item->recordFormat(), 768);
    }
    QCOMPARE(store.nextItemId(), 3);

    ToolContext context;
    PenStyle style;
    // After reading ids 0 to 2, the next commit must continue at 3, or two items would share an
    // id.
    store.createForTool(211, &context, &style, false);
    QCOMPARE(store.commitCurrentItem(), 3);
}

void tst_ezItemStore::textBoxReadsAsRichText()
{
    ItemProbe base;
    base.setColor(Qt::red);
    base.setItemId(0);
    // Builds the stored layout of a text box by hand: count, code 405, rectangle, text, then the
    // common item record. The red set on base is looked for later in madeBy, which proves that the
    // reader went past the text into that record.
    Reader page(bytesOf([&](QDataStream &out) {
        out << qint32(1) << qint32(405) << QRect(1, 2, 30, 40) << QStringLiteral("hello");
        base.writeTo(out);
    }));

    ezItemStore store;
    store.readItems(page.in);
    QCOMPARE(page.in.status(), QDataStream::Ok);
    QCOMPARE(store.items().size(), 1);
    ezPaint *item = store.itemAt(0);
    // The text box is turned into rich text while reading, so no item with code 405 reaches the
    // page.
    QCOMPARE(item->typeCode(), 432);
    QCOMPARE(probeOf(item)->text, QStringLiteral("hello"));
    QCOMPARE(probeOf(item)->madeBy, QStringLiteral("read 405 as rich text, #ff0000"));
    QCOMPARE(store.nextItemId(), 1);
}

void tst_ezItemStore::textBoxWithoutRichTextEndsTheRead_data()
{
    QTest::addColumn<bool>("joined");
    QTest::newRow("no rich-text class") << false;
    QTest::newRow("rich text that reads no text box") << true;
}

void tst_ezItemStore::textBoxWithoutRichTextEndsTheRead()
{
    QFETCH(bool, joined);
    // Covers two ways for the conversion to fail: code 432 has no class at all, or its class is
    // replaced by a plain one that cannot take over a text box. Both must mark the stream corrupt
    // and keep nothing.
    if (joined)
        ItemClassTable::join(432, probeClass(432));
    else
        ItemClassTable::leave(432);
    ItemProbe base;
    Reader page(bytesOf([&](QDataStream &out) {
        out << qint32(1) << qint32(405) << QRect(1, 2, 30, 40) << QStringLiteral("hello");
        base.writeTo(out);
    }));
    ezItemStore store;
    store.readItems(page.in);
    QCOMPARE(page.in.status(), QDataStream::ReadCorruptData);
    QVERIFY(store.items().isEmpty());
    QCOMPARE(store.nextItemId(), 0);
}

void tst_ezItemStore::unknownCodeEndsTheRead_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("401") << 401;
    QTest::newRow("428 multiple selection") << 428;
    QTest::newRow("433 recognised shape") << 433;
    QTest::newRow("499 base") << 499;
    QTest::newRow("far outside") << 123456;
    QTest::newRow("negative") << -1;
}

// Writes a good entry, one with the code under test, and another good one. Reading must stop at
// the second, keep the first, and not try the third.
void tst_ezItemStore::unknownCodeEndsTheRead()
{
    QFETCH(int, type);
    auto first = probeItem(406, QStringLiteral("kept"), QPoint(1, 1));
    first->setItemId(0);
    auto strange = probeItem(type, QStringLiteral("strange"), QPoint(2, 2));
    strange->setItemId(1);
    auto last = probeItem(407, QStringLiteral("after"), QPoint(3, 3));
    last->setItemId(2);
    Reader page(bytesOf([&](QDataStream &out) {
        out << qint32(3);
        writeEntry(out, *first);
        writeEntry(out, *strange);
        writeEntry(out, *last);
    }));

    ezItemStore store;
    store.readItems(page.in);
    // The bytes themselves are complete, so this status can only have been set by the store on
    // meeting the code.
    QCOMPARE(page.in.status(), QDataStream::ReadCorruptData);
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(probeOf(store.itemAt(0))->text, QStringLiteral("kept"));
    QVERIFY(!store.items().contains(nullptr));
    // The next item follows the items that are there.
    QCOMPARE(store.nextItemId(), 1);
}

void tst_ezItemStore::countsAreCheckedAgainstBytesLeft_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // This count asks for 2147483647 items with only four bytes following. The next row decodes to
    // -1, and the last has two bytes where the count needs four.
    QTest::newRow("count beyond the bytes") << QByteArray::fromHex("7fffffff" "00000196");
    QTest::newRow("negative count") << QByteArray::fromHex("ffffffff");
    QTest::newRow("no count") << QByteArray::fromHex("0000");
}

void tst_ezItemStore::countsAreCheckedAgainstBytesLeft()
{
    QFETCH(QByteArray, bytes);
    Reader page(bytes);
    ezItemStore store;
    store.addItem(probeItem(406, QString(), QPoint()));
    // A read replaces the page's contents even when it fails, and forgets the old items without
    // deleting them. The test keeps the pointers so that it can free them at the end.
    QList<ezPaint *> before = store.items();
    store.readItems(page.in);
    QVERIFY(page.in.status() != QDataStream::Ok);
    QVERIFY(store.items().isEmpty());
    QCOMPARE(store.nextItemId(), 0);
    QCOMPARE(probeDeaths(), 0);
    qDeleteAll(before);
}

void tst_ezItemStore::brokenRecordIsNotKept()
{
    auto first = probeItem(406, QStringLiteral("kept"), QPoint(1, 1));
    auto second = probeItem(407, QStringLiteral("cut short"), QPoint(2, 2));
    QByteArray bytes = bytesOf([&](QDataStream &out) {
        out << qint32(2);
        writeEntry(out, *first);
        writeEntry(out, *second);
    });
    // Cuts into the end of the second record only. Its code 407 is still readable, so the item is
    // built before its record fails.
    bytes.chop(3);
    Reader page(bytes);
    ezItemStore store;
    store.readItems(page.in);
    QVERIFY(page.in.status() != QDataStream::Ok);
    QCOMPARE(store.items().size(), 1);
    QCOMPARE(store.nextItemId(), 1);
    // The half-read item is destroyed instead of being added, which also keeps nextItemId() at 1.
    QCOMPARE(probeDeaths(), 1);
}

// madeItems counts the items built before probing stops, including one whose record then fails.
// That is why the row cut short expects 2, while the row with code 428 expects 1.
void tst_ezItemStore::probe_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("madeItems");

    auto a = probeItem(406, QStringLiteral("a"), QPoint(1, 1));
    auto box = probeItem(405, QStringLiteral("text box"), QPoint(1, 1));
    auto media = probeItem(421, QStringLiteral("m"), QPoint(1, 1));
    // The count is passed separately from the items, so a row can announce more entries than it
    // writes.
    auto entries = [&](QDataStream &out, int count, const QList<const ezPaint *> &items) {
        out << qint32(count);
        for (const ezPaint *item : items)
            writeEntry(out, *item);
    };
    QTest::newRow("readable") << bytesOf([&](QDataStream &out) {
        entries(out, 3, {a.get(), box.get(), media.get()});
    }) << 1024 << true << 3;
    // The count says 4, but a fourth entry would start with code 777, which has no class. The row
    // is readable only if probing stops after three items.
    QTest::newRow("only three tried") << bytesOf([&](QDataStream &out) {
        entries(out, 4, {a.get(), box.get(), media.get()});
        out << qint32(777) << qint32(-1);
    }) << 1024 << true << 3;
    QTest::newRow("empty page") << QByteArray::fromHex("00000000") << 1024 << true << 0;
    QTest::newRow("code without a class") << bytesOf([&](QDataStream &out) {
        entries(out, 2, {a.get()});
        out << qint32(428);
    }) << 1024 << false << 1;
    QTest::newRow("text box probed as itself") << bytesOf([&](QDataStream &out) {
        entries(out, 1, {box.get()});
    }) << 1024 << true << 1;
    QByteArray cut = bytesOf([&](QDataStream &out) { entries(out, 2, {a.get(), media.get()}); });
    cut.chop(5);
    QTest::newRow("record cut short") << cut << 1024 << false << 2;
    // The record has the current layout but is read as format 640, so it must be judged
    // unreadable. A page's format can thus be tested by probing.
    QTest::newRow("current records probed in an old format") << bytesOf([&](QDataStream &out) {
        entries(out, 1, {a.get()});
    }) << 640 << false << 1;
    QTest::newRow("negative count") << QByteArray::fromHex("fffffffe") << 1024 << false << 0;
}

// Checks that probeItems() judges the bytes without changing the store: each item it builds is
// read once, then destroyed.
void tst_ezItemStore::probe()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(bool, readable);
    QFETCH(int, madeItems);
    QStringList reads;
    for (int type : {405, 406, 421}) {
        ItemClass spy = probeClass(type);
        // The factory holds a reference to the local reads list, so it must not be called after
        // this test returns. Each item it makes logs its read and counts its own deletion.
        spy.create = [type, &reads]() -> std::unique_ptr<ezPaint> {
            auto item = std::make_unique<TableProbe>(type);
            item->deathFlag = &probeDeaths();
            item->readLog = &reads;
            return item;
        };
        ItemClassTable::join(type, spy);
    }

    Reader page(bytes);
    ezItemStore store;
    QCOMPARE(store.probeItems(page.in, format), readable);
    // Every item tried reads in the format asked for, as a probe (a text box as itself),
    // and is thrown away; nothing reaches the page.
    QCOMPARE(reads.size(), madeItems);
    for (const QString &read : reads)
        QVERIFY2(read.endsWith(QStringLiteral("probing 1 format %1").arg(format)), qPrintable(read));
    QCOMPARE(probeDeaths(), madeItems);
    QVERIFY(store.items().isEmpty());
    QCOMPARE(store.nextItemId(), 0);
}

// The flag of reset() decides ownership only: with false the items live on and their pointers stay
// valid, with true they are deleted. Selection and interaction state are cleared in the first case
// as well.
void tst_ezItemStore::resetDeletesOnlyWhenAsked()
{
    ezItemStore store;
    QList<ezPaint *> items;
    for (int i = 0; i < 3; ++i) {
        auto item = probeItem(406, QString(), QPoint(i, i));
        item->deathFlag = &probeDeaths();
        items << item.get();
        store.addItem(std::move(item));
    }
    store.setSelection(items[1]);
    store.setRaising(true);
    store.reset(false);
    QCOMPARE(probeDeaths(), 0);
    QVERIFY(store.items().isEmpty());
    QCOMPARE(store.nextItemId(), 0);
    QVERIFY(!store.selection());
    QVERIFY(!store.raising());
    QCOMPARE(store.hitPart(), -1);
    // Both corners are at (-1, -1). This differs from a default QRect, whose top left corner is
    // (0, 0).
    QCOMPARE(store.rubberBandRect(), QRect(QPoint(-1, -1), QPoint(-1, -1)));

    // Wrapping the raw pointers again is valid only because reset(false) made the store give up
    // the items; otherwise they would have two owners.
    for (ezPaint *item : items)
        store.addItem(std::unique_ptr<ezPaint>(item));
    store.reset(true);
    QCOMPARE(probeDeaths(), 3);
    QVERIFY(store.items().isEmpty());
}

// An ordinary item on the clipboard survives a reset, so it can be pasted on another page, but a
// group does not. The second part uses reset(false), so the group is dropped even when no items
// are deleted.
void tst_ezItemStore::resetDropsAGroupOnTheClipboard()
{
    ezItemStore store;
    auto line = probeItem(406, QString(), QPoint(1, 1));
    store.setSelection(line.get());
    store.copySelection();
    store.reset(true);
    QVERIFY(store.clipboardItem());
    QVERIFY(store.canPaste());

    GroupProbe group;
    store.setSelection(&group);
    store.copySelection();
    QCOMPARE(store.clipboardItem()->typeCode(), 427);
    // The group is a local object of this test, so the selection is taken off it before the store
    // is used further.
    store.setSelection(nullptr);
    store.reset(false);
    QVERIFY(!store.clipboardItem());
    QVERIFY(!store.canPaste());
}

void tst_ezItemStore::writeListHandsItemsOver()
{
    ezItemStore store;
    for (int i = 0; i < 2; ++i) {
        auto item = probeItem(406, QString(), QPoint(i, i));
        item->deathFlag = &probeDeaths();
        store.addItem(std::move(item));
    }
    // A page switch: copy for writing, leave the page, write, free.
    store.copyItemsForWrite();
    // The flag must be false here: the write list still points to the same items, and deleting
    // them would leave writeItems() with dangling pointers.
    store.reset(false);
    QCOMPARE(store.itemsToWrite().size(), 2);
    const QByteArray written = bytesOf([&](QDataStream &out) { store.writeItems(out); });
    // The count and the first type code take eight bytes together, so a longer result shows that
    // record data was written too.
    QVERIFY(written.size() > 8);
    // After the page has let go of the items, the write list is their last holder, so passing true
    // is what frees them.
    store.resetWriteList(true);
    QCOMPARE(probeDeaths(), 2);
    QVERIFY(store.itemsToWrite().isEmpty());

    // A write that keeps the page: the items stay the store's and die with it.
    {
        ezItemStore kept;
        auto item = probeItem(406, QString(), QPoint());
        item->deathFlag = &probeDeaths();
        kept.addItem(std::move(item));
        kept.copyItemsForWrite();
        // With false only the list is emptied. The item is still on the page, so the death count
        // stays at 2 until kept goes out of scope and its destructor deletes it.
        kept.resetWriteList(false);
        QCOMPARE(probeDeaths(), 2);
        QCOMPARE(kept.items().size(), 1);
    }
    QCOMPARE(probeDeaths(), 3);
}

// The moc output is included after this because the Q_OBJECT class is declared in a source file
// and not in a header, so its meta-object code has to be compiled here.
KOVA_TEST_MAIN(tst_ezItemStore)
#include "tst_ezItemStore.moc"
