#include "tools/jhGui.h"

#include <QMouseEvent>

jhGui::jhGui(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

jhGui::~jhGui() = default;

void jhGui::mouseEvent(QMouseEvent *event)
{
    if (event)
        m_pointer = event->pos();
}

void jhGui::setPenParams(const PenStyle &style)
{
    m_pen.colour = style.colour;
    m_pen.penWidth = style.penWidth;
    m_pen.penStyle = style.penStyle;
}
