#ifndef ERASERITEM_H
#define ERASERITEM_H

#include "board/ezPaint.h"

#include <QVector>

// What both erasers share: the items they touched, by id and each once, which their undo,
// redo and replay reach in the board's item store, and the painting flag every input
// event sets.
class EraserItem : public ezPaint
{
public:
    bool canReplay() const override;
    void endPainting() override;
    // Every touched item undoes or redoes; the answer is the last item's.
    bool undoRedo(bool undo) override;

    QVector<int> touchedItems() const { return m_touched; }
    bool isPainting() const { return m_painting; }

protected:
    EraserItem(int x, int y) : ezPaint(x, y) {}

    void touch(int id);
    // Undo (9) and redo (10) of the timed replay.
    bool replayUndoRedo(int action);
    // The eraser's own record has been shown: the touched items take theirs.
    bool finishEraserReplay(int action);
    void writeTouched(QDataStream &out) const;
    // False, with the stream marked, when the count is more than the data holds.
    bool readTouched(QDataStream &in);

    bool m_painting = false;
    QVector<int> m_touched;

private:
    // Each touched item that is still on the board; an id that names none is passed over.
    template <typename F>
    void forTouched(F f) const;
};

#endif
