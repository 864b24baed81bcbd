/*
 * Builds text boxes without a parent, drives them or their ToolBar, and compares fonts, text,
 * geometry and signals. A choice in the bar travels as a signal to the box, which reformats its
 * text and announces the new font through resetTextFont; setToolBarFont() goes the other way and
 * must stay silent. User choices are imitated by emitting textActivated or clicking a style
 * button. Expected growth and wrap widths come from font metrics, as the pixel values depend on
 * the installed font.
 */
#include "tools/TextEdit.h"
#include "tools/ToolBar.h"

#include "tests/support/KovaTest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

// The board's text box and its formatting bar: the font shown and applied to the whole
// text, the swallowed keys, growing and refusing, the bar's place, the wraps it reports
// and the size list.
class tst_TextEdit : public QObject
{
    Q_OBJECT
private slots:
    void barShowsTheItemFont();
    void sizeChoiceTurnsTheWholeText();
    void unreadableSizeChangesNothing();
    void swallowedKeys();
    void growsOrRefuses_data();
    void growsOrRefuses();
    void barPlace_data();
    void barPlace();
    void lineBreaks_data();
    void lineBreaks();
    void sizeMappings();
    void syncFontEmitsNothing();
};

namespace {
QFont itemFont(const QString &family, int points, bool italic)
{
    QFont font(family);
    font.setPointSize(points);
    font.setItalic(italic);
    return font;
}

// Every character's point size in the box.
QSet<qreal> pointSizes(const TextEdit &box)
{
    // A set drops repeats, so a result of just {20} proves that no character kept another size.
    // Empty paragraphs have no fragments and add nothing.
    QSet<qreal> sizes;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            sizes << it.fragment().charFormat().fontPointSize();
    return sizes;
}
}

void tst_TextEdit::barShowsTheItemFont()
{
    TextEdit box(itemFont(QStringLiteral("Arial"), 28, true), nullptr);
    ToolBar *bar = box.toolBar();
    QCOMPARE(bar->size(), QSize(370, 30));
    QVERIFY(bar->windowFlags() & Qt::Tool);
    QVERIFY(bar->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(bar->sizeBox()->currentText(), QStringLiteral("28"));
    QVERIFY(bar->italicButton()->isChecked());
    QVERIFY(!bar->boldButton()->isChecked());
    QVERIFY(!bar->underlineButton()->isChecked());
    QCOMPARE(bar->familyBox()->currentFont().family(), QFont(QStringLiteral("Arial")).family());
    QCOMPARE(box.boxFont().family(), QStringLiteral("Arial"));
    QCOMPARE(box.boxFont().pointSize(), 28);
    box.setPlainText(QStringLiteral("abc"));
    QCOMPARE(box.font().pointSize(), 28);
    QVERIFY(box.font().italic());

    // A size outside the list is appended and chosen.
    TextEdit odd(itemFont(QStringLiteral("DejaVu Sans"), 13, false), nullptr);
    // 13 is not among the bar's 18 sizes, so it becomes the 19th entry, at index 18.
    QCOMPARE(odd.toolBar()->sizeBox()->count(), 19);
    QCOMPARE(odd.toolBar()->sizeBox()->currentIndex(), 18);
    QCOMPARE(odd.toolBar()->sizeBox()->currentText(), QStringLiteral("13"));
}

void tst_TextEdit::sizeChoiceTurnsTheWholeText()
{
    TextEdit box(itemFont(QStringLiteral("DejaVu Sans"), 28, false), nullptr);
    box.resize(600, 400);
    QTest::keyClicks(&box, QStringLiteral("early"));
    QSignalSpy spy(&box, &TextEdit::resetTextFont);
    QComboBox *sizes = box.toolBar()->sizeBox();
    // The combo box sends textActivated for a user's choice and not for a change made by code, so
    // the test emits it itself.
    emit sizes->textActivated(QStringLiteral("20"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QFont>().pointSize(), 20);
    QCOMPARE(pointSizes(box), QSet<qreal>({20}));
    // Text typed afterwards must take the new size too; a change applied to the existing
    // characters alone would bring 28 into the set.
    QTest::keyClicks(&box, QStringLiteral(" late"));
    QCOMPARE(pointSizes(box), QSet<qreal>({20}));
    QCOMPARE(box.toPlainText(), QStringLiteral("early late"));

    spy.clear();
    box.toolBar()->boldButton()->click();
    QCOMPARE(spy.count(), 1);
    QVERIFY(spy.first().first().value<QFont>().bold());
    QVERIFY(box.document()->begin().begin().fragment().charFormat().font().bold());
}

void tst_TextEdit::unreadableSizeChangesNothing()
{
    TextEdit box(itemFont(QStringLiteral("DejaVu Sans"), 28, false), nullptr);
    box.setPlainText(QStringLiteral("x"));
    QSignalSpy sizes(box.toolBar(), &ToolBar::SizeChange);
    // Text that is not a number reaches SizeChange as 0.0. The signal is still sent once, and it
    // is the box that must ignore the zero and stay at 28.
    emit box.toolBar()->sizeBox()->textActivated(QStringLiteral("big"));
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.first().first().toReal(), 0.0);
    QCOMPARE(box.boxFont().pointSize(), 28);
}

void tst_TextEdit::swallowedKeys()
{
    struct Key { int key; Qt::KeyboardModifiers mods; bool swallowed; };
    // The modifiers decide: Ctrl+C passes but Ctrl+Shift+C is swallowed, and Ctrl+S is swallowed
    // but Ctrl+Alt+S passes. End is taken with or without Shift.
    const Key keys[] = {
        {Qt::Key_End, Qt::NoModifier, true}, {Qt::Key_End, Qt::ShiftModifier, true},
        {Qt::Key_S, Qt::ControlModifier, true}, {Qt::Key_B, Qt::ControlModifier, true},
        {Qt::Key_Minus, Qt::ControlModifier, true}, {Qt::Key_M, Qt::ControlModifier, true},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_A, Qt::ControlModifier, false}, {Qt::Key_C, Qt::ControlModifier, false},
        {Qt::Key_P, Qt::ControlModifier, false}, {Qt::Key_B, Qt::NoModifier, false},
        {Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, false},
    };
    for (const Key &k : keys)
        QCOMPARE(isSwallowedTextKey(k.key, k.mods), k.swallowed);

    TextEdit box(itemFont(QStringLiteral("DejaVu Sans"), 20, false), nullptr);
    box.resize(400, 300);
    QTest::keyClicks(&box, QStringLiteral("abc"));
    // Home puts the cursor at 0, so an End key that got through would show as position 3 below.
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_End);
    QCOMPARE(box.toPlainText(), QStringLiteral("abc"));
    QCOMPARE(box.textCursor().position(), 0);
    QVERIFY(!box.document()->begin().begin().fragment().charFormat().font().bold());
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box.textCursor().selectedText(), QStringLiteral("abc"));
    QApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
}

void tst_TextEdit::growsOrRefuses_data()
{
    QTest::addColumn<int>("bottom");
    QTest::addColumn<bool>("grows");
    QTest::newRow("bottom at 500 grows") << 500 << true;
    QTest::newRow("bottom at 1000 refuses") << 1000 << false;
}

// Lines are typed until one no longer fits the box as it stands.
void tst_TextEdit::growsOrRefuses()
{
    QFETCH(int, bottom);
    QFETCH(bool, grows);
    TextEdit box(itemFont(QStringLiteral("DejaVu Sans"), 20, false), nullptr);
    const int height = 120;
    // QRect counts its bottom edge as part of the rectangle, hence the + 1: bottom 500 and height
    // 120 give top 381.
    box.setGeometry(50, bottom - height + 1, 300, height);
    box.show();
    const int grow = 4 * QFontMetrics(box.boxFont()).xHeight();
    QString typed;
    bool refused = false;
    // Even keys type w and odd ones a new line, so a line is added with every second key. The loop
    // ends at the first growth or refusal; 24 keys are the limit if neither happens, and the
    // checks below then fail.
    for (int key = 0; key < 24 && box.height() == height && !refused; ++key) {
        const bool newLine = key % 2;
        QTest::keyClick(&box, newLine ? Qt::Key_Return : Qt::Key_W);
        const QString before = typed;
        typed += newLine ? QLatin1Char('\n') : QLatin1Char('w');
        if (box.toPlainText() != typed) {
            // The character that did not fit is gone again; what came before stays.
            QCOMPARE(box.toPlainText(), before);
            refused = true;
        }
    }
    QCOMPARE(refused, !grows);
    QCOMPARE(box.height(), grows ? height + grow : height);
}

// With 40 pixels above the box the bar goes there: top 300 gives 260, and top 40 gives 0. With top
// 20 there is no room, so the bar moves to the box's lower edge: at 120 for the low box, and at
// 200 - 40 = 160 for the taller one.
void tst_TextEdit::barPlace_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("barTop");
    QTest::newRow("top 20, 100 high") << QRect(QPoint(20, 20), QPoint(200, 120)) << 120;
    QTest::newRow("top 20, bottom 200") << QRect(QPoint(20, 20), QPoint(200, 200)) << 160;
    QTest::newRow("top 300") << QRect(QPoint(20, 300), QPoint(200, 400)) << 260;
    QTest::newRow("top 40") << QRect(QPoint(20, 40), QPoint(200, 140)) << 0;
}

void tst_TextEdit::barPlace()
{
    QFETCH(QRect, box);
    QFETCH(int, barTop);
    TextEdit edit(itemFont(QStringLiteral("DejaVu Sans"), 20, false), nullptr);
    edit.placeToolBar(box.left(), box.top(), box.right(), box.bottom());
    QCOMPARE(edit.toolBar()->geometry(), QRect(box.left(), barTop, 370, 30));
}

void tst_TextEdit::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wraps");
    QTest::newRow("one line") << "short line" << 0;
    QTest::newRow("three short paragraphs") << "one\ntwo\nthree" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("long paragraph") << "alpha beta gamma delta epsilon zeta eta theta" << 2;
    QTest::newRow("long paragraph then short")
        << "alpha beta gamma delta epsilon zeta eta theta\nend" << 2;
}

void tst_TextEdit::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, wraps);
    TextEdit box(itemFont(QStringLiteral("DejaVu Sans Mono"), 12, false), nullptr);
    const QFontMetrics metrics(box.boxFont());
    // Room for 17 characters a line: "alpha beta gamma ", "delta epsilon ", "zeta eta theta".
    box.setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The width is that of the text plus the document margin on both sides; the extra pixel
    // absorbs rounding. "delta epsilon zeta" needs 18 characters, so zeta moves to the third line.
    box.setLineWrapColumnOrWidth(metrics.horizontalAdvance(QLatin1Char('m')) * 17
                                 + 2 * int(box.document()->documentMargin()) + 1);
    box.resize(600, 600);
    box.setPlainText(text);
    // Positions count from the start of the document: the first line holds 17 characters and the
    // second 14, so the wraps are at 17 and 31. The start of a new paragraph is not a wrap, so the
    // added "end" leaves the count at 2.
    const QVector<int> found = box.lineBreakPositions();
    QCOMPARE(found.size(), wraps);
    // Each wrap stands where the next visual line starts, after a space of its paragraph.
    for (int p : found) {
        QCOMPARE(text.at(p - 1), QLatin1Char(' '));
        QVERIFY(text.at(p) != QLatin1Char('\n'));
    }
    if (wraps)
        QCOMPARE(found, QVector<int>({17, 31}));
}

void tst_TextEdit::sizeMappings()
{
    ToolBar bar(nullptr, 36);
    const int sizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    for (int i = 0; i < 18; ++i) {
        QCOMPARE(bar.sizeForIndex(i), sizes[i]);
        QCOMPARE(bar.selectSize(sizes[i]), i);
        QCOMPARE(bar.sizeBox()->currentIndex(), i);
    }
    QCOMPARE(bar.sizeForIndex(16), 48);
    // 15 has no entry of its own and settles on index 7, which is 14. For 13 and 100 the result is
    // 18, one past the last index, and after 13 the selection is still at 7.
    QCOMPARE(bar.selectSize(15), 7);
    QCOMPARE(bar.sizeBox()->currentText(), QStringLiteral("14"));
    QCOMPARE(bar.selectSize(13), bar.sizeBox()->count());
    QCOMPARE(bar.sizeBox()->currentIndex(), 7);
    QCOMPARE(bar.selectSize(100), 18);
    // Index -1 goes with text that was typed rather than chosen, so the number is read from the
    // edit field.
    bar.sizeBox()->setEditText(QStringLiteral("17"));
    QCOMPARE(bar.sizeForIndex(-1), 17);
}

// Size, family and all three styles differ from the starting font, so each control really changes
// and could send its signal if setToolBarFont() did not hold it back.
void tst_TextEdit::syncFontEmitsNothing()
{
    TextEdit box(itemFont(QStringLiteral("DejaVu Sans"), 12, false), nullptr);
    QSignalSpy spy(&box, &TextEdit::resetTextFont);
    QSignalSpy italic(box.toolBar(), &ToolBar::ItalicChange);
    QFont font = itemFont(QStringLiteral("DejaVu Serif"), 48, true);
    font.setBold(true);
    font.setUnderline(true);
    box.setToolBarFont(font);
    ToolBar *bar = box.toolBar();
    QCOMPARE(bar->sizeBox()->currentText(), QStringLiteral("48"));
    QVERIFY(bar->boldButton()->isChecked());
    QVERIFY(bar->italicButton()->isChecked());
    QVERIFY(bar->underlineButton()->isChecked());
    QCOMPARE(bar->familyBox()->currentFont().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(italic.count(), 0);
    // Only the bar changes: the box keeps its own font.
    QCOMPARE(box.boxFont().pointSize(), 12);
}

KOVA_TEST_MAIN(tst_TextEdit)
#include "tst_TextEdit.moc"
