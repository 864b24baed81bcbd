// Plays the on-screen keyboard in tests: notes its start in the file named by
// KOVA_STANDIN_KEYBOARD_LOG and runs until it is ended, or until "<log>.stop" appears.
#include <QCoreApplication>
#include <QFile>
#include <QThread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString log = qEnvironmentVariable("KOVA_STANDIN_KEYBOARD_LOG");
    QFile file(log);
    if (!log.isEmpty() && file.open(QIODevice::Append)) {
        file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        file.close();
    }
    const QString stop = log + QStringLiteral(".stop");
    while (!QFile::exists(stop))
        QThread::msleep(20);
    return 0;
}
