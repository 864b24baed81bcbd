/*
 * Drives a text box item with made-up mouse events and key clicks in a TextEdit, then checks what
 * it stores, paints, writes and reads back. Several tests go through Box, which holds an editor, a
 * context pointing to it and an item made from that context. A drag opens the editor over the
 * dragged rectangle, key clicks fill it, and a click elsewhere ends the editing: the text moves
 * into the item and the editor is emptied and let go. Other tests work on items without an editor
 * and on raw record bytes.
 */
#include "items/TextInput.h"

#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "board/ezItemStore.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemProbe.h"
#include "tests/items/ItemRecordBytes.h"
#include "tests/support/KovaTest.h"
#include "tools/TextEdit.h"

#include <QPainter>

// The text box item: the rectangle it is dragged into and bounded to, the text it takes
// from its input box with the box's wraps, its frame and lines, its record, how a page
// and a group read it back, and the input box it borrows.
class tst_TextInput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void draggedRectangle_data();
    void draggedRectangle();
    void wrapsAndEmptyLines_data();
    void wrapsAndEmptyLines();
    void typedLongParagraphKeepsItsWraps();
    void frameAndBaselines();
    void emptyBoxStaysOpen();
    void editingAgain();
    void movesAndCentres();
    void recordBytes();
    void pageReadsRichTextGroupReadsTextBox();
    void damagedRecord();
    void editorGoneBeforeItem();

private:
    QFont m_font;
};

namespace {
const int W = 1000;
const int H = 800;

// Passes on the item's own answer: false while it still needs input, true once the drawing is
// complete.
bool feed(ezPaint &item, QEvent::Type type, int x, int y)
{
    QMouseEvent e = mouse(type, x, y);
    return item.creationInput(&e);
}

// The editor and the context are declared before the item, so the item is destroyed first, while
// the editor is still there. The order matters because a discarded item hides and empties the
// editor it used.
struct Box
{
    explicit Box(const QFont &font, QPoint offset = QPoint())
        : editor(font, nullptr)
    {
        context.textEdit = &editor;
        context.offsetX = offset.x();
        context.offsetY = offset.y();
        context.width = W;
        context.height = H;
        PenStyle style;
        style.font = font;
        style.colour = Qt::blue;
        item = std::make_unique<TextInput>(style, context, 0, 0);
    }
    void drag(const QPoint &from, const QPoint &to)
    {
        feed(*item, QEvent::MouseButtonPress, from.x(), from.y());
        feed(*item, QEvent::MouseMove, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        feed(*item, QEvent::MouseButtonRelease, to.x(), to.y());
    }
    bool finish()
    {
        feed(*item, QEvent::MouseButtonPress, 5, 5);
        return feed(*item, QEvent::MouseButtonRelease, 5, 5);
    }
    TextEdit editor;
    ToolContext context;
    std::unique_ptr<TextInput> item;
};

int sixSpaces(const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("      "));
}

int xHeight(const QFont &font)
{
    return QFontMetrics(font).xHeight();
}
}

void tst_TextInput::init()
{
    ScreenWidth = W;
    ScreenHeight = H;
    m_font = QFont(QStringLiteral("DejaVu Sans"));
    m_font.setPointSize(16);
}

void tst_TextInput::draggedRectangle_data()
{
    // Qt Test calls a _data function before init(), so m_font is not set up yet. This font has to
    // match the one made there, or the expected click size is wrong.
    const QFont font(QStringLiteral("DejaVu Sans"), 16);
    const int w = sixSpaces(font);
    const int h = xHeight(font);
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("click without drag") << QPoint(100, 100) << QPoint(100, 100)
                                        << QRect(100, 100, w + 72, 5 * h);
    QTest::newRow("from bottom-right") << QPoint(400, 300) << QPoint(200, 150)
                                       << QRect(QPoint(200, 150), QPoint(400, 300));
    // The box keeps its size and moves in: dragged from 850 to 1050, it goes left by 50 and ends
    // at 1000.
    QTest::newRow("past the right edge") << QPoint(850, 100) << QPoint(1050, 300)
                                         << QRect(QPoint(800, 100), QPoint(1000, 300));
    // Here the size is cut instead: 10 to 990 would be 981 px, the most is 1000 - 100 = 900, so
    // the right edge stops at 10 + 900 - 1 = 909.
    QTest::newRow("wider than the screen less 100")
        << QPoint(10, 100) << QPoint(990, 300) << QRect(QPoint(10, 100), QPoint(909, 300));
    QTest::newRow("taller than the screen less 100")
        << QPoint(10, 10) << QPoint(300, 790) << QRect(QPoint(10, 10), QPoint(300, 709));
    QTest::newRow("past the bottom") << QPoint(10, 700) << QPoint(300, 850)
                                     << QRect(QPoint(10, 650), QPoint(300, 800));
}

void tst_TextInput::draggedRectangle()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, rect);
    // Two different offsets, so that swapped axes would show. The item keeps its rectangle in its
    // own coordinates; the editor's geometry is shifted by (7, 11).
    Box box(m_font, QPoint(7, 11));
    feed(*box.item, QEvent::MouseButtonPress, from.x(), from.y());
    QCOMPARE(box.item->state(), int(TextInput::Dragging));
    feed(*box.item, QEvent::MouseMove, to.x(), to.y());
    // The drag is over but the item is not: the release gives false, the state falls back to Idle
    // and the editor opens for typing.
    QVERIFY(!feed(*box.item, QEvent::MouseButtonRelease, to.x(), to.y()));
    QCOMPARE(box.item->textRect(), rect);
    QCOMPARE(box.item->state(), int(TextInput::Idle));
    QVERIFY(box.editor.isVisible());
    QVERIFY(box.editor.toolBar()->isVisible());
    QVERIFY(!box.editor.isReadOnly());
    QCOMPARE(box.editor.geometry(), rect.translated(7, 11));
    // The text is drawn where the box was shown, also when the box had to move in.
    QCOMPARE(box.item->startPoint(), rect.topLeft());
    QCOMPARE(box.item->topLeft(), rect.topLeft());
}

// A wrap is a position in the plain text before which a line end goes in. In "alpha beta gamma" 6
// is the b and 11 the g; the second is not shifted by the line end put in for the first, and the
// space before each wrap stays.
void tst_TextInput::wrapsAndEmptyLines_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QVector<int>>("wraps");
    QTest::addColumn<QString>("stored");
    QTest::newRow("two wraps") << "alpha beta gamma" << QVector<int>{6, 11}
                               << "alpha \nbeta \ngamma";
    QTest::newRow("empty line dropped") << "one\n\ntwo" << QVector<int>{} << "one\ntwo";
    QTest::newRow("several empty lines") << "a\n\n\n\nb\n" << QVector<int>{} << "a\nb\n";
    QTest::newRow("wrap beside a paragraph end") << "abcdef\nx" << QVector<int>{3}
                                                 << "abc\ndef\nx";
}

void tst_TextInput::wrapsAndEmptyLines()
{
    QFETCH(QString, plain);
    QFETCH(QVector<int>, wraps);
    QFETCH(QString, stored);
    QCOMPARE(wrappedBoxText(plain, wraps), stored);
}

// Typed as one paragraph, wrapped by the box into three lines.
void tst_TextInput::typedLongParagraphKeepsItsWraps()
{
    Box box(m_font);
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta");
    // The box is as wide as the last of the three expected lines plus 30 px, so the breaks follow
    // the font's own widths.
    const int third = QFontMetrics(m_font).horizontalAdvance(QStringLiteral("epsilon zeta "));
    box.drag(QPoint(50, 50), QPoint(50 + third + 30, 300));
    QTest::keyClicks(&box.editor, words);
    QCOMPARE(box.editor.lineBreakPositions().size(), 2);
    QVERIFY(box.finish());
    const QString text = box.item->text();
    QCOMPARE(text.count(QLatin1Char('\n')), 2);
    QCOMPARE(QString(text).remove(QLatin1Char('\n')), words);
    QCOMPARE(textBoxLines(text).size(), 3);
    QVERIFY(!box.item->editor());
    QVERIFY(!box.editor.isVisible());
    QVERIFY(box.editor.isReadOnly());
    QVERIFY(box.editor.toPlainText().isEmpty());
    // The drawing is booked as complete.
    QVERIFY(box.item->canReplay());
}

void tst_TextInput::frameAndBaselines()
{
    TextInput item;
    item.setFont(m_font);
    item.setColor(Qt::black);
    item.moveTo(40, 30);
    const int h = xHeight(m_font);
    const QFontMetrics metrics(m_font);
    // The frame is 4 x-heights per line plus one more. With an x-height of 11, three lines give 4
    // * 3 * 11 + 11 = 143. The item leaves the loop with three lines, which the picture below
    // relies on.
    for (int n : {1, 2, 3}) {
        QStringList lines;
        for (int k = 0; k < n; ++k)
            lines << QStringLiteral("HHH");
        item.setText(lines.join(QLatin1Char('\n')));
        QCOMPARE(item.bottomRight().y() - item.topLeft().y(), 4 * n * h + h);
        QCOMPARE(item.bottomRight().x() - item.topLeft().x(),
                 metrics.horizontalAdvance(QStringLiteral("HHH")) + 15);
    }
    // A capital H sits on its baseline: the lowest ink of each line is one above it.
    QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    item.paint(&painter, 0, 0);
    painter.end();
    QVector<int> baselines;
    bool inkAbove = false;
    // A row counts as inked when a pixel in columns 45 to 119 is darker than 100; paler edge
    // pixels do not count. The first clear row under an inked one is taken as a baseline.
    for (int y = 0; y < picture.height(); ++y) {
        bool ink = false;
        for (int x = 45; x < 120 && !ink; ++x)
            ink = qGray(picture.pixel(x, y)) < 100;
        if (inkAbove && !ink)
            baselines << y;
        inkAbove = ink;
    }
    // Baseline k is 7 * k * h / 2 below the top, rounded down only once. With h = 11 that is 38,
    // 77 and 115, so the third is not 3 * 38 = 114.
    QCOMPARE(baselines, QVector<int>({30 + h * 7 / 2, 30 + 2 * h * 7 / 2, 30 + 3 * h * 7 / 2}));
}

void tst_TextInput::emptyBoxStaysOpen()
{
    Box box(m_font);
    box.drag(QPoint(50, 50), QPoint(300, 200));
    // Finishing without text is refused: the editor stays attached and visible, and the history
    // keeps its single first record with none left open.
    QVERIFY(!box.finish());
    QVERIFY(box.editor.isVisible());
    QCOMPARE(box.item->editor(), &box.editor);
    QCOMPARE(box.item->history().count(), 1);
    QVERIFY(!box.item->history().openRecord());
    QTest::keyClicks(&box.editor, QStringLiteral("now"));
    QVERIFY(box.finish());
    QCOMPARE(box.item->text(), QStringLiteral("now"));
    QCOMPARE(box.item->history().count(), 2);
    QCOMPARE(box.item->history().record(1)->kind, int(ezOpRecord::Drawn));
}

void tst_TextInput::editingAgain()
{
    Box first(m_font);
    first.drag(QPoint(50, 50), QPoint(300, 200));
    QTest::keyClicks(&first.editor, QStringLiteral("old"));
    QVERIFY(first.finish());

    // A copy takes the text but not the editor. Its history does not carry over the drawing
    // either: after one edit it counts 2, with the edit at index 1.
    TextInput copy(*first.item);
    QCOMPARE(copy.text(), QStringLiteral("old"));
    QVERIFY(!copy.editor());
    // Without a box nothing happens.
    ToolContext none;
    copy.startEditing(none, 3);
    QCOMPARE(copy.state(), int(TextInput::Idle));

    TextEdit editor(m_font, nullptr);
    ToolContext context;
    context.textEdit = &editor;
    copy.startEditing(context, 3);
    QCOMPARE(copy.state(), int(TextInput::EditingAgain));
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.toPlainText(), QStringLiteral("old"));
    QCOMPARE(editor.textCursor().position(), 3);
    // The record is opened when the editing starts, not when it ends. Its first step holds the
    // cursor position 3 in y and has the kind -999.
    const ezOpRecord *open = copy.history().openRecord();
    QVERIFY(open);
    QCOMPARE(open->kind, int(ezOpRecord::Placed));
    QCOMPARE(open->steps.first().x, 0);
    QCOMPARE(open->steps.first().y, 3);
    QCOMPARE(open->steps.first().kind, -999);
    QTest::keyClicks(&editor, QStringLiteral(" and new"));
    QVERIFY(feed(copy, QEvent::MouseButtonRelease, 5, 5));
    QCOMPARE(copy.text(), QStringLiteral("old and new"));
    QCOMPARE(copy.history().count(), 2);
    QCOMPARE(copy.history().record(1)->kind, int(ezOpRecord::Placed));
}

void tst_TextInput::movesAndCentres()
{
    TextInput item;
    item.setFont(m_font);
    item.setTextRect(QRect(10, 10, 100, 50));
    item.setText(QStringLiteral("x"));
    // The text rectangle moves by the same step as the start point, (60, 70), and so goes from
    // (10, 10) to (70, 80) rather than to the new start point.
    item.moveTo(60, 70);
    QCOMPARE(item.startPoint(), QPoint(60, 70));
    QCOMPARE(item.topLeft(), QPoint(60, 70));
    QCOMPARE(item.textRect(), QRect(70, 80, 100, 50));
    const QPoint size = item.bottomRight() - item.topLeft();
    // Setting the centre moves the frame and the start point but leaves the text rectangle where
    // it was.
    item.setCentre(500, 400);
    QCOMPARE(item.rotationCentre(), QPoint(500, 400));
    QCOMPARE(item.bottomRight() - item.topLeft(), size);
    QCOMPARE(item.startPoint(), item.topLeft());
    QCOMPARE(item.textRect(), QRect(70, 80, 100, 50));
}

void tst_TextInput::recordBytes()
{
    TextInput item;
    item.setTextRect(QRect(QPoint(1, 2), QPoint(30, 40)));
    item.setText(QStringLiteral("hi\nyou"));
    RecordBytes expected;
    // The rectangle is written as its two corners. The text follows as QDataStream writes a
    // QString: its length in bytes, 6 UTF-16 units * 2 = 12, then the units.
    expected.i32(1).i32(2).i32(30).i32(40);
    expected.i32(12).i16('h').i16('i').i16('\n').i16('y').i16('o').i16('u');
    expected.base(item);
    QCOMPARE(writtenRecord(item), expected.b);

    TextInput back;
    qint64 left = -1;
    QCOMPARE(readRecord(back, expected.b, 1024, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(back.text(), item.text());
    QCOMPARE(back.textRect(), item.textRect());
    QCOMPARE(back.box(), item.box());
}

void tst_TextInput::pageReadsRichTextGroupReadsTextBox()
{
    TextInput item;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(30);
    item.setFont(font);
    item.setColor(QColor(200, 0, 0));
    item.moveTo(100, 100);
    item.setText(QStringLiteral("a<b\nsecond"));

    QByteArray page;
    {
        QDataStream out(&page, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_4);
        out << qint32(1) << qint32(405);
        item.writeTo(out);
    }
    QDataStream in(page);
    in.setVersion(QDataStream::Qt_4_4);
    ezItemStore store;
    store.readItems(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(store.items().size(), 1);
    auto *rich = dynamic_cast<ezPaint_richText *>(store.itemAt(0));
    QVERIFY(rich);
    QCOMPARE(rich->typeCode(), 432);
    // The < has to come through as text; put into the HTML unescaped it could be taken for the
    // start of a tag.
    QCOMPARE(rich->plainText(), QStringLiteral("a<b\nsecond"));
    QCOMPARE(rich->colour(), QColor(200, 0, 0));
    QVERIFY(rich->html().contains(QStringLiteral("DejaVu Serif")));
    QVERIFY(rich->html().contains(QStringLiteral("#c80000")));
    QVERIFY(rich->width() > 0);
    QCOMPARE(rich->bottomRight(), rich->topLeft() + QPoint(rich->width(), rich->height()));

    // A group makes its members by type: the record stays a text box.
    std::unique_ptr<ezPaint> member = ItemClassTable::create(405, ItemClassTable::GroupHolds);
    QVERIFY(member);
    QCOMPARE(readRecord(*member, writtenRecord(item)), QDataStream::Ok);
    auto *box = dynamic_cast<TextInput *>(member.get());
    QVERIFY(box);
    QCOMPARE(box->text(), item.text());
    QCOMPARE(box->typeCode(), 405);
}

void tst_TextInput::damagedRecord()
{
    TextInput item;
    item.setText(QStringLiteral("x"));
    const QByteArray whole = writtenRecord(item);
    TextInput cut;
    QVERIFY(readRecord(cut, whole.left(20)) != QDataStream::Ok);
    RecordBytes far;
    // Only the right edge is out of range; from byte 16 on the record is the intact one, so
    // nothing else can cause the failure.
    far.i32(0).i32(0).i32(2000000000).i32(5).raw(whole.mid(16));
    TextInput wild;
    QCOMPARE(readRecord(wild, far.b), QDataStream::ReadCorruptData);
}

// The controller deletes the input box when the editing ends; an item kept longer (a
// copy, an undone one) must not reach for it.
void tst_TextInput::editorGoneBeforeItem()
{
    auto editor = std::make_unique<TextEdit>(m_font, nullptr);
    ToolContext context;
    context.textEdit = editor.get();
    auto item = std::make_unique<TextInput>(PenStyle(), context, 0, 0);
    feed(*item, QEvent::MouseButtonPress, 10, 10);
    feed(*item, QEvent::MouseButtonRelease, 200, 100);
    QVERIFY(editor->isVisible());
    editor.reset();
    // The item notices that the editor has gone and gives null, so neither the event nor the
    // destruction below may touch it.
    QVERIFY(!item->editor());
    QVERIFY(!feed(*item, QEvent::MouseButtonRelease, 5, 5));
    item.reset();

    // Discarded while typed into, the item hides and empties the box it used.
    TextEdit kept(m_font, nullptr);
    context.textEdit = &kept;
    item = std::make_unique<TextInput>(PenStyle(), context, 0, 0);
    feed(*item, QEvent::MouseButtonPress, 10, 10);
    feed(*item, QEvent::MouseButtonRelease, 200, 100);
    QTest::keyClicks(&kept, QStringLiteral("draft"));
    item.reset();
    QVERIFY(!kept.isVisible());
    QVERIFY(!kept.toolBar()->isVisible());
    QVERIFY(kept.toPlainText().isEmpty());
}

KOVA_TEST_MAIN(tst_TextInput)
#include "tst_TextInput.moc"
