/*
 * Records 16-bit sound from a named ALSA device in short waits, so the reading loop keeps control.
 * open comes first, then start, repeated read calls and stop; start can follow stop without
 * reopening. Without an open device read returns -1 and start and stop do nothing.
 */
#include "platform/AlsaPcmSource.h"

#include "platform/AlsaLibrary.h"

namespace {
// A read never blocks longer than this, so a reset or close is answered promptly even
// when the device has stopped delivering.
const int WaitMs = 200;
}

AlsaPcmSource::AlsaPcmSource(const QString &deviceName)
    : m_deviceName(deviceName)
{
}

AlsaPcmSource::~AlsaPcmSource()
{
    close();
}

bool AlsaPcmSource::open(QString *error)
{
    close();
    const AlsaLibrary::Entries *loaded = AlsaLibrary::entries();
    if (!loaded) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_deviceName, AlsaLibrary::failure());
        return false;
    }
    const AlsaLibrary::Entries &a = *loaded;
    const QByteArray name = m_deviceName.toLocal8Bit();
    int rc = a.pcm_open(&m_pcm, name.constData(), SND_PCM_STREAM_CAPTURE, 0);
    if (rc >= 0) {
        // The 1 allows ALSA to resample when the hardware lacks the rate; 500000 is the wanted
        // latency in microseconds, half a second.
        rc = a.pcm_set_params(m_pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                Channels, SampleRate, 1, 500000);
        if (rc < 0) {
            a.pcm_close(m_pcm);
            m_pcm = nullptr;
        }
    } else {
        m_pcm = nullptr;
    }
    if (rc < 0 && error)
        *error = QStringLiteral("%1: %2").arg(m_deviceName, QString::fromLocal8Bit(a.strerror(rc)));
    return rc >= 0;
}

void AlsaPcmSource::start()
{
    if (!m_pcm)
        return;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    // A stream halted by stop must be prepared again before it can start.
    a.pcm_prepare(m_pcm);
    a.pcm_start(m_pcm);
}

// Returns the frames read, 0 when there is nothing yet and the caller should try again, or -1 when
// the device can't be recovered. The buffer must hold frames * Channels * 2 bytes.
int AlsaPcmSource::read(char *buffer, int frames)
{
    if (!m_pcm)
        return -1;
    const AlsaLibrary::Entries &a = AlsaLibrary::opened();
    const int ready = a.pcm_wait(m_pcm, WaitMs);
    if (ready == 0)
        return 0;
    if (ready < 0 && a.pcm_recover(m_pcm, ready, 1) < 0)
        return -1;
    snd_pcm_sframes_t got = a.pcm_readi(m_pcm, buffer, snd_pcm_uframes_t(frames));
    // Tested first because pcm_recover doesn't handle this code and would hand it back as a
    // failure.
    if (got == -EAGAIN)
        return 0;
    if (got < 0) {
        // An overrun or a suspend: prepare again and go on.
        if (a.pcm_recover(m_pcm, int(got), 1) < 0)
            return -1;
        a.pcm_start(m_pcm);
        return 0;
    }
    return int(got);
}

void AlsaPcmSource::stop()
{
    // Dropping discards frames not yet read but keeps the device open.
    if (m_pcm)
        AlsaLibrary::opened().pcm_drop(m_pcm);
}

void AlsaPcmSource::close()
{
    if (m_pcm) {
        AlsaLibrary::opened().pcm_close(m_pcm);
        m_pcm = nullptr;
    }
}
