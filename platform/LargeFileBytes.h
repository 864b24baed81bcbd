#ifndef LARGEFILEBYTES_H
#define LARGEFILEBYTES_H

#include <QByteArray>
#include <QIODevice>

#include <cstddef>

// The rest of a device read into memory, as readAll() reads it. A board's page file runs
// to many megabytes, and fresh memory is mapped a small page at a time as it is first
// written: thousands of page faults, which on a virtual machine cost more than the read.
// Large reads go into memory the kernel may back with huge pages, and that memory is kept
// for the next large read; small ones, and any allocation that fails, are read as usual.
class LargeFileBytes
{
public:
    explicit LargeFileBytes(QIODevice &device);
    ~LargeFileBytes();
    LargeFileBytes(const LargeFileBytes &) = delete;
    LargeFileBytes &operator=(const LargeFileBytes &) = delete;

    // The bytes, without a copy: valid while this lives.
    QByteArray bytes() const;

private:
    bool readLarge(QIODevice &device, qint64 expected);

    QByteArray m_small;
    // Large reads go into a block that is kept for the next read when this one is done.
    char *m_large = nullptr;
    size_t m_capacity = 0;
    qint64 m_largeSize = 0;
};

#endif
