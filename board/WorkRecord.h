#ifndef WORKRECORD_H
#define WORKRECORD_H

#include <QTime>
#include <QVector>

// One operation of the board history: when it happened, on which page, which items.
struct WorkRecord
{
    QTime start;
    QTime end;
    int action = 0;
    int pageId = -1;
    QVector<int> items;   // -1 alone for a page-level operation
    int prev = -1;        // undo chain, as indices into the history
    int next = -1;
};

#endif
