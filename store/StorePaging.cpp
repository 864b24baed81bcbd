/*
 * Computes page counts, pager button states, page steps and table column widths purely from its
 * arguments, so nothing is remembered between calls and the caller must pass the current page and
 * count.
 */
#include "store/StorePaging.h"

namespace StorePaging {

int pageCount(qint64 rows)
{
    // An empty list still has one page, so page 1 of 1 stays valid.
    if (rows <= 0)
        return 1;
    // 41 rows give 2 full pages and a remainder, so 3; 40 rows give 2.
    return int(rows / PageRows + (rows % PageRows ? 1 : 0));
}

PagerEnables pagerEnables(int current, int count)
{
    PagerEnables e;
    e.first = e.previous = current > 1;
    e.next = e.last = current < count;
    return e;
}

int newPage(Step step, Family family, int current, int count, int boxValue)
{
    switch (step) {
    case Step::Goto:
        return boxValue == current ? 0 : boxValue;
    case Step::First:
        return current == 1 ? 0 : 1;
    case Step::Up:
        if (current < 2)
            return 0;
        // An application list whose count shrank under its page steps back from the end.
        return family == Family::Applications ? qMin(current, count) - 1 : current - 1;
    case Step::Down:
        // Never past the last page, also when the count shrank under the current page.
        return current >= count ? 0 : current + 1;
    case Step::Last:
        return current == count ? 0 : count;
    }
    return 0;
}

ResourceColumns resourceColumns(const QString &labType, bool collected, const QString &simulation,
                                const QString &virtualLab)
{
    ResourceColumns c;
    c.playCard = labType != simulation;
    c.downloadControl = labType != virtualLab;
    c.title = collected ? 380 : 345;
    c.play = c.playCard ? 82 : 0;
    c.download = c.downloadControl ? 82 : 0;
    // Without a play column its 82 go to the title: 345 + 82 = 427, or 380 + 82 = 462 when
    // collected.
    if (labType == simulation)
        c.title = collected ? 462 : 427;
    else if (labType == virtualLab)
        c.title = collected ? 450 : 410;
    return c;
}

}
