#include "tools/ezTools.h"

#include <QMouseEvent>

ezTools::ezTools(int width, int height)
    : boardHeight(height)
    , boardWidth(width)
{
}

ezTools::~ezTools() = default;

void ezTools::draw(QPainter *, QPixmap)
{
}

void ezTools::mouseEvent(QMouseEvent *event)
{
    if (!event)
        return;
    m_pointer = event->pos();
    if (event->type() == QEvent::MouseButtonPress)
        m_pressed = true;
    else if (event->type() == QEvent::MouseButtonRelease)
        m_pressed = false;
}

void ezTools::reset()
{
    m_pressed = false;
    m_value = 2.0;
}
