#include "tools/jhTool.h"

jhTool::~jhTool() = default;

void jhTool::paint(QPainter *)
{
}
