#ifndef LIANGJIAOQI_H
#define LIANGJIAOQI_H

#include "tools/MeasureTool.h"

// The protractor window.
class Liangjiaoqi : public MeasureTool
{
    Q_OBJECT
public:
    explicit Liangjiaoqi(QWidget *parent = nullptr);
};

#endif
