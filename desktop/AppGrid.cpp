#include "desktop/AppGrid.h"

namespace AppGrid {

QPoint cellPos(int cell)
{
    // Truncating division and remainder as the stored positions were made with, so an
    // out-of-range cell lands where it always did.
    const int column = (cell - 1) % Columns + 1;
    const int row = (cell - 1) / Columns;
    return QPoint(CellWidth * column - 33, CellHeight * row + 6);
}

int cellOf(int appNum, int page)
{
    return appNum - TilesPerPage * (page - 1);
}

int appNumOf(int page, int cell)
{
    return TilesPerPage * (page - 1) + cell;
}

int pageOf(int appNum)
{
    return (appNum + TilesPerPage - 1) / TilesPerPage;
}

int pageCount(int tiles)
{
    return tiles <= 0 ? 1 : pageOf(tiles);
}

Cell cellAfter(int apps)
{
    Cell cell;
    cell.page = apps / TilesPerPage + 1;
    cell.pos = QPoint((apps % Columns) * CellWidth + 25, ((apps % TilesPerPage) / Columns) * CellHeight + 6);
    return cell;
}

}
