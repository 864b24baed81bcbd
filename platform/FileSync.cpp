/*
 * Blocks until the kernel has written the data out; false means a step failed.
 */
#include "platform/FileSync.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

bool FileSync::syncFile(QFileDevice &file)
{
    // fdatasync() covers only what the kernel holds, so Qt's buffer goes first.
    if (!file.flush())
        return false;
    return ::fdatasync(file.handle()) == 0;
}

bool FileSync::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
