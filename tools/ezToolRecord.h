#ifndef EZTOOLRECORD_H
#define EZTOOLRECORD_H

#include <QList>
#include <QPoint>
#include <QVector>

// One step of a teaching tool: a press, its moves and the release.
struct ezToolRecord
{
    int kind = 0;
    int index = 0;
    int parent = -1;            // the record committed before it; -1 until committed
    QList<int> children;        // records committed after it
    QVector<QPoint> points;
};

#endif
