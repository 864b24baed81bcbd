#ifndef STOREPAGING_H
#define STOREPAGING_H

#include <QString>

// The paging arithmetic of the store's lists, 20 rows a page.
namespace StorePaging {

const int PageRows = 20;

// Pages for a count of rows: rounded up, at least 1.
int pageCount(qint64 rows);

// Which of a pager's four buttons may be used on page `current` of `count`.
struct PagerEnables
{
    bool first = true, previous = true, next = true, last = true;
};
PagerEnables pagerEnables(int current, int count);

enum class Step { Goto, First, Up, Down, Last };
enum class Family { Applications, Resources };
// The page a paging button asks for, or 0 when it asks for nothing. `boxValue` is the
// page box's value (Goto only).
int newPage(Step step, Family family, int current, int count, int boxValue);

// Column widths of a resource table after a row of that lab type: the title column, the
// play column and the download column, and which of the two cards the row holds.
struct ResourceColumns
{
    int title = 0;
    int play = 0;
    int download = 0;
    bool playCard = true;
    bool downloadControl = true;
};
// `simulation` and `virtualLab` are the translated lab words the cloud's type is
// compared with; `collected`: the collected list, whose title column is wider.
ResourceColumns resourceColumns(const QString &labType, bool collected, const QString &simulation,
                                const QString &virtualLab);

}

#endif
