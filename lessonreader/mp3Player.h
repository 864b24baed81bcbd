#ifndef LESSON_MP3PLAYER_H
#define LESSON_MP3PLAYER_H

#include "bookplayer/MadRangeReader.h"
#include "lessonreader/AudioDevice.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Plays one byte range of a lesson book's MPEG audio on its own decoder thread; the
// lesson window pauses, resumes and stops it.
class mp3Player : public QObject
{
    Q_OBJECT
public:
    static constexpr int WriteBytes = 8192;

    // deviceName empty: the installation setting "AudioDevice".
    explicit mp3Player(const QString &deviceName = QString(), QObject *parent = nullptr);
    ~mp3Player() override;

    // 0 when the range has started, -1 when it has not (reason printed). An all-ones
    // length plays to the end of the file.
    int play(const QByteArray &path, uint32_t offset, uint32_t length, int flag);
    // Ends the range; a running one plays out what is queued first. No signal follows.
    void stop();
    // Returns once the decoder has paused.
    void pause();
    void resume();
    void finishNow();

    bool isRunning() const;
    bool isPaused() const;
    // Running or paused.
    bool isActive() const;

signals:
    void snd_end();
    void snd_begin();
    void snd_error(int err_type);

public slots:
    void SenMessage() {}

private:
    enum Command { None = 0, Stop = 2, Pause = 3, Resume = 4 };
    enum Flag { Running = 1, Paused = 2 };

    void mp3DecodeThread();
    // False when the thread is to end (stop command).
    bool obeyCommand();
    void writeWhole();
    void drain();
    void release(bool drainOutput);
    void finishThread();
    void joinThread();

    MadRangeReader m_reader;
    AudioDevice m_output;
    std::vector<int16_t> m_samples;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_command = None;
    int m_flags = 0;
    std::thread m_thread;
};

#endif
