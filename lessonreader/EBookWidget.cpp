/*
 * Builds the label base, whose background fills from the palette.
 */
#include "lessonreader/EBookWidget.h"

EBookWidget::EBookWidget(QWidget *parent)
    : QLabel(parent)
{
    setAutoFillBackground(true);
}
