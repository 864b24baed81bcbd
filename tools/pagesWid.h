#ifndef PAGESWID_H
#define PAGESWID_H

#include <QWidget>

class QComboBox;
class QLabel;

// The hyperlink dialog's page that chooses one of the board's pages.
class pagesWid : public QWidget
{
    Q_OBJECT
public:
    pagesWid(QWidget *parent, int pageCount);

    QComboBox *pageCombo = nullptr;
    int pageCount = 0;
    QLabel *promptLabel = nullptr;
};

#endif
