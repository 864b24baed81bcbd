#include "tools/QPenColorLab.h"

QPenColorLab::QPenColorLab(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

void QPenColorLab::sltHidePenColorLab()
{
    hide();
}
