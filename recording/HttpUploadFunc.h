#ifndef HTTPUPLOADFUNC_H
#define HTTPUPLOADFUNC_H

#include "download/CurlReply.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

struct UploadReply;

// Uploads one local file to the cloud's upload server in chunks, with resume: the file
// is announced ("init", or "get_offset" with the server's name of an earlier upload),
// then posted chunk by chunk at the offsets the server answers, until it reports the
// file complete. One object per file; its creator releases it after a final report.
class HttpUploadFunc : public QObject
{
    Q_OBJECT
public:
    explicit HttpUploadFunc(QObject *parent = nullptr);
    ~HttpUploadFunc() override;

    // Each returns 0, or a negative code (see the table in the .cpp).
    int setTransferMode(bool isTrans, const QString &transType, const QString &dfsType);
    // A non-empty serverFileName resumes an earlier upload.
    int startUpload(const QString &localPath, const QString &serverFileName = QString());
    // Stops after the answer to the request in flight.
    int pauseUpload();
    int cancelUpload(const QString &serverFileName);

    static constexpr qint64 UploadChunkSize = 262144;
    static constexpr int UploadRequestTimeout = 20000;
    // Every request and a pause must be answered within this; tests shorten it.
    static void setRequestTimeoutMs(int ms);
    static int requestTimeoutMs();

    // The headers the next request carries, in their order on the wire: a header set by
    // an earlier request stays, with its latest value.
    CurlReply::Headers requestHeaders() const { return m_headers; }
    QUrl requestUrl() const { return m_url; }
    QString serverFileName() const { return m_serverFileName; }
    bool isFinished() const { return m_finished; }
    // Answers that came after their request had been given up.
    int ignoredReplies() const { return m_ignoredReplies; }

signals:
    void sigRetInform(QString _local_filename, QString _remote_filename, int result, float _percent,
                      QString _servId);
    void sigErrorNo(QString _local_filename, int _errorNum, QString _msg);
    // The cancel request was answered, failed or ran out of time: nothing more comes.
    void sigCancelDone();

private slots:
    void sltReplyFinished(CurlReply *reply);
    void sltSendByFile(qint64 offset);
    void pauseSuccess();
    void sltConnectTimeout();

private:
    int resolveUploadUrl();
    bool readSharedUser();
    int loadNetInterface();
    void sendInitRequest();
    void setRawHeader(const QByteArray &name, const QString &value);
    void setModeHeader();
    void post(const QByteArray &body, CurlReply **slot);
    void handleCancelReply(CurlReply *reply, const QByteArray &body);
    void finishCancel();
    bool takeFields(const UploadReply &reply);
    void fail(int code);
    void writeLog(const QString &text);

    QString m_webAddress;
    QString m_userId;
    QFile m_file;
    QString m_localPath;
    QString m_fileName;
    QString m_serverFileName;
    QString m_serverId;
    QString m_lastMessage;
    QString m_transFlag;
    QString m_transType;
    QString m_dfsType;
    CurlReply::Headers m_headers;
    QUrl m_url;
    QByteArray m_chunk;
    QString m_uploadAddress;
    float m_fraction = 0;
    qint64 m_offset = 0;
    bool m_finished = false;
    bool m_pauseRequested = false;
    bool m_cancelled = false;
    bool m_awaiting = false;
    bool m_disconnected = false;
    bool m_logHeaderWritten = false;
    CurlReply *m_inflight = nullptr;
    CurlReply *m_cancelReply = nullptr;
    QHash<CurlReply *, QByteArray> m_bodies;
    QTimer m_pauseTimer;
    QTimer m_requestTimer;
    QTimer m_cancelTimer;
    int m_ignoredReplies = 0;
};

#endif
