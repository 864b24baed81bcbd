#ifndef PCMOUTPUT_H
#define PCMOUTPUT_H

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

// 16-bit interleaved PCM to an ALSA device. The device's queue holds `periods` units of
// `unitBytes` each; write() blocks while the queue is full, so callers never poll.
// A PCM stream has no volume of its own: the volume word scales the samples written
// after it is set (low 16 bits left, high 16 bits right, 0xFFFF full).
class PcmOutput
{
public:
    // The installation setting "AudioDevice" ("default"; "null" or a file sink in tests).
    static QString configuredDevice();

    explicit PcmOutput(const QString &deviceName = configuredDevice());
    ~PcmOutput();
    PcmOutput(const PcmOutput &) = delete;
    PcmOutput &operator=(const PcmOutput &) = delete;

    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &name) { m_deviceName = name; }

    // Fails when already open or when the device refuses the format.
    bool open(int channels, int rate, int unitBytes = 16384, int periods = 2);
    bool isOpen() const;
    int channels() const { return m_channels; }
    int rate() const { return m_rate; }

    // Writes `count` 16-bit values (whole frames), blocking until the device took them.
    bool write(const int16_t *samples, int count);
    // Plays out what is queued and closes; close(false) drops the queue instead.
    void close(bool drain = true);

    // Holds the queued sound where it is; restart() goes on from there. A device that
    // cannot pause drops its queue instead and is prepared again on restart.
    bool pause();
    bool restart();
    // Seconds of sound written but not yet played.
    double queuedSeconds() const;
    // Bytes the device's queue can take now without blocking.
    int freeBytes() const;

    void setVolume(uint32_t word);
    uint32_t volume() const { return m_volume.load(); }

    // Scales interleaved samples by the volume word; the caller's buffer is changed.
    static void scale(int16_t *samples, int count, int channels, uint32_t word);

private:
    QString m_deviceName;
    void *m_pcm = nullptr;   // snd_pcm_t; ALSA's headers stay in the source file
    mutable std::mutex m_lock;
    std::atomic<uint32_t> m_volume{0xFFFFFFFFu};
    int m_channels = 0;
    int m_rate = 0;
    bool m_dropped = false;   // paused by dropping the queue
};

#endif
