// A full redraw of a page of pen strokes, spread over the cores: the page is cut into
// bands, each painted by its own painter clipped to it, with the strokes that reach it.
// Pen strokes paint from their own pictures and touch nothing shared, so bands can be
// painted at once; pages holding anything else are drawn on the GUI thread as before.
#include "board/ezCanvas.h"

#include "board/ItemPaintBounds.h"
#include "board/ItemTypeCodes.h"
#include "board/ReleaseLayer.h"
#include "board/ezPaint.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace {
// Below this many items a single painter is quicker than handing out bands.
const int MinItemsForBands = 256;

bool paintsOnAnyThread(const ezPaint *item)
{
    return item && item->typeCode() == PenStrokeType && !item->hasMask()
           && item->erasedRects().isEmpty() && item->linkText().isEmpty();
}

QThreadPool &bandPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
        qAddPostRoutine([] { bandPool().waitForDone(); });
        return p;
    }();
    return *pool;
}
}

bool ezCanvas::composeInBands(const QList<ezPaint *> &items)
{
    if (items.size() < MinItemsForBands || background().isNull()
        || QThread::idealThreadCount() < 2)
        return false;
    for (const ezPaint *item : items) {
        if (!paintsOnAnyThread(item))
            return false;
    }
    QImage page = background().toImage();
    uchar *bits = page.bits();
    if (!bits)
        return false;
    const int width = page.width();
    const int height = page.height();
    const int stride = page.bytesPerLine();
    const QImage::Format format = page.format();
    const int bandCount = qBound(1, QThread::idealThreadCount() * 2, height);
    QSemaphore done;
    for (int b = 0; b < bandCount; ++b) {
        const int top = height * b / bandCount;
        const QRect band(0, top, width, height * (b + 1) / bandCount - top);
        const QSize size = m_size;
        bandPool().start(QRunnable::create([&items, &done, bits, width, height, stride,
                                            format, band, size] {
            // A painter of its own on the shared pixels, kept to its band.
            QImage view(bits, width, height, stride, format);
            {
                QPainter painter(&view);
                setCanvasHints(&painter);
                painter.setClipRect(band);
                for (ezPaint *item : items) {
                    if (itemPaintBounds(item, size).intersects(band))
                        drawItem(item, &painter, 0, 0);
                }
            }
            done.release();
        }));
    }
    done.acquire(bandCount);
    assignLayer(m_composedLayer, QPixmap::fromImage(std::move(page)));
    return true;
}
