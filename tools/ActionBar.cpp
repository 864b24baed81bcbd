#include "tools/ActionBar.h"

ActionBar::ActionBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(720, 64);
}
