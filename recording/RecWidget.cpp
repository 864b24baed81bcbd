#include "recording/RecWidget.h"

RecWidget::RecWidget(QWidget *parent)
    : QWidget(parent)
{
}
