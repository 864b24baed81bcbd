// A full redraw of a page of pen strokes, spread over the cores: the page is cut into
// bands, each painted by its own painter clipped to it, with the strokes that reach it.
// Pen strokes paint from their own pictures and touch nothing shared, so bands can be
// painted at once; pages holding anything else are drawn on the GUI thread as before.
//
// A page shown from its kept picture is rendered the same way while the GUI thread goes
// on. Those bands draw copies of the strokes' pictures taken when the render started,
// never the items themselves, which the teacher may change or delete meanwhile.
#include "board/ezCanvas.h"

#include "board/BoardItemOrder.h"
#include "board/ItemPaintBounds.h"
#include "board/ItemTypeCodes.h"
#include "board/ReleaseLayer.h"
#include "board/ezPaint.h"
#include "items/Pencil.h"
#include "platform/LargeImage.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPainter>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

// One item of a band render: a picture drawn at a point, or, when the GUI thread waits
// for the render, the item itself.
struct CanvasBandOp
{
    QRect bounds;
    QPoint at;
    QImage picture;
    ezPaint *item = nullptr;
};

struct CanvasBandJob
{
    QImage page;   // the render, on the background or on its band's copy of it
    uchar *bits = nullptr;
    // When set, each band first copies its rows of it into the page.
    QImage background;
    std::vector<CanvasBandOp> ops;
    int bandCount = 0;
    bool failed = false;
    std::atomic<bool> cancelled{false};
    std::atomic<int> bandsLeft{0};
    // Released once by the job's start and once by each band.
    QSemaphore done;
    // Called on the pool when the last band is painted (background renders only).
    std::function<void()> finished;
};

namespace {
// Below this many items a single painter is quicker than handing out bands.
const int MinItemsForBands = 256;
// A dropped render stops within this many items of a band.
const int BandCancelStride = 64;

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

// The items as band operations; false when one of them cannot be painted in bands, or,
// with detached set, only by the item itself. A plain stroke paints its picture at its
// top-left point and a deleted one paints nothing: the copies do the same.
bool canvasBandOps(const QList<ezPaint *> &items, const QSize &size, bool detached,
                   std::vector<CanvasBandOp> &ops)
{
    ops.reserve(size_t(items.size()));
    for (ezPaint *item : items) {
        if (!paintsOnAnyThread(item))
            return false;
        CanvasBandOp op;
        op.bounds = itemPaintBounds(item, size);
        const auto *pencil = dynamic_cast<const Pencil *>(item);
        if (pencil && item->angle() == 0) {
            if (item->isDeleted())
                continue;
            op.at = item->topLeft();
            op.picture = pencil->paintedPicture();
        } else if (detached) {
            return false;
        } else {
            op.item = item;
        }
        ops.push_back(std::move(op));
    }
    return true;
}

// Pixels for the page, laid out as the background's own detach would lay them, in memory
// mapped a huge page at a time (its two thousand small page faults were a fair part of a
// page show); null when that layout cannot be had.
QImage canvasBlankLike(const QImage &source)
{
    if (source.depth() != 32)
        return QImage();
    QImage blank = LargeImage::make(source.size(), source.format());
    if (blank.isNull() || blank.bytesPerLine() != source.bytesPerLine())
        return QImage();
    blank.setDevicePixelRatio(source.devicePixelRatio());
    blank.setDotsPerMeterX(source.dotsPerMeterX());
    blank.setDotsPerMeterY(source.dotsPerMeterY());
    blank.setOffset(source.offset());
    blank.setColorSpace(source.colorSpace());
    return blank;
}

// The page's own pixels, which every band paints into.
bool canvasPreparePage(CanvasBandJob &job)
{
    if (!job.page.isNull() && !job.page.isDetached()) {
        // The background's copy is spread over the bands too.
        QImage blank = canvasBlankLike(job.page);
        if (!blank.isNull()) {
            job.background = std::move(job.page);
            job.page = std::move(blank);
        }
    }
    job.bits = job.page.isNull() ? nullptr : job.page.bits();
    job.failed = job.bits == nullptr;
    return !job.failed;
}

void canvasPaintBand(const CanvasBandJob &job, const QRect &band)
{
    if (!job.background.isNull()) {
        const qsizetype line = job.page.bytesPerLine();
        memcpy(job.bits + band.top() * line, job.background.constBits() + band.top() * line,
               size_t(band.height() * line));
    }
    // A painter of its own on the shared pixels, kept to its band.
    QImage view(job.bits, job.page.width(), job.page.height(), job.page.bytesPerLine(),
                job.page.format());
    QPainter painter(&view);
    setCanvasHints(&painter);
    painter.setClipRect(band);
    int n = 0;
    for (const CanvasBandOp &op : job.ops) {
        if (++n % BandCancelStride == 0 && job.cancelled.load(std::memory_order_relaxed))
            return;
        if (!op.bounds.intersects(band))
            continue;
        if (op.item)
            ezCanvas::drawItem(op.item, &painter, 0, 0);
        else
            painter.drawImage(op.at, op.picture);
    }
}

void canvasStartBands(const std::shared_ptr<CanvasBandJob> &job)
{
    const int width = job->page.width();
    const int height = job->page.height();
    for (int b = 0; b < job->bandCount; ++b) {
        const int top = height * b / job->bandCount;
        const QRect band(0, top, width, height * (b + 1) / job->bandCount - top);
        bandPool().start(QRunnable::create([job, band] {
            canvasPaintBand(*job, band);
            const bool last = job->bandsLeft.fetch_sub(1) == 1;
            job->done.release();
            if (last && job->finished)
                job->finished();
        }));
    }
    job->done.release();
}

int canvasBandCount(int height)
{
    return qBound(1, QThread::idealThreadCount() * 2, height);
}

bool canvasBandsPossible(const QList<ezPaint *> &items, const QPixmap &background)
{
    return items.size() >= MinItemsForBands && !background.isNull()
           && QThread::idealThreadCount() >= 2;
}
}

bool ezCanvas::composeInBands(const QList<ezPaint *> &items)
{
    if (!canvasBandsPossible(items, background()))
        return false;
    auto job = std::make_shared<CanvasBandJob>();
    if (!canvasBandOps(items, m_size, false, job->ops))
        return false;
    job->page = background().toImage();
    if (!canvasPreparePage(*job))
        return false;
    job->bandCount = canvasBandCount(job->page.height());
    job->bandsLeft = job->bandCount;
    canvasStartBands(job);
    job->done.acquire(job->bandCount + 1);
    assignLayer(m_composedLayer, QPixmap::fromImage(std::move(job->page)));
    return true;
}

bool ezCanvas::startRenderInBands(const QList<ezPaint *> &items)
{
    if (!canvasBandsPossible(items, background()) || !QCoreApplication::instance())
        return false;
    auto job = std::make_shared<CanvasBandJob>();
    if (!canvasBandOps(items, m_size, true, job->ops))
        return false;
    job->page = background().toImage();
    job->bandCount = canvasBandCount(job->page.height());
    job->bandsLeft = job->bandCount;
    m_renderTicket = std::make_shared<int>(0);
    const std::weak_ptr<int> ticket = m_renderTicket;
    job->finished = [this, ticket] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, ticket] {
                // The ticket lives only while this render is the surface's pending one.
                if (!ticket.lock())
                    return;
                finishPendingRender();
                if (m_repaint)
                    m_repaint(false);
            },
            Qt::QueuedConnection);
    };
    m_pendingRender = job;
    // The page's own copy of the background is made on the pool too.
    bandPool().start(QRunnable::create([job] {
        if (job->cancelled || !canvasPreparePage(*job)) {
            job->done.release(job->bandCount + 1);
            if (job->failed && job->finished)
                job->finished();
            return;
        }
        canvasStartBands(job);
    }));
    return true;
}

void ezCanvas::finishPendingRender()
{
    if (!m_pendingRender)
        return;
    const std::shared_ptr<CanvasBandJob> job = std::move(m_pendingRender);
    m_pendingRender.reset();
    m_renderTicket.reset();
    job->done.acquire(job->bandCount + 1);
    m_showingPicture = false;
    m_shownPicture = QImage();
    installRender(job->failed ? QImage() : std::move(job->page));
}

void ezCanvas::dropPendingRender()
{
    m_showingPicture = false;
    m_shownPicture = QImage();
    if (!m_pendingRender)
        return;
    // The bands stop soon; they own what they read and write, so nothing waits for them.
    m_pendingRender->cancelled = true;
    m_pendingRender.reset();
    m_renderTicket.reset();
}

void ezCanvas::installRender(QImage page)
{
    forgetComposition();
    if (page.isNull()) {
        // No pixels could be had for the render on the pool.
        assignLayer(m_composedLayer, background());
        drawItemsOnto(&m_composedLayer, BoardItemOrder);
    } else {
        assignLayer(m_composedLayer, QPixmap::fromImage(std::move(page)));
    }
    clearUpperImage();
    assignLayer(m_drawingLayer, m_composedLayer);
    m_composedFull = m_drawingFull = true;
}
