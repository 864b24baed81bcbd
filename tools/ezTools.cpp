#include "tools/ezTools.h"

ezTools::ezTools(int width, int height)
    : boardHeight(height)
    , boardWidth(width)
{
}

ezTools::~ezTools() = default;

void ezTools::draw(QPainter *, QPixmap)
{
}
