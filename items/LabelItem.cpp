/*
 * Holds the shared behaviour of items shown as an icon beside a file name. The text comes from the
 * link and file name, and its width sizes a transparent label image. That image is drawn at the
 * first paint and reused until setLabelSize replaces it. Reading a record goes through
 * readLabelShape for the shape, then readPlayableRest for the base record and, for old formats,
 * the box.
 */
#include "items/LabelItem.h"

#include "board/BoardView.h"
#include "board/ezItemStore.h"
#include "items/ItemPainting.h"
#include "items/PageFolderFiles.h"
#include "main/ProgramGlobals.h"

#include <QDataStream>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

namespace {
const QString BoardMarker = QStringLiteral("board|");
const int LabelPointSize = 12;
// Format words up to this one stored no box of their own for these items.
const int LastOldLabelFormat = 769;
// Without a known screen a label is still held to a size a screen could have.
const int FallbackScreenSide = 16384;

QSize screenBound()
{
    return QSize(ScreenWidth > 0 ? ScreenWidth : FallbackScreenSide,
                 ScreenHeight > 0 ? ScreenHeight : FallbackScreenSide);
}
}

QString labelTextOf(const QString &link, const QString &fileName)
{
    // The marker counts anywhere in the link. Without it a 40-character name shows its last 6
    // characters, and one of 34 or fewer shows nothing.
    if (link.contains(BoardMarker))
        return fileName;
    return fileName.mid(LabelItem::HiddenPrefixLength);
}

QFont labelFont(QFont font)
{
    font.setPointSize(LabelPointSize);
    return font;
}

QString officeIconPath(const QString &link)
{
    // With no dot, lastIndexOf gives -1 and the whole link is compared as the suffix.
    const QString suffix = link.mid(link.lastIndexOf(QLatin1Char('.')) + 1);
    if (suffix == QLatin1String("doc") || suffix == QLatin1String("docx"))
        return QStringLiteral(":/images/b_docIcon.png");
    if (suffix == QLatin1String("ppt") || suffix == QLatin1String("pptx"))
        return QStringLiteral(":/images/b_pptIcon.png");
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls"))
        return QStringLiteral(":/images/b_xlsIcon.png");
    if (suffix == QLatin1String("pdf"))
        return QStringLiteral(":/images/b_pdfIcon.png");
    return QString();
}

// The label stays null here, and renderLabel skips it until a size is set.
LabelItem::LabelItem(int typeCode, const QString &iconPath)
{
    m_typeCode = typeCode;
    icon.load(iconPath);
}

LabelItem::LabelItem(int typeCode, const QString &iconPath, const QString &text, int x, int y)
    : LinkedShapeItem(x, y)
{
    m_typeCode = typeCode;
    if (!iconPath.isEmpty())
        icon.load(iconPath);
    // Link and file name must both be set before labelText(), which reads them to choose the text.
    link = text;
    fileName = nameAfterLastSlash(text);
    sizeLabelFor(labelText());
}

// m_labelDrawn is not copied, so the copy clears and redraws its label at its first paint.
LabelItem::LabelItem(const LabelItem &other)
    : LinkedShapeItem(other)
    , icon(other.icon)
    , label(other.label)
    , font(other.font)
    , fileName(other.fileName)
{
}

void LabelItem::setDocumentValues()
{
    values[0] = values[1] = 20;
    values[2] = values[3] = 160;
}

QString LabelItem::labelText() const
{
    return labelTextOf(link, fileName);
}

void LabelItem::setLabelSize(const QSize &size)
{
    const QSize bound = screenBound();
    // A side of 0 makes a null image, which renderLabel leaves alone.
    label = QImage(qBound(0, size.width(), bound.width()), qBound(0, size.height(), bound.height()),
                   QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    m_labelDrawn = false;
}

void LabelItem::sizeLabelFor(const QString &text)
{
    // A text 100 pixels wide gives a label of 120 by 21.
    const int textWidth = QFontMetrics(labelFont(font)).horizontalAdvance(text);
    setLabelSize(QSize(textWidth + LabelPadding, LabelHeight));
}

void LabelItem::placeLabel(int atX, int atY, int grow)
{
    x = atX;
    y = atY;
    width = label.width();
    height = label.height();
    layOut(grow);
}

QString LabelItem::resolveBoardFilePath() const
{
    const QString board = boardView().boardFilePath();
    if (board.isEmpty())
        return link;
    // Looks for the link's file name beside the open board: a board at "/a/b/page" gives "/a/b/"
    // plus that name. The link is returned unchanged when no board file is open or no such file
    // exists.
    const QString candidate = board.left(board.lastIndexOf(QLatin1Char('/'))) + QLatin1Char('/')
                              + nameAfterLastSlash(link);
    const QFileInfo info(candidate);
    return info.exists() ? info.filePath() : link;
}

bool LabelItem::readLabelShape(QDataStream &in)
{
    if (!readShape(in))
        return false;
    fileName = nameAfterLastSlash(link);
    return true;
}

void LabelItem::readPlayableRest(QDataStream &in, int grow)
{
    // Newer records carry a usable box in the base record, so nothing is laid out again.
    if (m_recordFormat > LastOldLabelFormat) {
        ezPaint::readFrom(in);
        return;
    }
    // Older records take their size from the label, which must therefore be sized before this
    // call.
    width = label.width();
    height = label.height();
    ezPaint::readFrom(in);
    if (in.status() != QDataStream::Ok)
        return;
    // The position comes from the box just read, so this has to follow the base read; a failed
    // read returns before the box is rebuilt.
    x = m_topLeft.x();
    y = m_topLeft.y();
    layOut(grow);
}

// The label is cleared and drawn once for its text; drawing it again over itself would
// thicken the text at every paint.
void LabelItem::renderLabel()
{
    if (m_labelDrawn || label.isNull())
        return;
    label.fill(Qt::transparent);
    QPainter p(&label);
    p.drawImage(0, 0, icon);
    p.setFont(labelFont(font));
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without an icon the text keeps the baseline it has beside one.
    const int iconWidth = icon.width();
    // A 20-pixel icon puts the text at (21, 21), no icon at (1, 17).
    p.drawText(QPoint(iconWidth + 1, qMax(iconWidth, 16) + 1), labelText());
    m_labelDrawn = true;
}

void LabelItem::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, *this, dx, dy);
    renderLabel();
    painter->drawImage(m_topLeft, label);
    // The mark depends on m_linkText, the item's hyperlink, and not on the document path in link.
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()));
    painter->restore();
}

// Turning and both kinds of resizing are refused; paint() draws the label at its own pixel size,
// so a resized box would no longer match it.
bool LabelItem::rotateEvent(QMouseEvent *)
{
    return false;
}

bool LabelItem::cornerResizeEvent(QMouseEvent *, int)
{
    return false;
}

bool LabelItem::edgeResizeEvent(QMouseEvent *, int)
{
    return false;
}
