/*
 * Works on row 0 throughout, because each removal moves the next row up into its place.
 */
#include "store/clearTable.h"

#include <QTableWidget>

void clearTable(QTableWidget *table)
{
    if (!table || table->rowCount() == 0 || table->columnCount() == 0)
        return;
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    for (int r = 0; r < rows; ++r) {
        // takeItem() passes ownership to the caller and gives null for an empty cell, which delete
        // accepts.
        for (int c = 0; c < columns; ++c)
            delete table->takeItem(0, c);
        table->removeRow(0);
    }
}
