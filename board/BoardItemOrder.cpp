/*
 * Holds the two shared drawing-order lists; emptying them deletes no items.
 */
#include "board/BoardItemOrder.h"

QList<ezPaint *> BoardItemOrder;
QList<ezPaint *> PanelItemOrder;

void resetItemOrders()
{
    BoardItemOrder.clear();
    PanelItemOrder.clear();
}
