// The follow-up of the panel's own uploads: the hand-over of a finished automatic
// recording, its registration with the cloud and the bubbles that report the outcome.
#include "desktop/DeskTopWidget.h"

#include "cloud/CloudApiCounting.h"
#include "cloud/CloudApiUser.h"
#include "cloud/dataBaseConn.h"
#include "desktop/BubbleTip.h"
#include "main/ProgramGlobals.h"
#include "recording/UploadManage.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {
// Recordings of 4 GiB and more are not uploaded.
constexpr qint64 DeskUploadSizeLimit = Q_INT64_C(4294967296);
}

QString recordingClassId(const QString &path)
{
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.section(QLatin1Char('/'), -1).section(QLatin1Char('_'), 0, 0);
}

void DeskTopWidget::showTrayBubble(const QString &text)
{
    m_bubbleTip->showTip(text);
    placeBubble();
}

void DeskTopWidget::handOverRecording()
{
    const QString file = m_uploadFilePath;
    // Without a recording there is nothing to hand over: an empty row would only fail.
    if (file.isEmpty())
        return;
    // The row belongs to the user who recorded, even when a logout follows at once.
    const QString userId = m_userInfo.UserID;
    QPointer<DeskTopWidget> panel(this);
    m_handOverRunning = true;
    // The address lookup is a blocking call to the cloud: off the GUI thread.
    QThread *lookup = QThread::create([panel, file, userId] {
        const bool haveAddress = !CloudApi::getHttpAddr().isEmpty();
        QMetaObject::invokeMethod(
            qApp,
            [panel, file, userId, haveAddress] {
                if (panel)
                    panel->afterUploadAddress(file, userId, haveAddress);
            },
            Qt::QueuedConnection);
    });
    connect(lookup, &QThread::finished, lookup, &QObject::deleteLater);
    lookup->start();
}

void DeskTopWidget::afterUploadAddress(const QString &file, const QString &userId, bool haveAddress)
{
    handOverUpload(file, userId, haveAddress);
    m_handOverRunning = false;
    if (m_afterHandOver) {
        const std::function<void()> logout = std::move(m_afterHandOver);
        m_afterHandOver = nullptr;
        logout();
    }
}

void DeskTopWidget::handOverUpload(const QString &file, const QString &userId, bool haveAddress)
{
    const auto refuse = [this, &file](const QString &text) {
        setUploadState(true, false);
        showTrayBubble(text);
        m_notifyType = -1;
        m_autoRecFiles.removeAll(file);
        m_autoRecClassIds.remove(file);
    };
    if (!haveAddress) {
        refuse(tr("Courseware upload failed, please test the network status."));
        return;
    }
    if (QFileInfo(file).size() >= DeskUploadSizeLimit) {
        refuse(tr("Courseware upload failed, the file size is more than limit."));
        return;
    }
    uploadBubbleTip();
    const QString classId = recordingClassId(file);
    {
        dataBaseConn conn;
        QSqlQuery row(conn.database());
        row.prepare(QStringLiteral("insert into INTERRUPT_UPLOAD(USER_NAME,FILE_NAME,FILE_CLASSID) values(?,?,?)"));
        row.addBindValue(userId);
        row.addBindValue(file);
        row.addBindValue(classId);
        if (!row.exec())
            qWarning() << "[upload] the recording's row could not be written:" << row.lastError().text();
    }
    if (!m_autoRecFiles.contains(file))
        m_autoRecFiles.append(file);
    m_autoRecClassIds.insert(file, classId);
    setUploadState(false, true);
    if (GlobalUploadManage)
        GlobalUploadManage->beginUpload(file, classId);
}

void DeskTopWidget::sltUploadInfo(QString localFile, QString remoteFile, QString serverId)
{
    if (!m_autoRecFiles.contains(localFile))
        return;
    QString local = localFile;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    remoteFile.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString lessonId = recordingClassId(m_autoRecClassIds.value(localFile, recordingClassId(local)));
    const QString size = QString::number(QFileInfo(local).size());
    const bool registered = CloudApi::webexUploadInfo(lessonId, remoteFile, size, serverId);
    ifUploadFinish(localFile, registered);
    m_autoRecFiles.removeAll(localFile);
    m_autoRecClassIds.remove(localFile);
    if (m_autoRecFiles.isEmpty())
        setUploadState(true, false);
}

void DeskTopWidget::ifUploadFinish(QString file, bool ok)
{
    if (!m_autoRecFiles.contains(file))
        return;
    if (!ok) {
        // The row stays for a resume; the panel no longer counts as uploading once none
        // of its own uploads runs, so the user can log out.
        showTrayBubble(tr("Upload failed, you can go to your manage window to upload video."));
        m_notifyType = -1;
        becomeIdleUnlessOwnUploadRuns(file);
        return;
    }
    {
        dataBaseConn conn;
        QSqlQuery drop(conn.database());
        drop.prepare(QStringLiteral("delete from INTERRUPT_UPLOAD where USER_NAME=? and FILE_NAME=?"));
        drop.addBindValue(m_userInfo.UserID);
        drop.addBindValue(file);
        if (!drop.exec())
            qWarning() << "[upload] the finished upload's row could not be removed:" << drop.lastError().text();
    }
    showTrayBubble(tr("The courseware uploaded successfully,click to view your video center."));
    m_notifyType = 3;
}

void DeskTopWidget::becomeIdleUnlessOwnUploadRuns(const QString &failedFile)
{
    const QSet<QString> running = GlobalUploadManage ? GlobalUploadManage->activeUploads() : QSet<QString>();
    for (const QString &file : qAsConst(m_autoRecFiles)) {
        if (file != failedFile && running.contains(file))
            return;
    }
    setUploadState(true, false);
}
