#ifndef EZOPSTEP_H
#define EZOPSTEP_H

#include <QPoint>

// One recorded step of an item operation: a pointer event (QEvent type 2 press, 5 move,
// 3 release, 1 timer) at (x, y), or a data step of kind 0 carrying two values.
struct ezOpStep
{
    int kind = 0;
    qint16 x = 0;
    qint16 y = 0;

    bool operator==(const ezOpStep &o) const { return kind == o.kind && x == o.x && y == o.y; }
};

inline QPoint stepPoint(const ezOpStep &step)
{
    return QPoint(step.x, step.y);
}

// The y of a data step that carries one value (a position in the drawing order, an index).
const qint16 PositionStepMark = -999;

#endif
