#include "recording/ScreenCapWid.h"

ScreenCapWid::ScreenCapWid(QWidget *parent)
    : QWidget(parent)
{
}

void ScreenCapWid::stopCapture()
{
    ++m_stops;
}
