#ifndef RECPLAYER_H
#define RECPLAYER_H

#include "lessonreader/AudioDevice.h"

#include <QObject>

#include <cstdint>
#include <mutex>
#include <thread>

// Where a WAV image's samples lie and how they are laid out.
struct WavImage
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataOffset = 0;
    uint32_t dataBytes = 0;
};

// The 46-byte RIFF/WAVE header of a recording of `recorded` sample bytes.
void writeWavHeader(char *out, const WavImage &format, uint32_t recorded);
// False for anything but a RIFF/WAVE image with a format and a data chunk inside `length`.
bool parseWavImage(const char *image, uint32_t length, WavImage &out);

// Records the learner's voice into a caller's buffer as a WAV image and plays such an
// image back, each on a thread of its own.
class recPlayer : public QObject
{
    Q_OBJECT
public:
    static constexpr uint32_t HeaderBytes = 46;
    static constexpr uint32_t RecordChunk = 16384;
    static constexpr uint32_t PlayChunk = 8192;

    // deviceName empty: the installation setting "AudioDevice".
    explicit recPlayer(const QString &deviceName = QString(), QObject *parent = nullptr);
    ~recPlayer() override;

    void setFormat(int rate, int channels, int bits);
    // mode 0 records into buffer[0, length); any other mode plays the image held there.
    // The buffer must outlive the recording or playback.
    int start(char *buffer, int mode, uint32_t length);
    void stop();
    bool isActive() const;
    uint32_t bytesDone() const { return m_done; }

signals:
    void snd_end();
    void rec_full();
    void snd_error(int err_type);
    void snd_begin();

private:
    void recordThread();
    void playThread();
    bool stopCommanded();
    void becomeIdle();

    AudioDevice m_device;
    mutable std::mutex m_lock;
    int m_command = 0;   // 1 stop
    bool m_active = false;
    int m_rate = 0;
    int m_channels = 0;
    int m_bits = 0;
    WavImage m_format;
    char *m_buffer = nullptr;
    char *m_position = nullptr;
    uint32_t m_length = 0;
    uint32_t m_left = 0;
    uint32_t m_done = 0;
    bool m_reachedEnd = false;
    std::thread m_thread;
};

#endif
