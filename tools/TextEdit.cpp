/*
 * Edits a board text in one font for the whole text and fits the box to it. A change on the tool
 * bar runs a setAllFont method, which updates m_font and the document, and then setGlobeFont,
 * which refits the box and reports the font. Each text change runs resetSize, which makes the box
 * taller or, where it can't grow, takes characters back. So m_font must stay in step with the
 * document's format.
 */
#include "tools/TextEdit.h"

#include "board/BoardManage.h"
#include "board/ItemTypeCodes.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "main/ProgramGlobals.h"
#include "tools/ToolBar.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {
// A box whose bottom edge would reach this no longer grows.
const int GrowthLimit = 1024;

// The font of the text item the board is editing; a new box takes the board's pen font.
QFont editedItemFont()
{
    if (!CurrentBoard)
        return QFont(QStringLiteral("新宋体"));
    const ezPaint *item = CurrentBoard->store()->currentItem();
    if (item && item->typeCode() == TextBoxType)
        return item->font();
    return CurrentBoard->penStyle().font;
}

bool boardEditsText()
{
    return !CurrentBoard || CurrentBoard->textBusy();
}
}

QRect toolBarRect(int left, int top, int bottom)
{
    // The bar normally goes 40 px above the box. With top = 20 there is no room: a box ending at
    // 120 is exactly 100 high and gets the bar below it, at 120, while one ending at 300 gets it
    // at 260, over its lower part.
    int barTop = top - 40;
    if (top < 40)
        barTop = bottom - top == 100 ? bottom : bottom - 40;
    return QRect(left, barTop, ToolBar::BarWidth, ToolBar::BarHeight);
}

bool isSwallowedTextKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_End)
        return true;
    // Keypad keys carry an extra modifier; without dropping it, Ctrl with the keypad's minus would
    // slip through. The remaining modifiers must match exactly, so Ctrl+Alt+B isn't swallowed.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_B: case Qt::Key_K: case Qt::Key_S: case Qt::Key_R: case Qt::Key_Equal:
        case Qt::Key_Minus: case Qt::Key_G: case Qt::Key_H: case Qt::Key_M:
            return true;
        default:
            return false;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (key) {
        case Qt::Key_S: case Qt::Key_P: case Qt::Key_C: case Qt::Key_E: case Qt::Key_R:
            return true;
        default:
            return false;
        }
    }
    return false;
}

TextEdit::TextEdit(QWidget *parent)
    : TextEdit(editedItemFont(), parent)
{
}

TextEdit::TextEdit(const QFont &itemFont, QWidget *parent)
    : QTextEdit(parent)
{
    m_toolBar = new ToolBar(this, itemFont.pointSize());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTextEdit::textChanged, this, &TextEdit::resetSize);
    connect(m_toolBar, &ToolBar::FontChange, this, &TextEdit::setAllFontFamily);
    connect(m_toolBar, &ToolBar::SizeChange, this, &TextEdit::setAllFontPointSize);
    connect(m_toolBar, &ToolBar::BoldChange, this, &TextEdit::setAllFontWeight);
    connect(m_toolBar, &ToolBar::ItalicChange, this, &TextEdit::setAllFontItalic);
    connect(m_toolBar, &ToolBar::UnderChange, this, &TextEdit::setAllFontUnderline);
    // Qt calls slots in the order they were connected. These connections must follow the ones
    // above, or setGlobeFont would report the font from before the change.
    connect(m_toolBar, &ToolBar::FontChange, this, &TextEdit::setGlobeFont);
    connect(m_toolBar, &ToolBar::SizeChange, this, &TextEdit::setGlobeFont);
    connect(m_toolBar, &ToolBar::BoldChange, this, &TextEdit::setGlobeFont);
    connect(m_toolBar, &ToolBar::ItalicChange, this, &TextEdit::setGlobeFont);
    connect(m_toolBar, &ToolBar::UnderChange, this, &TextEdit::setGlobeFont);

    // Set before the setters run, since each of them gives the whole of m_font to the widget.
    m_font = itemFont;
    setAllFontFamily(itemFont.family());
    // A font sized in pixels reports -1 here, and the setter then leaves the size alone.
    setAllFontPointSize(itemFont.pointSizeF());
    setAllFontWeight(itemFont.weight());
    setAllFontItalic(itemFont.style() != QFont::StyleNormal);
    setAllFontUnderline(itemFont.underline());
    m_toolBarFont = m_font;
    m_toolBar->syncFont(m_font, true);
    update();
}

TextEdit::~TextEdit()
{
    delete m_toolBar.data();
}

void TextEdit::setToolBarFont(const QFont &font)
{
    m_toolBarFont = font;
    m_toolBar->syncFont(font, boardEditsText());
}

void TextEdit::ShowWin()
{
    show();
    m_toolBar->show();
}

void TextEdit::HideWin()
{
    m_toolBar->hide();
    hide();
}

void TextEdit::placeToolBar(int left, int top, int, int bottom)
{
    m_toolBar->setGeometry(toolBarRect(left, top, bottom));
}

// Every visual line but the last of a paragraph ends in a wrap: the position where the
// next line starts. Read from the laid-out lines, so a line of one long word or a line
// ending in a space counts as the box shows it.
QVector<int> TextEdit::lineBreakPositions() const
{
    QVector<int> wraps;
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);   // lays the paragraph out when it is not yet
        const QTextLayout *lines = block.layout();
        if (!lines)
            continue;
        // Starts at 1, as a paragraph's first line begins without a wrap. Line starts count from
        // the paragraph: one at 10 whose second line starts at 7 gives 17.
        for (int i = 1; i < lines->lineCount(); ++i)
            wraps.append(block.position() + lines->lineAt(i).textStart());
    }
    return wraps;
}

void TextEdit::applyToAll(const QTextCharFormat &format)
{
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::Document);
    // Merging changes just the properties set in the format, so a new weight keeps the family and
    // size. The user's selection is lost, because the cursor ends up behind the text.
    cursor.mergeCharFormat(format);
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    setFont(m_font);
    activateWindow();
}

void TextEdit::setAllFontFamily(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamily(family);
    m_font.setFamily(family);
    applyToAll(format);
}

// A size that is not a positive number (an unreadable entry on the bar) changes nothing:
// applied, it would throw the text back to the default size.
void TextEdit::setAllFontPointSize(qreal size)
{
    // Fractions are cut off: 12.9 becomes 12, and 0.5 becomes 0 and is ignored.
    const int points = int(size);
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    m_font.setPointSize(points);
    applyToAll(format);
}

void TextEdit::setAllFontWeight(int weight)
{
    QTextCharFormat format;
    format.setFontWeight(weight);
    m_font.setWeight(weight);
    applyToAll(format);
}

void TextEdit::setAllFontItalic(bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    m_font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    applyToAll(format);
}

void TextEdit::setAllFontUnderline(bool underline)
{
    QTextCharFormat format;
    format.setFontUnderline(underline);
    m_font.setUnderline(underline);
    applyToAll(format);
}

void TextEdit::setGlobeFont()
{
    // A larger font may need a taller box even though no character was typed.
    resetSize();
    emit resetTextFont(m_font);
}

void TextEdit::resetSize()
{
    // Refusing a character changes the text again; that change is handled here.
    if (m_resizing)
        return;
    m_resizing = true;
    // Each further round follows the removal of one character, so the loop ends when the text fits
    // or nothing may be removed.
    while (growOrRefuse()) {
    }
    m_resizing = false;
    moveCursor(QTextCursor::NoMove);
}

// Answers true only after removing a character; growing by itself ends the loop. With an x-height
// of 8 the step is 32: in a box 100 high, text ending at 70 gives 102, so the box becomes 132.
bool TextEdit::growOrRefuse()
{
    QRect rect = cursorRect();
    // The cursor may stand in the middle of the text, but the space needed depends on where the
    // text ends.
    if (!textCursor().atEnd()) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        rect = cursorRect(end);
    }
    const int grow = 4 * QFontMetrics(m_font).xHeight();
    const bool selecting = textCursor().hasSelection();
    if (rect.bottom() + grow > height()) {
        if (geometry().bottom() + grow < GrowthLimit) {
            resize(width(), height() + grow);
        } else {
            QTextCursor start(document());
            // Near the limit, typing goes on until the first line touches or passes the top or the
            // last one reaches the bottom.
            const bool noRoom = cursorRect(start).top() <= 0 || rect.bottom() >= height();
            // With a selection, deletePreviousChar would remove all the selected text, and at
            // position 0 it has nothing to remove, so the loop would never end.
            if (noRoom && !selecting && textCursor().position() > 0) {
                refuseLastCharacter();
                return true;
            }
        }
    }
    if (rect.right() > width() && !selecting && textCursor().position() > 0) {
        refuseLastCharacter();
        return true;
    }
    return false;
}

void TextEdit::refuseLastCharacter()
{
    // Keeps the removal out of the undo history, so undo can't bring the character back. Switching
    // undo off also clears the earlier steps.
    setUndoRedoEnabled(false);
    textCursor().deletePreviousChar();
    setUndoRedoEnabled(true);
}

void TextEdit::keyPressEvent(QKeyEvent *event)
{
    if (isSwallowedTextKey(event->key(), event->modifiers())) {
        // Accepting the event stops Qt from offering the key to the parent widget.
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
