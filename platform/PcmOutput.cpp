/*
 * Plays 16-bit samples through an ALSA device and applies the volume in software, before the
 * samples enter the device's queue. open() keeps the handle, channel count and rate that the other
 * methods use for their conversions, and close() resets them for the next open. pause() and
 * restart() work as a pair through m_dropped, which tells whether the queue was held or thrown
 * away.
 */
#include "platform/PcmOutput.h"

#include "platform/AlsaLibrary.h"
#include "platform/AlsaPcmSetup.h"
#include "platform/InstallSettings.h"

#include <QDebug>

#include <vector>

namespace {
snd_pcm_t *handle(void *pcm)
{
    return static_cast<snd_pcm_t *>(pcm);
}
} // namespace

QString PcmOutput::configuredDevice()
{
    return InstallSettings::text(QStringLiteral("AudioDevice"));
}

PcmOutput::PcmOutput(const QString &deviceName)
    : m_deviceName(deviceName)
{
}

PcmOutput::~PcmOutput()
{
    // Drops the queue, so destruction does not wait for the remaining sound to play.
    close(false);
}

bool PcmOutput::open(int channels, int rate, int unitBytes, int periods)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pcm)
        return false;
    snd_pcm_t *pcm = openAlsaPcm(m_deviceName, SND_PCM_STREAM_PLAYBACK, channels, rate, unitBytes, periods);
    if (!pcm)
        return false;
    m_pcm = pcm;
    m_channels = channels;
    m_rate = rate;
    return true;
}

bool PcmOutput::isOpen() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pcm != nullptr;
}

bool PcmOutput::write(const int16_t *samples, int count)
{
    // Only the writing thread uses the handle between open and close.
    snd_pcm_t *pcm = handle(m_pcm);
    // An empty write succeeds on an open stream and fails on a closed one.
    if (!pcm || count <= 0)
        return pcm != nullptr;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    // Read once, so a whole call uses one volume even if setVolume() runs meanwhile. Below full
    // volume a copy is scaled, because the caller's samples must not change.
    const uint32_t word = m_volume.load();
    std::vector<int16_t> scaled;
    if (word != 0xFFFFFFFFu) {
        scaled.assign(samples, samples + count);
        scale(scaled.data(), count, m_channels, word);
        samples = scaled.data();
    }
    snd_pcm_uframes_t left = snd_pcm_uframes_t(count / m_channels);
    while (left > 0) {
        const snd_pcm_sframes_t done = a.pcm_writei(pcm, samples, left);
        if (done < 0) {
            // An underrun (the decoder fell behind) or a suspend: recover and go on.
            if (a.pcm_recover(pcm, int(done), 1) < 0)
                return false;
            continue;
        }
        // The device may take less than was offered. If it takes 1000 of 2048 stereo frames, the
        // pointer moves on 2000 values and 1048 frames remain.
        samples += done * m_channels;
        left -= snd_pcm_uframes_t(done);
    }
    return true;
}

void PcmOutput::close(bool drain)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_pcm)
        return;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    // The lock is held while the queue plays out, so isOpen() on another thread waits for that
    // too.
    if (drain)
        a.pcm_drain(handle(m_pcm));
    else
        a.pcm_drop(handle(m_pcm));
    a.pcm_close(handle(m_pcm));
    m_pcm = nullptr;
    m_channels = 0;
    m_rate = 0;
    m_dropped = false;
}

bool PcmOutput::pause()
{
    snd_pcm_t *pcm = handle(m_pcm);
    if (!pcm)
        return false;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    // ALSA tells the size of this structure only at run time, hence the byte buffer.
    std::vector<char> space(a.pcm_hw_params_sizeof(), 0);
    auto *hw = reinterpret_cast<snd_pcm_hw_params_t *>(space.data());
    const bool canPause = a.pcm_hw_params_current(pcm, hw) >= 0 && a.pcm_hw_params_can_pause(hw);
    // After a drop the stream is no longer running, so a second pause() returns here and m_dropped
    // stays set for restart().
    if (a.pcm_state(pcm) != SND_PCM_STATE_RUNNING)
        return true;   // nothing is sounding; the next write starts it again
    if (canPause && a.pcm_pause(pcm, 1) >= 0)
        return true;
    // Also reached when the device claims it can pause but the call fails.
    m_dropped = true;
    return a.pcm_drop(pcm) >= 0;
}

bool PcmOutput::restart()
{
    snd_pcm_t *pcm = handle(m_pcm);
    if (!pcm)
        return false;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    if (m_dropped) {
        m_dropped = false;
        // A dropped stream takes no samples until it is prepared. The discarded sound does not
        // come back; playback goes on with the next write.
        return a.pcm_prepare(pcm) >= 0;
    }
    if (a.pcm_state(pcm) == SND_PCM_STATE_PAUSED)
        return a.pcm_pause(pcm, 0) >= 0;
    return true;
}

double PcmOutput::queuedSeconds() const
{
    snd_pcm_t *pcm = handle(m_pcm);
    snd_pcm_sframes_t delay = 0;
    if (!pcm || m_rate <= 0 || AlsaLibrary::opened().pcm_delay(pcm, &delay) < 0 || delay < 0)
        return 0.0;
    // The delay is in frames: 22050 at a rate of 44100 is 0.5 seconds.
    return double(delay) / m_rate;
}

int PcmOutput::freeBytes() const
{
    snd_pcm_t *pcm = handle(m_pcm);
    if (!pcm)
        return 0;
    const snd_pcm_sframes_t avail = AlsaLibrary::opened().pcm_avail_update(pcm);
    return avail < 0 ? 0 : int(avail) * 2 * m_channels;
}

void PcmOutput::setVolume(uint32_t word)
{
    m_volume.store(word);
}

void PcmOutput::scale(int16_t *samples, int count, int channels, uint32_t word)
{
    // In stereo, even positions use the low half and odd ones the high half, so the buffer must
    // begin with a left sample. Other channel counts use the low half throughout. With a gain of
    // 0x8000, 10000 becomes 10000 * 32768 / 65535 = 5000. A gain is at most 0xFFFF, so the result
    // always fits 16 bits.
    const int64_t gain[2] = {int64_t(word & 0xFFFFu), int64_t(word >> 16)};
    for (int i = 0; i < count; ++i) {
        const int64_t g = gain[channels == 2 ? (i & 1) : 0];
        samples[i] = int16_t(samples[i] * g / 0xFFFF);
    }
}
