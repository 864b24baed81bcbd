// Draws every registered picture into the resources folder:
//   kova-drawart <resources folder> [only-this-path …]
#include "ArtKit.h"
#include "GifWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

// A ".gif" picture is drawn as a strip of frames side by side, each as wide as the
// strip's text "frameWidth" says.
static bool save(const QImage &image, const QString &target)
{
    if (!target.endsWith(QLatin1String(".gif")))
        return image.save(target);
    const int width = image.text(QStringLiteral("frameWidth")).toInt();
    if (width <= 0)
        return false;
    QList<QImage> frames;
    for (int x = 0; x + width <= image.width(); x += width)
        frames << image.copy(x, 0, width, image.height());
    QFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(animatedGif(frames, 10)) > 0;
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
        if (!save(e.draw(), target)) {
            QTextStream(stderr) << "cannot write " << target << '\n';
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
