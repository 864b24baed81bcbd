/*
 * Takes a recording through its upload: first the video, then for a lesson its pictures one after
 * another, and last the registration. Reports arrive as signals from the uploaders: getFileMessage
 * handles videos, UploadRetSlot pictures and get_error the failures of both. The maps are keyed by
 * the video's local path, which ties uploader, task and picture queue together. Progress and the
 * server's file name go into INTERRUPT_UPLOAD, from which resumeUpload continues.
 */
#include "recording/UploadManage.h"

#include "cloud/dataBaseConn.h"
#include "recording/HttpUploadFunc.h"
#include "recording/UploadOwner.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlQuery>

#include <cmath>

namespace {
// The maps compare paths as text, so reported paths are brought to forward slashes before a
// lookup.
QString slashed(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Cuts instead of rounding: 5000000 bytes are 4.76837 MB, times 100 and floored 476, shown as
// 4.76. So 1048575 bytes stay 1023.99KB and do not become 1024KB. The 'g' format drops trailing
// zeros.
QString cutToHundredths(float value)
{
    const float cut = std::floor(value * 100.0f) / 100.0f;
    return QString::number(double(cut), 'g', 6);
}
}

QString uploadSizeText(qint64 bytes)
{
    // The limits belong to the larger unit: 1023 gives 1023B, 1024 gives 1KB.
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral("B");
    if (bytes < 1048576)
        return cutToHundredths(float(bytes) / 1024.0f) + QStringLiteral("KB");
    return cutToHundredths(float(bytes) / 1048576.0f) + QStringLiteral("MB");
}

UploadManage::UploadManage(QObject *parent)
    : QObject(parent)
{
}

// The queue lives for the whole run; uploaders still running go with the program.
UploadManage::~UploadManage() = default;

// The owner is not owned by the queue and may be null; it has to outlive its use here or be reset
// to null first.
void UploadManage::setOwnerWindow(UploadOwner *owner)
{
    m_owner = owner;
}

// Call it before beginUpload for a lesson: videoComplete treats a path without a task as a plain
// recording. The path should use forward slashes, since reports are looked up that way. A second
// task for the same file replaces the first.
void UploadManage::addTask(const UploadTask &task, const QString &userId)
{
    m_tasks.insert(task.videoFile, task);
    m_userId = userId;
    if (m_owner)
        m_owner->addUploadingFile(task.videoFile);
}

HttpUploadFunc *UploadManage::videoUploader(const QString &localPath) const
{
    return m_videoUploaders.value(slashed(localPath));
}

// Callers check first that the path has no uploader, because insert would replace the old pointer
// and nobody would delete that object. The uploader has no parent; the queue frees it with
// deleteLater.
HttpUploadFunc *UploadManage::createVideoUploader(const QString &localPath)
{
    auto *uploader = new HttpUploadFunc;
    uploader->setTransferMode(true, QStringLiteral("video"), QString());
    connect(uploader, &HttpUploadFunc::sigRetInform, this, &UploadManage::getFileMessage);
    connect(uploader, &HttpUploadFunc::sigErrorNo, this, &UploadManage::get_error);
    m_videoUploaders.insert(localPath, uploader);
    return uploader;
}

void UploadManage::beginUpload(const QString &localPath, const QString &classId)
{
    m_activeUploads.insert(localPath);
    if (classId.size() > 10 && m_owner) {
        m_owner->setUploadState(false, true);
        m_owner->showUploadTip();
    }
    const QString sizeText = uploadSizeText(QFileInfo(localPath).size());
    if (m_videoUploaders.contains(localPath)) {
        // The same file twice at once would send one file's bytes from two places.
        qWarning() << "[upload] already uploading" << localPath;
        return;
    }
    HttpUploadFunc *uploader = createVideoUploader(localPath);
    // 0 means that the server's file name is not yet in the row; getFileMessage writes it once and
    // sets 1.
    m_serverNameFlags.insert(localPath, 0);
    m_waitingPaths.append(localPath);
    emit sigUploadInform(classId, localPath, sizeText);
    updateFileSize(localPath, sizeText);
    // The uploader and its entries are registered before the start, so an early report finds them.
    // A non-zero result is a failed start and takes the same way as a reported error, which
    // removes them again.
    const int started = uploader->startUpload(localPath, QString());
    if (started != 0)
        get_error(localPath, started, QString());
}

// Only tells the panel about an earlier upload; no uploader exists until resumeUpload. The stored
// fraction becomes a percentage, 0.25 giving 25.
void UploadManage::showInterruptedUpload(const QString &localPath, float fraction, const QString &sizeText,
                                         const QString &classId)
{
    emit sigUploadInform(classId, localPath, sizeText);
    emit sigUpdateFloat(localPath, fraction * 100);
    emit setUploadBtn(fileNameOf(localPath));
}

void UploadManage::resumeUpload(const QString &localPath)
{
    if (m_videoUploaders.contains(localPath)) {
        qWarning() << "[upload] already uploading" << localPath;
        return;
    }
    // Without a stored row the name stays empty and the fraction 0, so the file starts afresh. The
    // block ends the query and then its connection object before the upload starts.
    QString serverName;
    float fraction = 0;
    {
        dataBaseConn conn;
        QSqlQuery row(conn.database());
        row.prepare(QStringLiteral("select HTTP_NAME,PER_CENT from INTERRUPT_UPLOAD where FILE_NAME=?"));
        row.addBindValue(localPath);
        if (row.exec() && row.next()) {
            serverName = row.value(0).toString();
            fraction = row.value(1).toFloat();
        }
    }
    // A stored name is in the row already; only a fresh start has one to write.
    m_serverNameFlags.insert(localPath, serverName.isEmpty() ? 0 : 1);
    m_waitingPaths.append(localPath);
    m_activeUploads.insert(localPath);
    emit sigUpdateFloat(localPath, fraction * 100);
    HttpUploadFunc *uploader = createVideoUploader(localPath);
    const int started = uploader->startUpload(localPath, serverName);
    if (started != 0)
        get_error(localPath, started, QString());
}

// The uploader stays in the map after the pause call. A report with result 1 then stores the
// fraction and removes it; until that happens resumeUpload refuses the path.
void UploadManage::pauseUpload(const QString &localPath)
{
    forgetUpload(localPath);
    if (HttpUploadFunc *uploader = m_videoUploaders.value(localPath))
        uploader->pauseUpload();
}

void UploadManage::deleteUpload(const QString &localPath)
{
    // The server's name is read before the row is deleted, because the cancel further down needs
    // it.
    QString serverName;
    {
        dataBaseConn conn;
        QSqlQuery row(conn.database());
        row.prepare(QStringLiteral("select HTTP_NAME from INTERRUPT_UPLOAD where FILE_NAME=?"));
        row.addBindValue(localPath);
        if (row.exec() && row.next())
            serverName = row.value(0).toString();
        QSqlQuery drop(conn.database());
        drop.prepare(QStringLiteral("delete from INTERRUPT_UPLOAD where FILE_NAME=?"));
        drop.addBindValue(localPath);
        drop.exec();
    }
    forgetUpload(localPath);
    m_tasks.remove(localPath);
    m_waitingPaths.removeAll(localPath);
    dropPictureUploader(localPath);
    emit sigUploadFinished(localPath);
    HttpUploadFunc *uploader = m_videoUploaders.take(localPath);
    if (!uploader)
        return;
    // A deleted upload reports nothing more; the uploader goes once its cancel is done.
    disconnect(uploader, nullptr, this, nullptr);
    // The row may hold no name yet, so the uploader is asked for the one it knows.
    if (serverName.isEmpty())
        serverName = uploader->serverFileName();
    // Connected after the disconnect above, which only cuts connections to this object. If the
    // cancel does not start, no completion is waited for and the uploader is deleted directly.
    connect(uploader, &HttpUploadFunc::sigCancelDone, uploader, &QObject::deleteLater);
    if (uploader->cancelUpload(serverName) != 0)
        uploader->deleteLater();
}

// --- reports --------------------------------------------------------------------------

void UploadManage::getFileMessage(QString local, QString remote, int result, float percent, QString serverId)
{
    local = slashed(local);
    if (percent > 0)
        emit sigUpdateFloat(local, percent * 100);
    // The flag limits this to one write per upload; without it each such progress report would
    // update the table again.
    if (result == 4001 && remote.contains(QLatin1String("flv")) && percent > 0
        && m_serverNameFlags.value(local) == 0) {
        m_serverNameFlags.insert(local, 1);
        writeRow(local, "HTTP_NAME", remote);
    }
    // The path leaves the waiting list with its first report, so later reports do not enable the
    // button again.
    if (m_waitingPaths.removeAll(local) > 0)
        emit sigSetUploadBtnEna(fileNameOf(local));
    // 4002 completes the video. 1 ends this run but keeps the reached fraction in the row for a
    // later resume.
    if (result == 4002) {
        videoComplete(local, remote, serverId);
    } else if (result == 1) {
        writeRow(local, "PER_CENT", double(percent));
        if (HttpUploadFunc *uploader = m_videoUploaders.take(local)) {
            emit sigSetUploadBtnEna(fileNameOf(local));
            uploader->deleteLater();
        }
    }
}

void UploadManage::videoComplete(const QString &local, const QString &remote, const QString &serverId)
{
    // Only a lesson registers; a recording without lesson details (a conference
    // recording, also one resumed after a restart) is reported to the desktop instead.
    if (!m_tasks.contains(local) || m_tasks.value(local).uploadKind != 1) {
        emit sigUploadFinished(local);
        emit sigUploadInfo(local, remote, serverId);
        forgetUpload(local);
        dropUploader(local);
        m_tasks.remove(local);
        return;
    }
    // A reference, so that what makeThumbnails enters and the server names set later land in the
    // stored task that finishLesson registers.
    UploadTask &task = m_tasks[local];
    task.serverFileName = remote;
    task.serverId = serverId;
    QStringList queue;
    if (!task.sourcePicture.localPath.isEmpty())
        queue = makeThumbnails(task);
    m_pictureQueues.insert(local, queue);
    // A lesson without usable pictures is still registered, at once.
    if (queue.isEmpty())
        finishLesson(local);
    else
        startPicture(local);
}

// Uploads the head of the lesson's queue; the entry stays there until UploadRetSlot confirms it.
// The uploader is tied to its lesson before the start, so that a report during the start finds the
// lesson. A failed start fails the whole lesson.
void UploadManage::startPicture(const QString &videoFile)
{
    const QString picture = m_pictureQueues.value(videoFile).value(0);
    auto *uploader = new HttpUploadFunc;
    uploader->setTransferMode(false, QString(), QStringLiteral("video"));
    connect(uploader, &HttpUploadFunc::sigRetInform, this, &UploadManage::UploadRetSlot);
    connect(uploader, &HttpUploadFunc::sigErrorNo, this, &UploadManage::get_error);
    m_pictureLessons.insert(uploader, videoFile);
    const int started = uploader->startUpload(picture, QString());
    if (started != 0) {
        qWarning() << "[upload] picture upload did not start:" << started;
        m_pictureLessons.remove(uploader);
        uploader->deleteLater();
        removeThumbnails(videoFile);
        failUpload(videoFile);
    }
}

void UploadManage::UploadRetSlot(QString local, QString remote, int result, float, QString)
{
    local = slashed(local);
    auto *uploader = qobject_cast<HttpUploadFunc *>(sender());
    // The sending uploader identifies the lesson. If it is unknown, the lesson whose queue has
    // this picture at its head is taken instead.
    QString videoFile = m_pictureLessons.value(uploader);
    if (videoFile.isEmpty()) {
        for (auto it = m_pictureQueues.cbegin(); it != m_pictureQueues.cend(); ++it) {
            if (it.value().value(0) == local)
                videoFile = it.key();
        }
    }
    if (result != 4002 || videoFile.isEmpty() || !m_tasks.contains(videoFile))
        return;
    UploadTask &task = m_tasks[videoFile];
    for (UploadImageNames *picture : {&task.sourcePicture, &task.bigThumbnail, &task.smallThumbnail}) {
        if (picture->localPath == local) {
            picture->serverName = remote;
            break;
        }
    }
    // Must come before startPicture: it removes the picture uploaders of the lesson, and would
    // remove the next one too if that had been created already. From a queue of three, two remain
    // and the new head starts.
    dropPictureUploader(videoFile);
    QStringList &queue = m_pictureQueues[videoFile];
    if (!queue.isEmpty())
        queue.removeFirst();
    if (!queue.isEmpty())
        startPicture(videoFile);
    else
        finishLesson(videoFile);
}

void UploadManage::finishLesson(const QString &videoFile)
{
    // The task is taken out as a copy, so it survives the cleanup and can be registered last, with
    // all server names filled in.
    const UploadTask task = m_tasks.take(videoFile);
    m_pictureQueues.remove(videoFile);
    emit sigUploadFinished(videoFile);
    emit sigUploadFinish(videoFile, true);
    forgetUpload(videoFile);
    dropUploader(videoFile);
    registerUploadedVideo(task);
}

void UploadManage::get_error(QString fileName, int errorNum, QString)
{
    qWarning() << "[upload] failed with" << errorNum;
    fileName = slashed(fileName);
    auto *uploader = qobject_cast<HttpUploadFunc *>(sender());
    if (uploader && m_pictureLessons.contains(uploader)) {
        // A picture's failure is its lesson's: the lesson is resumed as a whole.
        fileName = m_pictureLessons.value(uploader);
        removeThumbnails(fileName);
    }
    failUpload(fileName);
}

// Leaves the task and the table row in place, so that a resumed lesson can still continue from its
// stored name and be registered at the end.
void UploadManage::failUpload(const QString &localPath)
{
    dropPictureUploader(localPath);
    m_pictureQueues.remove(localPath);
    m_waitingPaths.removeAll(localPath);
    emit setUploadBtn(fileNameOf(localPath));
    forgetUpload(localPath);
    emit sigUploadFinish(localPath, false);
    dropUploader(localPath);
}

// The owner hears of the end only when the last active upload is gone, and only if it still shows
// itself as uploading.
void UploadManage::forgetUpload(const QString &path)
{
    m_activeUploads.remove(path);
    if (m_activeUploads.isEmpty() && m_owner && m_owner->isUploading())
        m_owner->setUploadState(true, false);
}

// Often runs inside a signal of the very uploader it removes, so the object is deleted later from
// the event loop and not on the spot. Its signals are cut first, so nothing more is reported.
void UploadManage::dropUploader(const QString &path)
{
    if (HttpUploadFunc *uploader = m_videoUploaders.take(slashed(path))) {
        disconnect(uploader, nullptr, this, nullptr);
        uploader->deleteLater();
    }
}

void UploadManage::dropPictureUploader(const QString &videoFile)
{
    // erase returns the next iterator, so the loop steps forward itself only when it keeps an
    // entry.
    for (auto it = m_pictureLessons.begin(); it != m_pictureLessons.end();) {
        if (it.value() == videoFile) {
            disconnect(it.key(), nullptr, this, nullptr);
            it.key()->deleteLater();
            it = m_pictureLessons.erase(it);
        } else {
            ++it;
        }
    }
}

// --- table rows -----------------------------------------------------------------------

void UploadManage::updateFileSize(const QString &localPath, const QString &sizeText)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    // Changes an existing row only; when none matches, the statement succeeds and stores nothing.
    query.prepare(QStringLiteral("update INTERRUPT_UPLOAD set FILE_SIZE=? where FILE_NAME=?"));
    query.addBindValue(sizeText);
    query.addBindValue(localPath);
    if (!query.exec())
        qDebug() << "error";
}

// SQL cannot bind a column name, so it is put into the text, while the value and the path are
// bound. As in updateFileSize, no row is created.
void UploadManage::writeRow(const QString &localPath, const char *column, const QVariant &value)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    // The column is one of the queue's own names, never outside input.
    query.prepare(QStringLiteral("update INTERRUPT_UPLOAD set %1=? where FILE_NAME=?").arg(QLatin1String(column)));
    query.addBindValue(value);
    query.addBindValue(localPath);
    query.exec();
}
