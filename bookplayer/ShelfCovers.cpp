/*
 * Composes framed cover icons and caches them by file path, together with the size and time the
 * file had. prepare() splits the work among threads and blocks until they finish; prepareLater()
 * gives it to a pool, whose results come back as queued calls on this object's thread. Worker
 * threads handle QImage only, while the cache, the queued set and the QPixmap conversion stay with
 * the object's thread, so no lock is needed. QPixmap also ties this object to the GUI thread.
 */
#include "bookplayer/ShelfCovers.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace {
const QRect ShelfCoverRect(0, 9, 94, 137);

QImage shelfCoverPicture(const QString &coverFile, const QImage &noCover)
{
    if (QFileInfo(coverFile).isFile()) {
        // Decoding straight to the frame's size lets the decoder skip most of the work.
        QImageReader reader(coverFile);
        reader.setScaledSize(ShelfCoverRect.size());
        const QImage cover = reader.read();
        if (!cover.isNull())
            return cover;
    }
    return noCover;
}
}

ShelfCovers::ShelfCovers(QObject *parent)
    : QObject(parent)
    , m_frame(QStringLiteral(":/images/define.png"))
    , m_noCover(QStringLiteral(":/images/doc.png"))
{
    // If the frame picture fails to load, a transparent one takes its place, because compose()
    // needs a real image to paint on.
    if (m_frame.isNull()) {
        m_frame = QImage(105, 143, QImage::Format_ARGB32_Premultiplied);
        m_frame.fill(Qt::transparent);
    }
    m_emptyFrame = QIcon(QPixmap::fromImage(m_frame));
}

ShelfCovers::~ShelfCovers()
{
    // Jobs not yet started are dropped and running ones are waited for, since they hold this
    // pointer. Results already posted to this object are discarded when QObject is destroyed.
    m_pool.clear();
    m_pool.waitForDone();
}

QImage ShelfCovers::compose(const QImage &frame, const QImage &noCover, const QString &coverFile)
{
    // Painting goes to a converted copy, so the shared frame stays unchanged for the next cover.
    QImage image = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(ShelfCoverRect, shelfCoverPicture(coverFile, noCover));
    return image;
}

bool ShelfCovers::known(const QString &coverFile) const
{
    const auto it = m_cache.constFind(coverFile);
    if (it == m_cache.constEnd())
        return false;
    const QFileInfo info(coverFile);
    // An absent file is remembered with size -1, so its no-cover icon stays valid until the file
    // appears. An existing file must match in both size and time, or it is decoded again.
    return info.exists() ? it->size == info.size() && it->modified == info.lastModified() : it->size < 0;
}

void ShelfCovers::remember(const QString &coverFile, const QImage &image)
{
    const QFileInfo info(coverFile);
    Entry entry;
    entry.size = info.exists() ? info.size() : -1;
    entry.modified = info.exists() ? info.lastModified() : QDateTime();
    entry.icon = QIcon(QPixmap::fromImage(image));
    m_cache.insert(coverFile, entry);
}

void ShelfCovers::prepare(const QStringList &coverFiles)
{
    QStringList missing;
    QSet<QString> listed;
    for (const QString &file : coverFiles) {
        if (!listed.contains(file) && !known(file))
            missing << file;
        listed.insert(file);
    }
    if (missing.isEmpty())
        return;
    std::vector<QImage> images(size_t(missing.size()));
    // One worker for up to 7 covers, one more for every 8, limited by the processor's threads: 20
    // covers give 20 / 8 + 1 = 3. Worker 0 then takes covers 0, 3, 6 and so on, so no two threads
    // write the same slot of images.
    const int workers = std::max(1, std::min(QThread::idealThreadCount(), int(missing.size() / 8) + 1));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (int i = w; i < missing.size(); i += workers)
                images[size_t(i)] = compose(m_frame, m_noCover, missing.at(i));
        });
    }
    // The threads use local variables by reference, so they must end before the results are read
    // and before this method returns.
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < missing.size(); ++i) {
        // A cover also waiting in the pool stops counting as pending here, though its job still
        // runs and announces it later.
        m_queued.remove(missing.at(i));
        remember(missing.at(i), images[size_t(i)]);
    }
}

void ShelfCovers::prepareLater(const QStringList &coverFiles)
{
    for (const QString &file : coverFiles) {
        if (m_queued.contains(file) || known(file))
            continue;
        m_queued.insert(file);
        const QImage frame = m_frame;
        const QImage noCover = m_noCover;
        m_pool.start(QRunnable::create([this, file, frame, noCover] {
            const QImage image = compose(frame, noCover, file);
            // The queued call runs in this object's event loop, not on the pool thread. The icon
            // is stored before coverReady is emitted, so a slot that calls icon() already gets the
            // new cover.
            QMetaObject::invokeMethod(
                this,
                [this, file, image] {
                    m_queued.remove(file);
                    remember(file, image);
                    emit coverReady(file);
                },
                Qt::QueuedConnection);
        }));
    }
}

QIcon ShelfCovers::icon(const QString &coverFile) const
{
    const auto it = m_cache.constFind(coverFile);
    return it == m_cache.constEnd() ? m_emptyFrame : it->icon;
}
