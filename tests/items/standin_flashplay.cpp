// Stands in for the Flash player program in tests: writes its arguments and the title it
// takes to the file named by KOVA_FLASH_STANDIN_LOG (one line each, the title last), shows
// a window so titled and ends by itself after KOVA_FLASH_STANDIN_MS (3000 ms).
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString movie = arguments.value(0);
    const QFileInfo info(movie);
    const QString title = info.isFile() && info.suffix().compare(QLatin1String("swf"), Qt::CaseInsensitive) == 0
                              ? movie.mid(movie.lastIndexOf(QLatin1Char('/')) + 1)
                              : QStringLiteral("flash player");
    QWidget window;
    window.setWindowTitle(title);
    window.resize(320, 240);
    window.show();
    QFile log(qEnvironmentVariable("KOVA_FLASH_STANDIN_LOG"));
    if (log.open(QIODevice::Append)) {
        for (const QString &argument : arguments)
            log.write("argument " + argument.toUtf8() + '\n');
        log.write("title " + title.toUtf8() + '\n');
    }
    log.close();
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KOVA_FLASH_STANDIN_MS", &ok);
    QTimer::singleShot(ok ? ms : 3000, &app, &QApplication::quit);
    return app.exec();
}
