// Rearranging tiles by drag and drop within the page shown: the handlers keep the
// highlighted cell and the drag's origin and apply what the grid rules work out.
#include "desktop/MyAppWin.h"

#include "desktop/AppGrid.h"
#include "desktop/MenuButton.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVector>

namespace {

const char *const MyAppWinDragFormat = "image/app-pic";
const int MyAppWinDragLastX = 141;

bool myAppWinDragCarriesTile(const QMimeData *data)
{
    return data && data->hasFormat(QLatin1String(MyAppWinDragFormat));
}

}

void MyAppWin::dragEnterEvent(QDragEnterEvent *event)
{
    if (myAppWinDragCarriesTile(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void MyAppWin::dragMoveEvent(QDragMoveEvent *event)
{
    const QRect cell = AppGrid::cellRect(event->pos());
    const QRect area = m_highlight.united(cell);
    if (!myAppWinDragCarriesTile(event->mimeData())) {
        m_highlight = QRect();
        event->ignore();
    } else {
        m_highlight = cell;
        if (!m_originCaptured) {
            m_dragOrigin = QPoint(qMin(cell.left(), MyAppWinDragLastX), cell.top());
            m_originCaptured = true;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    update(area);
}

void MyAppWin::dragLeaveEvent(QDragLeaveEvent *event)
{
    // The origin stays: a drag that comes back still starts from its own tile.
    update(m_highlight);
    m_highlight = QRect();
    event->accept();
}

void MyAppWin::dropEvent(QDropEvent *event)
{
    if (!myAppWinDragCarriesTile(event->mimeData())) {
        m_highlight = QRect();
        event->ignore();
        return;
    }
    moveTileTo();
    m_highlight = QRect();
    update(AppGrid::cellRect(event->pos()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
    releaseDragOrigin();
}

void MyAppWin::moveTileTo()
{
    const int apps = m_appIds.size() - 1;
    if (apps <= 0 || !m_originCaptured || m_highlight.isNull())
        return;
    QVector<AppGrid::TilePlace> places;
    places.reserve(apps);
    for (int i = 0; i < apps; ++i) {
        const MenuButton *tile = m_tiles.value(m_appIds.at(i));
        places.append(tile ? AppGrid::TilePlace{tile->page(), tile->pos(), tile->appNum()} : AppGrid::TilePlace{0, {}, 0});
    }
    const QList<int> moved = AppGrid::moveTileTo(places, m_curPage, m_highlight.topLeft(), m_dragOrigin);
    for (int index : moved) {
        if (MenuButton *tile = m_tiles.value(m_appIds.at(index)))
            tile->setPlace(places.at(index).page, places.at(index).pos, places.at(index).appNum);
    }
    // A new order is kept at once: a logout would otherwise drop it with the tiles.
    if (!moved.isEmpty())
        writeToDatabase();
}
