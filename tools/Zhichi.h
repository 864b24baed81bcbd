#ifndef ZHICHI_H
#define ZHICHI_H

#include "tools/MeasureTool.h"

// The ruler window.
class Zhichi : public MeasureTool
{
    Q_OBJECT
public:
    explicit Zhichi(QWidget *parent = nullptr);
};

#endif
