#ifndef CLEARTABLE_H
#define CLEARTABLE_H

class QTableWidget;

// Empties a table row by row, deleting every item of row 0 before removing it; a null
// table or one without rows or columns is left alone.
void clearTable(QTableWidget *table);

#endif
