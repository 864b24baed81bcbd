#ifndef QUADRIVO_CTVINPUTFILTERS_H
#define QUADRIVO_CTVINPUTFILTERS_H

#include "camerapreview/CAnalogInputFilters.h"

namespace quadrivo {

// The analog set with the device's tuner input, when it has one.
class CTVInputFilters : public CAnalogInputFilters
{
public:
    using CAnalogInputFilters::CAnalogInputFilters;
    ~CTVInputFilters() override;

    bool Build() override;
    void ShowTunerPages() override;
    void ReleaseFilters() override;
    bool hasTuner() const { return m_tuner; }

private:
    bool m_tuner = false;
};

} // namespace quadrivo

#endif
