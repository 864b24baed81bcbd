#include "items/EditMenu.h"

EditMenu::EditMenu(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(96, 200);
    hide();
}

void EditMenu::showForSelection()
{
    show();
}

void EditMenu::mTimerOutHide()
{
    hide();
}
