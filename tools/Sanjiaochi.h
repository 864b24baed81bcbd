#ifndef SANJIAOCHI_H
#define SANJIAOCHI_H

#include "tools/MeasureTool.h"

// The set square window.
class Sanjiaochi : public MeasureTool
{
    Q_OBJECT
public:
    explicit Sanjiaochi(QWidget *parent = nullptr);
};

#endif
