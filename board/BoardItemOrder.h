#ifndef BOARDITEMORDER_H
#define BOARDITEMORDER_H

#include <QList>

class ezPaint;

// The committed items of the current board page, bottom to top: the page's drawing order.
extern QList<ezPaint *> BoardItemOrder;
// The same for the mouse input panel.
extern QList<ezPaint *> PanelItemOrder;

// Both lists emptied, for test fixtures.
void resetItemOrders();

#endif
