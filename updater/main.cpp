#include "platform/ProcessEnder.h"
#include "platform/SharedSegment.h"
#include "updater/deskMsgBar.h"

#include <QApplication>
#include <QDir>
#include <QSharedMemory>
#include <QTextCodec>

namespace {

// Waits the tests shorten; the defaults are the hand-over's.
int waitSetting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForLocale());
    Q_INIT_RESOURCE(updater);

    const QString updateFolder = QDir::currentPath();

    // Checked first, so a late second updater cannot end the program the first one has
    // just started again.
    QSharedMemory instanceLock(SharedSegment::key(QStringLiteral("updateTZDesk_isOpened")));
    if (!SharedSegment::create(instanceLock, 1))
        return 0;

    ProcessEnder::endAll(updateFolder + QStringLiteral("/TZDesk"),
                         waitSetting("KOVA_UPDATER_END_MS", 3000));

    deskMsgBar box(updateFolder, waitSetting("KOVA_UPDATER_DELAY_MS", 1000));
    box.show();
    app.exec();
    return box.exitCode();
}
