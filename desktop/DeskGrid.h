#ifndef DESKGRID_H
#define DESKGRID_H

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The role desktop's tile grid: cells 58 x 80, three columns at x = 25, 83 and 141,
// rows at y = 0, 80, 160, ... The application page keeps its own rules.
namespace DeskGrid {
const int CellWidth = 58;
const int CellHeight = 80;
const int FirstColumn = 25;
const int LastColumn = 141;
const int Columns = 3;
const QSize PageSize(224, 347);
}

// Rows a page of n tiles needs: n div 3, one more for a part row.
int deskGridRows(int n);
// The default places: three to a row for every row the tiles need (so up to two
// more entries than tiles).
QList<QPoint> deskDefaultGrid(int n);
// The cell under a point; every x below 91 falls in the first column.
QRect deskCellRect(const QPoint &point);
// The cell of tile n - 1 in the default grid.
QPoint deskLastSlot(int n);
// The page's fixed size: student, teacher and school-manager pages grow past five rows,
// the parent page past four.
QSize deskPageSize(int n, bool parentPage);
// One drop: the tile at `origin` goes to `target` (or to the last slot when the
// target lies after it) and the tiles between shift one cell along in reading order.
// Answers the places after the drop, in the same order.
QList<QPoint> deskMoveTiles(const QList<QPoint> &places, QPoint origin, QPoint target);

#endif
