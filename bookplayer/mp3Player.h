#ifndef MP3PLAYER_H
#define MP3PLAYER_H

#include "bookplayer/MadRangeReader.h"
#include "platform/PcmOutput.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Plays one byte span of an MP3 file on the sound device, decoding on a thread of its
// own. One engine holds all playback state; a new play first stops the running one.
class mp3Player : public QObject
{
    Q_OBJECT
public:
    static constexpr int UnitBytes = 16384;         // one device buffer
    static constexpr int StopWaitMs = 2000;

    // deviceName empty: the installation setting "AudioDevice".
    explicit mp3Player(const QString &deviceName = QString(), QObject *parent = nullptr);
    ~mp3Player() override;

    // 0 when playback has started, -1 when it has not. length all ones: to the file's end.
    int play(const QByteArray &path, uint32_t offset, uint32_t length, int flag);
    void stop();
    // v in both halves of the volume word; applies now and at every later device open.
    void setVolume(int v);
    uint32_t volumeWord() const { return m_output.volume(); }
    bool isPlaying() const;
    // Tests shorten the stop wait.
    void setStopWaitMs(int ms) { m_stopWaitMs = ms; }

signals:
    void media_onplayend();
    void media_onplaybegin();
    void snd_error(int err_type);

private:
    enum class Command { None, Stop };

    void mp3DecodeThread();
    bool pcmOutput();
    void flushPcm();
    void release();
    void finishThread();
    bool waitForThread(int ms);
    void joinThread();

    MadRangeReader m_reader;
    PcmOutput m_output;
    std::vector<int16_t> m_pcm;
    bool m_deviceOpen = false;

    mutable std::mutex m_commandLock;
    std::condition_variable m_ended;
    Command m_command = Command::None;
    bool m_playing = false;
    std::thread m_thread;
    int m_stopWaitMs = StopWaitMs;
};

#endif
