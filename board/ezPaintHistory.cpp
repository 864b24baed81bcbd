// The item's side of its history: recording, undo and redo, the timed replay and the
// creation snapshot.
#include "board/ezPaint.h"

#include "board/BoardItemOrder.h"
#include "board/RecordStream.h"
#include "items/EraseMask.h"

#include <QDebug>
#include <QMouseEvent>
#include <QTimerEvent>

#include <memory>

namespace {
// The order may have shrunk since the position was recorded, so it is clamped: position 9 in a
// list of 5 appends at 5, and a negative one goes to the front.
void insertAt(QList<ezPaint *> &order, int position, ezPaint *item)
{
    order.insert(qBound(0, position, order.size()), item);
}

std::unique_ptr<QEvent> eventOfType(int type, int x, int y)
{
    // The range test relies on Qt numbering press, release, double click and move consecutively, 2
    // to 5. A step kind outside it, other than a timer, becomes an event of type None, which
    // feedStep does not pass to the pointer handlers.
    if (type >= QEvent::MouseButtonPress && type <= QEvent::MouseMove) {
        return std::make_unique<QMouseEvent>(QEvent::Type(type), QPointF(x, y), Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier);
    }
    if (type == QEvent::Timer)
        return std::make_unique<QTimerEvent>(0);
    return std::make_unique<QEvent>(QEvent::None);
}
}

void ezPaint::recordCreation()
{
    m_history.beginRecord(ezOpRecord::Placed);
    // The position has to be step 0: redo in applyUndoRedo inserts the item there, and applyRecord
    // counts the snapshot steps from 1.
    m_history.addStep(BoardItemOrder.size(), PositionStepMark, 0);
    snapshotGeometry();
    m_history.commitRecord();
}

void ezPaint::recordDeletion(qint16 position)
{
    // The flags change during a replay as well; only the record is skipped, since the history
    // being replayed already holds it.
    m_deleted = true;
    m_selected = false;
    if (m_rerunning)
        return;
    m_history.beginRecord(ezOpRecord::Deleted);
    m_history.addStep(position, PositionStepMark, 0);
    m_history.commitRecord();
}

void ezPaint::recordEraseMask(qint16 width, qint16 height, const QVector<quint16> &runs)
{
    if (m_rerunning)
        return;
    m_history.beginRecord(ezOpRecord::MaskErase);
    m_history.addStep(width, height, 0);
    // The previous mask on this item's chain, which an undo brings back.
    const ezOpRecord *r = m_history.current();
    while (r && r->index > 1 && r->kind != ezOpRecord::MaskErase)
        r = m_history.record(r->link);
    // A walk that ends at record 1 or finds nothing stores 1 or 0. undoRedoMask looks up only
    // numbers above 1, so both mean that there is no earlier mask to bring back.
    m_history.addStep(r ? r->index : 0, PositionStepMark, 0);
    if (ezOpRecord *open = m_history.openRecord())
        open->maskWords = runs;
    m_history.commitRecord();
}

void ezPaint::recordEraseRect(const QRect &rect)
{
    if (m_rerunning)
        return;
    m_history.beginRecord(ezOpRecord::RectErase);
    // The corners are stored inclusively and rebuilt from two points, so the same rectangle comes
    // back: one at (10, 20) sized 30 by 40 is kept as (10, 20) and (39, 59).
    m_history.addStep(rect.left(), rect.top(), 0);
    m_history.addStep(rect.right(), rect.bottom(), 0);
    m_history.commitRecord();
}

// Adds to the record that is already open, and applyRecord depends on this exact order. After the
// position in step 0 come the start point, the two corners and the centre in 1 to 4, the angle in
// 5 and 6, the mask size in 7, the rectangle count in 8, and two steps for each rectangle from 9
// on.
void ezPaint::snapshotGeometry()
{
    m_history.addStep(m_startPoint.x(), m_startPoint.y(), 0);
    m_history.addStep(m_topLeft.x(), m_topLeft.y(), 0);
    m_history.addStep(m_bottomRight.x(), m_bottomRight.y(), 0);
    m_history.addStep(m_rotationCentre.x(), m_rotationCentre.y(), 0);
    qint16 words[4];
    splitAngle(m_angle, words);
    // A step has room for two short numbers, so the angle is cut into four words, highest index
    // first. applyRecord puts them back in the reverse order.
    m_history.addStep(words[3], words[2], 0);
    m_history.addStep(words[1], words[0], 0);
    m_history.addStep(m_maskWidth, m_maskHeight, 0);
    m_history.addStep(m_erasedRects.size(), PositionStepMark, 0);
    for (const QRect &r : qAsConst(m_erasedRects)) {
        m_history.addStep(r.left(), r.top(), 0);
        m_history.addStep(r.right(), r.bottom(), 0);
    }
    ezOpRecord *open = m_history.openRecord();
    if (open && hasMask())
        open->maskWords = encodeEraseMask(m_mask, m_maskWidth, m_maskHeight);
}

// Restores the creation snapshot from record 1 and returns the number of steps it used, or 0 if
// nothing was restored. Two erased rectangles give an end of 9 + 2 * 2 = 13, with pairs starting
// at 9 and 11. Each check comes before the first assignment, so a rejected snapshot leaves the
// item as it was.
int ezPaint::applyRecord()
{
    const ezOpRecord *r = m_history.record(1);
    if (!r || r->kind != ezOpRecord::Placed)
        return 0;
    const QVector<ezOpStep> &s = r->steps;
    const int rectCount = s.size() > 8 ? s[8].x : 0;
    const int end = 9 + 2 * rectCount;
    // A snapshot cut short, or one whose angle no rotation could have made, restores
    // nothing.
    if (s.size() < 9 || rectCount < 0 || end > s.size())
        return 0;
    const qint16 words[4] = {s[6].y, s[6].x, s[5].y, s[5].x};
    const double angle = joinAngle(words);
    if (!isStoredCoordinate(angle))
        return 0;
    m_startPoint = stepPoint(s[1]);
    m_topLeft = stepPoint(s[2]);
    m_bottomRight = stepPoint(s[3]);
    m_rotationCentre = stepPoint(s[4]);
    m_angle = angle;
    restoreMask(s[7].x, s[7].y, r->maskWords);
    m_erasedRects.clear();
    for (int i = 9; i < end; i += 2)
        m_erasedRects.append(QRect(stepPoint(s[i]), stepPoint(s[i + 1])));
    updateFrame();
    return end;
}

void ezPaint::restoreMask(int width, int height, const QVector<quint16> &runs)
{
    m_mask.clear();
    m_maskWidth = 0;
    m_maskHeight = 0;
    if (width <= 0 || height <= 0)
        return;
    // Runs that do not cover the box exactly (a record made when no memory could be
    // had, or a damaged one) leave the item unerased rather than half defined.
    qint64 covered = 0;
    // The low 15 bits of a run are its length, so one run covers at most 32767 cells and a larger
    // area needs several. A box of 100 by 10 is accepted only if the lengths add up to 1000.
    for (quint16 run : runs)
        covered += run & 0x7fff;
    if (covered != qint64(width) * height)
        return;
    m_mask = QByteArray(int(covered), char(1));
    decodeEraseMask(m_mask, runs);
    m_maskWidth = width;
    m_maskHeight = height;
}

// Picks the record to apply and returns false if there is none. A replay takes the one at its
// cursor, an undo the current one unless its link is negative, and a redo the last entry in the
// branches of the current one.
bool ezPaint::undoRedo(bool undo)
{
    const ezOpRecord *r = nullptr;
    if (m_rerunning) {
        r = m_history.replayCursor();
    } else if (undo) {
        if (m_history.current()->link >= 0)
            r = m_history.current();
    } else if (!m_history.current()->branches.isEmpty()) {
        r = m_history.record(m_history.current()->branches.last());
    }
    if (!r)
        return false;
    applyUndoRedo(*r, undo);
    // Undoing or redoing a move or rotation sends a move event with no release, so the flag it
    // raised is lowered here.
    m_moved = false;
    if (!m_rerunning)
        m_history.pushStepMark(undo);
    return true;
}

void ezPaint::applyUndoRedo(const ezOpRecord &r, bool undo)
{
    const QVector<ezOpStep> &s = r.steps;
    switch (r.kind) {
    case ezOpRecord::Drawn:
    case ezOpRecord::Placed:
        m_deleted = undo;
        // A replay shows or hides the item by its flag alone and leaves the shared board order
        // untouched.
        if (m_rerunning)
            break;
        if (undo)
            BoardItemOrder.removeAll(this);
        else if (r.kind == ezOpRecord::Placed && !s.isEmpty())
            insertAt(BoardItemOrder, s.first().x, this);
        else
            BoardItemOrder.append(this);
        break;
    case ezOpRecord::Moved: {
        if (s.isEmpty())
            break;
        const ezOpStep &from = undo ? s.last() : s.first();
        const ezOpStep &to = undo ? s.first() : s.last();
        // dragEvent shifts by the distance from m_lastPointer, so one event covers the whole
        // gesture. For a drag from (10, 10) to (50, 30), undo starts at (50, 30), moves to (10,
        // 10) and shifts the item by (-40, -20).
        m_lastPointer = stepPoint(from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to.x, to.y), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        dragEvent(&move);
        break;
    }
    case ezOpRecord::Rotated: {
        if (s.isEmpty())
            break;
        // The angle follows from the pointer position alone, so no start point is needed. Step 0
        // is the handle's place before the rotation, and moving there brings the old angle back.
        const ezOpStep &to = undo ? s.first() : s.last();
        QMouseEvent move(QEvent::MouseMove, QPointF(to.x, to.y), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        rotateEvent(&move);
        break;
    }
    case ezOpRecord::CornerResize:
    case ezOpRecord::EdgeResize:
        undoRedoResize(r, undo);
        break;
    case ezOpRecord::Deleted:
        m_deleted = !undo;
        if (m_rerunning || s.isEmpty())
            break;
        if (undo)
            insertAt(BoardItemOrder, s.first().x, this);
        else
            BoardItemOrder.removeAll(this);
        break;
    case ezOpRecord::MaskErase:
        undoRedoMask(r, undo);
        break;
    case ezOpRecord::RectErase: {
        if (s.size() < 2)
            break;
        const QRect rect(stepPoint(s[0]), stepPoint(s[1]));
        // Redo adds a rectangle only if it is not in the list yet, so that removing a single entry
        // here is enough to undo it.
        if (undo)
            m_erasedRects.removeOne(rect);
        else if (!m_erasedRects.contains(rect))
            m_erasedRects.append(rect);
        break;
    }
    default:
        break;
    }
}

// Undo rebuilds the geometry from the recorded steps, while redo runs the gesture again. Step 0
// holds the handle and the number of control points at the tail, and step 1 the press. With 12
// steps and 4 control points, last is 12 - 4 - 1 = 7, so steps 2 to 6 are sent as moves and step 7
// as the release.
void ezPaint::undoRedoResize(const ezOpRecord &r, bool undo)
{
    const QVector<ezOpStep> &s = r.steps;
    if (undo) {
        restoreGeometry(s);
        return;
    }
    if (s.size() < 2)
        return;
    const int handle = s[0].x;
    const int last = s.size() - s[0].y - 1;
    // No press event is sent, so the pointer position it would have set is put in place by hand.
    m_lastPointer = stepPoint(s[1]);
    const bool rerunning = m_rerunning;
    m_rerunning = false;
    for (int i = 2; i <= last && i < s.size(); ++i) {
        const QEvent::Type type = i == last ? QEvent::MouseButtonRelease : QEvent::MouseMove;
        QMouseEvent event(type, QPointF(s[i].x, s[i].y), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        if (r.kind == ezOpRecord::CornerResize)
            cornerResizeEvent(&event, handle);
        else
            edgeResizeEvent(&event, handle);
    }
    // undoRedo tests this flag again after the record is applied, so the value it had before the
    // loop must be back by then.
    m_rerunning = rerunning;
}

void ezPaint::undoRedoMask(const ezOpRecord &r, bool undo)
{
    const QVector<ezOpStep> &s = r.steps;
    if (!undo) {
        if (!s.isEmpty())
            restoreMask(s[0].x, s[0].y, r.maskWords);
        return;
    }
    // Each record holds a whole mask rather than a change to one, so undo clears the mask and
    // needs just one earlier record. Requiring a lower index than this record's keeps a bad number
    // from pointing at itself or ahead.
    restoreMask(0, 0, {});
    if (s.size() < 2)
        return;
    const int previous = s[1].x;
    const ezOpRecord *before = previous > 1 && previous < r.index ? m_history.record(previous) : nullptr;
    if (before && !before->steps.isEmpty())
        restoreMask(before->steps[0].x, before->steps[0].y, before->maskWords);
}

void ezPaint::feedStep(int action, int type, int x, int y, int handle)
{
    std::unique_ptr<QEvent> event = eventOfType(type, x, y);
    // Pointer operations only ever take pointer events.
    auto *mouse = dynamic_cast<QMouseEvent *>(event.get());
    switch (action) {
    case 1:
        creationInput(event.get());
        // Replayed creation starts from an unrotated, unerased item; later records add rotation
        // and erasure again.
        m_angle = 0;
        clearErasure();
        m_deleted = false;
        updateFrame();
        break;
    case 2:
        applyRecord();
        m_deleted = false;
        break;
    case 3:
        if (mouse)
            dragEvent(mouse);
        break;
    case 4:
        if (mouse)
            rotateEvent(mouse);
        break;
    case 6:
        if (mouse)
            cornerResizeEvent(mouse, handle);
        break;
    case 7:
        if (mouse)
            edgeResizeEvent(mouse, handle);
        break;
    case 8:
        m_deleted = true;
        break;
    default:
        break;
    }
}

// Ends the replay of one record. The result is true so that callers can return it directly as
// their own "done" answer.
bool ezPaint::finishReplay()
{
    m_rerunning = false;
    m_history.setAdvancePending(true);
    return true;
}

// Returns true once the action is finished or there is nothing left to replay, and false while the
// same action needs further calls to play its remaining steps.
bool ezPaint::replayStep(int action)
{
    switch (action) {
    case 1:
    case 3:
    case 4:
        return replayPointerSteps(action);
    case 2:
        if (!m_history.advanceReplay())
            return true;
        m_rerunning = true;
        feedStep(action, QEvent::None, 0, 0, 0);
        return finishReplay();
    case 5:
    case 6:
    case 7:
        return replayResizeSteps(action);
    case 8:
        if (!m_history.advanceReplay())
            return true;
        m_deleted = true;
        return finishReplay();
    case 9:
        m_rerunning = true;
        // The undo has to come before the cursor moves, because it reverts the record the cursor
        // is on. The redo in the next case advances first, since it applies the record the cursor
        // arrives at.
        undoRedo(true);
        m_history.advanceReplay();
        return finishReplay();
    case 10:
        m_rerunning = true;
        m_history.advanceReplay();
        undoRedo(false);
        return finishReplay();
    case 11: {
        if (!m_history.advanceReplay())
            return true;
        const ezOpRecord *r = m_history.replayCursor();
        if (!r->steps.isEmpty())
            restoreMask(r->steps[0].x, r->steps[0].y, r->maskWords);
        return finishReplay();
    }
    case 12: {
        if (!m_history.advanceReplay())
            return true;
        const QVector<ezOpStep> &s = m_history.replayCursor()->steps;
        if (s.size() >= 2) {
            const QRect rect(stepPoint(s[0]), stepPoint(s[1]));
            if (!m_erasedRects.contains(rect))
                m_erasedRects.append(rect);
        }
        return finishReplay();
    }
    case 13:
    case 14:
    case 15:
    case 16:
        if (!m_history.advanceReplay())
            return true;
        // For these actions the record's own kind, not the action number, selects what feedStep
        // does.
        feedStep(m_history.replayCursor()->kind, QEvent::None, 0, 0, 0);
        return finishReplay();
    default:
        return true;
    }
}

// Plays one step per call and keeps its place in the step index. Four steps take four calls: a
// press from step 0, steps 1 and 2 with their recorded kinds, and a release from step 3, which
// resets the index. The first and last are sent as press and release whatever kind they were
// stored with.
bool ezPaint::replayPointerSteps(int action)
{
    if (!m_history.advanceReplay()) {
        qDebug() << "over";
        return true;
    }
    m_rerunning = true;
    const QVector<ezOpStep> &s = m_history.replayCursor()->steps;
    const int n = s.size();
    const int at = m_history.stepIndex();
    if (n >= 2) {
        if (at <= 0) {
            feedStep(action, QEvent::MouseButtonPress, s[0].x, s[0].y, 0);
            m_history.setStepIndex(1);
            return false;
        }
        if (at < n - 1) {
            feedStep(action, s[at].kind, s[at].x, s[at].y, 0);
            m_history.setStepIndex(at + 1);
            return false;
        }
        feedStep(action, QEvent::MouseButtonRelease, s[n - 1].x, s[n - 1].y, 0);
        m_history.setStepIndex(0);
        return finishReplay();
    }
    if (n == 1) {
        // Stroke-like items record only their point count and show one point per call.
        const int points = s[0].x;
        // The counter rests at 1 between strokes. With 3 points the first call makes it 2 and
        // feeds the creation step, and the second makes it 3, resets it and finishes. A stroke of
        // fewer than 2 points finishes on the first call without feeding anything.
        ++m_replayCounter;
        if (points < 2 && m_replayCounter == 2) {
            m_replayCounter = 1;
            return finishReplay();
        }
        advanceReplayCursor(m_replayCounter);
        if (m_replayCounter == 2)
            feedStep(action, QEvent::None, 0, 0, 0);
        if (m_replayCounter >= points) {
            m_replayCounter = 1;
            return finishReplay();
        }
        return false;
    }
    feedStep(action, QEvent::None, 0, 0, 0);
    return finishReplay();
}

bool ezPaint::replayResizeSteps(int action)
{
    if (!m_history.advanceReplay())
        return true;
    // Step 0 carries the handle and is no event, so playing starts at step 1.
    int at = qMax(1, m_history.stepIndex());
    m_rerunning = true;
    const QVector<ezOpStep> &s = m_history.replayCursor()->steps;
    if (s.size() <= 3 || at >= s.size()) {
        m_history.setStepIndex(0);
        return finishReplay();
    }
    const int handle = s[0].x;
    if (at == 1) {
        feedStep(action, QEvent::MouseButtonPress, s[1].x, s[1].y, handle);
        m_history.setStepIndex(2);
        return false;
    }
    // Control points at the tail have kind 0 and turn into events that feedStep ignores. A record
    // with a release step stops before reaching them; one without passes over them, one per call.
    feedStep(action, s[at].kind, s[at].x, s[at].y, handle);
    // A resize without a release step (handles other than 0 and 2) ends with its steps.
    if (s[at].kind == QEvent::MouseButtonRelease || at + 1 >= s.size()) {
        m_history.setStepIndex(0);
        return finishReplay();
    }
    m_history.setStepIndex(at + 1);
    return false;
}
