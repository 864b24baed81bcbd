#ifndef EZOPRECORD_H
#define EZOPRECORD_H

#include "board/ezOpStep.h"

#include <QVector>

// One operation in an item's history. Indices are positions in the history.
struct ezOpRecord
{
    enum Kind {
        Root = 0,
        Drawn = 1,
        Placed = 2,
        Moved = 3,
        Rotated = 4,
        CornerResize = 6,
        EdgeResize = 7,
        Deleted = 8,
        UndoMark = 9,
        RedoMark = 10,
        MaskErase = 11,
        RectErase = 12,
    };

    int kind = Root;
    int index = 0;
    int link = -1;               // the record current was when this one was committed
    QVector<qint16> branches;    // records committed while this one was current, oldest first
    QVector<ezOpStep> steps;
    QVector<quint16> maskWords;  // run-length erase mask
};

#endif
