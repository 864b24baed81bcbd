// The chunked lesson upload on loopback against localcloud: a 48 MB recording through
// HttpUploadFunc (init, then 262144-byte chunks at the server's offsets) against curl
// posting the same bytes in one request after the same init. Bytes are compared.
// KOVA_BENCH_TINY=1 shrinks the file so CI only checks that it still runs.
#include "bench/BenchCloud.h"
#include "bench/BenchMain.h"
#include "cloud/MonitorThread.h"
#include "cloud/USERINFO.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/SharedSegment.h"
#include "recording/HttpUploadFunc.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSharedMemory>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Only a value that parses as the integer 1 counts; unset, empty or text such as "true" reads as 0
// and gives the full-size run.
bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// The environment variable wins over the path compiled in, so a moved build tree can still be
// benchmarked.
QString binDir()
{
    return qEnvironmentVariable("KOVA_BIN_DIR", QStringLiteral(KOVA_BIN_DIR_DEFAULT));
}

// Blocks until curl ends. An empty result stands for a failed start, a timeout after 600000 ms, a
// non-zero exit code and also a successful reply without a body, so callers can only test for
// emptiness. Curl's error text goes to the benchmark's own stderr and never mixes with the
// returned bytes.
QByteArray runCurl(const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("curl"), arguments);
    if (!p.waitForStarted() || !p.waitForFinished(600000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

// The bytes the cloud holds under a server name.
QByteArray held(const QString &serverName)
{
    // With --fail an HTTP error becomes a non-zero exit code, so an error page is not taken for
    // the stored bytes.
    return runCurl({QStringLiteral("-s"), QStringLiteral("--fail"),
                    benchCloud().url() + QStringLiteral("/__uploaded?name=") + QUrl::toPercentEncoding(serverName)});
}

// Init and one POST of the whole file, as curl does it; seconds, or < 0 on failure.
double throughCurl(const QString &path, qint64 size, QString *serverName)
{
    const QString address = benchCloud().url() + QStringLiteral("/upload");
    // Headers shared by both requests. "Expect:" without a value stops curl from sending "Expect:
    // 100-continue" for a large body, which could add a wait to the measured time.
    const QStringList common = {QStringLiteral("-s"), QStringLiteral("--fail"), QStringLiteral("-H"),
                                QStringLiteral("Content-Type: application/octet-stream"), QStringLiteral("-H"),
                                QStringLiteral("Expect:"), QStringLiteral("-H"), QStringLiteral("user_id: bench"),
                                QStringLiteral("-H"), QStringLiteral("filesize: %1").arg(size), QStringLiteral("-H"),
                                QStringLiteral("is_trans: true"), QStringLiteral("-H"),
                                QStringLiteral("trans_type: video")};
    QElapsedTimer clock;
    // The time covers both requests and also the launch of two curl processes.
    clock.start();
    // The empty --data-binary argument makes this a POST without a body.
    const QByteArray init = runCurl(common + QStringList{QStringLiteral("-H"), QStringLiteral("filename: lesson.flv"),
                                                         QStringLiteral("-H"), QStringLiteral("operate_type: init"),
                                                         QStringLiteral("--data-binary"), QString(), address});
    // A failed init gives empty output, the pattern then finds nothing, and captured(1) is empty;
    // the check below covers both cases.
    const QRegularExpression name(QStringLiteral("<new_filename>([^<]+)</new_filename>"));
    *serverName = name.match(QString::fromUtf8(init)).captured(1);
    if (serverName->isEmpty())
        return -1;
    // The leading '@' makes curl read the body from the file, and --data-binary sends it
    // unaltered.
    const QByteArray done = runCurl(common + QStringList{QStringLiteral("-H"), QStringLiteral("operate_type: upload"),
                                                         QStringLiteral("-H"), QStringLiteral("new_filename: ") + *serverName,
                                                         QStringLiteral("--data-binary"), QLatin1Char('@') + path,
                                                         address});
    const double seconds = clock.nsecsElapsed() / 1e9;
    return done.contains("<code>4002</code>") ? seconds : -1;
}

// Turns the signal-driven upload into a blocking call by running a local event loop until a signal
// quits it. Returns the seconds taken or -1; the server name is written only on success.
double throughUploader(const QString &path, QString *serverName)
{
    HttpUploadFunc up;
    up.setTransferMode(true, QStringLiteral("video"), QString());
    QEventLoop loop;
    bool ok = false;
    // Result 4002 is the success code, the same one the curl path looks for in its reply. Other
    // results do not end the loop.
    QObject::connect(&up, &HttpUploadFunc::sigRetInform, &loop, [&](QString, QString remote, int result) {
        if (result == 4002) {
            ok = true;
            *serverName = remote;
            loop.quit();
        }
    });
    // Quitting here leaves ok false, so an error comes back as -1.
    QObject::connect(&up, &HttpUploadFunc::sigErrorNo, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    // Both connections exist before the start, so a signal sent during startUpload is not missed.
    // A non-zero return skips the event loop.
    if (up.startUpload(path) != 0)
        return -1;
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    return ok ? seconds : -1;
}

// The program folder, the library setting and a teacher whose web address is the cloud.
struct UploadSetup
{
    UploadSetup()
        : user(SharedSegment::key(QStringLiteral("UserInformation")))
    {
        AppDirPath = folder.path();
        QDir::setCurrent(folder.path());
        const QString settingsFile = folder.filePath(QStringLiteral("TZDesk.conf"));
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Libraries/Tessaron_NetInterface"),
                          binDir() + QStringLiteral("/libTessaron_NetInterface.so"));
        // Writes the settings to disk before InstallSettings is pointed at the file.
        settings.sync();
        InstallSettings::setFilePath(settingsFile);
        USERINFO teacher;
        teacher.clear();
        teacher.UserID = QStringLiteral("bench");
        teacher.WebIp = QUrl(benchCloud().url()).authority();
        SharedSegment::create(user, MonitorThread::UserInfoSize);
        const QByteArray bytes = MonitorThread::textListBytes(userRecordToList(teacher));
        user.lock();
        memcpy(user.data(), bytes.constData(), size_t(bytes.size()));
        user.unlock();
    }
    // Members are destroyed in reverse order, so the shared segment is detached before the folder
    // is deleted.
    QTemporaryDir folder;
    QSharedMemory user;
};

void BM_UploadAgainstCurl(benchmark::State &state)
{
    if (benchCloud().url().isEmpty() || runCurl({QStringLiteral("--version")}).isEmpty()) {
        state.SkipWithError("localcloud or curl missing");
        return;
    }
    // Must outlive all rounds: the uploaded file lies in its temporary folder.
    UploadSetup setup;
    const qint64 size = tiny() ? 600000 : 48LL * 1024 * 1024;
    const QString path = setup.folder.filePath(QStringLiteral("lesson.flv"));
    QByteArray bytes(int(size), '\0');
    // i * 131 alone repeats every 256 bytes, which would make all 262144-byte chunks identical.
    // The i / 251 term breaks that: byte 0 is 0, while byte 262144 is 0 + 1044, masked to 20, so
    // swapped or repeated chunks show up in the comparison.
    for (qint64 i = 0; i < size; ++i)
        bytes[int(i)] = char((i * 131 + i / 251) & 0xff);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    const double megabytes = size / 1e6;
    double oursBest = 0;
    double curlBest = 0;
    int round = 0;
    for (auto _ : state) {
        QString oursName;
        QString curlName;
        // Alternate which goes first, so neither always meets a warm cloud.
        double ours = 0;
        double viaCurl = 0;
        if (round++ % 2 == 0) {
            ours = throughUploader(path, &oursName);
            viaCurl = throughCurl(path, size, &curlName);
        } else {
            viaCurl = throughCurl(path, size, &curlName);
            ours = throughUploader(path, &oursName);
        }
        if (ours < 0 || viaCurl < 0) {
            state.SkipWithError("an upload failed");
            return;
        }
        // Runs outside both measured times, since only the clocks inside the two upload functions
        // count.
        if (held(oursName) != bytes || held(curlName) != bytes) {
            state.SkipWithError("the cloud holds other bytes");
            return;
        }
        // Only the uploader's time becomes the benchmark's time; curl's appears just in the
        // counters.
        state.SetIterationTime(ours);
        // The best rates are kept separately, so the final ratio may pair two different rounds.
        // Above 1 the uploader was faster.
        oursBest = std::max(oursBest, megabytes / ours);
        curlBest = std::max(curlBest, megabytes / viaCurl);
        // The cloud keeps what it received; forget it between rounds.
        benchCloud().reset();
    }
    state.counters["ours_MBps"] = oursBest;
    state.counters["curl_MBps"] = curlBest;
    state.counters["ratio"] = oursBest / curlBest;
}
// UseManualTime makes the library take the value given to SetIterationTime. With six rounds each
// side goes first three times.
BENCHMARK(BM_UploadAgainstCurl)->UseManualTime()->Iterations(tiny() ? 1 : 6)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return runGuiBenchmarks<QCoreApplication>(argc, argv);
}
