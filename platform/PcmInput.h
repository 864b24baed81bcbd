#ifndef PCMINPUT_H
#define PCMINPUT_H

#include <QString>

#include <cstdint>

// 16-bit interleaved PCM from an ALSA capture device. The device's queue holds `periods`
// units of `unitBytes` each; read() blocks until the samples are there, so callers never
// poll. Only one thread uses an open input.
class PcmInput
{
public:
    explicit PcmInput(const QString &deviceName);
    ~PcmInput();
    PcmInput(const PcmInput &) = delete;
    PcmInput &operator=(const PcmInput &) = delete;

    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &name) { m_deviceName = name; }

    // Opens and starts capturing; fails when already open or the format is refused.
    bool open(int channels, int rate, int unitBytes = 4096, int periods = 8);
    bool isOpen() const { return m_pcm != nullptr; }
    // Reads `count` 16-bit values (whole frames), blocking until they were captured.
    bool read(int16_t *samples, int count);
    // Bytes captured and waiting to be read.
    int pendingBytes() const;
    void close();

private:
    QString m_deviceName;
    void *m_pcm = nullptr;   // snd_pcm_t
    int m_channels = 0;
};

#endif
