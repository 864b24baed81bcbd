#ifndef APPGRID_H
#define APPGRID_H

#include <QList>
#include <QPoint>
#include <QRect>
#include <QVector>

// The application desktop's grid: 3 columns by 6 rows of 58 x 80 cells, 18 tiles a page.
// Cells are numbered 1 to 18 row by row; positions over all pages count from 1.
namespace AppGrid {

const int TilesPerPage = 18;
const int Columns = 3;
const int CellWidth = 58;
const int CellHeight = 80;

// Where the tile of cell k stands on its page: x = 58c - 33, y = 80r + 6 for column
// c = ((k - 1) mod 3) + 1 and row r = (k - 1) div 3. A k outside 1 to 18 is not corrected.
QPoint cellPos(int cell);
// The cell of an APP_NUM on its page: APP_NUM - 18 (page - 1).
int cellOf(int appNum, int page);
// The APP_NUM of cell k of a page: 18 (page - 1) + k.
int appNumOf(int page, int cell);
// The page of position n: ceil(n / 18).
int pageOf(int appNum);
// The number of pages that a number of tiles fill, at least 1.
int pageCount(int tiles);

// The cell after the last of `apps` application tiles: where the add tile goes, and
// where a newly added application goes when `apps` is the count before it.
struct Cell
{
    int page = 1;
    QPoint pos;
};
Cell cellAfter(int apps);

// A tile as the rearranging and the gap closing see it: its page, its top-left corner
// and its position number.
struct TilePlace
{
    int page = 1;
    QPoint pos;
    int appNum = 0;
};

// The 58 x 80 cell under a point of the page: left ((x - 33) div 58) 58 + 25, top
// (y div 80) 80 + 6, divisions truncating towards zero. Columns past the third are
// not clamped here.
QRect cellRect(const QPoint &point);
// The position number of the cell at x, y on a page: (y div 80 + 6 page) 3 + x div 58 - 17.
int appNumberAt(int x, int y, int page);

// A drop of a dragged tile on the page shown: the tile at `origin` takes the cell at
// `target` (a cell's top-left) and those between move one cell towards the gap; a target
// after the last application cell of the page means that cell. `tiles` are the
// application tiles in order, the add tile left out. Only tiles of `curPage` move and
// pages never change; `origin` is pulled back to the last cell when it lies after it.
// Answers the indexes of the tiles that moved, the dragged one included.
QList<int> moveTileTo(QVector<TilePlace> &tiles, int curPage, const QPoint &target, QPoint &origin);

// The gap a removed tile leaves, closed: later tiles of its page move one cell back,
// tiles of later pages too, the first of each later page onto the last cell of the page
// before. `tiles` are all tiles, the add tile included.
struct GapClosed
{
    int removed = -1;       // index of the tile at the removed cell, -1 when none
    QList<int> moved;
};
GapClosed closeGap(QVector<TilePlace> &tiles, int page, const QPoint &removedPos);

}

#endif
