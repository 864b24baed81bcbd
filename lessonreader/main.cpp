/*
 * Starts the lesson reader, or leaves with 0 if LumaretEntry reports that it is already running.
 */
#include "lessonreader/LumaretEntry.h"
#include "lessonreader/tb3List.h"
#include "platform/SharedSegment.h"

#include <QApplication>
#include <QSharedMemory>
#include <QTextCodec>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForLocale());
    QSharedMemory lock(SharedSegment::key(QStringLiteral("LumaretOpened")));
    if (LumaretEntry::isAlreadyRunning(lock))
        return 0;
    // Held here so that the list lives until the event loop ends.
    std::unique_ptr<tb3List> list = LumaretEntry::open(app.arguments().mid(1));
    return app.exec();
}
