#include "items/StrokePictureBatch.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <vector>

namespace {
// Pictures per pool task: small enough to spread a page over every core, large enough
// that handing them out costs nothing next to decoding them.
const int StrokeBatchChunk = 32;

thread_local StrokePictureBatch *strokeBatchCurrent = nullptr;

QThreadPool &strokeDecodePool()
{
    // Never deleted: tasks still queued at exit only find their chunk claimed. One core is
    // left to the reading thread, which the whole read waits for.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
        return p;
    }();
    return *pool;
}
}

struct StrokeBatchChunkJobs
{
    int first = 0;
    std::vector<std::function<bool()>> decodes;
    std::atomic<bool> claimed{false};
};

// Shared with the pool's tasks, which may outlive the batch when the reading thread
// decoded their chunk itself.
struct StrokePictureBatch::Shared
{
    std::vector<std::shared_ptr<StrokeBatchChunkJobs>> chunks;
    std::shared_ptr<StrokeBatchChunkJobs> filling;
    QSemaphore done;
    std::atomic<int> firstFailed{-1};

    void noteFailure(int index)
    {
        int seen = firstFailed.load();
        while ((seen < 0 || index < seen) && !firstFailed.compare_exchange_weak(seen, index)) {
        }
    }

    // Runs the chunk unless someone else has; true when this call ran it.
    bool run(StrokeBatchChunkJobs &chunk)
    {
        if (chunk.claimed.exchange(true))
            return false;
        for (size_t i = 0; i < chunk.decodes.size(); ++i) {
            if (!chunk.decodes[i]())
                noteFailure(chunk.first + int(i));
        }
        // The decodes hold the pictures: they go once done.
        chunk.decodes.clear();
        done.release();
        return true;
    }
};

StrokePictureBatch::StrokePictureBatch()
    : m_shared(std::make_shared<Shared>())
    , m_outer(strokeBatchCurrent)
{
    strokeBatchCurrent = this;
}

StrokePictureBatch::~StrokePictureBatch()
{
    finish();
    strokeBatchCurrent = m_outer;
}

StrokePictureBatch *StrokePictureBatch::current()
{
    return strokeBatchCurrent;
}

void StrokePictureBatch::add(std::function<bool()> decode)
{
    if (!m_shared->filling) {
        m_shared->filling = std::make_shared<StrokeBatchChunkJobs>();
        m_shared->filling->first = m_count;
        m_shared->filling->decodes.reserve(StrokeBatchChunk);
    }
    m_shared->filling->decodes.push_back(std::move(decode));
    ++m_count;
    if (int(m_shared->filling->decodes.size()) >= StrokeBatchChunk)
        dispatch();
}

void StrokePictureBatch::dispatch()
{
    std::shared_ptr<StrokeBatchChunkJobs> chunk = std::move(m_shared->filling);
    m_shared->filling.reset();
    if (!chunk)
        return;
    m_shared->chunks.push_back(chunk);
    const std::shared_ptr<Shared> shared = m_shared;
    strokeDecodePool().start(QRunnable::create([shared, chunk] { shared->run(*chunk); }));
}

int StrokePictureBatch::finish()
{
    // The last chunk is decoded here, as are those the pool has not started yet.
    std::shared_ptr<StrokeBatchChunkJobs> last = std::move(m_shared->filling);
    m_shared->filling.reset();
    if (last)
        m_shared->chunks.push_back(last);
    for (auto it = m_shared->chunks.rbegin(); it != m_shared->chunks.rend(); ++it)
        m_shared->run(**it);
    m_shared->done.acquire(int(m_shared->chunks.size()));
    m_shared->chunks.clear();
    return m_shared->firstFailed.load();
}
