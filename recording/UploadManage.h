#ifndef UPLOADMANAGE_H
#define UPLOADMANAGE_H

#include "recording/UploadTask.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

class HttpUploadFunc;
class UploadOwner;

// "1023B", "1.5KB", "4.76MB": kilo- and megabytes cut (not rounded) to two decimals.
QString uploadSizeText(qint64 bytes);

// A thumbnail canvas of the given size, white, with the picture centred: scaled into the
// canvas (aspect kept, nearest pixel) when `scaled`, else as it is.
QImage thumbnailCanvas(const QImage &picture, const QSize &canvas, bool scaled);
// Whether the small (121 x 91) and the big (601 x 379) thumbnail scale a w x h picture.
void thumbnailScaling(int w, int h, bool *smallScaled, bool *bigScaled);

// The 28 names and values that register an uploaded lesson with the cloud.
void registrationPairs(const UploadTask &task, const QString &userId, QStringList *names, QStringList *values);

// The program-wide queue of recording uploads: one uploader per video, the lesson's
// pictures after its video, then the registration; keeps INTERRUPT_UPLOAD up to date so
// that an upload can be resumed after a pause, an error or a restart.
class UploadManage : public QObject
{
    Q_OBJECT
public:
    explicit UploadManage(QObject *parent = nullptr);
    ~UploadManage() override;

    void setOwnerWindow(UploadOwner *owner);
    UploadOwner *ownerWindow() const { return m_owner; }
    void addTask(const UploadTask &task, const QString &userId);
    void beginUpload(const QString &localPath, const QString &classId);
    void showInterruptedUpload(const QString &localPath, float fraction, const QString &sizeText,
                               const QString &classId);
    void resumeUpload(const QString &localPath);
    void pauseUpload(const QString &localPath);
    void deleteUpload(const QString &localPath);
    // The panel empties it before it lists interrupted uploads.
    void clearActiveUploads() { m_activeUploads.clear(); }

    QSet<QString> activeUploads() const { return m_activeUploads; }
    bool hasTask(const QString &videoFile) const { return m_tasks.contains(videoFile); }
    UploadTask task(const QString &videoFile) const { return m_tasks.value(videoFile); }
    HttpUploadFunc *videoUploader(const QString &localPath) const;
    QStringList pictureQueue(const QString &videoFile) const { return m_pictureQueues.value(videoFile); }

    // Thumbnails of the task's picture in "TmpThumnails"; the queue of pictures to upload
    // (picture, small, big), empty when the picture cannot be used.
    QStringList makeThumbnails(UploadTask &task);
    void registerUploadedVideo(const UploadTask &task);

signals:
    void sigUploadInform(QString classId, QString localPath, QString sizeText);
    void sigUpdateFloat(QString localPath, float percent);
    void sigSetUploadBtnEna(QString fileName);
    void setUploadBtn(QString fileName);
    void sigUploadFinished(QString localPath);
    void sigUploadFinish(QString file, bool ok);
    void sigUploadInfo(QString localFile, QString remoteFile, QString serverId);

public slots:
    void getFileMessage(QString local_filename, QString remote_filename, int result, float percent,
                        QString serverID);
    void UploadRetSlot(QString local_filename, QString remote_filename, int result, float percent,
                       QString serverID);
    void get_error(QString _fileName, int errorNum, QString msg);

private:
    HttpUploadFunc *createVideoUploader(const QString &localPath);
    void startPicture(const QString &videoFile);
    void videoComplete(const QString &local, const QString &remote, const QString &serverId);
    void finishLesson(const QString &videoFile);
    void failUpload(const QString &localPath);
    void forgetUpload(const QString &path);
    void dropUploader(const QString &path);
    void dropPictureUploader(const QString &videoFile);
    void removeThumbnails(const QString &videoFile);
    void updateFileSize(const QString &localPath, const QString &sizeText);
    void writeRow(const QString &localPath, const char *column, const QVariant &value);

    QSet<QString> m_activeUploads;
    QMap<QString, HttpUploadFunc *> m_videoUploaders;
    QMap<QString, int> m_serverNameFlags;
    QStringList m_waitingPaths;
    // Each lesson has its own picture queue and picture uploader, so lessons finishing
    // together never take each other's results.
    QMap<QString, QStringList> m_pictureQueues;
    QHash<HttpUploadFunc *, QString> m_pictureLessons;
    QMap<QString, UploadTask> m_tasks;
    QString m_userId;
    UploadOwner *m_owner = nullptr;
};

#endif
