#ifndef PAGETOOLS_H
#define PAGETOOLS_H

#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// The tool bar and go-to-page box the application and resource pages share.
namespace PageTools {

QPushButton *toolButton(QWidget *parent, const char *name, const QSize &size, const QString &tip);

// Add, synchronise and delete on the left; previous, page and next on the right.
void layOutToolBar(QWidget *bar, QPushButton *add, QPushButton *sync, QPushButton *del, QPushButton *up,
                   QPushButton *skip, QPushButton *down);

struct SkipBox
{
    QLabel *label = nullptr;
    QSpinBox *input = nullptr;
    QPushButton *button = nullptr;
};
// Hidden until the page button opens it; sureTip is the page's own translation.
SkipBox makeSkipBox(QWidget *page, const QString &sureTip);
// Opens the box on the current page, or closes it when it is open.
void toggleSkipBox(const SkipBox &box, QPushButton *pageButton, int pageCount, int currentPage);

}

#endif
