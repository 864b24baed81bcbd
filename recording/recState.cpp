#include "recording/recState.h"

recState::recState(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
}

void recState::sltSetState(bool recording)
{
    m_recording = recording;
    update();
}
