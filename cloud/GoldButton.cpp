/*
 * A push button whose enterEvent is empty, so hovering changes nothing.
 */
#include "cloud/GoldButton.h"

GoldButton::GoldButton(QWidget *parent)
    : QPushButton(parent)
{
}

void GoldButton::enterEvent(QEvent *)
{
}
