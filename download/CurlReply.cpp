/*
 * Runs one HTTP request on a curl easy handle and turns curl's callbacks and result codes into
 * signals. Both kinds of request meet in begin(), which clears the previous transfer, sets the
 * options and gives the handle to CurlMulti; the event loop drives it from there. Header lines
 * fill the status and the header map, body pieces go out through readyRead(), and done() folds
 * curl's result and the HTTP status into one error for finish(). The easy handle outlives the end
 * of the transfer: release() frees it, on the next begin() or on destruction.
 */
#include "download/CurlReply.h"

#include "download/CurlLibrary.h"
#include "download/CurlMulti.h"

namespace {
// Loopback never goes through a proxy, whatever the environment says.
QByteArray noProxyList()
{
    QByteArray list = "127.0.0.1,localhost,::1";
    for (const char *name : {"no_proxy", "NO_PROXY"}) {
        // Both spellings are read and both are added when set, so a host named in either one
        // bypasses the proxy.
        const QByteArray more = qgetenv(name);
        if (!more.isEmpty())
            list += ',' + more;
    }
    return list;
}
}

CurlReply::NetworkError networkErrorOfCurl(CURLcode result)
{
    switch (result) {
    case CURLE_OK:
        return CurlReply::NoError;
    case CURLE_COULDNT_CONNECT:
        return CurlReply::ConnectionRefusedError;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return CurlReply::RemoteHostClosedError;
    case CURLE_COULDNT_RESOLVE_HOST:
        return CurlReply::HostNotFoundError;
    case CURLE_OPERATION_TIMEDOUT:
        return CurlReply::TimeoutError;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
        return CurlReply::OperationCanceledError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
        return CurlReply::SslHandshakeFailedError;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return CurlReply::ProxyNotFoundError;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return CurlReply::ProtocolUnknownError;
    case CURLE_URL_MALFORMAT:
        return CurlReply::ProtocolInvalidOperationError;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return CurlReply::ProtocolFailure;
    default:
        return CurlReply::UnknownNetworkError;
    }
}

CurlReply::NetworkError networkErrorOfStatus(int status)
{
    // Status 0 (no status line seen) and the redirections, which are not followed, count as no
    // error too; a caller has to ask redirectionTarget() about the latter.
    if (status < 400)
        return CurlReply::NoError;
    switch (status) {
    case 400:
    case 418:
        return CurlReply::ProtocolInvalidOperationError;
    case 401:
        return CurlReply::AuthenticationRequiredError;
    case 403:
        return CurlReply::ContentAccessDenied;
    case 404:
        return CurlReply::ContentNotFoundError;
    case 405:
        return CurlReply::ContentOperationNotPermittedError;
    case 407:
        return CurlReply::ProxyAuthenticationRequiredError;
    case 409:
        return CurlReply::ContentConflictError;
    case 410:
        return CurlReply::ContentGoneError;
    case 500:
        return CurlReply::InternalServerError;
    case 501:
        return CurlReply::OperationNotImplementedError;
    case 503:
        return CurlReply::ServiceUnavailableError;
    default:
        // The named codes are gone by now, so 502 gives UnknownServerError and 429 gives
        // UnknownContentError.
        return status > 500 ? CurlReply::UnknownServerError : CurlReply::UnknownContentError;
    }
}

CurlReply::CurlReply(QObject *parent)
    : QObject(parent)
{
}

CurlReply::~CurlReply()
{
    release();
}

void CurlReply::release()
{
    // curl wants a handle off its multi handle before it is cleaned up, and remove() still needs
    // m_easy. A null m_multi means the handle is not registered there.
    if (m_multi && m_easy)
        m_multi->remove(this);
    m_multi.clear();
    if (m_easy)
        CurlLibrary::entries()->easy_cleanup(m_easy);
    m_easy = nullptr;
    // Freed after the easy handle, because curl keeps a pointer to this list and makes no copy.
    if (m_headerList)
        CurlLibrary::entries()->slist_free_all(m_headerList);
    m_headerList = nullptr;
}

bool CurlReply::start(const QUrl &url, const Headers &headers)
{
    return begin(url, headers, nullptr);
}

bool CurlReply::post(const QUrl &url, const Headers &headers, const QByteArray &body)
{
    return begin(url, headers, &body);
}

bool CurlReply::begin(const QUrl &url, const Headers &headers, const QByteArray *body)
{
    // A reply can be used again: a transfer still running from before is dropped here without
    // errorOccurred() or finished().
    release();
    m_url = url;
    m_status = 0;
    m_headers.clear();
    m_received = 0;
    m_turnBytes = 0;
    m_progressPending = false;
    m_finished = false;
    m_error = CurlReply::NoError;

    const CurlLibrary::Entries *curl = CurlLibrary::entries();
    m_easy = curl ? curl->easy_init() : nullptr;
    // Listeners run inside finish(), so a caller sees finished() before start() or post() returns
    // false.
    if (!m_easy) {
        finish(CurlReply::UnknownNetworkError);
        return false;
    }
    for (const auto &header : headers)
        m_headerList = curl->slist_append(m_headerList, (header.first + ": " + header.second).constData());
    if (body) {
        // A body goes at once: no wait for a "100 Continue" the server may never send.
        m_headerList = curl->slist_append(m_headerList, "Expect:");
    }
    const QByteArray address = url.toEncoded();
    curl->easy_setopt(m_easy, CURLOPT_URL, address.constData());
    if (body) {
        // curl keeps the pointer given as CURLOPT_POSTFIELDS, so the bytes must stay in m_body
        // until finish() clears it. The URL is copied by curl, which is why that one can be a
        // local.
        m_body = *body;
        curl->easy_setopt(m_easy, CURLOPT_POST, 1L);
        curl->easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_body.size()));
        curl->easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_body.constData());
    } else {
        curl->easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
    }
    curl->easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headerList);
    curl->easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The environment is read once, at the first transfer; later changes to it have no effect.
    static const QByteArray noProxy = noProxyList();
    curl->easy_setopt(m_easy, CURLOPT_NOPROXY, noProxy.constData());
    // Keeps curl from using signals for its timeouts, which do not go well with several threads.
    curl->easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(m_easy, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    curl->easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlReply::writeCallback);
    curl->easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CurlReply::headerCallback);
    curl->easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    // CurlMulti::collectDone() reads this pointer back to find the reply of an ended handle;
    // without it the end would go unreported.
    curl->easy_setopt(m_easy, CURLOPT_PRIVATE, this);

    CurlMulti *multi = CurlMulti::instance();
    if (!multi->add(this)) {
        finish(CurlReply::UnknownNetworkError);
        return false;
    }
    // Set only once add() has succeeded, so release() does not try to remove a handle that was
    // never added.
    m_multi = multi;
    return true;
}

void CurlReply::abort()
{
    // A reply that was never started is not finished either, so aborting it also reports a
    // cancellation.
    if (m_finished)
        return;
    if (m_multi)
        m_multi->remove(this);
    m_multi.clear();
    finish(CurlReply::OperationCanceledError);
}

QByteArray CurlReply::rawHeader(const QByteArray &name) const
{
    return m_headers.value(name.toLower());
}

QUrl CurlReply::redirectionTarget() const
{
    // 304 is not in the list, so a Location sent with it is ignored. The address is returned as
    // the server sent it and may be relative.
    switch (m_status) {
    case 300: case 301: case 302: case 303: case 305: case 307: case 308:
        break;
    default:
        return QUrl();
    }
    const QByteArray location = rawHeader("location");
    return location.isEmpty() ? QUrl() : QUrl::fromEncoded(location);
}

qint64 CurlReply::contentLength() const
{
    if (!m_headers.contains("content-length"))
        return -1;
    bool ok = false;
    const qint64 length = m_headers.value("content-length").toLongLong(&ok);
    // A length of 0 is a real answer; a missing, negative or unreadable one gives -1.
    return ok && length >= 0 ? length : -1;
}

size_t CurlReply::writeCallback(char *data, size_t size, size_t count, void *self)
{
    auto *reply = static_cast<CurlReply *>(self);
    const size_t length = size * count;
    // The check comes before the piece is counted. With a budget of 1024 KiB and pieces of 256
    // KiB, four are taken at totals of 0, 256, 512 and 768; the fifth finds 1024 and pauses.
    // CurlMulti::resumeHeld() sets the count back to 0.
    if (length > 0 && reply->m_multi && reply->m_turnBytes >= CurlMulti::turnByteBudget()) {
        // This turn's share is taken: curl keeps the piece and hands it over on resume.
        reply->m_multi->hold(reply);
        return CURL_WRITEFUNC_PAUSE;
    }
    reply->m_turnBytes += qint64(length);
    // Wraps curl's buffer without copying it. The bytes are valid only during this callback, so a
    // listener that keeps them needs a deep copy.
    reply->m_chunk = QByteArray::fromRawData(data, int(length));
    reply->m_received += qint64(length);
    reply->m_progressPending = true;
    emit reply->readyRead();
    reply->m_chunk = QByteArray();
    return length;
}

size_t CurlReply::headerCallback(char *data, size_t size, size_t count, void *self)
{
    const size_t length = size * count;
    static_cast<CurlReply *>(self)->headerLine(QByteArray(data, int(length)).trimmed());
    // curl fails the transfer on any other count, so lines that headerLine() ignores are still
    // reported as taken.
    return length;
}

void CurlReply::headerLine(const QByteArray &line)
{
    if (line.startsWith("HTTP/")) {
        // A new answer (after an interim 1xx one): only the last one counts.
        m_headers.clear();
        // "HTTP/1.1 404 Not Found" gives 404; a second word that is missing or not a number gives
        // 0.
        m_status = line.split(' ').value(1).toInt();
        return;
    }
    const int colon = line.indexOf(':');
    // Passes over the blank line that ends the headers. A repeated name keeps only its last value,
    // as insert() replaces the earlier one.
    if (colon > 0)
        m_headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
}

void CurlReply::flushProgress()
{
    if (!m_progressPending)
        return;
    // However many pieces came in since the last call, they make one report with the running
    // total.
    m_progressPending = false;
    emit downloadProgress(m_received, contentLength());
}

void CurlReply::done(CURLcode result)
{
    // CurlMulti has already taken the handle off, so release() must not do it again.
    m_multi.clear();
    flushProgress();
    CurlReply::NetworkError error = networkErrorOfCurl(result);
    // A failure of the transfer outranks the status: a 404 whose body broke off with
    // CURLE_PARTIAL_FILE reports RemoteHostClosedError, not ContentNotFoundError.
    if (error == CurlReply::NoError)
        error = networkErrorOfStatus(m_status);
    finish(error);
}

void CurlReply::finish(CurlReply::NetworkError error)
{
    // Set before any signal, so an abort() from a listener does nothing.
    m_finished = true;
    // curl is done with the body: the sender may reuse its buffer without a copy.
    m_body = QByteArray();
    m_error = error;
    // A listener of errorOccurred() may delete this reply; the guard then holds back finished().
    QPointer<CurlReply> alive(this);
    if (error != CurlReply::NoError)
        emit errorOccurred(error);
    if (alive)
        emit finished(this);
}
