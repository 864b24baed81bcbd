#ifndef APPGRID_H
#define APPGRID_H

#include <QPoint>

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

}

#endif
