// The drawing surface's state: construction, the items it shows and the drawing order.
#include "board/ezCanvas.h"

#include "board/BoardItemOrder.h"
#include "board/ezPaint.h"
#include "main/ProgramGlobals.h"

#include <QDataStream>
#include <QPainter>

ezCanvas::ezCanvas()
    : m_size(qMax(ScreenWidth, 0), qMax(ScreenHeight, 0))
{
}

void ezCanvas::ensureLayers() const
{
    // Whoever uses the layers sees them as a render in place would have left them; the
    // kept picture is not shown any more once they are used.
    auto *self = const_cast<ezCanvas *>(this);
    if (m_pendingRender)
        self->finishPendingRender();
    else if (m_showingPicture)
        self->dropPendingRender();
    if (m_layersMade)
        return;
    m_layersMade = true;
    if (!m_size.isEmpty()) {
        m_drawingLayer = QPixmap(m_size);
        m_drawingLayer.fill(Qt::gray);
    }
    m_composedLayer = m_drawingLayer;
    m_upperImage = transparentImage();
    m_inkImage = transparentImage();
    makeEraseBuffers(m_size.width(), m_size.height());
}

ezCanvas::~ezCanvas()
{
    dropPendingRender();
}

void ezCanvas::showPicture(const QImage &picture)
{
    dropPendingRender();
    if (picture.isNull() || picture.size() != m_size)
        return;
    m_shownPicture = picture;
    m_showingPicture = true;
    if (m_repaint)
        m_repaint(true);
}

void setCanvasHints(QPainter *painter)
{
    painter->setRenderHints(QPainter::RenderHints(15));
}

QImage ezCanvas::transparentImage(QImage::Format format) const
{
    if (m_size.isEmpty())
        return QImage();
    QImage image(m_size, format);
    image.fill(0);
    return image;
}

void ezCanvas::setCurrentItem(ezPaint *item)
{
    m_currentItem = item;
    m_selectedItem = nullptr;
}

void ezCanvas::setSelectedItem(ezPaint *item)
{
    m_selectedItem = item;
    m_currentItem = nullptr;
}

void ezCanvas::setGhostItem(ezPaint *item)
{
    m_ghostItem = item;
}

void ezCanvas::setOverlay(ezTools *tool)
{
    m_toolOverlay = tool;
    m_compassOverlay = nullptr;
}

void ezCanvas::setCompassOverlay(jhTool *compass)
{
    m_compassOverlay = compass;
    m_toolOverlay = nullptr;
}

void ezCanvas::clearOverlay()
{
    m_toolOverlay = nullptr;
    m_compassOverlay = nullptr;
}

void ezCanvas::addItem(ezPaint *item)
{
    m_lastAddedItem = item;
    BoardItemOrder.append(item);
    ++m_itemCount;
}

void ezCanvas::addCommittedItem(ezPaint *item)
{
    m_lastAddedItem = item;
    PanelItemOrder.append(item);
    ++m_itemCount;
}

void ezCanvas::addItems(const QList<ezPaint *> &items)
{
    if (items.isEmpty())
        return;
    BoardItemOrder.append(items);
    m_lastAddedItem = items.last();
}

int ezCanvas::removeItem(ezPaint *item)
{
    const int position = BoardItemOrder.indexOf(item);
    if (position >= 0)
        BoardItemOrder.removeAt(position);
    return position;
}

QVector<int> ezCanvas::removeItems(const QList<ezPaint *> &items)
{
    QVector<int> positions;
    positions.reserve(items.size());
    for (ezPaint *item : items)
        positions.append(BoardItemOrder.indexOf(item));
    for (ezPaint *item : items)
        BoardItemOrder.removeAll(item);
    return positions;
}

void ezCanvas::writeOrder(QDataStream &out) const
{
    out << qint32(m_orderSnapshot.size());
    // A hole in the order is written as an id no item has, which reading skips.
    for (const ezPaint *item : m_orderSnapshot)
        out << qint32(item ? item->itemId() : -1);
}

void ezCanvas::readOrder(QDataStream &in, const QList<ezPaint *> &storeItems)
{
    // The kept picture on show is the page being read: it stays until its render.
    const QImage shown = m_showingPicture ? m_shownPicture : QImage();
    clear();
    if (!shown.isNull()) {
        m_shownPicture = shown;
        m_showingPicture = true;
    }
    qint32 count = 0;
    in >> count;
    // A count larger than the record ends the loop at the stream's end, not after it.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 index = -1;
        in >> index;
        if (in.status() != QDataStream::Ok || index < 0 || index >= storeItems.size())
            continue;
        ezPaint *item = storeItems.at(index);
        if (!item)
            continue;
        m_lastAddedItem = item;
        BoardItemOrder.append(item);
        ++m_itemCount;
    }
}
