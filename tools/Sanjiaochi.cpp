#include "tools/Sanjiaochi.h"

Sanjiaochi::Sanjiaochi(QWidget *parent)
    : MeasureTool(2, parent)
{
}
