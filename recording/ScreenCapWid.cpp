#include "recording/ScreenCapWid.h"

#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "recording/MirrorDriverControl.h"

ScreenCapWid::ScreenCapWid(QWidget *parent)
    : QWidget(parent)
    , m_probe([] { return attachMirrorDriver() != 0; })
{
}

bool ScreenCapWid::startCapture(QString &file)
{
    const QString chosen = PromptService::saveFileName(nullptr, tr("Save the file"), WorkDirPath,
                                                       tr("FLV Files (*.flv)"));
    if (chosen.isEmpty())
        return false;
    if (!m_probe()) {
        emit noVNCDriver();
        return false;
    }
    file = chosen;
    m_capturing = true;
    return true;
}

void ScreenCapWid::stopCapture()
{
    ++m_stops;
    m_capturing = false;
}

void ScreenCapWid::setCaptureRect(int left, int top, int width, int height)
{
    m_rect = QRect(left, top, width, height);
}
