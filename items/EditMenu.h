#ifndef EDITMENU_H
#define EDITMENU_H

#include <QWidget>

// The edit bar of a selected item, opened from the item's menu handle. Only showing and
// hiding it is here so far; its buttons come with the edit menus.
class EditMenu : public QWidget
{
    Q_OBJECT
public:
    explicit EditMenu(QWidget *parent = nullptr);

    // Sets the buttons for the present selection and shows the bar.
    void showForSelection();

public slots:
    void mTimerOutHide();
};

#endif
