// Rearranging by drag and drop and closing the gap of a removed tile, over the cells
// alone: the page applies the results to its tiles.
#include "desktop/AppGrid.h"

namespace AppGrid {

namespace {

// Tile corners of the outermost columns and rows, matching cellPos: 58 * 1 - 33 = 25, 58 * 3 - 33
// = 141, 80 * 0 + 6 = 6 and 80 * 5 + 6 = 406. They must change together with it.
const int AppGridFirstX = 25;
const int AppGridLastX = 141;
const int AppGridTopY = 6;
const int AppGridBottomY = 406;

// One cell back in reading order, within a page.
QPoint appGridCellBack(const QPoint &pos)
{
    return pos.x() == AppGridFirstX ? QPoint(AppGridLastX, pos.y() - CellHeight)
                                    : QPoint(pos.x() - CellWidth, pos.y());
}

// One cell on in reading order, within a page.
QPoint appGridCellOn(const QPoint &pos)
{
    return pos.x() == AppGridLastX ? QPoint(AppGridFirstX, pos.y() + CellHeight)
                                   : QPoint(pos.x() + CellWidth, pos.y());
}

// The number is worked out from the tile's page, so a tile that changes page needs its new page
// set before this call.
void appGridPlace(QVector<TilePlace> &tiles, int index, const QPoint &pos, QList<int> &moved)
{
    TilePlace &tile = tiles[index];
    tile.pos = pos;
    tile.appNum = appNumberAt(pos.x(), pos.y(), tile.page);
    moved << index;
}

}

// Columns change at x = 33 + 58n: x = 90 gives the left edge 25, x = 91 gives 83.
QRect cellRect(const QPoint &point)
{
    return QRect(((point.x() - 33) / CellWidth) * CellWidth + 25, (point.y() / CellHeight) * CellHeight + 6,
                 CellWidth, CellHeight);
}

// Agrees with appNumOf for a cell's corner: cell 5 of page 2 stands at (83, 86), which gives (1 +
// 12) * 3 + 1 - 17 = 23, the same as 18 + 5.
int appNumberAt(int x, int y, int page)
{
    return (y / CellHeight + 6 * page) * Columns + x / CellWidth - 17;
}

QList<int> moveTileTo(QVector<TilePlace> &tiles, int curPage, const QPoint &target, QPoint &origin)
{
    QList<int> moved;
    const int apps = tiles.size();
    const int lastOnPage = qMin(TilesPerPage * curPage, apps);
    // A remainder of 0 means a full page. With 20 tiles, page 1 ends at cell 18 and page 2 at cell
    // 2.
    const int lastCell = lastOnPage % TilesPerPage == 0 ? TilesPerPage : lastOnPage % TilesPerPage;
    const QPoint last = cellPos(lastCell);
    const int tx = qMin(target.x(), AppGridLastX);
    const int ty = target.y();
    if (origin.y() == last.y() && origin.x() > last.x())
        origin.setX(last.x());
    const int sx = origin.x();
    const int sy = origin.y();
    if (apps <= 0 || (tx == sx && ty == sy))
        return moved;

    int dragged = -1;
    for (int i = 0; i < apps && dragged < 0; ++i) {
        if (tiles.at(i).page == curPage && tiles.at(i).pos == origin)
            dragged = i;
    }
    // Nothing stands where the drag began: moving the others would leave a hole.
    if (dragged < 0)
        return moved;

    // Forward means later in reading order: a lower row, or the same row further right.
    const bool forward = ty > sy || (ty == sy && tx > sx);
    for (int i = 0; i < apps; ++i) {
        if (i == dragged || tiles.at(i).page != curPage)
            continue;
        const int x = tiles.at(i).pos.x();
        const int y = tiles.at(i).pos.y();
        bool shifts = false;
        // Dragging cell 2 to cell 5 shifts cells 3, 4 and 5 back to 2, 3 and 4, which frees cell 5
        // for the dragged tile. Backward drags mirror this, moving tiles one cell on.
        if (forward && ty > sy)
            shifts = (y > sy && y < ty) || (y == sy && x > sx) || (y == ty && x <= tx);
        else if (forward)
            shifts = y == sy && x >= sx && x <= tx;
        else if (ty == sy)
            shifts = y == sy && x >= tx && x <= sx;
        else
            shifts = (y > ty && y < sy) || (y == ty && x >= tx) || (y == sy && x <= sx);
        if (shifts)
            appGridPlace(tiles, i, forward ? appGridCellBack(tiles.at(i).pos) : appGridCellOn(tiles.at(i).pos), moved);
    }
    // With two tiles on the page, dragging the first to cell 6 moves the second to cell 1 and puts
    // the dragged one in cell 2, so no empty cell is left between them.
    const bool pastLast = last.y() < ty || (last.y() == ty && last.x() < tx);
    appGridPlace(tiles, dragged, forward && pastLast ? last : QPoint(tx, ty), moved);
    return moved;
}

GapClosed closeGap(QVector<TilePlace> &tiles, int page, const QPoint &removedPos)
{
    GapClosed result;
    const int px = removedPos.x();
    const int py = removedPos.y();
    // Each tile's new place depends only on its own old one, so one pass is enough in whatever
    // order the tiles stand. The removed tile stays in the vector, and its index is reported.
    for (int i = 0; i < tiles.size(); ++i) {
        TilePlace &tile = tiles[i];
        const int x = tile.pos.x();
        const int y = tile.pos.y();
        if (tile.page == page) {
            if (y == py && x == px) {
                if (result.removed < 0)
                    result.removed = i;
            } else if (y > py || (y == py && x > px)) {
                appGridPlace(tiles, i, appGridCellBack(tile.pos), result.moved);
            }
        } else if (tile.page > page) {
            // A plain step back from the first cell would give y = 6 - 80 = -74. The tile goes to
            // the previous page instead: number 19 on page 2 becomes 18 on page 1.
            if (x == AppGridFirstX && y == AppGridTopY) {
                tile.page -= 1;
                appGridPlace(tiles, i, QPoint(AppGridLastX, AppGridBottomY), result.moved);
            } else {
                appGridPlace(tiles, i, appGridCellBack(tile.pos), result.moved);
            }
        }
    }
    return result;
}

}
