#ifndef DOWNLOADMANAGE_H
#define DOWNLOADMANAGE_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <QThreadPool>

#include <functional>
#include <memory>

class dataBaseConn;
class DownloadPanel;
class downloadMsgBar;
class ExtractThread;
class NetDLFiles;
class QWidget;

// The program-wide download engine: every download, installation and update of cloud
// applications and resources runs through it. At most five transfers run at once
// (applications, resources and the handwriting package together); the rest wait and
// start in ascending order of their ids. Everything runs on the GUI thread.
class DownloadManage : public QObject
{
    Q_OBJECT
public:
    // The panel owns the engine; it is not the engine's Qt parent.
    explicit DownloadManage(DownloadPanel *panel);
    ~DownloadManage() override;

    static const int MaxRunning = 5;
    static const QString HandwritingId;     // "teacherChineseId"
    static const QString HandwritingKind;   // "TEACHERCHINESE_INFO"

    bool isDownloading(const QString &id) const;
    bool isWaiting(const QString &id) const;
    bool isUpdating(const QString &id) const;
    void addRunningDownloader(const QString &id);
    NetDLFiles *downloaderFor(const QString &id);
    void removeWaiting(const QString &id);
    void addUpdateDownloader(const QString &id);
    void rememberApp(const APPLICATION &app);
    void rememberResource(const RESOURCES_INFO &res);
    void rememberDownloadUrls(const QString &id, const QStringList &urls);
    void rememberUpdateFiles(const QString &id, const QList<QStringList> &files);
    void rememberResourcePath(const QString &id, const QString &path);
    QString itemName(const QString &id) const;
    static QString resourceKind(const RESOURCES_INFO &res);
    void showDownloadPage();

    bool beginAppDownload(APPLICATION app, bool showPage);
    void startNextWaiting();
    void stopRunningDownloads();
    void stopAllTransfers();
    void unlistDownload(const QString &id);
    void clearListedDownloads();

    bool beginResourceDownload(RESOURCES_INFO res, QString kind);
    bool downloadHandwritingPackage();

    Q_INVOKABLE void queueSyncApp(APPLICATION app);
    Q_INVOKABLE void queueSyncResource(RESOURCES_INFO res);
    void finishSyncApp(const APPLICATION &app, bool done);
    void settleSyncResource(const RESOURCES_INFO &res, bool done);
    void emitDownloadOver(const APPLICATION &app);

    void startInstaller(const QString &id, const QString &command);

    // Read by the windows and by tests.
    NetDLFiles *runningDownloader(const QString &id) const { return runningDownloads.value(id); }
    NetDLFiles *updatingDownloader(const QString &id) const { return updatingDownloads.value(id); }
    QStringList runningIds() const { return runningDownloads.keys(); }
    QStringList waitingIds() const { return waitingDownloads.keys(); }
    QStringList listedDownloads() const { return listedIds; }
    bool hasAppRecord(const QString &id) const { return appRecords.contains(id); }
    bool hasResourceRecord(const QString &id) const { return resRecords.contains(id); }
    QStringList downloadUrlsOf(const QString &id) const { return downloadUrls.value(id); }
    QDialog *openFailureBox() const { return failureBox; }
    bool isUpdateFlagSet() const { return updateFlag; }
    void setUpdateFlag(bool set) { updateFlag = set; }

    // Updates (show: pop-up for the client and the update page; forced: the pop-up
    // cannot be closed and any later failure ends the program).
    struct UpdateRequest
    {
        QString appId;
        int first = 0;    // show
        int second = 0;   // forced
    };
    void checkAppUpdate(const APPLICATION &app, bool show, bool forced);
    void beginClientUpdate(const APPLICATION &app, bool show, bool forced);
    QList<UpdateRequest> updateRequests() const { return m_updateRequests; }
    void openUpdateBar(const QString &id, bool hideClose);
    downloadMsgBar *updateBar(const QString &id) const;
    // Moves the new desktop updater out of the update folder; true when one moved.
    bool copyDeskUpdateFiles();
    static bool updateTargetsInside(const QList<QStringList> &pairs);

    // Counts reported to the cloud run beside the GUI thread; tests wait for them.
    void waitForCloudReports();

signals:
    void sigDownloadAppOver(QString id);
    void sigInstallAppError(QString id);
    void sigDownloadResOver(QString id);
    void sigUpdateOver(QString app_id, QString app_ver, QString app_icon, QList<QStringList> childFileList);
    void sigChangeAppState(APPLICATION app, bool flag);
    void sigStopCurDownload(QString id, QString reason);
    void downldOver(QString id, QString name, QString desc, QString version, QString icon, QString h_icon,
                    QString dll_name, QString dll_fun, int flag, int is_jar, QList<QStringList> fileList);
    void sigBeginDownload(QString id, bool started);
    void sigBeginDownloadRes(QString id, bool started);
    void sigBeginUpdate(QString id);
    void sigBeginExtract(QString id);
    void sigSetNetmanageType(int page);
    void sigRemoveAppDownList(QString id, bool done);
    void sigDownloadInfo(QString kind, QString id, QString name, QString size);
    void sigEmitSetDownProgressBar(QString id);
    void sigDownloadFinished(QString id);
    void sigDownload_Stop(QString id);
    void sigUpdateInfo(QString, QString, int);
    void sigUpdateAppPage(QString id);
    void sigUpdateStop(QString id);
    void sigUpdateFinished(QString id);
    void sigRemoveRes(QString id);
    // The client's own update failed: whoever hid the program for it shows it again.
    void sigClientUpdateFailed();

public slots:
    void sltDownloadAppOver(QString file, QString id);
    void sltDownloadAppOver2(QString file, QString id);
    void sltDownloadResOver(QString file, QString id, QString kind);
    void sltDownloadChineseOver(QString file, QString id);
    void sltDownloadError(QString id, QString error);
    void sltStopCurDownload(QString id);
    void sltStopCurUpdate(QString id);
    void sltUpdateOver(QString file, QString id);
    void sltUpdateAllOver(QString file, QString id);
    void sltExtractEnd(APPLICATION app);
    void sltInstallOver(int exitCode, QProcess::ExitStatus exitStatus);

private:
    // Area helpers, each beside the slots that use it.
    void queueItem(const QString &id, bool resource);
    void listItem(const QString &kind, const QString &id, const QString &name, const QString &size);
    void connectTransfer(const QString &id, const std::function<void(QString, QString, QString)> &over);
    void refuseApp(const APPLICATION &app);
    void refuseResource(const RESOURCES_INFO &res);
    bool targetBusy(const QString &id, const QString &path) const;
    QString waitingTarget(const QString &id) const;
    void dropRunning(const QString &id);
    bool startHandwritingPackage();
    void reportStoppedToCloud(const QString &id);
    void settleStoppedItem(const QString &id);
    void showFailureBox(const QString &text);
    bool unpackIntoAppFolder(const QString &file, const APPLICATION &app);
    void runInstaller(const APPLICATION &app, const QString &file);
    void installerEnded(const QString &id, QProcess::ExitStatus status);
    void failInstall(const QString &id);
    void releaseApp(const QString &id);
    void recordResource(const QString &file, const QString &id, const QString &kind);
    QString currentUserId() const;
    // The engine's own connection to the local database, kept for its whole life.
    dataBaseConn &records();
    void countInCloud(const QString &id, const QString &type);
    // Update helpers.
    static QList<QStringList> updatePairs(const APPLICATION &app);
    void closeUpdateBar(const QString &id);
    void showClientUpdateBar(const APPLICATION &app, const QString &text, bool forced);
    QString clientProgressText(int current) const;
    void endEmptyUpdate(const QString &id);
    void refuseUpdate(const APPLICATION &app, const char *why);
    QString storedIconPath(const QString &id);
    void startUpdateTransfer(const APPLICATION &app, const QList<QStringList> &pairs, const QString &path,
                             bool whole, bool show);
    void finishUpdateTransfer(const QString &id);
    // The pairs still to fetch once the first arrived; the page signal when some are left.
    QList<QStringList> takeArrivedPair(const QString &id, APPLICATION *app);

    QMap<QString, QStringList> downloadUrls;
    QMap<QString, NetDLFiles *> runningDownloads;
    QMap<QString, NetDLFiles *> waitingDownloads;
    QMap<QString, NetDLFiles *> updatingDownloads;
    QMap<QString, APPLICATION> appRecords;
    QMap<QString, RESOURCES_INFO> resRecords;
    QMap<QString, QList<QStringList>> updateFileLists;
    QMap<QString, QString> resTargetPaths;
    QMap<QString, QPointer<QWidget>> updateBars;
    DownloadPanel *deskWidget = nullptr;
    std::unique_ptr<ExtractThread> extractThread;
    QPointer<QDialog> failureBox;
    bool updateFlag = false;
    qint32 updateFileCount = 0;
    QStringList listedIds;

    // The file each running transfer writes, so two never write one file.
    QMap<QString, QString> runningTargets;
    bool installerOverConnected = false;
    QList<UpdateRequest> m_updateRequests;
    std::unique_ptr<dataBaseConn> m_records;
    QString m_recordsFile;
    // Last: its destructor waits for the counts still on their way.
    QThreadPool m_cloudReports;
};

// The program-wide download engine, made by the desktop panel.
extern DownloadManage *GlobalDownloadManage;

#endif
