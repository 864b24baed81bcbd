#ifndef BENCHSOUND_H
#define BENCHSOUND_H

// What the sound benchmarks share: speech-like MP3 made by ffmpeg.
#include <QProcess>
#include <QString>

#include <condition_variable>
#include <mutex>

// A 128 kbit/s stereo MP3 of a beeping tone, `seconds` long; false when ffmpeg cannot.
inline bool writeBeepMp3(const QString &path, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("sine=frequency=330:beep_factor=3:duration=%1").arg(seconds),
                  "-ac", "2", "-ar", "44100", "-b:a", "128k", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

// The end of a play, marked from the player's thread; the benchmark waits for it.
class PlaybackEnd
{
public:
    void reset()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_done = false;
    }
    void mark()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_done = true;
        m_ended.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_ended.wait(guard, [this] { return m_done; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
};

#endif
