/*
 * Copies the listed records of a board file into separate files on a low-priority thread, in
 * chunks, stopping at the first failure.
 */
#include "board/BoardUnpacker.h"

#include <QFile>
#include <QSaveFile>

namespace {
const qint64 CopyChunk = 1 << 20;
}

BoardUnpacker::BoardUnpacker(const QString &boardPath, const QString &tmpFolder,
                             QVector<Record> records)
    : m_boardPath(boardPath)
    , m_tmpFolder(tmpFolder)
    , m_records(std::move(records))
{
}

BoardUnpacker::~BoardUnpacker()
{
    // The thread reads this object's members, so they must outlive it.
    wait();
}

void BoardUnpacker::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    start(QThread::LowPriority);
}

void BoardUnpacker::finish()
{
    begin();
    wait();
}

void BoardUnpacker::run()
{
    QFile board(m_boardPath);
    if (!board.open(QIODevice::ReadOnly)) {
        m_failed = true;
        return;
    }
    for (const Record &record : qAsConst(m_records)) {
        QSaveFile out(m_tmpFolder + record.name);
        bool whole = out.open(QIODevice::WriteOnly);
        if (whole && record.length > 0)
            whole = board.seek(record.offset);
        // An empty read before the length is used up counts as failure. A record of 2.5 chunks
        // takes three reads.
        for (qint64 left = record.length; whole && left > 0;) {
            const QByteArray chunk = board.read(qMin(left, CopyChunk));
            whole = !chunk.isEmpty() && out.write(chunk) == chunk.size();
            left -= chunk.size();
        }
        // Without a commit, QSaveFile discards the partial file; records finished earlier stay.
        if (!whole || !out.commit()) {
            qWarning("board file record not unpacked: %s", qPrintable(record.name));
            m_failed = true;
            return;
        }
    }
}
