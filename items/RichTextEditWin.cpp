/*
 * A small rich text editor window with its own format bar. A bar action builds a format holding
 * just the property it changes and merges it into the text, while changes of the text's format
 * come back through a signal to update the colour icon. The owner places the window, loads and
 * reads the text as HTML and picks a background mode, which also decides the text colour. Having
 * no title bar, the window is dragged by the mouse events that reach it.
 */
#include "items/RichTextEditWin.h"

#include "items/BoardTextDocument.h"
#include "items/MyTextEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>

namespace {
// The dynamic property under which an action keeps its icon's path, since a QIcon does not give
// back the file it was made from; iconPath reads it.
const char *const IconProperty = "kovaIconPath";
const QString IconFolder = QStringLiteral(":/MyTextEditWinImages/");

QIcon colourIcon(const QColor &colour)
{
    QPixmap square(16, 16);
    square.fill(colour);
    return QIcon(square);
}

// Uses the desktop theme's icon where it has one of that name, and the file otherwise. The
// recorded path is the file's in both cases.
void setFileIcon(QAction *action, const QString &theme, const QString &file)
{
    const QString path = IconFolder + file;
    action->setProperty(IconProperty, path);
    action->setIcon(theme.isEmpty() ? QIcon(path) : QIcon::fromTheme(theme, QIcon(path)));
}

QString fontSizeBoxStyle()
{
    const QString tabs = QStringLiteral("\t\t\t\t\t\t\t");
    // The tabs are mere white space to the style sheet parser and do not alter the rule.
    return tabs
           + QStringLiteral("QComboBox::down-arrow {image: "
                            "url(:/images/classRecordWin/downarrow.png);}")
           + tabs;
}
}

QString formatIconFile(const QString &base, bool checked)
{
    return base + (checked ? QStringLiteral("_h.png") : QStringLiteral(".png"));
}

// Zero stands for unusable text: "12.5" gives 12.5, while "abc", "-3" and an empty box give 0,
// which mSlotTextSize ignores.
qreal sizeBoxPoints(const QString &text)
{
    bool ok = false;
    const qreal points = text.toDouble(&ok);
    return ok && points > 0 ? points : 0;
}

RichTextEditWin::RichTextEditWin(QWidget *parent)
    : QMainWindow(parent)
{
    // The bar comes first: showColour and showAlignment below use the actions it creates.
    buildToolBar();
    m_text = new MyTextEdit(this);
    setCentralWidget(m_text);
    connect(m_text, &QTextEdit::currentCharFormatChanged, this,
            &RichTextEditWin::mSlotCurrentCharFormatChanged);
    m_text->setFocus();
    showColour(m_text->textColor());
    showAlignment(m_text->alignment());
    // Custom hints without a title hint leave the window no title bar to drag it by.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    resize(460, 320);
    hide();
}

RichTextEditWin::~RichTextEditWin() = default;

QAction *RichTextEditWin::makeAction(const QString &theme, const QString &file,
                                     const QString &text, const QKeySequence &shortcut)
{
    auto *action = new QAction(text, this);
    setFileIcon(action, theme, file);
    action->setShortcut(shortcut);
    action->setPriority(QAction::LowPriority);
    // Checkable, so the slots can read the wanted state from the action itself.
    action->setCheckable(true);
    return action;
}

void RichTextEditWin::buildToolBar()
{
    QToolBar *bar = addToolBar(tr("Format Actions"));
    bar->setMovable(false);

    m_bold = makeAction(QStringLiteral("format-text-bold"), QStringLiteral("textbold.png"),
                        tr("&Bold"), Qt::CTRL + Qt::Key_B);
    QFont bold;
    bold.setBold(true);
    m_bold->setFont(bold);
    connect(m_bold, &QAction::triggered, this, &RichTextEditWin::mSlotTextBold);
    bar->addAction(m_bold);

    m_italic = makeAction(QStringLiteral("format-text-italic"), QStringLiteral("textitalic.png"),
                          tr("&Italic"), Qt::CTRL + Qt::Key_I);
    QFont italic;
    italic.setItalic(true);
    m_italic->setFont(italic);
    connect(m_italic, &QAction::triggered, this, &RichTextEditWin::mSlotTextItalic);
    bar->addAction(m_italic);

    m_underline = makeAction(QStringLiteral("format-text-underline"),
                             QStringLiteral("textunder.png"), tr("&UnderLine"),
                             Qt::CTRL + Qt::Key_U);
    QFont underline;
    underline.setUnderline(true);
    m_underline->setFont(underline);
    connect(m_underline, &QAction::triggered, this, &RichTextEditWin::mSlotTextUnderline);
    bar->addAction(m_underline);

    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    // The group reports only an action the user triggers. The setChecked calls in showAlignment do
    // not come back here, so showing an alignment never sets one.
    connect(m_alignGroup, &QActionGroup::triggered, this, &RichTextEditWin::mSlotTextAlign);
    const bool leftToRight = QApplication::isLeftToRight();
    m_left = makeAction(QStringLiteral("fomat-justify-left"),
                        leftToRight ? QStringLiteral("textleft_h.png")
                                    : QStringLiteral("textleft.png"),
                        tr("&Left"), Qt::CTRL + Qt::Key_L);
    m_center = makeAction(QStringLiteral("fomat-justify-center"),
                          QStringLiteral("textcenter.png"), tr("C&enter"),
                          Qt::CTRL + Qt::Key_E);
    m_right = makeAction(QStringLiteral("fomat-justify-right"), QStringLiteral("textright.png"),
                         tr("&Right"), Qt::CTRL + Qt::Key_R);
    // A right-to-left layout mirrors the bar, so the reversed order keeps Left at the left of the
    // screen.
    const QList<QAction *> order = leftToRight ? QList<QAction *>{m_left, m_center, m_right}
                                               : QList<QAction *>{m_right, m_center, m_left};
    for (QAction *a : order)
        m_alignGroup->addAction(a);
    bar->addActions(m_alignGroup->actions());

    m_color = new QAction(colourIcon(Qt::black), tr("&Color..."), this);
    connect(m_color, &QAction::triggered, this, &RichTextEditWin::mSlotTextColor);
    bar->addAction(m_color);

    m_sizeBox = new QComboBox(bar);
    m_sizeBox->setObjectName(QStringLiteral("comboSize"));
    m_sizeBox->setEditable(true);
    for (int size : QFontDatabase::standardSizes())
        m_sizeBox->addItem(QString::number(size));
    // findText gives -1 when the application font's size is not among the standard ones, and the
    // box then starts with no entry selected.
    m_sizeBox->setCurrentIndex(
        m_sizeBox->findText(QString::number(QApplication::font().pointSize())));
    m_sizeBox->setStyleSheet(fontSizeBoxStyle());
    // textActivated is sent for the user's choice only, so filling the box and selecting an entry
    // above changes no text.
    connect(m_sizeBox, &QComboBox::textActivated, this, &RichTextEditWin::mSlotTextSize);
    bar->addWidget(m_sizeBox);
}

QString RichTextEditWin::iconPath(const QAction *action)
{
    return action ? action->property(IconProperty).toString() : QString();
}

void RichTextEditWin::moveTo(int x, int y)
{
    // Kept as well as applied; a drag with the mouse updates the same field.
    m_position = QPoint(x, y);
    move(m_position);
}

QSize RichTextEditWin::editorSize()
{
    // Reads the window's current size and remembers it, which is why this getter is not const.
    m_size = size();
    return m_size;
}

QString RichTextEditWin::toPlainText() const
{
    return m_text->toPlainText();
}

QString RichTextEditWin::toHtml() const
{
    return m_text->toHtml();
}

void RichTextEditWin::setHtml(const QString &html)
{
    m_text->setHtml(html);
}

void RichTextEditWin::clear()
{
    m_text->clear();
}

void RichTextEditWin::pasteFromClipboard()
{
    // The clipboard may have no data to offer, and then nothing is inserted.
    if (const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard))
        m_text->insertFromMimeData(data);
}

void RichTextEditWin::fitToContent()
{
    // The text is laid out in a separate document to learn its size. The window gets that size,
    // rounded, plus 80 pixels of height: 300.4 by 120.6 becomes 300 by 201.
    BoardTextDocument document(m_text->toHtml());
    const QSizeF size = document.size();
    resize(qRound(size.width()), qRound(size.height()) + 80);
}

void RichTextEditWin::setBackgroundMode(int mode)
{
    m_backgroundMode = mode;
    // Modes 1 and 2 give a black background, any other a white one. Modes 1 and 3 also impose the
    // contrasting text colour, white or black; the rest keep the editor's present colour and just
    // remember it.
    const bool dark = mode == 1 || mode == 2;
    m_text->setStyleSheet(dark ? QStringLiteral("QTextEdit{background-color: black;}")
                               : QStringLiteral("QTextEdit{background-color: white;}"));
    if (mode == 1 || mode == 3) {
        m_textColour = mode == 1 ? QColor(Qt::white) : QColor(Qt::black);
        m_text->setTextColor(m_textColour);
        QTextCharFormat format;
        // Passed through mergeFormat too, so that selected text changes colour together with what
        // is typed next.
        format.setForeground(m_textColour);
        mergeFormat(format);
        showColour(m_textColour);
    } else {
        m_textColour = m_text->textColor();
    }
    m_text->setFocus();
}

void RichTextEditWin::mergeFormat(const QTextCharFormat &format)
{
    // textCursor() returns a copy, so the editor's own typing format needs the second merge.
    // Merging touches only the properties set in format: making text bold leaves its colour and
    // size alone.
    QTextCursor cursor = m_text->textCursor();
    cursor.mergeCharFormat(format);
    m_text->mergeCurrentCharFormat(format);
}

void RichTextEditWin::showColour(const QColor &colour)
{
    m_color->setIcon(colourIcon(colour));
}

void RichTextEditWin::showAlignment(Qt::Alignment alignment)
{
    // The flags are tested one by one because the value may carry others, such as AlignAbsolute.
    // With none of the three set, the checked action stays as it was.
    if (alignment & Qt::AlignLeft)
        m_left->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        m_center->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_right->setChecked(true);
}

void RichTextEditWin::mSlotCurrentCharFormatChanged(const QTextCharFormat &format)
{
    // A format without a foreground has a default brush, whose colour is black.
    showColour(format.foreground().color());
}

void RichTextEditWin::mSlotCursorPositionChanged()
{
    showAlignment(m_text->alignment());
    // At the very start of the text the colour remembered by setBackgroundMode is set again, so
    // typing there begins in it. Before a mode has been set the colour is invalid and nothing is
    // changed.
    if (m_text->textCursor().position() == 0 && m_textColour.isValid())
        m_text->setTextColor(m_textColour);
}

// A style action shows its "_h" icon while checked, and its format goes to the text.
void RichTextEditWin::applyStyle(QAction *action, const QString &theme, const QString &icon,
                                 const QTextCharFormat &format)
{
    // The action has already switched its state when triggered arrives, so isChecked() is the new
    // state and picks "textbold_h.png" or "textbold.png".
    setFileIcon(action, theme, formatIconFile(icon, action->isChecked()));
    mergeFormat(format);
}

void RichTextEditWin::mSlotTextBold(bool)
{
    QTextCharFormat format;
    // Normal is set explicitly: a merged format that merely lacked a weight would leave bold text
    // bold.
    format.setFontWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
    applyStyle(m_bold, QStringLiteral("format-text-bold"), QStringLiteral("textbold"), format);
}

void RichTextEditWin::mSlotTextItalic(bool)
{
    QTextCharFormat format;
    format.setFontItalic(m_italic->isChecked());
    applyStyle(m_italic, QStringLiteral("format-text-italic"), QStringLiteral("textitalic"),
               format);
}

void RichTextEditWin::mSlotTextUnderline(bool)
{
    QTextCharFormat format;
    format.setFontUnderline(m_underline->isChecked());
    applyStyle(m_underline, QStringLiteral("format-text-underline"), QStringLiteral("textunder"),
               format);
}

void RichTextEditWin::mSlotTextAlign(QAction *a)
{
    // AlignAbsolute makes left and right mean the sides of the screen; without it Qt swaps them in
    // right-to-left paragraphs. An action that is none of the three leaves text and icons
    // untouched.
    if (a == m_left)
        m_text->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    else if (a == m_center)
        m_text->setAlignment(Qt::AlignHCenter);
    else if (a == m_right)
        m_text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    else
        return;
    swapAlignmentIcons();
}

void RichTextEditWin::swapAlignmentIcons()
{
    // All three are renewed, because checking one action of the exclusive group unchecks another
    // whose icon must change too.
    setFileIcon(m_left, QStringLiteral("fomat-justify-left"),
                formatIconFile(QStringLiteral("textleft"), m_left->isChecked()));
    setFileIcon(m_center, QStringLiteral("fomat-justify-center"),
                formatIconFile(QStringLiteral("textcenter"), m_center->isChecked()));
    setFileIcon(m_right, QStringLiteral("fomat-justify-right"),
                formatIconFile(QStringLiteral("textright"), m_right->isChecked()));
}

void RichTextEditWin::mSlotTextColor()
{
    const QColor colour = QColorDialog::getColor(m_text->textColor(), this);
    // A cancelled dialog returns an invalid colour, and the text keeps its own.
    if (!colour.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(QBrush(colour, Qt::SolidPattern));
    mergeFormat(format);
    showColour(colour);
}

// Index 0 takes the paragraphs out of their list; other values put them in a list of the chosen
// style.
void RichTextEditWin::mSlotTextFormat(int styleIndex)
{
    QTextCursor cursor = m_text->textCursor();
    if (styleIndex == 0) {
        QTextBlockFormat plain;
        // Object index -1 ties the block to no list, while the merge keeps its other properties.
        plain.setObjectIndex(-1);
        cursor.mergeBlockFormat(plain);
        return;
    }
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    // Qt numbers its list styles downwards from ListDisc at -1, so index 4 becomes -4,
    // ListDecimal. Index 1 and values outside the range stay with the disc.
    if (styleIndex >= 2 && styleIndex <= 8)
        style = QTextListFormat::Style(-styleIndex);
    // The steps up to endEditBlock form one undo step.
    cursor.beginEditBlock();
    QTextBlockFormat block = cursor.blockFormat();
    QTextListFormat list;
    if (cursor.currentList()) {
        // A paragraph already in a list keeps that list's format, indent included, and only the
        // style is replaced.
        list = cursor.currentList()->format();
    } else {
        // The indent passes from the paragraph to the list: a block at 2 gives a list at 3 and
        // goes to 0 itself, otherwise both indents would add up.
        list.setIndent(block.indent() + 1);
        block.setIndent(0);
        cursor.setBlockFormat(block);
    }
    list.setStyle(style);
    cursor.createList(list);
    cursor.endEditBlock();
}

void RichTextEditWin::mSlotTextFamily(const QString &f)
{
    QTextCharFormat format;
    format.setFontFamily(f);
    mergeFormat(format);
}

void RichTextEditWin::mSlotTextSize(const QString &p)
{
    const qreal points = sizeBoxPoints(p);
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

void RichTextEditWin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Measured from the window's outer corner, which move() places.
        m_pressOffset = event->globalPos() - pos();
        m_dragging = true;
    }
    QMainWindow::mousePressEvent(event);
}

void RichTextEditWin::mouseMoveEvent(QMouseEvent *event)
{
    // The button state is tested as well, so a move without the left button held does not drag the
    // window even if the release was not seen here.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        // With the window at (200, 100) and a press at (230, 110) the offset is (30, 10); a
        // pointer at (300, 150) then puts the window at (270, 140).
        m_position = event->globalPos() - m_pressOffset;
        move(m_position);
    }
    QMainWindow::mouseMoveEvent(event);
}

void RichTextEditWin::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of any button ends the drag, and it takes a new left press to start another.
    m_dragging = false;
    QMainWindow::mouseReleaseEvent(event);
}
