// Codes: 0 success; -1 no answer in time (signal); -2/-3 no user in the shared user
// information (-2 when this uploader had one); -4 the cloud library missing; -5 it cannot
// be loaded or lacks its entries; -6 no upload address; -7 transfer without a transfer
// type; -8 storage without a storage type; -9 no such file; -10 empty local path; -11
// cancel without a server name; -12 an answer that is no upload reply, or a chunk that
// cannot be read from where the server asked (signal); -13 another server name (signal);
// a code beginning with '3' from the server (signal).
#include "recording/HttpUploadFunc.h"

#include "cloud/MonitorThread.h"
#include "cloud/NetInterfaceLibrary.h"
#include "cloud/decodeServiceReply.h"
#include "netinterface/Tessaron_NetInterface.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramLauncher.h"
#include "platform/SharedSegment.h"
#include "recording/UploadReply.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QLibrary>
#include <QSharedMemory>

namespace {
// Shared by all uploaders. A change applies to timers started afterwards; those already running
// keep their time.
int s_timeoutMs = HttpUploadFunc::UploadRequestTimeout;
const int SeekTries = 50;
const QString LibraryName = QStringLiteral("Tessaron_NetInterface.dll");

// Accepts only a <data> root whose <code> is 2002, and returns its <addr>. A null pointer, broken
// XML or another code gives an empty string, which loadNetInterface reports as -6.
QString addressFromReply(const char *xml)
{
    QDomDocument document;
    if (!xml || !document.setContent(QString::fromUtf8(xml)))
        return QString();
    const QDomElement data = document.documentElement();
    if (data.tagName() != QLatin1String("data")
        || data.firstChildElement(QStringLiteral("code")).text().trimmed() != QLatin1String("2002"))
        return QString();
    return data.firstChildElement(QStringLiteral("addr")).text().trimmed();
}
}

// Zero or a negative value brings back the default time.
void HttpUploadFunc::setRequestTimeoutMs(int ms)
{
    s_timeoutMs = ms > 0 ? ms : UploadRequestTimeout;
}

int HttpUploadFunc::requestTimeoutMs()
{
    return s_timeoutMs;
}

HttpUploadFunc::HttpUploadFunc(QObject *parent)
    : QObject(parent)
    , m_chunk(int(UploadChunkSize), '\0')
{
    // Each timer fires once per start. A pause or request that runs out ends in the same failure,
    // while a cancel that runs out still counts as done.
    for (QTimer *timer : {&m_pauseTimer, &m_requestTimer, &m_cancelTimer})
        timer->setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, &HttpUploadFunc::sltConnectTimeout);
    connect(&m_requestTimer, &QTimer::timeout, this, &HttpUploadFunc::sltConnectTimeout);
    connect(&m_cancelTimer, &QTimer::timeout, this, &HttpUploadFunc::finishCancel);
}

HttpUploadFunc::~HttpUploadFunc()
{
    // Replies are children: deleting them takes their transfers out of curl.
    if (m_file.isOpen())
        m_file.close();
}

// The flag is stored before the type is tested. An empty type leaves an earlier one in place, and
// startUpload tests flag and type again.
int HttpUploadFunc::setTransferMode(bool isTrans, const QString &transType, const QString &dfsType)
{
    m_transFlag = isTrans ? QStringLiteral("true") : QStringLiteral("false");
    if (isTrans) {
        if (transType.isEmpty())
            return -7;
        m_transType = transType;
    } else {
        if (dfsType.isEmpty())
            return -8;
        m_dfsType = dfsType;
    }
    return 0;
}

// Checks everything that can be known at once and returns its code; 0 means only that the first
// request was prepared. What happens afterwards is told by sigRetInform and sigErrorNo.
int HttpUploadFunc::startUpload(const QString &localPath, const QString &serverFileName)
{
    if (m_transFlag == QLatin1String("true") && m_transType.isEmpty())
        return -7;
    if (m_transFlag != QLatin1String("true") && m_dfsType.isEmpty())
        return -8;
    if (localPath.isEmpty())
        return -10;
    m_pauseRequested = false;
    if (!QFileInfo(localPath).isFile())
        return -9;
    m_localPath = localPath;
    // An empty argument keeps a name already known. Whether there is a name decides in
    // sendInitRequest between resuming and a new upload.
    if (!serverFileName.isEmpty())
        m_serverFileName = serverFileName;
    if (!m_file.isOpen()) {
        m_file.setFileName(localPath);
        // A file that cannot be read would be announced as empty, and so complete.
        if (!m_file.open(QIODevice::ReadOnly))
            return -9;
    }
    // Done on every start, so a changed user or upload address is picked up on a resume.
    const int resolved = resolveUploadUrl();
    if (resolved != 0)
        return resolved;
    sendInitRequest();
    return 0;
}

// The request in flight is not broken off. Its answer is awaited, and sltReplyFinished then
// reports the pause instead of sending the next chunk; 0 means only that the pause was noted.
int HttpUploadFunc::pauseUpload()
{
    if (m_localPath.isEmpty())
        return -10;
    writeLog(m_localPath + QStringLiteral(" pause Upload "));
    m_pauseRequested = true;
    if (!m_awaiting) {
        // No answer to wait for (the video is complete, say): the pause holds at once,
        // instead of running out of time and reading as a failure.
        QMetaObject::invokeMethod(this, &HttpUploadFunc::pauseSuccess, Qt::QueuedConnection);
        return 0;
    }
    // If the awaited answer does not come in time, sltConnectTimeout reports -1 instead of a
    // pause.
    m_pauseTimer.start(s_timeoutMs);
    return 0;
}

int HttpUploadFunc::cancelUpload(const QString &serverFileName)
{
    // Set before the name is tested, so the chain of chunks ends even when -11 is returned.
    m_cancelled = true;
    if (serverFileName.isEmpty())
        return -11;
    if (m_serverFileName.isEmpty())
        m_serverFileName = serverFileName;
    // Only an uploader that has not yet found its address needs this; otherwise the user and URL
    // of the running upload are used.
    if (m_uploadAddress.isEmpty()) {
        const int resolved = resolveUploadUrl();
        if (resolved != 0)
            return resolved;
    }
    setRawHeader("new_filename", m_serverFileName);
    setRawHeader("user_id", m_userId);
    setRawHeader("operate_type", QStringLiteral("cancel"));
    // Its answer is handled on its own, whatever a chunk in flight answers.
    m_cancelTimer.start(s_timeoutMs);
    // The cancel is carried by the headers alone, with an empty body. Its own slot keeps
    // m_inflight for the chunk that may still be under way.
    post(QByteArray(), &m_cancelReply);
    return 0;
}

// --- address --------------------------------------------------------------------------

int HttpUploadFunc::resolveUploadUrl()
{
    // The user comes first because loadNetInterface needs the web address read with it. m_userId
    // is changed only by a successful read, so it still tells here whether this uploader ever had
    // a user.
    if (!readSharedUser())
        return m_userId.isEmpty() ? -3 : -2;
    const int loaded = loadNetInterface();
    if (loaded != 0)
        return loaded;
    return 0;
}

bool HttpUploadFunc::readSharedUser()
{
    QSharedMemory segment(SharedSegment::key(QStringLiteral("UserInformation")));
    if (!segment.attach(QSharedMemory::ReadWrite))
        return false;
    // The texts are read while the lock is held, so another program cannot change the segment
    // halfway. If the lock fails, the list stays empty and the read fails below.
    QStringList texts;
    if (segment.lock()) {
        texts = MonitorThread::readTextList(static_cast<const char *>(segment.constData()), segment.size());
        segment.unlock();
    }
    segment.detach();
    // Position 6 is read below, so seven texts are the least that will do; a shorter list leaves
    // both fields as they were.
    if (texts.size() < 7)
        return false;
    m_userId = texts.at(0);
    m_webAddress = texts.at(6);
    return true;
}

int HttpUploadFunc::loadNetInterface()
{
    const QString file = ProgramLauncher::libraryFile(LibraryName);
    if (!QFileInfo::exists(file))
        return -4;
    // Held loaded by the cloud calls first: unloading this handle must not unload it.
    NetInterface::available();
    QLibrary library(file);
    if (!library.load())
        return -5;
    // Both entries are resolved before either is called, so a library with only one of them is
    // left without its domain having been changed.
    auto setDomain = reinterpret_cast<wsapi_setDomainName_t>(library.resolve("wsapi_setDomainName"));
    auto getAddress = reinterpret_cast<wsapi_getHttpAddr1_t>(library.resolve("wsapi_getHttpAddr1"));
    if (!setDomain || !getAddress) {
        library.unload();
        return -5;
    }
    const QString domain = uploadDomain(m_webAddress, InstallSettings::text(QStringLiteral("UploadDomain")));
    // The domain has to be set before the address is asked for. The converted text is a temporary,
    // so its pointer holds only during this call.
    setDomain(domain.toLocal8Bit().constData());
    // The answer is turned into a QString here, before the library handle is given up.
    const QString address = addressFromReply(getAddress());
    // The program links the library itself: this only drops the extra reference.
    library.unload();
    if (address.isEmpty())
        return -6;
    // The address is kept as received and only the URL is decoded. A non-empty m_uploadAddress is
    // also the sign by which cancelUpload skips a new look-up.
    m_uploadAddress = address;
    m_url = QUrl(decodeServiceReply(address));
    return 0;
}

// --- requests -------------------------------------------------------------------------

void HttpUploadFunc::setRawHeader(const QByteArray &name, const QString &value)
{
    // Like a reused request object: the old value goes, the new one comes last.
    for (int i = 0; i < m_headers.size(); ++i) {
        // At most one entry per name exists, since each one enters through this method, so the
        // search can stop at the first match. Setting operate_type to "init" and later to "upload"
        // leaves only "upload".
        if (m_headers.at(i).first == name) {
            m_headers.removeAt(i);
            break;
        }
    }
    m_headers.append(qMakePair(name, value.toUtf8()));
}

void HttpUploadFunc::setModeHeader()
{
    setRawHeader("is_trans", m_transFlag);
    if (m_transFlag == QLatin1String("true"))
        setRawHeader("trans_type", m_transType);
    else
        setRawHeader("dfs_type", m_dfsType);
}

// Starts one transfer with the stored headers and notes it in *slot, by which sltReplyFinished
// tells a cancel from a chunk. The body is gathered per reply in m_bodies, so two running
// transfers do not mix their answers.
void HttpUploadFunc::post(const QByteArray &body, CurlReply **slot)
{
    CurlReply::Headers headers;
    headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    headers += m_headers;
    auto *reply = new CurlReply(this);
    m_bodies.insert(reply, QByteArray());
    connect(reply, &CurlReply::readyRead, this, [this, reply] { m_bodies[reply] += reply->readAll(); });
    connect(reply, &CurlReply::finished, this, &HttpUploadFunc::sltReplyFinished);
    // Known before it starts: a transfer curl refuses at once finishes inside post().
    *slot = reply;
    reply->post(m_url, headers, body);
}

void HttpUploadFunc::sendInitRequest()
{
    m_fileName = QFileInfo(m_localPath).fileName();
    if (!m_file.isOpen()) {
        m_file.setFileName(m_localPath);
        m_file.open(QIODevice::ReadOnly);
    }
    setRawHeader("filename", m_fileName);
    // With a server name the server is asked how far it got, so the upload can resume; without one
    // a new upload is opened, and the answer may bring the name. Either way the answer's offset
    // decides where sending starts.
    if (!m_serverFileName.isEmpty()) {
        setRawHeader("new_filename", m_serverFileName);
        setRawHeader("operate_type", QStringLiteral("get_offset"));
    } else {
        setRawHeader("operate_type", QStringLiteral("init"));
    }
    setModeHeader();
    setRawHeader("user_id", m_userId);
    setRawHeader("filesize", QString::number(m_file.size()));
    if (m_pauseRequested)
        return;
    // The timer and m_awaiting are set before post(), which can finish at once. In the reverse
    // order that answer would be ignored, and the timer would later report a failure.
    m_requestTimer.start(s_timeoutMs);
    m_awaiting = true;
    post(QByteArray(), &m_inflight);
}

// Sends one chunk from the offset the server asked for; sltReplyFinished calls it again for the
// next. A negative offset is taken as the start of the file.
void HttpUploadFunc::sltSendByFile(qint64 offset)
{
    if (offset < 0)
        offset = 0;
    const qint64 size = m_file.size();
    bool placed = false;
    // An offset beyond the end of the file is not tried at all and falls through to -12; one
    // within the file gets up to 50 tries.
    for (int i = 0; i < SeekTries && !placed && offset <= size; ++i)
        placed = m_file.seek(offset);
    writeLog(m_localPath + QStringLiteral(" seek ") + QString::number(offset));
    if (!placed) {
        // Bytes from anywhere else would corrupt the server's copy.
        fail(-12);
        return;
    }
    setRawHeader("user_id", m_userId);
    setRawHeader("operate_type", QStringLiteral("upload"));
    setRawHeader("new_filename", m_serverFileName);
    setRawHeader("filesize", QString::number(size));
    setModeHeader();
    // A file of one and a half chunks goes as a full chunk from 0 and a half one from there. At an
    // offset equal to the size the length is 0.
    const qint64 length = qMin(size - offset, UploadChunkSize);
    if (m_file.read(m_chunk.data(), length) != length) {
        fail(-12);
        return;
    }
    // The last look before sending: after a cancel no further chunk leaves.
    if (m_cancelled)
        return;
    writeLog(m_localPath + QStringLiteral("send"));
    m_requestTimer.start(s_timeoutMs);
    m_awaiting = true;
    // fromRawData makes no copy, so the body points into m_chunk. The buffer must stay untouched
    // until this chunk is answered, which holds because the next read follows only from that
    // answer.
    post(QByteArray::fromRawData(m_chunk.constData(), int(length)), &m_inflight);
}

// --- answers --------------------------------------------------------------------------

void HttpUploadFunc::sltReplyFinished(CurlReply *reply)
{
    // Taking the body also removes its entry, so m_bodies holds only open transfers. The reply is
    // deleted later because its own signal is still running.
    const QByteArray body = m_bodies.take(reply);
    reply->deleteLater();
    // Tested before the chunk conditions, since a cancel's answer counts even when the upload has
    // already been marked as disconnected.
    if (reply == m_cancelReply) {
        m_cancelReply = nullptr;
        handleCancelReply(reply, body);
        return;
    }
    // After a timeout, a failure or the end of the upload, late answers are only counted.
    // Otherwise a reported failure could be followed by progress and further chunks.
    if (!m_awaiting || reply != m_inflight || m_disconnected) {
        ++m_ignoredReplies;
        return;
    }
    m_awaiting = false;
    m_inflight = nullptr;
    writeLog(QString::fromUtf8(body));
    m_requestTimer.stop();

    const UploadReply answer = UploadReply::parse(body);
    if (!answer.valid) {
        qDebug().noquote() << answer.problem;
        emit sigErrorNo(m_localPath, -12, m_lastMessage);
        return;
    }
    // takeFields has already reported the wrong name as -13, so nothing more is sent here.
    if (!takeFields(answer))
        return;
    // Only the first digit matters: "3001" is reported as error 3001, and no next chunk follows.
    if (answer.code.startsWith(QLatin1Char('3'))) {
        emit sigErrorNo(m_localPath, answer.code.toInt(), m_lastMessage);
        return;
    }
    // The pause is honoured only after takeFields, so the server's name and offset from this last
    // answer are kept for the resume. A cancel takes precedence over a pause.
    if (m_pauseRequested && !m_cancelled) {
        pauseSuccess();
        return;
    }
    const int code = answer.code.toInt();
    if (code == 4004) {
        m_fraction = 0;
        m_disconnected = true;
        emit sigRetInform(m_localPath, m_serverFileName, 4004, 0, m_serverId);
        return;
    }
    const qint64 size = m_file.size();
    // With an offset of 250 in a file of 1000 the fraction is 0.25. Code 4005 counts as no
    // progress, and an empty file gives 0 instead of a division by zero.
    m_fraction = code == 4005 || size <= 0 ? 0.0f : float(double(m_offset) / double(size));
    // Complete only when both agree: code 4002 and an offset equal to the local size.
    if (m_offset == size && code == 4002) {
        m_finished = true;
        m_disconnected = true;
    }
    // 4002 short of the end is no completion: the upload goes on from the offset.
    const int result = code == 4002 && !m_finished ? 4001 : code;
    // With 4002 at offset 600 of 1000, this reports 4001 and 0.6, and the next chunk starts at
    // 600. The answer's file path is passed on when it has one, otherwise the server name.
    emit sigRetInform(m_localPath, answer.filePath.isEmpty() ? m_serverFileName : answer.filePath, result,
                      m_fraction, m_serverId);
    // The flags are read after the signal, so a receiver that cancels directly from it stops the
    // next chunk. Sending follows the server's offset, not a local count.
    if (!m_finished && !m_cancelled)
        sltSendByFile(m_offset);
}

// A field missing from the answer leaves the earlier value standing. Returns false only when the
// server name does not fit, after reporting it.
bool HttpUploadFunc::takeFields(const UploadReply &answer)
{
    if (answer.hasMsg)
        m_lastMessage = answer.msg;
    if (answer.hasOffset)
        m_offset = answer.offset;
    if (answer.hasServerId)
        m_serverId = answer.serverId;
    if (!answer.hasNewFilename)
        return true;
    // The first name given is adopted; after that each answer must repeat it. An empty name is
    // refused as well, since later chunks are sent under this name.
    if (answer.newFilename.isEmpty()
        || (!m_serverFileName.isEmpty() && m_serverFileName != answer.newFilename)) {
        writeLog(QStringLiteral("uploadFile return diffirent filename!\n new file name:") + answer.newFilename
                 + QStringLiteral("\n old file name:") + m_serverFileName);
        emit sigErrorNo(m_localPath, -13, m_lastMessage);
        return false;
    }
    m_serverFileName = answer.newFilename;
    return true;
}

// Only 4004 is reported as a cancelled upload, but any other answer ends the cancel too, so
// sigCancelDone does not depend on the server agreeing.
void HttpUploadFunc::handleCancelReply(CurlReply *, const QByteArray &body)
{
    m_cancelTimer.stop();
    const UploadReply answer = UploadReply::parse(body);
    if (answer.valid && answer.code == QLatin1String("4004")) {
        m_fraction = 0;
        m_disconnected = true;
        // The chunk still in flight no longer matters, and its timer would otherwise report -1
        // after the cancel.
        m_requestTimer.stop();
        emit sigRetInform(m_localPath, m_serverFileName, 4004, 0, m_serverId);
    }
    finishCancel();
}

// Reached from the cancel's answer or from its timer. In the first case the reply is already
// cleared; in the second it is dropped here with its partly gathered body.
void HttpUploadFunc::finishCancel()
{
    m_cancelTimer.stop();
    if (m_cancelReply) {
        m_bodies.remove(m_cancelReply);
        m_cancelReply->deleteLater();
        m_cancelReply = nullptr;
    }
    emit sigCancelDone();
}

// Reports result 1 with the last fraction worked out; the answer that ended the wait does not
// change it.
void HttpUploadFunc::pauseSuccess()
{
    m_pauseTimer.stop();
    emit sigRetInform(m_localPath, m_serverFileName, 1, m_fraction, m_serverId);
}

// Serves both the pause and the request timer. Stopping both keeps one silent server from being
// reported twice.
void HttpUploadFunc::sltConnectTimeout()
{
    m_pauseTimer.stop();
    m_requestTimer.stop();
    // Answers still to come are not looked at.
    m_disconnected = true;
    emit sigErrorNo(m_localPath, -1, m_lastMessage);
}

// Ends the upload for errors found on this side; with m_disconnected set, later chunk answers are
// ignored.
void HttpUploadFunc::fail(int code)
{
    m_requestTimer.stop();
    m_disconnected = true;
    emit sigErrorNo(m_localPath, code, m_lastMessage);
}

void HttpUploadFunc::writeLog(const QString &text)
{
    QFile log(QDir::current().filePath(QStringLiteral("httpLog.txt")));
    // The log is written only when httpLog.txt already exists in the current directory, so placing
    // an empty file there turns logging on.
    if (!log.exists() || !log.open(QIODevice::ReadWrite | QIODevice::Append))
        return;
    // Written once per uploader, not once per file, so a log shared by several uploads holds the
    // line several times.
    if (!m_logHeaderWritten) {
        m_logHeaderWritten = true;
        log.write("SOFTWARE VERSION: 2.0.1");
    }
    log.write(uploadLogRecord(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                              m_localPath, text));
}
