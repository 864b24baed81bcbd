#ifndef QUADRIVO_CAUDIOCAPTUREFILTER_H
#define QUADRIVO_CAUDIOCAPTUREFILTER_H

#include "camerapreview/CDXFilter.h"

#include <QList>

namespace quadrivo {

// One input line of an audio capture device and its mixer state.
struct CAudioInput
{
    QString name;
    CDXPin *pin = nullptr;
    bool enabled = false;
    double level = 0;
};

// "Audio Capture": found by friendly name. This system offers no audio capture
// category, so creating it fails and the graph goes without audio.
class CAudioCaptureFilter : public CDXFilter
{
public:
    CAudioCaptureFilter(FilterGraph *graph, const QString &friendlyName);

    void BuildAudioLines();
    void SelectLineInput();
    void SelectAudioLine(int index);
    int EnabledLineIndex() const;
    void SetAudioMixLevel(double level);
    void SetAudioBufferSize() {}   // no buffers to negotiate here
    const QList<CAudioInput> &lines() const { return m_lines; }

protected:
    std::shared_ptr<BaseFilter> makeFilter() override;
    bool afterAdd() override;

private:
    QString m_name;
    QList<CAudioInput> m_lines;
};

} // namespace quadrivo

#endif
