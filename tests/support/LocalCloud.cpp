/*
 * Runs the localcloud program as a child process and talks to it over loopback HTTP. The
 * constructor blocks until the child prints the port it listens on, or leaves an error text and
 * port 0. The log, fault, reset and upload calls are thin wrappers that build a target under "/__"
 * and pass it to request(), which opens a new socket for each exchange and blocks until the answer
 * is in or time runs out. Stopping the child keeps the port number, so isRunning() looks at the
 * process state as well.
 */
#include "tests/support/LocalCloud.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
const int ExchangeTimeoutMs = 10000;

// The cloud ends with the test that started it. A test that crashed left it running,
// holding the test's error output open, and ctest waited for that output until its
// time-out: a crash looked like a hang.
class LocalCloudProcess : public QProcess
{
protected:
    // Runs in the child between fork and exec, so the setting is in place before the cloud's own
    // code starts.
    void setupChildProcess() override
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that ends after the prctl call. If the test ended
        // before it, the child already has another parent and no signal would come, so it leaves
        // by itself.
        if (getppid() != m_test)   // the test was already gone
            _exit(1);
    }

private:
    // Taken when the object is built, in the test's process; the child gets the value with its
    // copy of the memory and compares it with its own parent.
    const pid_t m_test = getpid();
};
}

QString LocalCloud::programPath()
{
    QString folder = qEnvironmentVariable("KOVA_BIN_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    return folder + QStringLiteral("/localcloud");
}

LocalCloud::LocalCloud()
    : m_process(std::make_unique<LocalCloudProcess>())
{
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 lets the system pick a free port, so tests can run side by side; the real number is
    // read from the output below.
    m_process->start(programPath(), {QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_process->waitForStarted(StartTimeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(programPath(), m_process->errorString());
        return;
    }
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < StartTimeoutMs && m_process->state() == QProcess::Running) {
        // Lines already buffered are taken before waiting, as no new data may follow them. The
        // short wait lets the loop look at the clock and the process state again.
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(200))
            continue;
        output += m_process->readLine();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return;
        }
    }
    m_error = QStringLiteral("localcloud did not start: %1").arg(QString::fromUtf8(output));
}

LocalCloud::~LocalCloud()
{
    stop();
}

void LocalCloud::stop()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    // A polite end first, then a forced one if the child is still there after five seconds.
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool LocalCloud::isRunning() const
{
    return m_port > 0 && m_process->state() == QProcess::Running;
}

QString LocalCloud::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString LocalCloud::url() const
{
    return QStringLiteral("http://") + host();
}

QJsonArray LocalCloud::log(const QString &function) const
{
    const QJsonArray all = QJsonDocument::fromJson(request("GET", QStringLiteral("/__log")).body).array();
    if (function.isEmpty())
        return all;
    QJsonArray chosen;
    for (const QJsonValue &entry : all) {
        if (entry.toObject().value(QStringLiteral("function")).toString() == function)
            chosen.append(entry);
    }
    return chosen;
}

bool LocalCloud::reset()
{
    return request("POST", QStringLiteral("/__reset")).status == 200;
}

bool LocalCloud::setFault(const QString &function, const QString &kind, const QUrlQuery &extra,
                          const QByteArray &body)
{
    // The caller's items come first, then function and kind. A "cut" fault on the file path "a"
    // ends up as path=a&function=files&kind=cut.
    QUrlQuery query(extra);
    query.addQueryItem(QStringLiteral("function"), function);
    query.addQueryItem(QStringLiteral("kind"), kind);
    const QString target = QStringLiteral("/__fault?") + query.toString(QUrl::FullyEncoded);
    return request("POST", target, body).status == 200;
}

bool LocalCloud::clearFault(const QString &function)
{
    // Kind "none" goes through the same request as setting a fault.
    return setFault(function, QStringLiteral("none"));
}

bool LocalCloud::setFileFault(const QString &path, const QString &kind, const QUrlQuery &extra,
                              const QByteArray &body)
{
    QUrlQuery query(extra);
    query.addQueryItem(QStringLiteral("path"), path);
    return setFault(QStringLiteral("files"), kind, query, body);
}

bool LocalCloud::uploaded(const QString &serverName, QByteArray *bytes) const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), serverName);
    const Reply reply = request("GET", QStringLiteral("/__uploaded?") + query.toString(QUrl::FullyEncoded));
    // On any other status *bytes keeps what it held before.
    if (reply.status != 200)
        return false;
    *bytes = reply.body;
    return true;
}

LocalCloud::Reply LocalCloud::request(const QByteArray &method, const QString &target,
                                      const QByteArray &body, const Headers &headers) const
{
    Reply reply;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
    if (!socket.waitForConnected(ExchangeTimeoutMs))
        return reply;
    QByteArray head = method + ' ' + target.toUtf8() + " HTTP/1.1\r\nHost: " + host().toUtf8()
        + "\r\nConnection: close\r\n";
    for (const auto &header : headers)
        head += header.first + ": " + header.second + "\r\n";
    // A request other than GET states its length even when it is 0, as for reset(), so the server
    // does not have to guess whether a body follows.
    if (method != "GET" || !body.isEmpty())
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    socket.write(head + "\r\n" + body);

    QByteArray raw;
    QElapsedTimer clock;
    clock.start();
    // The answer ends when the server closes the connection, as asked for in the request; its
    // Content-Length is not used. A body cut short by the time limit is returned as far as it
    // came.
    while (clock.elapsed() < ExchangeTimeoutMs) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(200)) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        raw += socket.readAll();
    }
    raw += socket.readAll();

    const int end = raw.indexOf("\r\n\r\n");
    // Without the blank line that ends the headers, the status stays 0.
    if (end < 0)
        return reply;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // "HTTP/1.1 200 OK" splits into three parts, and the second gives 200.
    const QList<QByteArray> lines = raw.left(end).split('\n');
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    reply.status = status.value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        // Lines without a name before the colon are passed over; a header that comes twice keeps
        // its last value.
        if (colon > 0)
            reply.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    reply.body = raw.mid(end + 4);
    return reply;
}
