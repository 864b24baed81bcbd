#ifndef NETDLFILES_H
#define NETDLFILES_H

#include "download/CurlReply.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class CurlMulti;
class QFile;

// Fetches one file over HTTP into a local file, resuming what is already on disk,
// retrying stalls and following redirections; reports by signals. Runs on the GUI thread
// through the program's one curl multi handle. One object serves one transfer at a time.
class NetDLFiles : public QObject
{
    Q_OBJECT
public:
    NetDLFiles();
    ~NetDLFiles() override;

    bool startDownload(QString url, bool resume, QString localPath, QString id, QString resType,
                       bool emitProgress);
    void abortTransfer();

    // Program-wide intervals: no data for the watchdog's time stops a transfer, which is
    // tried again after the retry delay. Tests shorten them; a value < 0 restores.
    static void setWatchdogInterval(int ms);
    static void setRetryDelay(int ms);
    static int watchdogInterval();
    static int retryDelay();

    // The final file name of a ".php" address: ".php" in the file name (not in a folder)
    // becomes "." + the Content-Type's subtype, when that is letters and digits only.
    static QString phpRenamedPath(const QString &path, const QString &suffix);
    // The subtype of a Content-Type: "application/zip; x=y" gives "zip".
    static QString contentSuffix(const QByteArray &contentType);

signals:
    void sigUpdateProgress(float value);
    void sigDownloadOver(QString file, QString id, QString resType);
    void sigDownloadError(QString id, QString error);
    void sigDownloadStoped();

private slots:
    void sltUpdateProgress(qint64 bytesRead, qint64 totalBytes);
    void sltReplyFinished(CurlReply *reply);
    void sltHttpReadyRead();
    void sltReplyError(CurlReply::NetworkError code);
    void sltTimeOut();
    void sltRetryDownload();

private:
    void sendRequest(QUrl url, bool resume);
    void finishTransfer(QString suffix);
    void dropReply();
    void closeFile();

    CurlMulti *manager = nullptr;
    CurlReply *reply = nullptr;
    std::unique_ptr<QTimer> watchdog;
    std::unique_ptr<QFile> file;
    QString localPath;
    bool resume = false;
    QUrl url;
    qint32 redirectRepeats = 0;
    QString urlText;
    QString errorText;
    qint32 state = 0;
    qint64 resumeOffset = 0;
    qint32 retryCount = 0;
    QString id;
    bool emitProgress = false;
    QString resType;
    bool firstRead = true;
    // The retry after a stall; a stop in the meantime cancels it.
    QTimer retryTimer;
};

#endif
