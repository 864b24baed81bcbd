// Draws every registered picture into the resources folder:
//   kova-drawart <resources folder> [only-this-path …]
#include "ArtKit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

// Qt writes no GIF: the frames go through PNG files to ffmpeg, with one palette for
// the whole animation and transparency kept.
static bool writeAnimation(const ArtKit::Entry &e, const QString &target)
{
    // The folder and its PNG files are removed when this object goes out of scope, on every return
    // path, so ffmpeg has to finish before the function returns.
    QTemporaryDir frames;
    const QList<QImage> images = e.frames();
    for (int i = 0; i < images.size(); ++i) {
        // The index is padded to three digits, so image 7 becomes f007.png and matches the
        // f%03d.png pattern given to ffmpeg.
        if (!images.at(i).save(frames.filePath(QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0')))))
            return false;
    }
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    // The rate is a fraction built from the frame time: a frameMs of 40 gives 1000/40, that is 25
    // frames per second.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-framerate"), QStringLiteral("1000/%1").arg(e.frameMs),
                  QStringLiteral("-i"), frames.filePath(QStringLiteral("f%03d.png")),
                  QStringLiteral("-filter_complex"),
                  QStringLiteral("split[a][b];[a]palettegen=reserve_transparent=1[p];"
                                 "[b][p]paletteuse=alpha_threshold=128"),
                  QStringLiteral("-loop"), QStringLiteral("0"), target});
    // Also false when ffmpeg cannot be started or runs past 60 seconds. The exit status is tested
    // first because an exit code means nothing after a crash.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit
           && ffmpeg.exitCode() == 0;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString root = args.value(1, QStringLiteral("."));
    const QStringList only = args.mid(2);
    int failed = 0;
    for (const ArtKit::Entry &e : ArtKit::entries()) {
        if (!only.isEmpty() && !only.contains(e.path))
            continue;
        const QString target = root + QLatin1Char('/') + e.path;
        QDir().mkpath(QFileInfo(target).absolutePath());
        const bool written = e.frames ? writeAnimation(e, target) : e.draw().save(target);
        if (!written) {
            QTextStream(stderr) << "cannot write " << target << '\n';
            // A failed picture does not stop the others; the count only turns the exit code into 1
            // at the end.
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
