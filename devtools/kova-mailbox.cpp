// Writes one command into the desktop panel's command mailbox and waits for the panel's
// acknowledgement, for scripts and trying things by hand:
//   kova-mailbox [--wait <seconds>] "<command>"
// The block lives only while someone is attached, so the sender stays until the panel
// has answered. Exit 0 with the answer printed, 1 when nobody answered in time, 2 for
// bad use or a block that could not be made.
#include "desktop/CommandMailbox.h"
#include "platform/SharedSegment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSharedMemory>
#include <QTextStream>
#include <QThread>

namespace {
bool kovaMailboxWrite(QSharedMemory &box, const QString &command)
{
    if (!box.lock())
        return false;
    CommandMailbox::writeBlock(static_cast<char *>(box.data()), box.size(), command.toLocal8Bit());
    box.unlock();
    return true;
}

QString kovaMailboxRead(QSharedMemory &box)
{
    if (!box.lock())
        return QString();
    const QString text = CommandMailbox::blockText(static_cast<const char *>(box.constData()), box.size());
    box.unlock();
    return text;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    int waitSeconds = 30;
    if (args.size() == 3 && args.at(0) == QLatin1String("--wait")) {
        bool ok = false;
        waitSeconds = args.at(1).toInt(&ok);
        if (!ok || waitSeconds <= 0) {
            err << "the wait is a number of seconds\n";
            return 2;
        }
        args = args.mid(2);
    }
    if (args.size() != 1) {
        err << "usage: kova-mailbox [--wait <seconds>] \"<command>\"\n";
        return 2;
    }
    QSharedMemory box(SharedSegment::key(QLatin1String(CommandMailbox::Name)));
    if (!SharedSegment::create(box, CommandMailbox::Bytes)) {
        err << "the mailbox could not be made: " << box.errorString() << "\n";
        return 2;
    }
    if (!kovaMailboxWrite(box, args.at(0))) {
        err << "the mailbox could not be locked\n";
        return 2;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < qint64(waitSeconds) * 1000) {
        const QString answer = kovaMailboxRead(box);
        if (answer == QLatin1String(CommandMailbox::Ack)) {
            out << answer << "\n";
            return 0;
        }
        QThread::msleep(50);
    }
    err << "the panel did not answer within " << waitSeconds << " s\n";
    return 1;
}
