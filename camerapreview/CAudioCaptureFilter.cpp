/*
 * Wraps the audio input device found by friendly name and keeps a table of its input lines, each
 * with an enabled mark and a level. The inherited Create calls makeFilter, adds the filter to the
 * graph and then calls afterAdd, which fills the table and picks a starting line. Later selections
 * and level changes are written to that table.
 */
#include "camerapreview/CAudioCaptureFilter.h"

#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/InputChoices.h"

namespace quadrivo {

CAudioCaptureFilter::CAudioCaptureFilter(FilterGraph *graph, const QString &friendlyName)
    : CDXFilter(graph, FilterClass::AudioCapture, QStringLiteral("Audio Capture")),
      m_name(friendlyName)
{
}

std::shared_ptr<BaseFilter> CAudioCaptureFilter::makeFilter()
{
    return FindDeviceFilter(DeviceCategory::AudioInput, m_name, FilterClass::AudioCapture);
}

bool CAudioCaptureFilter::afterAdd()
{
    // The lines must be listed before one can be chosen, since the choice is made among their
    // names.
    BuildAudioLines();
    SelectLineInput();
    SetAudioBufferSize();
    return true;
}

void CAudioCaptureFilter::BuildAudioLines()
{
    m_lines.clear();
    if (!m_filter)
        return;
    for (const auto &pin : m_filter->pins())
        if (pin->direction == PinDirection::Input)
            m_lines.append({pin->name, pin.get(), false, 0});
}

void CAudioCaptureFilter::SelectLineInput()
{
    QStringList names;
    for (const CAudioInput &line : qAsConst(m_lines))
        names.append(line.name);
    const AudioLineChoice choice = ChooseAudioLine(names);
    // A negative index means no line was chosen, and the table stays as it was.
    if (choice.index < 0)
        return;
    m_lines[choice.index].enabled = true;
    m_lines[choice.index].level = choice.level;
}

void CAudioCaptureFilter::SelectAudioLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines[index].enabled = true;
    m_lines[index].level = -1.0;
}

int CAudioCaptureFilter::EnabledLineIndex() const
{
    QList<bool> enabled;
    for (const CAudioInput &line : m_lines)
        enabled.append(line.enabled);
    return quadrivo::EnabledLineIndex(enabled);
}

void CAudioCaptureFilter::SetAudioMixLevel(double level)
{
    for (CAudioInput &line : m_lines)
        line.level = level;
}

} // namespace quadrivo
