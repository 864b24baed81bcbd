#ifndef BENCHCLOUD_H
#define BENCHCLOUD_H

// localcloud on a free loopback port while the object lives, for the benchmarks that talk
// to the development cloud: its address and its test switches.
#include <QByteArray>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

class BenchCloud
{
public:
    BenchCloud()
    {
        const QString dir = qEnvironmentVariable("KOVA_BIN_DIR", QStringLiteral(KOVA_BIN_DIR_DEFAULT));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(dir + QStringLiteral("/localcloud"), {QStringLiteral("--port"), QStringLiteral("0")});
        const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"));
        QByteArray output;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && m_process.state() != QProcess::NotRunning) {
            if (!m_process.waitForReadyRead(200))
                continue;
            output += m_process.readAll();
            const auto match = listening.match(QString::fromUtf8(output));
            if (match.hasMatch()) {
                m_url = match.captured(1);
                return;
            }
        }
    }
    ~BenchCloud()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    QString url() const { return m_url; }

    // POST /__fault with a query such as "function=F&kind=K&…"; true when it was taken.
    bool setFault(const QString &query) const
    {
        return post("/__fault?" + query.toUtf8());
    }
    // POST /__reset: the log, the faults and the uploads kept are forgotten.
    bool reset() const { return post("/__reset"); }
    bool post(const QByteArray &target) const
    {
        QTcpSocket socket;
        const QUrl url(m_url);
        socket.connectToHost(url.host(), quint16(url.port()));
        if (!socket.waitForConnected(5000))
            return false;
        socket.write("POST " + target
                     + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        socket.waitForBytesWritten(5000);
        QByteArray reply;
        while (socket.waitForReadyRead(5000))
            reply += socket.readAll();
        return reply.startsWith("HTTP/1.1 200");
    }
    bool setFault(const QString &function, const QString &kind) const
    {
        return setFault(QStringLiteral("function=") + function + QStringLiteral("&kind=") + kind);
    }

private:
    QProcess m_process;
    QString m_url;
};

// The program's one localcloud, started at first use.
inline BenchCloud &benchCloud()
{
    static BenchCloud c;
    return c;
}

// KOVA_BENCH_TINY=1: CI's one short run of a benchmark.
inline bool benchTiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// Runs a program to its end, its output dropped: its exit code, or -1 when it could not
// start, crashed or outlived the time.
inline int runBenchProgram(const QString &program, const QStringList &arguments, int timeoutMs = 600000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// Read a megabyte at a time: the files compared may be large.
inline bool benchSameBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

// Five files spread over the run: the engine's file for item i (ours(i)) against curl's
// "curl<i>.bin" in theirs.
inline bool benchSameSampled(int items, const QString &theirs, const std::function<QString(int)> &ours)
{
    for (int i = 0; i < items; i += std::max(1, items / 5)) {
        if (!benchSameBytes(ours(i), theirs + QStringLiteral("/curl%1.bin").arg(i)))
            return false;
    }
    return true;
}

// curl fetching the addresses into "curl<i>.bin" in folder, with the options given first:
// the seconds it took, or -1 when it failed.
inline double benchCurlFetch(const QStringList &urls, const QString &folder, QStringList arguments = {})
{
    arguments << QStringLiteral("-s") << QStringLiteral("--no-progress-meter") << QStringLiteral("--fail");
    for (int i = 0; i < urls.size(); ++i)
        arguments << QStringLiteral("-o") << folder + QStringLiteral("/curl%1.bin").arg(i) << urls.at(i);
    QElapsedTimer clock;
    clock.start();
    if (runBenchProgram(QStringLiteral("curl"), arguments) != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

// The best figures of the engine against curl over the iterations: both throughputs,
// their ratio and the engine's extra time spread over the items.
struct BenchVersusCurl
{
    double oursBest = 0;
    double curlBest = 0;
    double costBest = 1e9;
    bool oursFirst = true;

    void add(double megabytes, double oursSeconds, double curlSeconds, int items)
    {
        oursBest = std::max(oursBest, megabytes / oursSeconds);
        curlBest = std::max(curlBest, megabytes / curlSeconds);
        costBest = std::min(costBest, (oursSeconds - curlSeconds) * 1000.0 / items);
    }
    // One iteration: the engine and curl take turns in going first (neither always meets a
    // warm server), then their files are compared. False once an error is set on the state.
    bool iterate(benchmark::State &state, double megabytes, int items,
                 const std::function<double(const QString &)> &engine,
                 const std::function<double(const QString &)> &curl,
                 const std::function<bool(const QString &, const QString &)> &same)
    {
        QTemporaryDir ours, theirs;
        oursFirst = !oursFirst;
        double oursSeconds = oursFirst ? engine(ours.path()) : 0;
        const double curlSeconds = curl(theirs.path());
        if (!oursFirst)
            oursSeconds = engine(ours.path());
        if (oursSeconds < 0 || curlSeconds < 0) {
            state.SkipWithError("a transfer failed");
            return false;
        }
        if (!same(ours.path(), theirs.path())) {
            state.SkipWithError("the engine and curl fetched different bytes");
            return false;
        }
        state.SetIterationTime(oursSeconds);
        add(megabytes, oursSeconds, curlSeconds, items);
        return true;
    }
    void report(benchmark::State &state, const char *costName) const
    {
        state.counters["engine_MBps"] = oursBest;
        state.counters["curl_MBps"] = curlBest;
        state.counters["ratio"] = oursBest / curlBest;
        state.counters[costName] = costBest;
    }
};

#endif
