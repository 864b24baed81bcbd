#include "tools/MouseInputWid.h"

#include "board/ezItemStore.h"

MouseInputWid *MouseInputPanel = nullptr;

void resetMouseInputPanel()
{
    MouseInputPanel = nullptr;
}

MouseInputWid::MouseInputWid(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_store(std::make_unique<ezItemStore>())
{
    setFocusPolicy(Qt::StrongFocus);
}

MouseInputWid::~MouseInputWid() = default;
