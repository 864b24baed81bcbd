#include "platform/LargeFileBytes.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace {
const qint64 LargeFileHugePage = qint64(2) << 20;
// Blocks kept for the next reads: a page show reads one page while the last one's bytes
// are still being let go.
const size_t LargeFileKeptBlocks = 2;

struct LargeFileBlock
{
    char *memory = nullptr;
    size_t capacity = 0;
};

// Never destroyed: a page's bytes may be let go on a pool thread as the program ends.
QMutex &largeFileLock()
{
    static auto *lock = new QMutex;
    return *lock;
}

std::vector<LargeFileBlock> &largeFileKept()
{
    static auto *kept = new std::vector<LargeFileBlock>;
    return *kept;
}

// Fresh memory, even in huge pages, costs page faults and at times the kernel's
// compaction; a block already mapped costs nothing.
LargeFileBlock largeFileTakeBlock(size_t length)
{
    {
        QMutexLocker locker(&largeFileLock());
        auto &kept = largeFileKept();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->capacity >= length) {
                const LargeFileBlock block = *it;
                kept.erase(it);
                return block;
            }
        }
    }
    void *memory = nullptr;
    if (posix_memalign(&memory, size_t(LargeFileHugePage), length) != 0)
        return LargeFileBlock();
    // Only advice: without huge pages the memory is mapped as usual.
    madvise(memory, length, MADV_HUGEPAGE);
    return LargeFileBlock{static_cast<char *>(memory), length};
}

void largeFileGiveBack(LargeFileBlock block)
{
    if (!block.memory)
        return;
    {
        QMutexLocker locker(&largeFileLock());
        auto &kept = largeFileKept();
        if (kept.size() < LargeFileKeptBlocks) {
            kept.push_back(block);
            return;
        }
        // The smallest block goes, so that the next large page finds room.
        auto smallest = kept.begin();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->capacity < smallest->capacity)
                smallest = it;
        }
        if (smallest->capacity < block.capacity)
            std::swap(*smallest, block);
    }
    std::free(block.memory);
}
}

LargeFileBytes::LargeFileBytes(QIODevice &device)
{
    const qint64 expected = device.isSequential() ? 0 : device.size() - device.pos();
    if (expected < LargeFileHugePage || expected >= std::numeric_limits<int>::max()
        || !readLarge(device, expected))
        m_small = device.readAll();
}

LargeFileBytes::~LargeFileBytes()
{
    largeFileGiveBack(LargeFileBlock{m_large, m_capacity});
}

// False, having read nothing, when the memory cannot be had.
bool LargeFileBytes::readLarge(QIODevice &device, qint64 expected)
{
    const size_t length = size_t((expected + LargeFileHugePage - 1) & ~(LargeFileHugePage - 1));
    const LargeFileBlock block = largeFileTakeBlock(length);
    if (!block.memory)
        return false;
    m_large = block.memory;
    m_capacity = block.capacity;
    qint64 got = 0;
    while (got < expected) {
        const qint64 n = device.read(m_large + got, expected - got);
        if (n <= 0)
            break;
        got += n;
    }
    m_largeSize = got;
    if (got == expected && !device.atEnd()) {
        // The file grew while it was read: what readAll() gives is the whole of it.
        m_small = QByteArray(m_large, int(got)) + device.readAll();
        m_largeSize = 0;
    }
    return true;
}

QByteArray LargeFileBytes::bytes() const
{
    if (m_large && m_small.isNull())
        return QByteArray::fromRawData(m_large, int(m_largeSize));
    return m_small;
}
