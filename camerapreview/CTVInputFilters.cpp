/*
 * Extends the analog filters with a flag that is set when an input of the opened device reports a
 * tuner and that gates the tuner pages.
 */
#include "camerapreview/CTVInputFilters.h"

#include "camerapreview/PinFunctions.h"

namespace quadrivo {

CTVInputFilters::~CTVInputFilters()
{
    m_tuner = false;
}

bool CTVInputFilters::Build()
{
    if (!CAnalogInputFilters::Build())
        return false;
    // A tuner once found stays set until ReleaseFilters, so a repeated Build skips the scan.
    if (!m_tuner && device()) {
        for (const V4l2Input &input : device()->inputs())
            m_tuner = m_tuner || input.tuner;
    }
    return true;
}

void CTVInputFilters::ShowTunerPages()
{
    if (m_tuner)
        ShowPropertyPages(captureFilter());
}

void CTVInputFilters::ReleaseFilters()
{
    m_tuner = false;
    CAnalogInputFilters::ReleaseFilters();
}

} // namespace quadrivo
