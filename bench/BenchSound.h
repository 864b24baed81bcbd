#ifndef BENCHSOUND_H
#define BENCHSOUND_H

// What the sound benchmarks share: speech-like MP3 made by ffmpeg.
#include <QProcess>
#include <QString>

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

#endif
