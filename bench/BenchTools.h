#ifndef BENCHTOOLS_H
#define BENCHTOOLS_H

// What the teaching-tool benchmarks share: the board size (full screen, or tiny), a
// left-button pointer event and a page with lines all over it to draw the tools over.
#include "bench/BenchBoard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace BenchSupport {

inline int toolBoardWidth()
{
    return tiny() ? 320 : 1920;
}

inline int toolBoardHeight()
{
    return tiny() ? 240 : 1080;
}

inline QMouseEvent toolMouse(QEvent::Type type, int x, int y)
{
    const QPointF p(x, y);
    return QMouseEvent(type, p, p, p, Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                       Qt::NoModifier);
}

inline QMouseEvent toolMouse(QEvent::Type type, QPoint at)
{
    return toolMouse(type, at.x(), at.y());
}

inline QPixmap toolPage()
{
    const int w = toolBoardWidth();
    const int h = toolBoardHeight();
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < 40; ++i)
        p.drawLine(i * 40, 0, w - i * 20, h);
    return QPixmap::fromImage(image);
}

}

#endif
