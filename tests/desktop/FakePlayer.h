/*
 * Sets up which player program the media player starts and lets a test read back what that program
 * was given. The constructor writes the settings file and the two environment variables, so it has
 * to run before the player is started. Afterwards lines() reads the log afresh on each call, and
 * arguments(), commands() and count() are filters over it.
 */
#ifndef FAKEPLAYER_H
#define FAKEPLAYER_H

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStringList>

// Points the media player at the tests' fake player (or at the real one with null
// outputs) inside a TestAppDir, and reads what the fake recorded.
class FakePlayer
{
public:
    // program: the fake by default; "real" keeps Debian's player.
    explicit FakePlayer(const TestAppDir &dir, const QByteArray &mode = "answer",
                        const QString &program = QString(), const QString &videoOut = QStringLiteral("null"))
        : m_log(dir.file(QStringLiteral("player.log")))
        , m_logEnv("KOVA_FAKE_PLAYER_LOG", m_log.toLocal8Bit())
        , m_modeEnv("KOVA_FAKE_PLAYER_MODE", mode)
    {
        QSettings settings(dir.file(QStringLiteral("TZDesk.conf")), QSettings::IniFormat);
        // An empty program selects the fake, "real" leaves the key unwritten, and other text is
        // stored as the program to run.
        if (program != QLatin1String("real"))
            settings.setValue(QStringLiteral("Programs/mplayer"),
                              program.isEmpty() ? fakeProgram() : program);
        settings.setValue(QStringLiteral("PlayerVideoOutput"), videoOut);
        settings.setValue(QStringLiteral("PlayerAudioOutput"), QStringLiteral("null"));
    }

    static QString fakeProgram()
    {
        return qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-fakeplayer");
    }

    // A clip made from ffmpeg's generated sources: video as given, a tone beside it.
    static bool makeClip(const QString &path, const QString &video, int seconds)
    {
        QProcess ffmpeg;
        // The duration is appended as a further option, so video must already carry one:
        // "testsrc=size=320x240" with 2 seconds becomes "testsrc=size=320x240:duration=2".
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", video + QStringLiteral(":duration=%1").arg(seconds),
                      "-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                      "-c:v", "mpeg4", "-q:v", "2", "-c:a", "mp2", "-shortest", path});
        // False if ffmpeg cannot start, needs more than 60 seconds or exits with an error.
        return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
    }

    // Returns the log lines of one kind without their prefix: for "cmd", the line "cmd:pause"
    // gives "pause". A log that cannot be opened gives an empty list, the same as a player that
    // recorded nothing.
    QStringList lines(const QString &kind) const
    {
        QFile file(m_log);
        QStringList found;
        if (!file.open(QIODevice::ReadOnly))
            return found;
        const QString prefix = kind + QLatin1Char(':');
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (text.startsWith(prefix))
                found << text.mid(prefix.size());
        }
        return found;
    }
    QStringList arguments() const { return lines(QStringLiteral("arg")); }
    QStringList commands() const { return lines(QStringLiteral("cmd")); }
    // Counts whole-line matches, so "pause" does not count "pause 1".
    int count(const QString &command) const { return commands().count(command); }

private:
    // Must stay declared before m_logEnv, whose initializer reads it; members are initialized in
    // declaration order.
    QString m_log;
    ScopedEnv m_logEnv;
    ScopedEnv m_modeEnv;
};

#endif
