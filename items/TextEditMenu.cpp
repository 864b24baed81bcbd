#include "items/TextEditMenu.h"

TextEditMenu::TextEditMenu(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(105, 146);
    hide();
}

void TextEditMenu::mTimerOutHide()
{
    hide();
}
