/*
 * Emits Clicked at the mouse press, without waiting for the release.
 */
#include "desktop/ClickedLabel.h"

ClickedLabel::ClickedLabel(QWidget *parent)
    : QLabel(parent)
{
}

void ClickedLabel::mousePressEvent(QMouseEvent *)
{
    emit Clicked();
}
