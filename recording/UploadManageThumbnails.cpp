// The lesson's thumbnails and its registration with the cloud.
#include "recording/UploadManage.h"

#include "cloud/CloudApiCounting.h"
#include "main/ProgramGlobals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {
// Each size serves both as a thumbnail's canvas and as the limit thumbnailScaling tests a picture
// against.
const QSize SmallThumbnail(121, 91);
const QSize BigThumbnail(601, 379);

QString lastComponent(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole name comes back.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A name of its own even for two lessons finishing in the same millisecond.
QString freshThumbnailPath(const QString &folder, const QString &suffix)
{
    QDateTime stamp = QDateTime::currentDateTime();
    QString path;
    // A taken name moves the stamp on by one millisecond until a free one is found. The name is
    // tested, not reserved, so a later call sees it as taken once the file has been written.
    do {
        path = folder + QLatin1Char('/') + stamp.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + suffix;
        stamp = stamp.addMSecs(1);
    } while (QFileInfo::exists(path));
    return path;
}

bool writeJpeg(const QImage &canvas, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    canvas.save(&file, "JPG");
    return true;
}
}

// A 100 x 80 picture goes on both canvases as it is, 400 x 300 is shrunk for the small one alone,
// and 800 x 600 is shrunk for both. The last branch also takes mixed shapes: 400 x 80 is wider
// than the small canvas but not taller, so it is scaled for both and thereby enlarged on the big
// one.
void thumbnailScaling(int w, int h, bool *smallScaled, bool *bigScaled)
{
    if (w >= 1 && w <= SmallThumbnail.width() && h >= 1 && h <= SmallThumbnail.height()) {
        *smallScaled = false;
        *bigScaled = false;
    } else if (w > SmallThumbnail.width() && w <= BigThumbnail.width() && h > SmallThumbnail.height()
               && h <= BigThumbnail.height()) {
        *smallScaled = true;
        *bigScaled = false;
    } else {
        *smallScaled = true;
        *bigScaled = true;
    }
}

// The result has the canvas size whatever the picture's shape. A 400 x 400 picture scaled for 121
// x 91 becomes 91 x 91 and starts at x = (121 - 91) / 2 = 15, y = 0. An unscaled picture must
// already fit, or its edges would be cut off.
QImage thumbnailCanvas(const QImage &picture, const QSize &canvas, bool scaled)
{
    QImage result(canvas, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and JPEG has no transparency, so this white also shows
    // through clear parts of the picture.
    result.fill(Qt::white);
    const QImage placed = scaled ? picture.scaled(canvas, Qt::KeepAspectRatio, Qt::FastTransformation) : picture;
    QPainter painter(&result);
    painter.drawImage(QPoint((canvas.width() - placed.width()) / 2, (canvas.height() - placed.height()) / 2),
                      placed);
    return result;
}

// Gives the source, small and big paths in that order, or an empty list when there is no readable
// picture or a file cannot be opened for writing.
QStringList UploadManage::makeThumbnails(UploadTask &task)
{
    const QString source = task.sourcePicture.localPath;
    if (source.isEmpty() || !QFileInfo::exists(source))
        return QStringList();
    const QImage picture(source);
    if (picture.isNull())
        return QStringList();
    bool smallScaled = false;
    bool bigScaled = false;
    thumbnailScaling(picture.width(), picture.height(), &smallScaled, &bigScaled);
    const QString folder = AppDirPath + QStringLiteral("/TmpThumnails");
    if (!QDir().mkpath(folder))
        return QStringList();
    const QString small = freshThumbnailPath(folder, QStringLiteral("s.jpg"));
    if (!writeJpeg(thumbnailCanvas(picture, SmallThumbnail, smallScaled), small))
        return QStringList();
    const QString big = freshThumbnailPath(folder, QStringLiteral("b.jpg"));
    if (!writeJpeg(thumbnailCanvas(picture, BigThumbnail, bigScaled), big))
        return QStringList();
    // Set after both files are written, so an early return leaves the task's previous paths as
    // they were.
    task.bigThumbnail.localPath = big;
    task.smallThumbnail.localPath = small;
    return {source, small, big};
}

void UploadManage::removeThumbnails(const QString &videoFile)
{
    // Tested first because indexing a Qt map with an unknown key would insert an empty task.
    if (!m_tasks.contains(videoFile))
        return;
    UploadTask &task = m_tasks[videoFile];
    // Pointers let the clearing reach the stored task instead of a copy. A second call finds empty
    // paths and deletes nothing.
    for (UploadImageNames *thumbnail : {&task.bigThumbnail, &task.smallThumbnail}) {
        if (!thumbnail->localPath.isEmpty())
            QFile::remove(thumbnail->localPath);
        thumbnail->localPath.clear();
        thumbnail->serverName.clear();
    }
}

void registrationPairs(const UploadTask &task, const QString &userId, QStringList *names, QStringList *values)
{
    // Sizes are read from disk here, so the thumbnails must still exist; a missing one would be
    // reported as 0.
    const QString videoSize = QString::number(uploadFileSize(task.videoFile));
    const QString sourceSize = QString::number(uploadFileSize(task.sourcePicture.localPath));
    const QString bigSize = QString::number(uploadFileSize(task.bigThumbnail.localPath));
    const QString smallSize = QString::number(uploadFileSize(task.smallThumbnail.localPath));
    const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("title"), task.title},
        {QStringLiteral("type_id"), QStringLiteral("34")},
        {QStringLiteral("subject_id"), task.subjectId},
        {QStringLiteral("grade_id"), task.gradeId},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("upload_userid"), userId},
        {QStringLiteral("video_speaker"), task.speaker},
        {QStringLiteral("upload_original_filename"), lastComponent(task.videoFile)},
        {QStringLiteral("upload_new_fliename"), lastComponent(task.serverFileName)},
        {QStringLiteral("video_size"), videoSize},
        {QStringLiteral("video_extension"), QStringLiteral("flv")},
        {QStringLiteral("video_url"), task.serverFileName},
        {QStringLiteral("flv_url"), task.serverFileName},
        {QStringLiteral("dfs_host"), QString()},
        {QStringLiteral("dfs_port"), QString()},
        {QStringLiteral("video_width"), QString::number(ScreenWidth)},
        {QStringLiteral("video_height"), QString::number(ScreenHeight)},
        {QStringLiteral("originalimage1"), lastComponent(task.sourcePicture.localPath)},
        {QStringLiteral("newimage1"), task.sourcePicture.serverName},
        {QStringLiteral("size1"), sourceSize},
        {QStringLiteral("originalimage2"), lastComponent(task.smallThumbnail.localPath)},
        {QStringLiteral("newimage2"), task.smallThumbnail.serverName},
        {QStringLiteral("size2"), smallSize},
        {QStringLiteral("originalimage3"), lastComponent(task.bigThumbnail.localPath)},
        {QStringLiteral("newimage3"), task.bigThumbnail.serverName},
        {QStringLiteral("size3"), bigSize},
        {QStringLiteral("server_id"), task.serverId},
        {QStringLiteral("uploadType"), QStringLiteral("WhiteBoard")},
    };
    names->clear();
    values->clear();
    // names[i] belongs to values[i]; pairs with an empty value are kept too.
    for (const auto &pair : pairs) {
        names->append(pair.first);
        values->append(pair.second);
    }
}

void UploadManage::registerUploadedVideo(const UploadTask &task)
{
    QStringList names;
    QStringList values;
    // Must come before the loop that deletes the thumbnails, since it measures them. The task is
    // const, so its paths stay set after the files are gone.
    registrationPairs(task, m_userId, &names, &values);
    for (const QString &thumbnail : {task.bigThumbnail.localPath, task.smallThumbnail.localPath}) {
        if (!thumbnail.isEmpty() && QFileInfo::exists(thumbnail))
            QFile::remove(thumbnail);
    }
    CloudApi::setUploadVideoInfo(names, values);
}
