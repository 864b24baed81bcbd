/*
 * Opens a PCM device and sets its format and queue size, returning a handle only when both steps
 * worked. The caller owns that handle and has to close it through the same library table.
 */
#include "platform/AlsaPcmSetup.h"

#include "platform/AlsaLibrary.h"

#include <vector>

namespace {
// A missing sound card is an answer, not a fault.
void silentErrors(const char *, int, const char *, int, const char *, ...) {}

bool configure(const AlsaLibrary::Entries &a, snd_pcm_t *pcm, int channels, int rate, int unitBytes,
               int periods)
{
    // ALSA hides the size of this struct, so it is asked for at run time. The vector frees the
    // space on every return.
    std::vector<char> space(a.pcm_hw_params_sizeof(), 0);
    auto *hw = reinterpret_cast<snd_pcm_hw_params_t *>(space.data());
    // Sizes are counted in frames, one 16-bit sample per channel. A unit of 4096 stereo bytes is
    // 4096 / 4 = 1024 frames, and 4 periods make a buffer of 4096.
    snd_pcm_uframes_t period = snd_pcm_uframes_t(unitBytes / (2 * channels));
    snd_pcm_uframes_t buffer = period * snd_pcm_uframes_t(periods);
    unsigned int exactRate = unsigned(rate);
    // The first call fills hw with all the device can do, each setter narrows it, and the last
    // call applies the result to the device.
    return a.pcm_hw_params_any(pcm, hw) >= 0
           && a.pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0
           && a.pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) >= 0
           && a.pcm_hw_params_set_channels(pcm, hw, unsigned(channels)) >= 0
           && a.pcm_hw_params_set_rate_near(pcm, hw, &exactRate, nullptr) >= 0
           && a.pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr) >= 0
           && a.pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) >= 0
           && a.pcm_hw_params(pcm, hw) >= 0;
}
} // namespace

snd_pcm_t *openAlsaPcm(const QString &device, snd_pcm_stream_t stream, int channels, int rate,
                       int unitBytes, int periods)
{
    // Also keeps the division in configure away from zero channels.
    if (channels < 1 || channels > 2 || rate <= 0)
        return nullptr;
    const AlsaLibrary::Entries *loaded = AlsaLibrary::entries();
    if (!loaded)
        return nullptr;
    const AlsaLibrary::Entries &a = *loaded;
    // Set before opening, since a missing device would already print there.
    a.lib_error_set_handler(silentErrors);
    snd_pcm_t *pcm = nullptr;
    if (a.pcm_open(&pcm, device.toLocal8Bit().constData(), stream, 0) < 0)
        return nullptr;
    if (!configure(a, pcm, channels, rate, unitBytes, periods)) {
        a.pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}
