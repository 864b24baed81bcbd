// The selection frame that the base body of paint draws around a selected item.
#include "board/ezPaint.h"

#include "board/BoardView.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace {
// Media, Flash, multiple selection and office items: no clone handle, no rotation.
bool isFixedKind(int type)
{
    return type == 421 || type == 422 || type == 428 || type == 434;
}

// Type 428 is a fixed kind too but is left out here, so a multiple selection gets the plain menu
// icon.
bool isLinkedFileKind(int type)
{
    return type == 421 || type == 422 || type == 434;
}

// Types 421, 422, 428 and 434 are fixed kinds as well. Types 400, 427 and 432 lose only this
// handle and still get a clone icon and the rotation line.
bool showsZoomHandle(int type)
{
    switch (type) {
    case 400: case 421: case 422: case 427: case 428: case 432: case 434:
        return false;
    default:
        return true;
    }
}

QPixmap icon(const QString &path)
{
    QPixmap pixmap;
    // The resource path is the cache key, so a repaint loads the image again only after the cache
    // has dropped its entry.
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

// An empty result tells paint to leave the handle out. Type 432 is tested before cloneArmed, so
// arming the clone never changes its icon.
QString cloneIcon(int type, bool cloneArmed)
{
    if (isFixedKind(type))
        return QString();
    if (type == 432)
        return QStringLiteral(":/images/editimage/edit_reedit.png");
    if (cloneArmed)
        return QStringLiteral(":/images/editimage/edit_clone_p_or_h.png");
    return QStringLiteral(":/images/editimage/edit_clone.png");
}

QString menuIcon(int type)
{
    if (isLinkedFileKind(type))
        return QStringLiteral(":/images/editimage/edit_openfile.png");
    if (type == 432)
        return QStringLiteral(":/images/editimage/edit_PaintReview.png");
    return QStringLiteral(":/images/editimage/edit_menu.png");
}
}

void ezPaint::paint(QPainter *painter, int dx, int dy)
{
    if (!m_selected || m_deleted || m_rerunning)
        return;
    const BoardView &view = boardView();
    const QColor frameColour = m_locked ? QColor(Qt::red) : QColor(48, 48, 48);
    // The frame points and handle rectangles are drawn unshifted below, so this one translation
    // places them all. The restore at the end gives the caller back its own transform, pen and
    // brush.
    painter->save();
    painter->translate(dx, dy);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(frameColour, 3, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    if (!isFixedKind(m_typeCode))
        painter->drawLine(m_framePoints[FrameRotateHandle], m_framePoints[FrameTopMiddle]);
    painter->setPen(QPen(frameColour, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->drawPolygon(QPolygon({m_framePoints[FrameTopLeft], m_framePoints[FrameTopRight],
                                   m_framePoints[FrameBottomRight], m_framePoints[FrameBottomLeft]}));
    // The black outline and the solid brush serve the rotation ellipse in m_handleRects[4]; the
    // pixmaps drawn in between use neither.
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(QBrush(frameColour, Qt::SolidPattern));

    const QString clone = cloneIcon(m_typeCode, m_cloneArmed);
    if (!clone.isEmpty())
        painter->drawPixmap(m_handleRects[0], icon(clone));
    if (view.canDeleteSelection())
        painter->drawPixmap(m_handleRects[1], icon(QStringLiteral(":/images/editimage/edit_deleter.png")));
    if (view.selectionResizeKind() != 0 && showsZoomHandle(m_typeCode))
        painter->drawPixmap(m_handleRects[2], icon(QStringLiteral(":/images/editimage/edit_zoom.png")));
    painter->drawPixmap(m_handleRects[3], icon(menuIcon(m_typeCode)));
    if (!isFixedKind(m_typeCode))
        painter->drawEllipse(m_handleRects[4]);
    painter->restore();
}
