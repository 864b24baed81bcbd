#ifndef EZPAINTERASER_H
#define EZPAINTERASER_H

#include "items/EraserItem.h"

#include <QList>
#include <QVector>

class QPixmap;

// One position of the stroke eraser, in a list running head to tail.
struct EraserPoint
{
    int x = 0;
    int y = 0;
    int radius = 0;
    EraserPoint *next = nullptr;
    EraserPoint *previous = nullptr;
};

// The stroke eraser. It never changes another item's strokes: while it is drawn it clears
// squares of the erase stencil and paints the background over them; at its release each
// item it passed over gets the stencil ANDed into its own erase mask and a record of it
// in its own history. It remembers whom it touched so that its undo, redo and replay
// reach them.
class ezPaintEraser : public EraserItem
{
public:
    enum : int { TypeCode = 418, SmallRadius = 17 };

    // The empty eraser a stored record is read into.
    ezPaintEraser();
    // An eraser pressed at (x, y): the stencil starts whole and the press point erases.
    ezPaintEraser(int radius, int x, int y);
    ezPaintEraser(const ezPaintEraser &) = delete;
    ~ezPaintEraser() override;

    void paint(QPainter *painter, int dx, int dy) override;
    void paintReplay(QPainter *painter, QPixmap *layer, const QPoint &offset) override;
    bool creationInput(QEvent *event) override;
    bool replayStep(int action) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    // A point for every item of the seen drawing order whose box meets the square of
    // side 2r + 1 about (x, y); each such item joins the touched list once.
    void eraseAt(int x, int y, int r);

    int radius() const { return m_radius; }
    int lastX() const { return m_lastX; }
    int lastY() const { return m_lastY; }
    const EraserPoint *firstPoint() const { return m_first; }
    QVector<QPoint> points() const;

private:
    void appendPoint(int x, int y, int r);
    void clearPoints();
    void walkTo(int x, int y);
    void applyToItems();
    void clearStencilSquare(const EraserPoint &p);

    int m_lastX = 0;
    int m_lastY = 0;
    int m_radius = 0;
    EraserPoint *m_first = nullptr;
    EraserPoint *m_last = nullptr;
    EraserPoint *m_cursor = nullptr;
    int m_replayStarted = 0;
    EraserPoint *m_replayStart = nullptr;
    EraserPoint *m_replayEnd = nullptr;
};

// Both erasers pass over media, Flash, group, multiple-selection, animated-picture and
// office items; the rectangle eraser erases multiple selections (428).
bool strokeEraserSkips(int type);
bool rectEraserSkips(int type);

// The positions a stroke eraser moving from (fromX, fromY) to (x, y) erases at: the
// start excluded, the end included, one per pixel along the longer axis.
QVector<QPoint> eraserWalk(int fromX, int fromY, int x, int y);

// What the stroke eraser works on: the mouse input panel's drawing order while the panel
// is shown, else the board's; and the item of an id there.
const QList<ezPaint *> &strokeEraserItems();
ezPaint *strokeEraserItem(int id);
// The picture the erasers copy under their squares: the shown panel's background (for
// the stroke eraser), else the board's page background; null when there is none.
const QPixmap *eraserSource(bool panelToo);

#endif
