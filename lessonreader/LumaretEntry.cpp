/*
 * The program's start in two steps: a one-byte shared segment tells whether a reader already runs,
 * then the first argument becomes the list window's folder.
 */
#include "lessonreader/LumaretEntry.h"

#include "lessonreader/tb3List.h"
#include "platform/PromptService.h"
#include "platform/SharedSegment.h"

#include <QApplication>
#include <QScreen>
#include <QSharedMemory>

namespace LumaretEntry {

bool isAlreadyRunning(QSharedMemory &lock)
{
    // A segment of the reader's own, not a window title any program could carry.
    if (SharedSegment::create(lock, 1))
        return false;
    PromptService::message(nullptr, QMessageBox::Information, QString(),
                           QString::fromUtf8("Sorvena已经运行！"), QMessageBox::Ok);
    return true;
}

std::unique_ptr<tb3List> open(const QStringList &arguments)
{
    // value(0) yields an empty string when no argument was given.
    auto list = std::make_unique<tb3List>(arguments.value(0));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // On a 1920 by 1080 desktop this gives (448, 156).
    list->move((desktop.width() - 1024) / 2, (desktop.height() - 768) / 2);
    list->show();
    return list;
}

}
