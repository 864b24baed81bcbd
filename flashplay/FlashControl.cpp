/*
 * Sets up a widget findable by object name; LoadMovie ignores both arguments.
 */
#include "flashplay/FlashControl.h"

FlashControl::FlashControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FlashControl"));
}

void FlashControl::LoadMovie(int layer, const QString &path)
{
    Q_UNUSED(layer)
    Q_UNUSED(path)
}
