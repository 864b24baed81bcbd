/*
 * Free functions that answer the reader's questions about navigation, page pictures, presses,
 * titles, book files and window dragging. They keep no state, so results depend on the arguments,
 * except that firstBook() also reads the disk. Some belong together: nextEnabled() and
 * previousEnabled() guard the targets computed by nextTarget() and previousTarget(), bookFolder()
 * yields the folder firstBook() searches, and edgeZone() yields the zone that resized() applies.
 */
#include "bookplayer/ReaderRules.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QFontMetrics>
#include <QPolygonF>

#include <algorithm>

namespace ReaderRules {

bool indexInBook(int index, quint32 n)
{
    return index >= 0 && quint32(index) < n;
}

bool previousEnabled(int index)
{
    return index >= 1;
}

bool nextEnabled(quint32 n, int index, int perView, bool evenEnd)
{
    // True while a page lies beyond the current view. The sum is done in 64 bits, so a large index
    // cannot overflow it.
    if (qint64(n) >= qint64(index) + perView + 1)
        return true;
    // With 10 pages in two-page view, index 8 already shows pages 8 and 9 and fails the test
    // above, yet a step is still allowed: nextTarget() turns 10 into 9, the last page alone.
    return evenEnd && perView == 2 && n % 2 == 0 && qint64(index) + 2 == qint64(n);
}

int previousTarget(int index, int perView)
{
    // Stepping back two from index 1 would give -1, so it stops at 0. Index 0 itself is not
    // handled here; previousEnabled() rules it out.
    return index == 1 && perView == 2 ? 0 : index - perView;
}

int nextTarget(int index, int perView, quint32 n)
{
    const int target = index + perView;
    return perView == 2 && qint64(target) == qint64(n) ? target - 1 : target;
}

QImage decodePicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so an oversized picture is turned down without
    // allocating its pixels. A picture whose size cannot be told in advance also gives a null
    // image.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > LargestPicture || size.height() > LargestPicture)
        return QImage();
    return reader.read();
}

quint32 typedNumber(const QString &digits)
{
    bool ok = false;
    // The conversion also fails on overflow: "4294967296" gives 0, the same result as an empty
    // entry or a typed 0.
    const quint32 number = digits.toUInt(&ok);
    return ok ? number : 0;
}

int hitArea(const BookPage &page, const QSize &label, const QPoint &pos)
{
    if (label.width() <= 0 || label.height() <= 0)
        return -1;
    // The press is scaled from label to page coordinates, in which the areas are kept: on a page
    // 1000 wide shown 500 wide, x 100 becomes 200. Where areas overlap, the lowest index wins.
    const double px = double(quint32(page.pageWidth)) / label.width() * pos.x();
    const double py = double(quint32(page.pageHeight)) / label.height() * pos.y();
    for (int i = 0; i < page.areas.size(); ++i) {
        if (QPolygonF(page.areas.at(i)).containsPoint(QPointF(px, py), Qt::OddEvenFill))
            return i;
    }
    return -1;
}

QString titleText(const QString &title, int labelWidth, int titleWidth, int firstCharWidth)
{
    // The whole title needs one character's width to spare. With a label of 200, a title of 300
    // and a first character of 20, it is cut to 200 / 20 - 3 = 7 characters plus the dots, taking
    // the first character's width for all of them.
    if (labelWidth - titleWidth >= firstCharWidth)
        return title;
    // A first character without width cannot measure the cut.
    const int charWidth = std::max(firstCharWidth, 1);
    const int keep = std::max(labelWidth / charWidth - 3, 0);
    return title.left(keep) + QStringLiteral("...");
}

QString titleText(const QString &title, int labelWidth, const QFontMetrics &metrics)
{
    const int first = title.isEmpty() ? 0 : metrics.horizontalAdvance(title.at(0));
    return titleText(title, labelWidth, metrics.horizontalAdvance(title), first);
}

QString bookFolder(const QString &current, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return current;
    const QString arg = arguments.first();
    QString folder = current;
    // A leading separator is not doubled: "/a" with either "b" or "/b" gives "/a/b".
    if (arg.startsWith(QLatin1Char('/')) || arg.startsWith(QLatin1Char('\\')))
        folder += arg;
    else
        folder += QLatin1Char('/') + arg;
    return folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString firstBook(const QString &folder)
{
    const QStringList books = QDir(folder).entryList({QStringLiteral("*.abk")}, QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase);
    return books.value(0);
}

int edgeZone(const QPoint &p, const QSize &s)
{
    // Both bands are 6 pixels wide: in a window 100 wide, x 0 to 5 is left and 94 to 99 is right.
    // The left band is tested first, so it wins in a very narrow window.
    const int margin = 5;
    const int right = s.width() - 1;
    const int bottom = s.height() - 1;
    if (p.x() <= margin) {
        if (p.y() >= bottom - margin)
            return BottomLeft;
        return p.y() > margin ? Left : TopLeft;
    }
    if (p.x() < right - margin) {
        if (p.y() <= margin)
            return Top;
        return p.y() < bottom - margin ? None : Bottom;
    }
    if (p.y() >= bottom - margin)
        return BottomRight;
    return p.y() > margin ? Right : TopRight;
}

bool moveAllowed(const QPoint &g, int screenWidth, int screenHeight)
{
    return g.x() >= 20 && g.x() <= screenWidth - 20 && g.y() >= 20 && g.y() <= screenHeight - 60;
}

QRect resized(int zone, const QRect &geometry, const QPoint &g)
{
    int x = geometry.x(), y = geometry.y(), w = geometry.width(), h = geometry.height();
    const bool left = zone == Left || zone == TopLeft || zone == BottomLeft;
    const bool right = zone == Right || zone == TopRight || zone == BottomRight;
    const bool top = zone == Top || zone == TopLeft || zone == TopRight;
    const bool bottom = zone == Bottom || zone == BottomLeft || zone == BottomRight;
    // Dragging the left edge keeps the right one in place: x 100, width 800 and a pointer at 150
    // give x 150, width 750. A step that would leave 670 or less is dropped whole, so x and width
    // change together or not at all. The top edge works the same way with 450.
    if (left && w + x - g.x() > MinimumWidth) {
        w = w + x - g.x();
        x = g.x();
    }
    if (right)
        w = g.x() - x + 1;
    if (top && h + y - g.y() > MinimumHeight) {
        h = h + y - g.y();
        y = g.y();
    }
    if (bottom)
        h = g.y() - y + 1;
    return QRect(x, y, w, h);
}

} // namespace ReaderRules
