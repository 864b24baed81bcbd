// Rearranging the role desktop: a tile dragged onto another cell takes it and the
// tiles between shift one cell along.
#include "desktop/myDesktop.h"

#include "desktop/DeskGrid.h"
#include "desktop/myDeskButton.h"

#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {
// Must stay equal to the format that myDeskButton::mouseMoveEvent puts on its drag; with any other
// format the page refuses the drop.
const QString myDesktopTileMime = QStringLiteral("image/app-pic");
}

QRect myDesktop::cellRect(const QPoint &point) const
{
    return deskCellRect(point);
}

void myDesktop::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends moves only to a widget that took the enter.
    dragMoveEvent(event);
}

void myDesktop::dragMoveEvent(QDragMoveEvent *event)
{
    const QRect cell = cellRect(event->pos());
    // Covers the old and the new cell, so one repaint clears the former and draws the latter.
    const QRect area = m_highlight.united(cell);
    if (event->mimeData()->hasFormat(myDesktopTileMime)) {
        m_highlight = cell;
        // The first move of a drag fixes the cell the tile came from; later moves only shift the
        // highlight. It stays fixed until the drop or until the tile calls releaseDragOrigin.
        if (!m_dragOrigin.captured) {
            m_dragOrigin.x = qMin(cell.left(), DeskGrid::LastColumn);
            m_dragOrigin.y = cell.top();
            m_dragOrigin.captured = true;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        m_highlight = QRect();
        event->ignore();
    }
    update(area);
}

void myDesktop::dragLeaveEvent(QDragLeaveEvent *event)
{
    // The repaint is requested before the rectangle is cleared. The origin stays captured, so a
    // drag that leaves and comes back still starts from its first cell.
    update(m_highlight);
    m_highlight = QRect();
    event->accept();
}

void myDesktop::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(myDesktopTileMime)) {
        m_highlight = QRect();
        event->ignore();
        return;
    }
    // The target is the highlighted cell of the last move, so the highlight may be cleared only
    // after this call.
    moveTileTo();
    m_highlight = QRect();
    update(cellRect(event->pos()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_dragOrigin.captured = false;
}

void myDesktop::moveTileTo()
{
    QList<QPoint> places;
    places.reserve(m_tiles.size());
    for (const myDeskButton *tile : qAsConst(m_tiles))
        places << tile->gridPos();
    const QList<QPoint> moved =
        deskMoveTiles(places, QPoint(m_dragOrigin.x, m_dragOrigin.y), m_highlight.topLeft());
    // The result is matched to the tiles by index. Grid position and widget position change
    // together, because writeToDatabase later saves the grid position; nothing is stored here.
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (moved.at(i) == places.at(i))
            continue;
        m_tiles.at(i)->setGridPos(moved.at(i).x(), moved.at(i).y());
        m_tiles.at(i)->move(moved.at(i));
    }
}
