#ifndef UPLOADTASK_H
#define UPLOADTASK_H

#include "cloud/UploadImageNames.h"

#include <QString>
#include <QStringList>

// One lesson upload: the details the teacher entered, the video and up to three pictures
// with their server names, and the server's id of the video. A plain value.
struct UploadTask
{
    UploadTask();

    // Empties every text and the file list and sets uploadKind 0; the three pictures
    // keep their values.
    void clear();

    QString title;
    QString speaker;
    QString subjectId;
    QString gradeId;
    QString serverId;
    UploadImageNames sourcePicture;
    UploadImageNames bigThumbnail;     // "…b.jpg"
    UploadImageNames smallThumbnail;   // "…s.jpg"
    // Lesson-plan uploads carry these; nothing here fills or reads them.
    QString planTitle;
    QString planExtra;
    QString versionId;
    QString volumeId;
    QString chapterIds;
    QString lessonIds;
    QStringList fileList;
    QString videoFile;                 // '/' separators; the queue's key
    QString serverFileName;
    // 1: a recorded lesson, registered with the cloud once video and pictures are up.
    qint32 uploadKind = 0;
};

// A file's size for the upload forms: its bytes, plus 1 when not a whole multiple of
// 1024; 0 for an empty path or a missing file.
qint64 uploadFileSize(const QString &path);

#endif
