#include "tests/support/KovaTest.h"

#include "platform/MessageBus.h"
#include "tests/support/ProcessOutput.h"
#include "tests/support/ProgramSegments.h"

#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

// Runs the real program: start-up to the event loop, the single-instance refusal, and
// a start after a crash that left the single-instance segment behind.
class tst_program : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void secondStartIsRefused();
    void boardWindowTakesPrivateMessages();
    void pendingArchiveUnpackedAtStart();
    void heavyLibrariesWaitForTheirFirstUse();
    void cloudLibrariesAreLoadedByTheirFirstCall();

private:
    void setUp(QProcess &p);
    bool waitForOutput(QProcess &p, const QByteArray &text, int timeoutMs = 20000);

    QTemporaryDir m_work;
    QString m_prefix;
};

void tst_program::initTestCase()
{
    m_prefix = QStringLiteral("prog%1_").arg(QCoreApplication::applicationPid());
}

void tst_program::cleanup()
{
    releaseProgramSegments(m_prefix);
}

void tst_program::setUp(QProcess &p)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_PROMPT_AUTO"), QStringLiteral("1"));
    env.insert(QStringLiteral("KOVA_SHM_PREFIX"), m_prefix);
    env.insert(QStringLiteral("KOVA_REGISTRY_ROOT"), m_work.path() + QStringLiteral("/registry"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_work.path());
    p.setProgram(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/TZDesk"));
    p.setProcessChannelMode(QProcess::MergedChannels);
}

bool tst_program::waitForOutput(QProcess &p, const QByteArray &text, int timeoutMs)
{
    return waitForProcessOutput(p, text, timeoutMs);
}

void tst_program::secondStartIsRefused()
{
    QProcess first;
    setUp(first);
    first.start();
    QVERIFY(waitForOutput(first, "[startup] ready"));
    QVERIFY(QFile::exists(m_work.path() + QStringLiteral("/languageConf.ini")));
    QVERIFY(QDir(m_work.path() + QStringLiteral("/tmp")).exists());

    QProcess second;
    setUp(second);
    second.start();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QByteArray out = second.readAll();
    QVERIFY2(out.contains("[prompt] deskMsgBar"), out.constData());
    // The program shows its texts through the Chinese translation.
    QVERIFY2(out.contains("客户端已经在运行"), out.constData());
    QVERIFY(!out.contains("[startup] ready"));

    // A crash leaves the segment behind; the next start must still come up.
    first.kill();
    QVERIFY(first.waitForFinished());
    // The kernel may still be tearing the killed process down for a moment, so the
    // restart is tried a few times, as a teacher would click again.
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        QProcess third;
        setUp(third);
        third.start();
        QVERIFY(third.waitForStarted());
        if (third.waitForFinished(1500)) {
            QVERIFY(third.readAll().contains("[prompt] deskMsgBar"));
            continue;
        }
        started = third.readAll().contains("[startup] ready") || waitForOutput(third, "[startup] ready");
        third.terminate();
        QVERIFY(third.waitForFinished());
    }
    QVERIFY(started);
}

void tst_program::boardWindowTakesPrivateMessages()
{
    // A run of its own, away from the segments the runs above left.
    m_prefix += QStringLiteral("bus_");
    QProcess program;
    setUp(program);
    program.start();
    QVERIFY(waitForOutput(program, "[startup] ready"));

    // Message names carry the prefix of the process that posts.
    const QByteArray ownPrefix = qgetenv("KOVA_SHM_PREFIX");
    qputenv("KOVA_SHM_PREFIX", m_prefix.toUtf8());
    const bool clearTaken = MessageBus::post(QStringLiteral("KOVABOARD"), 2027);
    const bool strangerTaken = MessageBus::post(QStringLiteral("no such window"), 2027);
    qputenv("KOVA_SHM_PREFIX", ownPrefix);
    QVERIFY(clearTaken);
    QVERIFY(!strangerTaken);

    // The board is hidden, so the message changed nothing and the program runs on.
    QVERIFY(!program.waitForFinished(300));
    program.terminate();
    QVERIFY(program.waitForFinished());
}

void tst_program::pendingArchiveUnpackedAtStart()
{
    m_prefix += QStringLiteral("extract_");
    // The program's own folder is its application folder: a copy of the program in a
    // folder of its own, beside the build's programs so it finds its libraries.
    const QString built = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/TZDesk");
    QTemporaryDir appDir(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/../extract-XXXXXX"));
    QVERIFY(appDir.isValid());
    const QString program = appDir.filePath(QStringLiteral("TZDesk"));
    QVERIFY(::link(QFile::encodeName(built).constData(), QFile::encodeName(program).constData()) == 0
            || QFile::copy(built, program));

    QTemporaryDir source;
    QVERIFY(QDir().mkpath(source.filePath(QStringLiteral("lib"))));
    QFile file(source.filePath(QStringLiteral("lib/new.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("new program file") == 16);
    file.close();
    QProcess pack;
    pack.setWorkingDirectory(source.path());
    pack.start(QStringLiteral("7z"), {QStringLiteral("a"), appDir.filePath(QStringLiteral("update.7z")),
                                      QStringLiteral("lib")});
    QVERIFY(pack.waitForFinished(60000) && pack.exitCode() == 0);
    QFile note(appDir.filePath(QStringLiteral("extract.ini")));
    QVERIFY(note.open(QIODevice::WriteOnly) && note.write("update.7z\n") == 10);
    note.close();

    QProcess run;
    setUp(run);
    run.setProgram(program);
    run.start();
    QVERIFY(waitForOutput(run, "[startup] ready"));
    QFile unpacked(appDir.filePath(QStringLiteral("lib/new.txt")));
    QVERIFY(unpacked.open(QIODevice::ReadOnly));
    QCOMPARE(unpacked.readAll(), QByteArray("new program file"));
    QVERIFY(!QFile::exists(appDir.filePath(QStringLiteral("update.7z"))));
    QVERIFY(!QFile::exists(appDir.filePath(QStringLiteral("extract.ini"))));
    run.terminate();
    QVERIFY(run.waitForFinished());
}


void tst_program::heavyLibrariesWaitForTheirFirstUse()
{
    m_prefix += QStringLiteral("libs_");
    QProcess program;
    setUp(program);
    program.start();
    QVERIFY(waitForOutput(program, "[startup] ready"));
    // The camera libraries and FFmpeg behind them are loaded when a camera is first asked
    // about, QtWebKit and GStreamer behind it when a web page is first shown, Qwt when a
    // formula is first drawn, Qt Print Support at the first print and KArchive at the
    // first PowerPoint export; never at start.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libQt5Core"));
    for (const char *library : {"libCameraEntry", "libQuadrivoPreview", "libQuadrivoCapture", "libavcodec",
                                "libWebEntry", "libQt5WebKit", "libgstreamer", "libMathEntry", "libqwt",
                                "libPrintEntry", "libQt5PrintSupport", "libZipEntry", "libKF5Archive"})
        QVERIFY2(!mapped.contains(library), library);
    program.terminate();
    QVERIFY(program.waitForFinished());
}

void tst_program::cloudLibrariesAreLoadedByTheirFirstCall()
{
    // The start-up update check's thread may load them before the first window: what
    // counts is that the program does not link them, so the loader's own report says
    // who brought each in.
    m_prefix += QStringLiteral("cloudlibs_");
    QProcess program;
    setUp(program);
    QProcessEnvironment env = program.processEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), m_work.filePath(QStringLiteral("loader")));
    program.setProcessEnvironment(env);
    program.start();
    QVERIFY(waitForOutput(program, "[startup] ready"));
    QFile report(m_work.filePath(QStringLiteral("loader.%1").arg(program.processId())));
    program.terminate();
    QVERIFY(program.waitForFinished());
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = report.readAll().split('\n');
    const QByteArray self = "needed by " + QFile::encodeName(program.program());
    bool qtCoreLinked = false;
    for (const QByteArray &line : lines) {
        qtCoreLinked = qtCoreLinked || (line.contains("file=libQt5Core") && line.contains(self));
        for (const char *library : {"file=libTessaron_NetInterface", "file=libcurl", "file=libqwt"})
            QVERIFY2(!line.contains(library) || !line.contains(self), line.constData());
        if (line.contains("file=libTessaron_NetInterface"))
            QVERIFY2(line.contains("dynamically loaded by"), line.constData());
    }
    // The report names what the program does link.
    QVERIFY(qtCoreLinked);
}

KOVA_TEST_MAIN(tst_program)
#include "tst_program.moc"
