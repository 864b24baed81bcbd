#ifndef CURLREPLY_H
#define CURLREPLY_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <curl/curl.h>

class CurlMulti;

// One HTTP GET or POST on its own easy handle, run by the program's multi handle. It
// streams: every piece of the body is handed to readyRead() listeners while curl holds it
// (read it with readAll() from there) and is gone afterwards. Redirections are not
// followed.
class CurlReply : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // The network errors a transfer reports, numbered as QNetworkReply numbers them, so the
    // texts built from them read the same whatever carried the transfer.
    enum NetworkError {
        NoError = 0,
        ConnectionRefusedError = 1,
        RemoteHostClosedError = 2,
        HostNotFoundError = 3,
        TimeoutError = 4,
        OperationCanceledError = 5,
        SslHandshakeFailedError = 6,
        UnknownNetworkError = 99,
        ProxyNotFoundError = 103,
        ProxyAuthenticationRequiredError = 105,
        ContentAccessDenied = 201,
        ContentOperationNotPermittedError = 202,
        ContentNotFoundError = 203,
        AuthenticationRequiredError = 204,
        ContentConflictError = 206,
        ContentGoneError = 207,
        UnknownContentError = 299,
        ProtocolUnknownError = 301,
        ProtocolInvalidOperationError = 302,
        ProtocolFailure = 399,
        InternalServerError = 401,
        OperationNotImplementedError = 402,
        ServiceUnavailableError = 403,
        UnknownServerError = 499
    };
    Q_ENUM(NetworkError)
    // The largest piece curl hands over at once: larger than its 16 KiB default, for fewer
    // calls per megabyte on fast links.
    static constexpr long ReceiveBufferBytes = 256 * 1024;

    explicit CurlReply(QObject *parent = nullptr);
    ~CurlReply() override;

    // False when the transfer could not be handed to curl (then it has already finished
    // with an error).
    bool start(const QUrl &url, const Headers &headers);
    // A POST of body (kept until the transfer ends) with exactly these headers, in order.
    bool post(const QUrl &url, const Headers &headers, const QByteArray &body);
    // Cancels a running transfer: errorOccurred(OperationCanceledError), then finished().
    // Nothing happens once it has finished.
    void abort();

    bool isFinished() const { return m_finished; }
    QUrl url() const { return m_url; }
    int statusCode() const { return m_status; }
    QByteArray rawHeader(const QByteArray &name) const;   // name case-insensitive
    // The Location of a 3xx answer, resolved by the caller; empty for any other answer.
    QUrl redirectionTarget() const;
    NetworkError error() const { return m_error; }
    // Length of this answer's body, -1 when the server gave none.
    qint64 contentLength() const;
    qint64 bytesReceived() const { return m_received; }
    // The piece of the body being delivered; empty outside readyRead().
    QByteArray readAll() const { return m_chunk; }

signals:
    void readyRead();
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void errorOccurred(NetworkError code);
    void finished(CurlReply *reply);

private:
    friend class CurlMulti;

    static size_t writeCallback(char *data, size_t size, size_t count, void *self);
    static size_t headerCallback(char *data, size_t size, size_t count, void *self);
    void headerLine(const QByteArray &line);
    // Called by the multi handle outside curl's callbacks.
    void flushProgress();
    void done(CURLcode result);
    void finish(NetworkError error);
    void release();
    bool begin(const QUrl &url, const Headers &headers, const QByteArray *body);

    CURL *m_easy = nullptr;
    curl_slist *m_headerList = nullptr;
    QPointer<CurlMulti> m_multi;
    QUrl m_url;
    int m_status = 0;
    QMap<QByteArray, QByteArray> m_headers;   // names lower-case
    QByteArray m_chunk;
    QByteArray m_body;
    qint64 m_received = 0;
    // Taken in since the transfer last went on after a pause.
    qint64 m_turnBytes = 0;
    bool m_progressPending = false;
    bool m_finished = false;
    NetworkError m_error = NoError;
};

CurlReply::NetworkError networkErrorOfCurl(CURLcode result);
// The error an HTTP status of 400 or more stands for; NoError below 400.
CurlReply::NetworkError networkErrorOfStatus(int status);

#endif
