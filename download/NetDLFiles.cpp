/*
 * Runs a download as a small state machine: 0 is running, 2 stopped, 3 failed and 4 whole.
 * startDownload opens the file and sendRequest connects the reply; the reply's slots append data
 * and set the state, and finishTransfer turns it into the closing signal. Data restarts the
 * watchdog; when it runs out, sltTimeOut aborts and lets retryTimer start the download again with
 * resume on. Only one reply is current: dropReply cuts off the old one before a new one is made.
 */
#include "download/NetDLFiles.h"

#include "download/CurlMulti.h"
#include "download/CurlReply.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const int DefaultWatchdogMs = 3000;
const int DefaultRetryDelayMs = 1000;
const int MaxRetries = 3;
const int MaxRedirectRepeats = 10;
int s_watchdogMs = DefaultWatchdogMs;
int s_retryDelayMs = DefaultRetryDelayMs;
}

void NetDLFiles::setWatchdogInterval(int ms)
{
    s_watchdogMs = ms < 0 ? DefaultWatchdogMs : ms;
}

void NetDLFiles::setRetryDelay(int ms)
{
    s_retryDelayMs = ms < 0 ? DefaultRetryDelayMs : ms;
}

int NetDLFiles::watchdogInterval()
{
    return s_watchdogMs;
}

int NetDLFiles::retryDelay()
{
    return s_retryDelayMs;
}

QString NetDLFiles::contentSuffix(const QByteArray &contentType)
{
    const QString type = QString::fromLatin1(contentType).section(QLatin1Char(';'), 0, 0).trimmed();
    return type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
}

// With "zip", "/a.php/get.php" becomes "/a.php/get.zip"; with "x-zip" the hyphen fails the pattern
// and the path comes back unchanged. A path without '/' is all name, since slash + 1 is then 0.
QString NetDLFiles::phpRenamedPath(const QString &path, const QString &suffix)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    QString name = path.mid(slash + 1);
    if (!name.contains(QLatin1String(".php")) || !plain.match(suffix).hasMatch())
        return path;
    name.replace(QLatin1String(".php"), QLatin1Char('.') + suffix);
    return path.left(slash + 1) + name;
}

NetDLFiles::NetDLFiles()
    : manager(CurlMulti::instance())
    , watchdog(std::make_unique<QTimer>())
{
    connect(watchdog.get(), &QTimer::timeout, this, &NetDLFiles::sltTimeOut);
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &NetDLFiles::sltRetryDownload);
}

NetDLFiles::~NetDLFiles()
{
    watchdog->stop();
    closeFile();
    if (reply) {
        reply->disconnect(this);
        delete reply;
        reply = nullptr;
    }
}

bool NetDLFiles::startDownload(QString url, bool resume, QString localPath, QString id,
                               QString resType, bool emitProgress)
{
    state = 0;
    redirectRepeats = 0;
    resumeOffset = 0;
    // Kept as given while url follows redirections, so a retry starts again from the first
    // address.
    urlText = url;
    this->resume = resume;
    this->localPath = localPath;
    this->id = id;
    this->resType = resType;
    this->emitProgress = emitProgress;
    this->url = QUrl(url);
    firstRead = true;
    retryTimer.stop();

    if (url.isEmpty()) {
        emit sigDownloadError(id, tr("Error:Url cannot be empty."));
        return false;
    }
    if (!this->url.isValid()) {
        emit sigDownloadError(id, tr("Error:Invalid URL."));
        return false;
    }
    if (this->url.path().isEmpty()) {
        emit sigDownloadError(id, tr("Error:URL has no path."));
        return false;
    }

    // The file is opened for appending, so without resume an old copy must go first or the new
    // bytes would land behind it.
    if (!resume && QFileInfo::exists(localPath))
        QFile::remove(localPath);
    const int slash = localPath.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !QDir(localPath.left(slash)).exists())
        QDir().mkpath(localPath.left(slash));

    closeFile();
    file = std::make_unique<QFile>(localPath);
    // Unbuffered: what arrived is on disk at once, so an interrupted run resumes from it.
    if (!file->open(QIODevice::Append | QIODevice::Unbuffered)) {
        file.reset();
        emit sigDownloadError(id, tr("Error:Open File error."));
        return false;
    }
    // Started first: a request that fails at once stops it again through finishTransfer.
    watchdog->start(s_watchdogMs);
    sendRequest(this->url, resume);
    return true;
}

void NetDLFiles::sendRequest(QUrl url, bool resume)
{
    CurlReply::Headers headers;
    headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    if (resume) {
        // Taken from the disk for each request: 1000 bytes present give "bytes=1000-", an empty
        // file "bytes=0-".
        resumeOffset = file ? file->size() : 0;
        headers.append(qMakePair(QByteArray("Range"), "bytes=" + QByteArray::number(resumeOffset) + "-"));
        headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    }
    dropReply();
    reply = new CurlReply(this);
    connect(reply, &CurlReply::errorOccurred, this, &NetDLFiles::sltReplyError);
    connect(reply, &CurlReply::readyRead, this, &NetDLFiles::sltHttpReadyRead);
    connect(reply, &CurlReply::downloadProgress, this, &NetDLFiles::sltUpdateProgress);
    connect(reply, &CurlReply::finished, this, &NetDLFiles::sltReplyFinished);
    reply->start(url, headers);
}

void NetDLFiles::dropReply()
{
    if (!reply)
        return;
    // Disconnected before the abort, so that the end it reports does not reach the slots.
    // deleteLater is needed because a redirection gets here from the reply's own finished signal.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    reply = nullptr;
}

void NetDLFiles::closeFile()
{
    if (!file)
        return;
    file->flush();
    file->close();
    file.reset();
}

void NetDLFiles::sltHttpReadyRead()
{
    // Data has come, so the stall clock stops; the paths that expect more start it again, a failed
    // one leaves the end to sltReplyFinished.
    watchdog->stop();
    const int status = reply->statusCode();
    if (firstRead) {
        firstRead = false;
        if (state == 4 && status >= 400)
            return;
    }
    if (!reply->redirectionTarget().isEmpty()) {
        // A redirection's own body is no part of the file.
        watchdog->start(s_watchdogMs);
        return;
    }
    if (status == 416) {
        state = 4;   // the file on disk is already whole
    } else if (status >= 400) {
        state = 3;
        return;
    } else if (file && state != 3) {
        if (status == 200 && resumeOffset > 0) {
            // The server ignored the range and sends the whole file: start it again.
            file->resize(0);
            // Cleared so that a later chunk does not cut the file again and the percentage counts
            // from zero.
            resumeOffset = 0;
        }
        const QByteArray data = reply->readAll();
        if (file->write(data) != data.size()) {
            qWarning() << "[NetDLFiles] writing" << localPath << "failed:" << file->errorString();
            state = 3;
            errorText = tr("Error:Open File error.");
            return;
        }
    }
    watchdog->start(s_watchdogMs);
    // Progress renews the allowance, so only stalls with nothing received between them add up.
    retryCount = 0;
}

void NetDLFiles::sltUpdateProgress(qint64 bytesRead, qint64 totalBytes)
{
    // Neither an empty report nor an unknown total of -1 gives a percentage, and a failure must
    // not be turned into state 4 below.
    if ((bytesRead == 0 && totalBytes == 0) || totalBytes == -1 || state == 3)
        return;
    // Bodies of redirections and errors are not the file's bytes.
    if (!reply || !reply->redirectionTarget().isEmpty() || reply->statusCode() >= 400)
        return;
    bool computed = false;
    float value = 0;
    if (file) {
        // The file's size already includes the resumed part: with resumeOffset 400, totalBytes 600
        // and 700 bytes on disk the value is 700 * 100 / 1000 = 70.
        value = float(double(file->size()) * 100.0 / double(resumeOffset + totalBytes));
        computed = true;
    }
    if (bytesRead == totalBytes)
        state = 4;
    if (emitProgress && computed)
        emit sigUpdateProgress(value);
}

void NetDLFiles::sltReplyError(CurlReply::NetworkError code)
{
    // These codes leave the state alone, so what the other slots found decides the outcome.
    if (code == CurlReply::NoError || code == CurlReply::OperationCanceledError
        || code == CurlReply::UnknownContentError) {
        qDebug() << "[download] transfer ended without an error:" << int(code);
        return;
    }
    state = 3;
    QString detail;
    if (code == CurlReply::UnknownNetworkError)
        detail = tr("Network connection error.");
    else if (code == CurlReply::ContentNotFoundError)
        detail = tr("Url is valid, content not found.");
    else
        detail = tr("Unknow error, code:") + QString::number(int(code));
    errorText = tr("Error:Download error:") + detail;
}

void NetDLFiles::sltReplyFinished(CurlReply *finished)
{
    // A reply that has been replaced must not end the current transfer.
    if (finished != reply)
        return;
    // A 416 without a body sends no data to mark the file whole.
    if (finished->statusCode() == 416 && state == 0)
        state = 4;
    const QUrl target = finished->redirectionTarget();
    const QString suffix = contentSuffix(finished->rawHeader("content-type"));
    if (target.isEmpty() || redirectRepeats >= MaxRedirectRepeats || state != 0) {
        finishTransfer(suffix);
        return;
    }
    // A relative target is completed from the current address: "b.zip" seen from "/files/a.zip"
    // gives "/files/b.zip".
    const QUrl next = url.resolved(target);
    if (next.toString() == url.toString()) {
        // Only repeats of one address are counted; after ten in a row the next redirection goes to
        // finishTransfer.
        ++redirectRepeats;
        sendRequest(next, resume);
    } else {
        url = next;
        redirectRepeats = 0;
        sendRequest(url, resume);
    }
}

void NetDLFiles::finishTransfer(QString suffix)
{
    closeFile();
    switch (state) {
    case 2:
        emit sigDownloadStoped();
        break;
    case 3:
        watchdog->stop();
        emit sigDownloadError(id, errorText);
        break;
    case 4: {
        if (emitProgress)
            emit sigUpdateProgress(100.0f);
        watchdog->stop();
        if (localPath.contains(QLatin1String(".php"))) {
            const QString renamed = phpRenamedPath(localPath, suffix);
            if (renamed != localPath) {
                // QFile::rename does not overwrite, so an older file of that name is removed
                // first. If renaming fails, the signal carries the ".php" path, where the file
                // still is.
                QFile::remove(renamed);
                if (QFile::rename(localPath, renamed))
                    localPath = renamed;
                else
                    qWarning() << "[NetDLFiles] cannot rename" << localPath << "to" << renamed;
            }
        }
        emit sigDownloadOver(localPath, id, resType);
        break;
    }
    default:
        break;   // still running: the watchdog ends it as a stall
    }
}

void NetDLFiles::sltTimeOut()
{
    // abortTransfer also stops retryTimer, so the retry may be started only after it.
    abortTransfer();
    retryTimer.start(s_retryDelayMs);
}

void NetDLFiles::sltRetryDownload()
{
    // Counting from 0, three stalls each lead to a new attempt and the fourth reports the error.
    if (retryCount >= MaxRetries) {
        emit sigDownloadError(id, tr("Error: request time out, network connection error."));
        return;
    }
    ++retryCount;
    // Resume is forced, even for a download begun without it, to keep the bytes already fetched.
    startDownload(urlText, true, localPath, id, resType, emitProgress);
}

void NetDLFiles::abortTransfer()
{
    state = 2;
    watchdog->stop();
    retryTimer.stop();
    closeFile();
    if (!reply)
        return;
    // Cancelling a running reply reports its end at once: finishTransfer sees state 2.
    reply->abort();
    dropReply();
}
