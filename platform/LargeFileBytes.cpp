#include "platform/LargeFileBytes.h"

#include <limits>

#include <sys/mman.h>

namespace {
const qint64 LargeFileHugePage = qint64(2) << 20;
}

LargeFileBytes::LargeFileBytes(QIODevice &device)
{
    const qint64 expected = device.isSequential() ? 0 : device.size() - device.pos();
    if (expected < LargeFileHugePage || expected >= std::numeric_limits<int>::max()
        || !readLarge(device, expected))
        m_small = device.readAll();
}

// False, having read nothing, when the memory cannot be had.
bool LargeFileBytes::readLarge(QIODevice &device, qint64 expected)
{
    const size_t length = size_t((expected + LargeFileHugePage - 1) & ~(LargeFileHugePage - 1));
    void *memory = nullptr;
    if (posix_memalign(&memory, size_t(LargeFileHugePage), length) != 0)
        return false;
    m_large.reset(static_cast<char *>(memory));
    // Only advice: without huge pages the memory is mapped as usual.
    madvise(memory, length, MADV_HUGEPAGE);
    qint64 got = 0;
    while (got < expected) {
        const qint64 n = device.read(m_large.get() + got, expected - got);
        if (n <= 0)
            break;
        got += n;
    }
    m_largeSize = got;
    if (got == expected && !device.atEnd()) {
        // The file grew while it was read: what readAll() gives is the whole of it.
        m_small = QByteArray(m_large.get(), int(got)) + device.readAll();
        m_large.reset();
        m_largeSize = 0;
    }
    return true;
}

QByteArray LargeFileBytes::bytes() const
{
    if (m_large)
        return QByteArray::fromRawData(m_large.get(), int(m_largeSize));
    return m_small;
}
