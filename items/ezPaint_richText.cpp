/*
 * Keeps formatted text as HTML, measures it with a text document and paints it from a cached
 * picture. The size lives twice, in m_width and m_height and in the corners of the box: render()
 * wraps the text at m_width but sizes the picture by the corners, so code that measures anew has
 * to update both. setHtml(), setTopLeft() and setTextStyle() only store values, which take effect
 * through fitToDocument() or applyColorAndFont(). paint() calls render() before it draws, and that
 * lays the text out again only if its inputs have changed.
 */
#include "items/ezPaint_richText.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "items/BoardTextDocument.h"
#include "items/ItemPainting.h"
#include "main/ProgramGlobals.h"
#include "tools/Character.h"
#include "tools/characterthread.h"

#include <QDataStream>
#include <QEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {
QSize roundedSize(const QSizeF &size)
{
    return QSize(qRound(size.width()), qRound(size.height()));
}
}

QSize richTextSize(const QString &html)
{
    BoardTextDocument document(html);
    return roundedSize(document.size());
}

QSize boundedRichTextSize(const QSize &size, int maxWidth, int maxHeight)
{
    // One direction too large is enough: 900 by 100 under a limit of 800 by 600 becomes 800 by
    // 600, not 800 by 100.
    if (size.width() > maxWidth || size.height() > maxHeight)
        return QSize(maxWidth, maxHeight);
    return size;
}

ezPaint_richText::ezPaint_richText()
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
}

ezPaint_richText::ezPaint_richText(int maxWidth, int maxHeight, int x, int y,
                                   const QString &html)
    : ezPaint(x, y)
    , m_html(html)
{
    m_typeCode = TypeCode;
    const QSize size = boundedRichTextSize(richTextSize(html), maxWidth, maxHeight);
    m_width = size.width();
    m_height = size.height();
    m_bottomRight = QPoint(x + m_width, y + m_height);
    recentre();
    updateFrame();
    // Begun and committed at once, after the box is final, since an inserted text has no drawing
    // steps to collect.
    m_history.beginRecord(ezOpRecord::Drawn);
    m_history.commitRecord();
}

// The picture and the values it was rendered from are not copied, so the copy lays out its own at
// its first paint. The stroke picker stays with the original too.
ezPaint_richText::ezPaint_richText(const ezPaint_richText &other)
    : ezPaint(other)
    , m_html(other.m_html)
    , m_width(other.m_width)
    , m_height(other.m_height)
{
    m_typeCode = TypeCode;
    updateFrame();
}

ezPaint_richText::~ezPaint_richText() = default;

void ezPaint_richText::setTopLeft(int x, int y)
{
    m_origin = QPoint(x, y);
}

// Places the box at m_origin, so setTopLeft() has to come first. The centre is not recomputed
// here; updateCentre() does that afterwards.
void ezPaint_richText::fitToDocument(int maxWidth, int maxHeight)
{
    const QSize size = boundedRichTextSize(richTextSize(m_html), maxWidth, maxHeight);
    m_width = size.width();
    m_height = size.height();
    m_topLeft = m_origin;
    m_bottomRight = m_origin + QPoint(m_width, m_height);
    updateFrame();
}

void ezPaint_richText::updateCentre()
{
    recentre();
    updateFrame();
}

QSize ezPaint_richText::editorSize() const
{
    return QSize(m_width, m_height + 80);
}

void ezPaint_richText::applyColorAndFont()
{
    BoardTextDocument document(m_html);
    QTextCursor cursor(&document);
    // A new cursor has no selection, and without one the format would not reach the existing text.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(QBrush(m_colour, Qt::SolidPattern));
    format.setFont(m_font);
    // Merging changes just the properties set in the format, so others, such as link targets,
    // survive.
    cursor.mergeCharFormat(format);
    // The styled text replaces the stored HTML, so colour and font are saved and rendered with it.
    m_html = cursor.selection().toHtml();
    // This size is not held to any maximum, which is why boundToScreen() has to follow.
    const QSize size = roundedSize(document.size());
    m_width = size.width();
    m_height = size.height();
    m_bottomRight = m_topLeft + QPoint(m_width, m_height);
    boundToScreen();
}

void ezPaint_richText::setTextStyle(const QColor &colour, const QFont &font)
{
    m_colour = colour;
    m_font = font;
}

QString ezPaint_richText::plainText() const
{
    return BoardTextDocument(m_html).toPlainText();
}

void ezPaint_richText::setStrokePicker(Character *picker)
{
    m_picker = picker;
}

void ezPaint_richText::playStrokes()
{
    if (m_picker) {
        m_picker->setSource(plainText());
        m_picker->worker()->stopPlayer();
        m_picker->show();
    }
    // A picker serves one call. Playing again does nothing until setStrokePicker() is called
    // again.
    m_picker = nullptr;
}

void ezPaint_richText::readTextBoxRecord(QDataStream &in)
{
    QRect box;
    QString text;
    in >> box >> text;
    // Tested before m_html is replaced, so a failed read leaves the old text in place.
    if (in.status() != QDataStream::Ok)
        return;
    // The text is plain: its line feeds stay lines and a "<" in it is no markup.
    m_html = plainTextAsHtml(text);
    // No size is measured here; the table's readStandIn calls applyColorAndFont() next for that.
    ezPaint::readFrom(in);
}

// A damaged or foreign record may hold any box; the picture of one is never larger than
// the screen.
void ezPaint_richText::boundToScreen()
{
    // The top left stays and the far corner is pulled in: on a screen 1920 wide, a box from 100 to
    // 3000 ends at 2020.
    const QSize screen = itemScreenSize();
    if (m_bottomRight.x() - m_topLeft.x() > screen.width())
        m_bottomRight.setX(m_topLeft.x() + screen.width());
    if (m_bottomRight.y() - m_topLeft.y() > screen.height())
        m_bottomRight.setY(m_topLeft.y() + screen.height());
    m_width = qMin(m_width, screen.width());
    m_height = qMin(m_height, screen.height());
}

void ezPaint_richText::render()
{
    const QSize screen = itemScreenSize();
    // Both corners count as part of the picture, hence the + 1: from 100 to 149 is 50 pixels. The
    // lower bound of 1 gives a valid image even for an empty or inverted box.
    const QSize size(qBound(1, m_bottomRight.x() - m_topLeft.x() + 1, screen.width()),
                     qBound(1, m_bottomRight.y() - m_topLeft.y() + 1, screen.height()));
    // Colour is not compared: a new one shows once applyColorAndFont() has written it into m_html.
    if (m_picture && m_renderedHtml == m_html && m_renderedSize == size
        && m_renderedWidth == m_width && m_renderedFont == m_font)
        return;
    m_picture = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
    m_picture->fill(Qt::transparent);
    BoardTextDocument document(m_html);
    // Text held to a maximum width wraps here, and lines below the picture's height are cut off. A
    // width of -1 means no wrapping.
    document.setTextWidth(m_width);
    QPainter painter(m_picture.get());
    document.drawContents(&painter, QRectF());
    m_renderedHtml = m_html;
    m_renderedSize = size;
    m_renderedWidth = m_width;
    m_renderedFont = m_font;
    ++m_renderCount;
}

void ezPaint_richText::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, *this, dx, dy);
    render();
    // The text was drawn from the picture's own origin, so its place on the board comes from here
    // alone and a move needs no new layout.
    painter->drawImage(m_topLeft, *m_picture);
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()));
    painter->restore();
}

bool ezPaint_richText::creationInput(QEvent *event)
{
    if (event->type() != QEvent::None || !m_rerunning)
        return false;
    m_topLeft -= m_moveOffset;
    m_bottomRight -= m_moveOffset;
    recentre();
    return true;
}

void ezPaint_richText::moveTo(int x, int y)
{
    const QPoint d = QPoint(x, y) - m_topLeft;
    m_topLeft += d;
    m_bottomRight += d;
    recentre();
    updateFrame();
}

// Empty on purpose of the override: setting a centre leaves the text and its box where they are.
void ezPaint_richText::setCentre(int, int)
{
}

void ezPaint_richText::writeTo(QDataStream &out) const
{
    // Always the current form: an item read from an older page is saved as a current one.
    out << m_html << QSize(m_width, m_height);
    ezPaint::writeTo(out);
}

void ezPaint_richText::readFrom(QDataStream &in)
{
    QString html;
    in >> html;
    // Records older than SizedRecordFormat hold no size and keep -1 for both, which render() takes
    // as text without wrapping.
    QSize size(-1, -1);
    // Only the low twelve bits count as the format number: 0x1302 is compared as 0x302, which is
    // 770.
    if ((m_recordFormat & 0xfff) >= SizedRecordFormat)
        in >> size;
    if (in.status() != QDataStream::Ok)
        return;
    if (!checkStoredValues(in, {double(size.width()), double(size.height())}))
        return;
    // The members change only after the item's own values have been read and checked; the base
    // part follows, in the order writeTo() uses.
    m_html = html;
    m_width = size.width();
    m_height = size.height();
    ezPaint::readFrom(in);
    if (in.status() == QDataStream::Ok)
        boundToScreen();
}

KOVA_JOIN_ITEM_TABLE(ezPaint_richText)
{
    ItemClass c = itemClassOf<ezPaint_richText>();
    c.createInserted = [](const ItemInsert &insert) -> std::unique_ptr<ezPaint> {
        return std::make_unique<ezPaint_richText>(insert.maxWidth, insert.maxHeight, insert.x,
                                                  insert.y, insert.html);
    };
    c.readStandIn = [](ezPaint &item, int storedType, QDataStream &in) {
        auto *text = dynamic_cast<ezPaint_richText *>(&item);
        // Another item class or stored type marks the stream as corrupt, so the caller can tell
        // from its status that nothing was read.
        if (!text || storedType != ezPaint_richText::TextBoxType) {
            markCorrupt(in);
            return;
        }
        text->readTextBoxRecord(in);
        if (in.status() == QDataStream::Ok)
            text->applyColorAndFont();
    };
    ItemClassTable::join(ezPaint_richText::TypeCode, c);
}
