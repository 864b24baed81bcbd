// Posts one private window message to a listening window, for trying things by hand:
//   kova-sendmsg "<window title>" <message> [wParam] [lParam]
#include "platform/MessageBus.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: kova-sendmsg \"<window title>\" <message> [wParam] [lParam]\n";
        return 2;
    }
    bool ok = false;
    const quint32 message = args.at(2).toUInt(&ok);
    if (!ok) {
        err << "message must be a number\n";
        return 2;
    }
    const qint64 wParam = args.size() > 3 ? args.at(3).toLongLong() : 0;
    const qint64 lParam = args.size() > 4 ? args.at(4).toLongLong() : 0;
    if (!MessageBus::post(args.at(1), message, wParam, lParam)) {
        err << "no window titled \"" << args.at(1) << "\" is listening\n";
        return 1;
    }
    return 0;
}
