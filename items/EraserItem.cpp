/*
 * Carries undo, redo and replay from an eraser to the items it touched. Ids are kept instead of
 * pointers and looked up at each use, so an item that has left the board is skipped.
 */
#include "items/EraserItem.h"

#include "board/BoardView.h"
#include "board/RecordStream.h"

#include <QDataStream>

template <typename F>
void EraserItem::forTouched(F f) const
{
    for (int id : m_touched) {
        if (ezPaint *item = boardView().itemWithId(id))
            f(item);
    }
}

bool EraserItem::canReplay() const
{
    return !m_touched.isEmpty();
}

void EraserItem::endPainting()
{
    m_painting = false;
}

void EraserItem::touch(int id)
{
    if (!m_touched.contains(id))
        m_touched << id;
}

bool EraserItem::undoRedo(bool undo)
{
    bool result = false;
    forTouched([&](ezPaint *item) { result = item->undoRedo(undo); });
    // No step mark is recorded while a replay is running the items.
    if (!m_rerunning)
        m_history.pushStepMark(undo);
    return result;
}

bool EraserItem::finishEraserReplay(int action)
{
    // The flag stays up while the touched items replay, then the history is told that an advance
    // is pending.
    m_rerunning = true;
    forTouched([action](ezPaint *item) { item->replayStep(action); });
    m_rerunning = false;
    m_history.setAdvancePending(true);
    return true;
}

bool EraserItem::replayUndoRedo(int action)
{
    if (m_history.advanceReplay())
        finishEraserReplay(action);
    return true;
}

void EraserItem::writeTouched(QDataStream &out) const
{
    out << qint32(m_touched.size());
    for (int id : m_touched)
        out << qint32(id);
}

bool EraserItem::readTouched(QDataStream &in)
{
    m_touched.clear();
    qint32 n = 0;
    in >> n;
    // The count comes from the stream, so it is checked against 4 bytes per id before memory is
    // reserved for it.
    if (in.status() != QDataStream::Ok || !claimBytes(in, n, 4))
        return false;
    m_touched.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        qint32 id = 0;
        in >> id;
        m_touched << id;
    }
    return in.status() == QDataStream::Ok;
}
