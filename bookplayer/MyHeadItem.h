#ifndef MYHEADITEM_H
#define MYHEADITEM_H

#include <QWidget>

class QLabel;
class QPushButton;

// The head row of the shelf's edit list: its Add button.
class MyHeadItem : public QWidget
{
    Q_OBJECT
public:
    explicit MyHeadItem(QWidget *parent = nullptr);

    QPushButton *addButton() const { return addBtn; }

signals:
    void btnAddClick();

public slots:
    void btnAdd();

private:
    QLabel *addLabel = nullptr;
    QPushButton *addBtn = nullptr;
};

#endif
