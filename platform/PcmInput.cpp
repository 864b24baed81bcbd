/*
 * Captures sound from an ALSA device through the entries of AlsaLibrary. open() sets up and starts
 * the stream and keeps the handle with its channel count, which read() and pendingBytes() use to
 * convert between ALSA's frames and the callers' 16-bit values. close() clears both, so the same
 * object can be opened again.
 */
#include "platform/PcmInput.h"

#include "platform/AlsaLibrary.h"
#include "platform/AlsaPcmSetup.h"

namespace {
snd_pcm_t *handle(void *pcm)
{
    return static_cast<snd_pcm_t *>(pcm);
}
} // namespace

PcmInput::PcmInput(const QString &deviceName)
    : m_deviceName(deviceName)
{
}

PcmInput::~PcmInput()
{
    close();
}

bool PcmInput::open(int channels, int rate, int unitBytes, int periods)
{
    if (m_pcm)
        return false;
    snd_pcm_t *pcm = openAlsaPcm(m_deviceName, SND_PCM_STREAM_CAPTURE, channels, rate, unitBytes, periods);
    if (!pcm)
        return false;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    // The members are set only once the stream runs, so a failed start leaves the object closed.
    if (a.pcm_start(pcm) < 0) {
        a.pcm_close(pcm);
        return false;
    }
    m_pcm = pcm;
    m_channels = channels;
    return true;
}

bool PcmInput::read(int16_t *samples, int count)
{
    snd_pcm_t *pcm = handle(m_pcm);
    if (!pcm)
        return false;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    // ALSA counts frames: 2048 stereo values are 1024 frames. The null check comes first because
    // m_channels is 0 while closed.
    snd_pcm_uframes_t left = snd_pcm_uframes_t(count / m_channels);
    while (left > 0) {
        const snd_pcm_sframes_t done = a.pcm_readi(pcm, samples, left);
        if (done < 0) {
            // An overrun (the reader fell behind): recover and go on.
            if (a.pcm_recover(pcm, int(done), 1) < 0)
                return false;
            // Recovery from an overrun leaves the stream prepared but not running, so capture is
            // started again before the next read.
            a.pcm_start(pcm);
            continue;
        }
        if (done == 0)
            return false;   // a blocking capture gives nothing only when its source ran dry
        samples += done * m_channels;
        left -= snd_pcm_uframes_t(done);
    }
    return true;
}

int PcmInput::pendingBytes() const
{
    snd_pcm_t *pcm = handle(m_pcm);
    if (!pcm)
        return 0;
    const snd_pcm_sframes_t avail = AlsaLibrary::opened().pcm_avail_update(pcm);
    // Two bytes a value: 100 stereo frames are 400 bytes. An error counts as nothing pending.
    return avail < 0 ? 0 : int(avail) * 2 * m_channels;
}

void PcmInput::close()
{
    if (!m_pcm)
        return;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    a.pcm_drop(handle(m_pcm));
    a.pcm_close(handle(m_pcm));
    m_pcm = nullptr;
    m_channels = 0;
}
