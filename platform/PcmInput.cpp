#include "platform/PcmInput.h"

#include <alsa/asoundlib.h>

namespace {
snd_pcm_t *handle(void *pcm)
{
    return static_cast<snd_pcm_t *>(pcm);
}

void silentErrors(const char *, int, const char *, int, const char *, ...) {}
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
    if (m_pcm || channels < 1 || channels > 2 || rate <= 0)
        return false;
    snd_lib_error_set_handler(silentErrors);
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, m_deviceName.toLocal8Bit().constData(), SND_PCM_STREAM_CAPTURE, 0) < 0)
        return false;
    snd_pcm_hw_params_t *hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    snd_pcm_uframes_t period = snd_pcm_uframes_t(unitBytes / (2 * channels));
    snd_pcm_uframes_t buffer = period * snd_pcm_uframes_t(periods);
    unsigned int exactRate = unsigned(rate);
    const bool ok = snd_pcm_hw_params_any(pcm, hw) >= 0
                    && snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0
                    && snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) >= 0
                    && snd_pcm_hw_params_set_channels(pcm, hw, unsigned(channels)) >= 0
                    && snd_pcm_hw_params_set_rate_near(pcm, hw, &exactRate, nullptr) >= 0
                    && snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr) >= 0
                    && snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) >= 0
                    && snd_pcm_hw_params(pcm, hw) >= 0 && snd_pcm_start(pcm) >= 0;
    if (!ok) {
        snd_pcm_close(pcm);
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
    snd_pcm_uframes_t left = snd_pcm_uframes_t(count / m_channels);
    while (left > 0) {
        const snd_pcm_sframes_t done = snd_pcm_readi(pcm, samples, left);
        if (done < 0) {
            // An overrun (the reader fell behind): recover and go on.
            if (snd_pcm_recover(pcm, int(done), 1) < 0)
                return false;
            snd_pcm_start(pcm);
            continue;
        }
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
    const snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm);
    return avail < 0 ? 0 : int(avail) * 2 * m_channels;
}

void PcmInput::close()
{
    if (!m_pcm)
        return;
    snd_pcm_drop(handle(m_pcm));
    snd_pcm_close(handle(m_pcm));
    m_pcm = nullptr;
    m_channels = 0;
}
