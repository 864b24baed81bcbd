#include "tools/MouseInputWid.h"

MouseInputWid *MouseInputPanel = nullptr;

void resetMouseInputPanel()
{
    MouseInputPanel = nullptr;
}

MouseInputWid::MouseInputWid(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFocusPolicy(Qt::StrongFocus);
}
