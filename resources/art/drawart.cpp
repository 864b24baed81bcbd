// Draws every registered picture into the resources folder:
//   kova-drawart <resources folder> [only-this-path …]
#include "ArtKit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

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
        if (!e.draw().save(target)) {
            QTextStream(stderr) << "cannot write " << target << '\n';
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
