#include "tools/Zhichi.h"

Zhichi::Zhichi(QWidget *parent)
    : MeasureTool(3, parent)
{
}
