/*
 * Lets the user drag out a rectangle, type into a shared editor placed over it, and then paints
 * the typed text as the item's own lines. creationInput drives a new box: the first release fits
 * the rectangle and opens the editor, a later one runs finishEditing, which takes the text,
 * measures the frame and lets go of the editor. startEditing brings a complete item to that same
 * second release, and m_state tells the two cases apart when the history record is made. Stored
 * rectangles are in board coordinates; the editor's geometry differs from them by m_viewOffset.
 */
#include "items/TextInput.h"

#include "board/BoardView.h"
#include "board/ItemClassTable.h"
#include "board/QPanel.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ItemPainting.h"
#include "tools/TextEdit.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

namespace {
const QChar LineSeparator(0x2028);

// An input method's text the user is still composing in the box.
bool composing(const TextEdit &editor)
{
    // Text under composition sits in the layout's preedit area and not in the document, so
    // toPlainText would miss it.
    const QTextLayout *layout = editor.textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

QPoint eventPos(QEvent *event)
{
    // The cast is unchecked: call this for mouse events alone, as the cases in creationInput do.
    return static_cast<QMouseEvent *>(event)->pos();
}
}

QStringList textBoxLines(const QString &text)
{
    QStringList lines;
    for (const QString &part : text.split(QLatin1Char('\n')))
        lines << part.split(LineSeparator);
    return lines;
}

QString wrappedBoxText(const QString &plain, const QVector<int> &wraps)
{
    QString text = plain;
    for (int i = 0; i < wraps.size(); ++i) {
        // Positions refer to the plain text and must ascend; each earlier insertion has pushed the
        // rest one place on, hence the added i. With "abcdef" and wraps 2 and 4, the feeds go in
        // at 2 and 5, giving "ab", "cd" and "ef".
        const int at = wraps[i] + i;
        if (at >= 0 && at <= text.size())
            text.insert(at, QLatin1Char('\n'));
    }
    // One replace pass only halves a run: three feeds become two, and a second pass makes them
    // one. So it repeats until no pair is left.
    while (text.contains(QLatin1String("\n\n")))
        text.replace(QLatin1String("\n\n"), QLatin1String("\n"));
    return text;
}

QRect fittedTextRect(const QRect &rect, int sixSpaces, int xHeight, int width, int height)
{
    QRect r = rect;
    // QRect's right edge is left + width - 1, which explains the 71 beside the 72. With left 10
    // and sixSpaces 24, a narrower box gets right 105, which is 96 pixels wide.
    if (r.right() - r.left() + 1 < sixSpaces + 72)
        r.setRight(r.left() + sixSpaces + 71);
    else if (r.right() - r.left() + 1 > width - 100)
        r.setRight(r.left() + width - 101);
    if (r.bottom() - r.top() + 1 < 5 * xHeight)
        r.setBottom(r.top() + 5 * xHeight - 1);
    else if (r.bottom() - r.top() + 1 > height - 100)
        r.setBottom(r.top() + height - 101);
    // The position comes after the size, because growing to the minimum can itself push an edge
    // off the screen. On a width of 1000, a box from 950 to 1045 moves left by 45 and ends at
    // 1000.
    if (r.right() > width)
        r.translate(-(r.right() - width), 0);
    if (r.bottom() > height)
        r.translate(0, -(r.bottom() - height));
    return r;
}

TextInput::TextInput(const PenStyle &style, const ToolContext &context, int x, int y)
    : ezPaint(style, x, y)
    , m_viewOffset(context.offsetX, context.offsetY)
    , m_editor(context.textEdit)
    , m_panel(static_cast<QWidget *>(context.panel))
{
    m_typeCode = TypeCode;
    m_boardWidth = context.width;
    m_boardHeight = context.height;
}

TextInput::TextInput()
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
}

// Editor, state and the hidden-panel flag are not taken over, so destroying a copy neither clears
// an editor the original is using nor shows the panel.
TextInput::TextInput(const TextInput &other)
    : ezPaint(other)
    , m_text(other.m_text)
    , m_textRect(other.m_textRect.translated(other.moveOffset()))
    , m_panel(other.m_panel)
{
    m_typeCode = TypeCode;
}

TextInput::~TextInput()
{
    // closeEditor sets m_editor to null, so a finished item leaves the shared editor alone here,
    // even when another item is typing into it.
    if (m_editor) {
        m_editor->clear();
        m_editor->moveCursor(QTextCursor::Start);
        m_editor->setReadOnly(true);
        m_editor->HideWin();
    }
    // A box given up while typed into must not leave the board without its panel.
    if (m_panel && m_panelHidden)
        m_panel->show();
}

bool TextInput::editorShown() const
{
    return m_editor && m_editor->isVisible();
}

void TextInput::fitRect()
{
    const QSize screen = itemScreenSize();
    m_boardWidth = screen.width();
    m_boardHeight = screen.height();
    const QFontMetrics metrics(m_font);
    m_textRect = fittedTextRect(m_textRect, metrics.horizontalAdvance(QStringLiteral("      ")),
                                metrics.xHeight(), screen.width(), screen.height());
}

void TextInput::openEditor(const QRect &geometry)
{
    m_editor->setGeometry(geometry.translated(m_viewOffset));
    m_editor->placeToolBar(m_textRect.left(), m_textRect.top(), m_textRect.right(),
                           m_textRect.bottom());
    m_editor->setReadOnly(false);
    m_editor->setFocusPolicy(Qt::StrongFocus);
    m_editor->setFocus();
    // The flag is set only if this call hid the panel; a panel that was already hidden therefore
    // stays hidden when editing ends.
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        m_panelHidden = true;
    }
}

void TextInput::startEditing(const ToolContext &context, int index)
{
    m_editor = context.textEdit;
    m_panel = static_cast<QWidget *>(context.panel);
    m_viewOffset = QPoint(context.offsetX, context.offsetY);
    if (!m_editor)
        return;
    m_editor->ShowWin();
    fitRect();
    // The box opens as large as the text's frame and at least as large as the box it was
    // typed in: a frame only as wide as its text would wrap every further character.
    const QRect frame(m_topLeft, m_bottomRight);
    // expandedTo takes the larger value in each direction: a frame of 80 by 40 and a text
    // rectangle of 124 by 30 open a box of 124 by 40.
    openEditor(QRect(m_topLeft, frame.size().expandedTo(m_textRect.size())));
    m_editor->setPlainText(m_text);
    m_editor->setFont(m_font);
    m_editor->moveCursor(QTextCursor::End);
    // The record is opened here and committed by the release in creationInput, which must not
    // begin another one; EditingAgain tells it so.
    m_history.beginRecord(ezOpRecord::Placed);
    m_history.addStep(0, index, -999);
    snapshotGeometry();
    m_state = EditingAgain;
}

bool TextInput::finishEditing()
{
    if (!m_editor)
        return false;
    // An empty box is not accepted: the editor stays up and the item goes on waiting for text.
    if (m_editor->toPlainText().isEmpty()) {
        m_editor->ShowWin();
        return false;
    }
    if (composing(*m_editor))
        return false;
    // Text and geometry have to be read before closeEditor, which clears the editor and drops the
    // pointer to it.
    setText(wrappedBoxText(m_editor->toPlainText(), m_editor->lineBreakPositions()));
    // Kept in board coordinates, as everything else of the item.
    m_textRect = m_editor->geometry().translated(-m_viewOffset);
    closeEditor();
    return true;
}

// Needs a non-null m_editor. The editor is emptied and made read-only before it is hidden, since
// the next item will use the same widget.
void TextInput::closeEditor()
{
    m_editor->clear();
    m_editor->moveCursor(QTextCursor::Start);
    m_editor->setReadOnly(true);
    m_editor->HideWin();
    m_editor = nullptr;
    if (m_panel && m_panelHidden)
        m_panel->show();
    m_panelHidden = false;
}

void TextInput::setText(const QString &text)
{
    m_text = text;
    const QFontMetrics metrics(m_font);
    const QStringList lines = textBoxLines(text);
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int h = metrics.xHeight();
    // The frame allows four x-heights per line plus one more, while drawText steps by three and a
    // half, so descenders of the last line have room. With an x-height of 8 and three lines the
    // bottom lies 104 below the top and the last baseline 84.
    m_bottomRight = QPoint(m_topLeft.x() + widest + 15,
                           m_topLeft.y() + 4 * int(lines.size()) * h + h);
    recentre();
    updateFrame();
}

void TextInput::drawText(QPainter *painter) const
{
    painter->setPen(m_colour);
    painter->setFont(m_font);
    const int h = QFontMetrics(m_font).xHeight();
    const QStringList lines = textBoxLines(m_text);
    // Multiplying before halving keeps rounding errors from adding up: an x-height of 5 gives
    // baselines at 17, 35 and 52.
    for (int k = 0; k < lines.size(); ++k)
        painter->drawText(m_startPoint.x() + 5, m_startPoint.y() + (k + 1) * h * 7 / 2, lines[k]);
}

void TextInput::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, *this, dx, dy);
    drawText(painter);
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()));
    painter->restore();
}

void TextInput::paintReplay(QPainter *painter, QPixmap *target, const QPoint &offset)
{
    painter->save();
    if (!offset.isNull())
        painter->translate(offset);
    if (target)
        painter->drawPixmap(0, 0, *target);
    // The outline shows during the first drag only, until the editor covers the area; a press
    // without movement has equal corners and draws nothing. A drag up or to the left leaves the
    // corners reversed, so the rectangle is normalized for drawing.
    if (m_editor && !m_editor->isVisible() && m_state == Dragging
        && m_textRect.topLeft() != m_textRect.bottomRight()) {
        painter->setPen(QPen(boardView().textColour(), 1, Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
        painter->drawRect(m_textRect.normalized());
    }
    drawText(painter);
    painter->restore();
}

// Returns true once a text has been taken, and for the None event of a rerun; every other path
// returns false. Whether the editor is visible decides if a mouse event belongs to the drag or to
// ending the typing.
bool TextInput::creationInput(QEvent *event)
{
    const int type = event->type();
    if (type == QEvent::None) {
        if (!m_rerunning)
            return false;
        moveStartTo(m_startPoint - m_moveOffset);
        return true;
    }
    if (!m_editor)
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!m_editor->isVisible()) {
            const QPoint p = eventPos(event);
            m_textRect = QRect(p, p);
            m_topLeft = p;
            m_state = Dragging;
        } else if (composing(*m_editor)) {
            // Ends a running composition at the press, since finishEditing would refuse the text
            // at the release while one is open.
            QGuiApplication::inputMethod()->reset();
        }
        return false;
    case QEvent::MouseMove:
        if (!m_editor->isVisible())
            m_textRect.setBottomRight(eventPos(event));
        return false;
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    if (!m_editor->isVisible()) {
        m_textRect.setBottomRight(eventPos(event));
        m_textRect = m_textRect.normalized();
        m_startPoint = m_textRect.topLeft();
        m_topLeft = m_textRect.topLeft();
        m_bottomRight = m_textRect.bottomRight();
        m_editor->ShowWin();
        // fitRect may have moved the rectangle, so the points set above are taken from it once
        // more.
        fitRect();
        // A box moved back onto the screen is typed into there; its text goes there too.
        m_startPoint = m_textRect.topLeft();
        m_topLeft = m_textRect.topLeft();
        openEditor(m_textRect);
        m_editor->setFont(m_font);
        m_state = Idle;
        return false;
    }
    const int state = m_state;
    // On an empty or composing box the editor stays open and the next release tries again.
    if (!finishEditing())
        return false;
    // A rerun replays existing history, so it must not write a new record.
    if (m_rerunning)
        return true;
    if (state == Idle)
        m_history.beginRecord(ezOpRecord::Drawn);
    m_history.commitRecord();
    return true;
}

void TextInput::moveTo(int x, int y)
{
    const QPoint d = moveStartTo(QPoint(x, y));
    // The text rectangle moves by the same distance as the start point, so a later edit opens its
    // box at the matching size and place.
    m_textRect.translate(d);
    recentre();
    updateFrame();
}

void TextInput::setCentre(int x, int y)
{
    m_startPoint += moveCentreTo(QPoint(x, y));
    recentre();
    updateFrame();
}

void TextInput::writeTo(QDataStream &out) const
{
    // The item's own fields precede the base part; readFrom relies on this order.
    out << m_textRect << m_text;
    ezPaint::writeTo(out);
}

void TextInput::readFrom(QDataStream &in)
{
    QRect rect;
    QString text;
    in >> rect >> text;
    if (in.status() != QDataStream::Ok)
        return;
    // The values are checked as locals first, so a failed read leaves the rectangle and text as
    // they were.
    if (!isStoredRect(rect)) {
        markCorrupt(in);
        return;
    }
    m_textRect = rect;
    m_text = text;
    ezPaint::readFrom(in);
}

KOVA_JOIN_ITEM_TABLE(TextInput)
{
    ItemClass c = itemClassOf<TextInput>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<TextInput>(style, context, context.pressX, context.pressY);
    };
    c.contentText = [](const ezPaint &item) {
        const auto *box = dynamic_cast<const TextInput *>(&item);
        return box ? box->text() : QString();
    };
    c.startEditing = [](ezPaint &item, const ToolContext &context, int index) {
        if (auto *box = dynamic_cast<TextInput *>(&item))
            box->startEditing(context, index);
    };
    ItemClassTable::join(TextInput::TypeCode, c);
}
