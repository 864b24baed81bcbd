// Another program of the machine logging the user out: it empties "UserInformation"
// and publishes the empty user, as the companion programs do.
#include "cloud/MonitorThread.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    MonitorThread monitor;
    USERINFO empty;
    empty.clear();
    monitor.clearUserInfo();
    monitor.publishUserInfo(empty);
    return 0;
}
