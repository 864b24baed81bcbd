#ifndef READERRULES_H
#define READERRULES_H

#include "bookplayer/BookPage.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QFontMetrics;

// The reader's decisions, apart from its widgets.
namespace ReaderRules {

// Navigation between views; n is the page count, perView 1 or 2.
bool indexInBook(int index, quint32 n);
bool previousEnabled(int index);
// evenEnd: in two-page view the last page of an even book may be shown alone.
bool nextEnabled(quint32 n, int index, int perView, bool evenEnd = true);
int previousTarget(int index, int perView);
int nextTarget(int index, int perView, quint32 n);
// A page picture from its bytes; pictures declared larger than 8192 x 8192 are not decoded.
QImage decodePicture(const QByteArray &bytes);
constexpr int LargestPicture = 8192;

// The keypad's digits as a page number: 0 when empty or not a number.
quint32 typedNumber(const QString &digits);

// The first area of the page holding the press at pos on a label of size label; -1 none.
int hitArea(const BookPage &page, const QSize &label, const QPoint &pos);

// The title as the title label shows it: whole when it fits, else cut and "...".
QString titleText(const QString &title, int labelWidth, const QFontMetrics &metrics);
QString titleText(const QString &title, int labelWidth, int titleWidth, int firstCharWidth);

// The book folder named by the command line's argument, relative to current.
QString bookFolder(const QString &current, const QStringList &arguments);
// The first ".abk" of the folder by name, case ignored; empty when none.
QString firstBook(const QString &folder);

// Frame: the edge zone under p in a window of size s (-1 none, 0 left, 1 right, 2 top,
// 3 bottom, 4 top-left, 5 top-right, 6 bottom-left, 7 bottom-right).
enum Zone { None = -1, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
int edgeZone(const QPoint &p, const QSize &s);
// Whether a dragged window may follow the pointer at global position g.
bool moveAllowed(const QPoint &g, int screenWidth, int screenHeight);
// The window's geometry after dragging zone to global position g.
QRect resized(int zone, const QRect &geometry, const QPoint &g);

constexpr int MinimumWidth = 670;
constexpr int MinimumHeight = 450;
} // namespace ReaderRules

#endif
