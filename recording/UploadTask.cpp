/*
 * Resets an upload's details and measures files as they are on disk at the moment of the call.
 */
#include "recording/UploadTask.h"

#include <QFileInfo>

UploadTask::UploadTask()
{
    clear();
}

void UploadTask::clear()
{
    const QString empty = QLatin1String("");
    title = empty;
    speaker = empty;
    subjectId = empty;
    gradeId = empty;
    serverId = empty;
    planTitle = empty;
    planExtra = empty;
    versionId = empty;
    volumeId = empty;
    chapterIds = empty;
    lessonIds = empty;
    fileList.clear();
    videoFile = empty;
    serverFileName = empty;
    uploadKind = 0;
}

qint64 uploadFileSize(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path);
    if (!info.isFile())
        return 0;
    const qint64 size = info.size();
    // 2048 bytes stay 2048 and 1500 become 1501; an empty file stays 0, as 0 % 1024 is 0.
    return size % 1024 == 0 ? size : size + 1;
}
