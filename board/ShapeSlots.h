#ifndef SHAPESLOTS_H
#define SHAPESLOTS_H

#include <QVector>

class BoardManage;

// What one shape button of the tool panel sets on the controller: a shape (tool mode 101,
// its group code and sub-code) or the fill of the new shapes (fill 0 outline, 1 solid).
struct ShapeSlot
{
    const char *slot;     // the board window's slot, "respond_square"
    int toolMode;         // 101, or -1 for a fill slot
    int toolCode;
    int shapeCode;
    int fill;             // 0 or 1 for a fill slot, -1 for a shape slot
};

// The 22 shape and fill slots in panel order.
const QVector<ShapeSlot> &shapeSlots();
// The row of a slot name, or null.
const ShapeSlot *shapeSlot(const char *slot);
// Applies a row when the button was checked; nothing when it was unchecked.
void applyShapeSlot(BoardManage &board, const ShapeSlot &row, bool checked);

#endif
