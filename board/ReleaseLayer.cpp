#include "board/ReleaseLayer.h"

#include <QImage>
#include <QPixmap>
#include <QRunnable>
#include <QThreadPool>

#include <utility>

namespace {
// Below a quarter of a megapixel freeing is cheap.
const qint64 MinPixelsFreedAside = 1 << 18;
}

void assignLayer(QPixmap &target, const QPixmap &value)
{
    if (!target.isDetached() || qint64(target.width()) * target.height() < MinPixelsFreedAside) {
        target = value;
        return;
    }
    // The image shares the pixmap's pixels, so they outlive the pixmap until the worker
    // drops it.
    QImage pixels = target.toImage();
    target = value;
    QThreadPool::globalInstance()->start(QRunnable::create([pixels = std::move(pixels)] {}));
}
