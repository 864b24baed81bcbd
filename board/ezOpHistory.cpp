/*
 * Gathers an item's operations, walks back and forth through them and turns them into a stream and
 * back. An operation grows in m_open from beginRecord to commitRecord; only the commit gives it a
 * place in m_records, where vector position, index, links and branches all speak of the same
 * number. Undo and redo move m_current along links and branches and append a mark, and
 * advanceReplay walks the vector with its own index and cursor, reading those marks to repeat the
 * moves. Record 0 is the root made by clear, so m_current is never null.
 */
#include "board/ezOpHistory.h"

#include "board/RecordStream.h"

#include <QDataStream>

#include <limits>

namespace {
const int MaxRecords = 65535;
// kind, index, link, branch count, step count, mask word count
const int RecordHeaderBytes = 4 + 2 + 2 + 4 + 4 + 4;

// Low byte first on any host, so 0x1234 goes out as 34 12. Raw data carries no length, so the
// count must be written ahead of it, as writeTo does.
void writeMaskWords(QDataStream &out, const QVector<quint16> &words)
{
    // The words go as they lie in memory on the machines the format was made on.
    QByteArray raw(words.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < words.size(); ++i) {
        raw[2 * i] = char(words[i] & 0xff);
        raw[2 * i + 1] = char(words[i] >> 8);
    }
    out.writeRawData(raw.constData(), raw.size());
}

bool readMaskWords(QDataStream &in, int count, QVector<quint16> &words)
{
    // Doubling a larger count would overflow int in the buffer size below.
    if (count > std::numeric_limits<int>::max() / 2) {
        markCorrupt(in);
        return false;
    }
    QByteArray raw(count * 2, Qt::Uninitialized);
    if (in.readRawData(raw.data(), raw.size()) != raw.size()) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    words.resize(count);
    // Without the uchar casts a byte of 0x80 or more could be sign-extended and spoil the other
    // half of the word.
    for (int i = 0; i < count; ++i)
        words[i] = quint16(uchar(raw[2 * i])) | quint16(uchar(raw[2 * i + 1]) << 8);
    return true;
}
}

ezOpHistory::ezOpHistory()
{
    clear();
}

ezOpHistory::~ezOpHistory() = default;

void ezOpHistory::clear()
{
    m_records.clear();
    m_open.reset();
    append(std::make_unique<ezOpRecord>());
    // Both pointers referred to records just destroyed, so they are set again as soon as the new
    // root exists.
    m_current = m_records.front().get();
    m_cursor = m_current;
    m_stepIndex = 0;
    m_advancePending = true;
    m_replayIndex = 0;
}

// The vector owns records through pointers, so its growth never moves a record and m_current and
// m_cursor stay valid.
void ezOpHistory::append(std::unique_ptr<ezOpRecord> record)
{
    m_records.push_back(std::move(record));
}

ezOpRecord *ezOpHistory::record(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_records[size_t(index)].get();
}

void ezOpHistory::beginRecord(int kind)
{
    if (m_open)
        return;
    m_open = std::make_unique<ezOpRecord>();
    m_open->kind = kind;
    m_open->index = count();
}

// Without an open record the step is dropped. Coordinates are cut to 16 bits, so they must lie
// within -32768 to 32767.
void ezOpHistory::addStep(int x, int y, int kind)
{
    if (m_open)
        m_open->steps.append(ezOpStep{kind, qint16(x), qint16(y)});
}

void ezOpHistory::discardRecord()
{
    m_open.reset();
}

bool ezOpHistory::commitRecord()
{
    if (!m_open)
        return false;
    const QVector<ezOpStep> &steps = m_open->steps;
    // A press and a release at one spot leave no trace.
    if (steps.size() == 2 && steps.first().x == steps.last().x && steps.first().y == steps.last().y) {
        m_open.reset();
        return false;
    }
    // Counted anew, because pushStepMark may have appended a mark since beginRecord.
    m_open->index = count();
    // The old current record is the parent. With records 0 to 2 and current at 2, the new one gets
    // index 3 and link 2, and record 2 gains branch 3.
    m_open->link = m_current->index;
    m_current->branches.append(qint16(m_open->index));
    // Must come before the append, which empties m_open.
    m_current = m_open.get();
    append(std::move(m_open));
    return true;
}

// Undo goes to the parent, redo to the newest branch. After an undo from 2 to 1 and a commit of
// record 4, record 1 has branches 2 and 4, and redo from it picks 4.
bool ezOpHistory::pushStepMark(bool undo)
{
    ezOpRecord *target = nullptr;
    if (undo) {
        if (m_current->link < 0)
            return false;
        target = record(m_current->link);
    } else {
        if (m_current->branches.isEmpty())
            return false;
        target = record(m_current->branches.last());
    }
    if (!target)
        return false;
    m_current = target;
    // The mark keeps link -1 and is nobody's branch, so it stands outside the tree and current
    // never rests on it.
    auto mark = std::make_unique<ezOpRecord>();
    mark->kind = undo ? ezOpRecord::UndoMark : ezOpRecord::RedoMark;
    mark->index = count();
    append(std::move(mark));
    return true;
}

bool ezOpHistory::canStep(bool undo) const
{
    return undo ? m_current->link >= 0 : !m_current->branches.isEmpty();
}

bool ezOpHistory::advanceReplay()
{
    // The record under replay is not finished yet; the caller sets the pending flag again when it
    // wants the next one.
    if (!m_advancePending)
        return true;
    if (m_replayIndex + 1 >= count())
        return false;
    ++m_replayIndex;
    const ezOpRecord *next = record(m_replayIndex);
    if (next->kind == ezOpRecord::UndoMark) {
        if (ezOpRecord *parent = record(m_cursor->link))
            m_cursor = parent;
    } else if (next->kind == ezOpRecord::RedoMark) {
        const QVector<qint16> &branches = m_cursor->branches;
        // Branches may hold records added after this mark, so the newest one older than the mark
        // is what redo chose then. With branches 2 and 6 and a mark at 4, the cursor goes to 2.
        for (int i = branches.size() - 1; i >= 0; --i) {
            if (branches[i] < m_replayIndex) {
                if (ezOpRecord *child = record(branches[i]))
                    m_cursor = child;
                break;
            }
        }
    } else {
        m_cursor = record(m_replayIndex);
    }
    m_advancePending = false;
    return true;
}

void ezOpHistory::writeTo(QDataStream &out) const
{
    // The count includes the root although the loop skips it; readFrom relies on that. An open
    // record and the replay state are not written.
    out << qint32(count());
    for (int i = 1; i < count(); ++i) {
        const ezOpRecord &r = *m_records[size_t(i)];
        out << qint32(r.kind) << qint16(r.index) << qint16(r.link);
        out << quint32(r.branches.size());
        for (qint16 b : r.branches)
            out << b;
        out << quint32(r.steps.size());
        for (const ezOpStep &s : r.steps)
            out << qint32(s.kind) << s.x << s.y;
        out << qint32(r.maskWords.size());
        writeMaskWords(out, r.maskWords);
    }
    out << qint16(m_current->index);
}

void ezOpHistory::readFrom(QDataStream &in, bool extendedSteps)
{
    clear();
    qint32 total = 0;
    in >> total;
    if (in.status() != QDataStream::Ok)
        return;
    if (total < 0 || total > MaxRecords) {
        markCorrupt(in);
        return;
    }
    if (total > 1) {
        // A record without branches, steps or mask still takes 20 bytes, so a total of 3 needs at
        // least 40.
        if (!claimBytes(in, total - 1, RecordHeaderBytes))
            return;
        // The root is not in the stream; without this branch, redo from it would find nothing.
        m_records.front()->branches = {1};
    }
    for (int position = 1; position < total; ++position) {
        if (!readRecord(in, position, total, extendedSteps)) {
            clear();
            return;
        }
    }
    qint16 currentIndex = 0;
    in >> currentIndex;
    if (in.status() == QDataStream::Ok && !record(currentIndex))
        markCorrupt(in);
    if (in.status() != QDataStream::Ok) {
        clear();
        return;
    }
    // The cursor stays on the root, so replay starts from the beginning wherever current is.
    m_current = record(currentIndex);
}

// Field order and widths must match writeTo. The record is built apart and appended only when
// complete, which keeps its index equal to its position.
bool ezOpHistory::readRecord(QDataStream &in, int position, int total, bool extendedSteps)
{
    auto r = std::make_unique<ezOpRecord>();
    qint32 kind = 0;
    qint16 index = 0;
    qint16 link = 0;
    quint32 branchCount = 0;
    in >> kind >> index >> link >> branchCount;
    // Records name each other by position: a parent lies before its child, children after.
    if (in.status() == QDataStream::Ok && (index != position || link < -1 || link >= position))
        markCorrupt(in);
    if (!claimBytes(in, branchCount, 2))
        return false;
    r->kind = kind;
    r->index = index;
    r->link = link;
    r->branches.resize(int(branchCount));
    for (qint16 &b : r->branches) {
        in >> b;
        // At position 2 of 5 records, only 3 and 4 can be branches.
        if (b <= position || b >= total)
            markCorrupt(in);
    }
    quint32 stepCount = 0;
    in >> stepCount;
    // A step is qint32 kind, qint16 x, qint16 y, and one more qint32 in extended pages.
    if (!claimBytes(in, stepCount, extendedSteps ? 12 : 8))
        return false;
    r->steps.resize(int(stepCount));
    for (ezOpStep &s : r->steps) {
        qint32 stepKind = 0;
        in >> stepKind >> s.x >> s.y;
        s.kind = stepKind;
        // Read only to stay aligned with the next step; the value is not kept.
        if (extendedSteps) {
            qint32 ignored = 0;
            in >> ignored;
        }
    }
    qint32 wordCount = 0;
    in >> wordCount;
    if (!claimBytes(in, wordCount, 2))
        return false;
    if (wordCount > 0 && !readMaskWords(in, wordCount, r->maskWords))
        return false;
    // Bad values in the loops above do not return at once; this test turns the record down.
    if (in.status() != QDataStream::Ok)
        return false;
    append(std::move(r));
    return true;
}
