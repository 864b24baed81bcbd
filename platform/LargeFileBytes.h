#ifndef LARGEFILEBYTES_H
#define LARGEFILEBYTES_H

#include <QByteArray>
#include <QIODevice>

#include <cstdlib>
#include <memory>

// The rest of a device read into memory, as readAll() reads it. A board's page file runs
// to many megabytes, and fresh memory is mapped a small page at a time as it is first
// written: thousands of page faults, which on a virtual machine cost more than the read.
// Large reads go into memory the kernel may back with huge pages; small ones, and any
// allocation that fails, are read as usual.
class LargeFileBytes
{
public:
    explicit LargeFileBytes(QIODevice &device);
    LargeFileBytes(const LargeFileBytes &) = delete;
    LargeFileBytes &operator=(const LargeFileBytes &) = delete;

    // The bytes, without a copy: valid while this lives.
    QByteArray bytes() const;

private:
    bool readLarge(QIODevice &device, qint64 expected);

    QByteArray m_small;
    std::unique_ptr<char, void (*)(void *)> m_large{nullptr, std::free};
    qint64 m_largeSize = 0;
};

#endif
