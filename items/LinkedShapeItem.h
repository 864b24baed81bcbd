#ifndef LINKEDSHAPEITEM_H
#define LINKEDSHAPEITEM_H

#include "board/ezPaint.h"

#include <QString>

// What the animated picture, media, Flash and office items share: a position and size of
// their own, four further values and a text (a path or address), stored before the base
// record, and the re-run step of their creation.
class LinkedShapeItem : public ezPaint
{
public:
    bool creationInput(QEvent *event) override;

    QString link;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int values[4] = {0, 0, 0, 0};

protected:
    LinkedShapeItem();
    LinkedShapeItem(int x, int y);
    LinkedShapeItem(const LinkedShapeItem &other);

    // The eight integers and the text; reading marks sizes and positions no board could
    // have written as corrupt.
    void writeShape(QDataStream &out, const QString &text) const;
    bool readShape(QDataStream &in);
    // The record of a new item's insertion.
    void recordInsertion();
    // Box from (x, y) and the size, grown by `grow` on the left, right and bottom.
    void layOut(int grow = 0);
};

#endif
