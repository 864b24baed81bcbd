#include "tools/Liangjiaoqi.h"

Liangjiaoqi::Liangjiaoqi(QWidget *parent)
    : MeasureTool(1, parent)
{
}
