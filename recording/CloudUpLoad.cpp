#include "recording/CloudUpLoad.h"

#include <QTimer>
#include <QWidget>

CloudUpLoad::CloudUpLoad(QWidget *parent)
    : QObject(parent)
    , m_startDebounce(new QTimer(this))
    , m_pauseTimer(new QTimer(this))
{
    m_startDebounce->setSingleShot(true);
    m_startDebounce->setInterval(StartDebounceMs);
    m_pauseTimer->setSingleShot(true);
    m_pauseTimer->setInterval(PauseDelayMs);
    connect(m_pauseTimer, &QTimer::timeout, this, &CloudUpLoad::togglePause);
}

void CloudUpLoad::respond_StartAVIRecord()
{
    // A key held down or pressed twice must not start and stop at once.
    if (!m_startDebounce->isActive())
        respond_AVIRecord();
    m_startDebounce->start();
}

void CloudUpLoad::respond_PauseAVIRecord()
{
    if (recording)
        m_pauseTimer->start();
}

void CloudUpLoad::togglePause()
{
    paused = !paused;
}

void CloudUpLoad::stopCaptureOnClose()
{
    if (!recording)
        return;
    emit mStopScreenCapSig();
    recording = false;
    releaseScreenRecMarker();
}

bool CloudUpLoad::startDebounceRunning() const
{
    return m_startDebounce->isActive();
}

bool CloudUpLoad::pauseTimerRunning() const
{
    return m_pauseTimer->isActive();
}
