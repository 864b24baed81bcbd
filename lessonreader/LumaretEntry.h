#ifndef LUMARETENTRY_H
#define LUMARETENTRY_H

#include <QStringList>

#include <memory>

class QSharedMemory;
class tb3List;

// The steps of the program's start that tests walk as the program does.
namespace LumaretEntry {
// True when another reader runs; it then told the user. Otherwise this process holds
// the reader's segment in `lock` for as long as it lives.
bool isAlreadyRunning(QSharedMemory &lock);
// The list window on the folder the arguments name, centred on the desktop and shown.
std::unique_ptr<tb3List> open(const QStringList &arguments);
}

#endif
