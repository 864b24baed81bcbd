/*
 * Checks archive extraction two ways: by calling extractArchive() directly and by queueing tasks
 * on an ExtractThread. init() builds a fresh application folder and a small source tree, archive()
 * packs that tree with the system's 7z, and each test then extracts and compares the files on
 * disk. The return codes pinned down here are 0 for success, -1 for an archive that is not there
 * and -2 for a program that cannot be started. The thread tests add tasks, start the worker, wait
 * for extractFinish and only then take the results by id.
 */
#include "download/ExtractThread.h"
#include "download/extractArchive.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SignalTrace.h"
#include "tests/support/TestAppDir.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {

// Makes an archive of the given files (relative to folder) with the system's 7z or tar.
bool pack(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The packer's own listing is dropped while its error output still reaches the test log, which
    // is where a failed pack explains itself.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    // waitForFinished() also returns false when the program could not be started, so a host
    // without 7z or tar gives false here, just like a crash, a non-zero exit code or a run over 60
    // seconds.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Creates missing parent folders first, because QFile does not. An existing file is truncated, and
// a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// An unreadable file and an empty one both give an empty array, so this only proves something when
// compared with non-empty content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists files but not folders, so a tree of empty folders gives an empty list. Hidden files and
// links that point nowhere are included (the latter need QDir::System), and the sort makes the
// result independent of the order the file system returns.
QStringList filesBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Fills just the fields these tests use. application_encryption carries the mode that selects the
// destination, and application_anzhuangbao_name is the archive's file name in the application
// folder.
APPLICATION task(const QString &id, const QString &mode, const QString &package, const QString &name)
{
    APPLICATION app;
    app.application_id = id;
    app.application_encryption = mode;
    app.application_anzhuangbao_name = package;
    app.application_name = name;
    return app;
}

}

class tst_extract : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formats_data();
    void formats();
    void missingArchiveLeavesToolFolderAlone();
    void targetFolders_data();
    void targetFolders();
    void toolFilesCopiedOnceAndKept();
    void unsafeArchivesRefused_data();
    void unsafeArchivesRefused();
    void missingProgramCannotStart();
    void threadModes_data();
    void threadModes();
    void threadKeepsOrderAndResults();
    void taskAddedWhileWorkerEnds();

private:
    // A source folder with "app/readme.txt" and "app/bin/run.sh".
    QString source();
    // Empty when packing failed, so callers check the result before using it.
    QString archive(const QString &name, const QStringList &typeSwitch = {});

    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_source;
};

// Qt Test runs this before every data row as well as every test function, so no row sees files
// left by another. If a check in here fails, the test function itself is skipped.
void tst_extract::init()
{
    m_dir = std::make_unique<TestAppDir>();
    m_source = std::make_unique<QTemporaryDir>();
    QVERIFY(writeFile(m_source->filePath(QStringLiteral("app/readme.txt")), "new readme\n"));
    QVERIFY(writeFile(m_source->filePath(QStringLiteral("app/bin/run.sh")), "#!/bin/sh\n"));
}

void tst_extract::cleanup()
{
    m_dir.reset();
    m_source.reset();
}

QString tst_extract::source()
{
    return m_source->path();
}

// Packing runs inside the source folder with the relative name "app", so entries are stored as
// "app/readme.txt" and not with the temporary folder's path. For the zip row the command is "7z a
// -tzip <path> app".
QString tst_extract::archive(const QString &name, const QStringList &typeSwitch)
{
    const QString path = m_dir->file(name);
    if (!pack(QStringLiteral("7z"), QStringList{QStringLiteral("a")} + typeSwitch + QStringList{path, QStringLiteral("app")},
              source()))
        return QString();
    return path;
}

void tst_extract::formats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("typeSwitch");
    QTest::newRow("7z") << "pkg.7z" << QStringList();
    QTest::newRow("zip") << "pkg.zip" << QStringList{QStringLiteral("-tzip")};
}

void tst_extract::formats()
{
    QFETCH(QString, name);
    QFETCH(QStringList, typeSwitch);
    const QString path = archive(name, typeSwitch);
    QVERIFY(!path.isEmpty());
    // An older copy is overwritten without a question.
    QVERIFY(m_dir->write(QStringLiteral("out/app/readme.txt"), "old readme\n"));
    const QString before = QDir::currentPath();

    QCOMPARE(extractArchive(path, m_dir->file(QStringLiteral("out"))), 0);
    QCOMPARE(m_dir->read(QStringLiteral("out/app/readme.txt")), QByteArray("new readme\n"));
    QCOMPARE(m_dir->read(QStringLiteral("out/app/bin/run.sh")), QByteArray("#!/bin/sh\n"));
    // Extraction must leave the process-wide current folder as it found it, since other code
    // resolves relative paths against it.
    QCOMPARE(QDir::currentPath(), before);
    // An exact list, so that neither package content nor working files may stay behind in the tool
    // folder when the target is elsewhere.
    QCOMPARE(filesBelow(m_dir->file(QStringLiteral("temp"))),
             (QStringList{QStringLiteral("7-zip.dll"), QStringLiteral("7z.dll"), QStringLiteral("7z.exe")}));
}

// The archive is looked for before the tools are unpacked: with no archive the call gives -1 and
// the "temp" folder is not even created.
void tst_extract::missingArchiveLeavesToolFolderAlone()
{
    QCOMPARE(extractArchive(m_dir->file(QStringLiteral("gone.7z")), m_dir->path()), -1);
    QVERIFY(!m_dir->exists(QStringLiteral("temp")));
}

// A relative target is resolved against the tool folder "temp", not the caller's current folder.
// The rows are built before init() has created the application folder, so '@' stands in for its
// path until the test runs.
void tst_extract::targetFolders_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("landsIn");   // below the application folder
    QTest::newRow("no target: the tool folder") << "" << "temp";
    QTest::newRow("relative: below the tool folder") << "unpacked" << "temp/unpacked";
    QTest::newRow("absolute with '/'") << "@/abs/" << "abs";
}

void tst_extract::targetFolders()
{
    QFETCH(QString, target);
    QFETCH(QString, landsIn);
    target.replace(QLatin1Char('@'), m_dir->path());
    const QString path = archive(QStringLiteral("pkg.7z"));
    QVERIFY(!path.isEmpty());
    // The caller's current folder is somewhere else entirely.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());

    QCOMPARE(extractArchive(path, target), 0);
    QCOMPARE(m_dir->read(landsIn + QStringLiteral("/app/readme.txt")), QByteArray("new readme\n"));
    // Both checks belong together: nothing may be written to the caller's folder, and the caller
    // must still be in it afterwards.
    QVERIFY(filesBelow(elsewhere.path()).isEmpty());
    QCOMPARE(QDir::currentPath(), elsewhere.path());
}

void tst_extract::toolFilesCopiedOnceAndKept()
{
    const QString path = archive(QStringLiteral("pkg.7z"));
    QVERIFY(!path.isEmpty());
    // Puts the tool files in place, so that the changes below are made to an existing set. The
    // copy must match the embedded resource byte for byte.
    ensureSevenZipTools();
    QFile stored(QStringLiteral(":/7z/7z.dll"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(readFile(m_dir->file(QStringLiteral("temp/7z.dll"))), stored.readAll());

    // A foreign 7z.exe that would leave a mark if it ever ran; 7z.dll deleted.
    const QString marker = m_dir->file(QStringLiteral("ran"));
    const QByteArray foreign = "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\nexit 7\n";
    QVERIFY(QFile::remove(m_dir->file(QStringLiteral("temp/7z.exe"))));
    QVERIFY(m_dir->write(QStringLiteral("temp/7z.exe"), foreign));
    // Made executable on purpose: the missing marker then means the file was not run, not that it
    // could not be run.
    QVERIFY(QFile::setPermissions(m_dir->file(QStringLiteral("temp/7z.exe")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFile::remove(m_dir->file(QStringLiteral("temp/7z.dll"))));
    // The untouched third file serves as a control; a new modification time would reveal that it
    // had been written again.
    const QDateTime otherTime = QFileInfo(m_dir->file(QStringLiteral("temp/7-zip.dll"))).lastModified();

    // Only the deleted 7z.dll may come back. The foreign 7z.exe must be kept but not used, and the
    // extraction still has to succeed.
    QCOMPARE(extractArchive(path, m_dir->file(QStringLiteral("out"))), 0);
    QVERIFY(m_dir->exists(QStringLiteral("temp/7z.dll")));
    QCOMPARE(m_dir->read(QStringLiteral("temp/7z.exe")), foreign);
    QCOMPARE(QFileInfo(m_dir->file(QStringLiteral("temp/7-zip.dll"))).lastModified(), otherTime);
    QVERIFY(!QFileInfo::exists(marker));
    QVERIFY(m_dir->exists(QStringLiteral("out/app/readme.txt")));
}

// Each row fills either link or tarPath, and the test builds its archive accordingly.
// "../../outside.txt" seen from deep/target/app leads to deep/outside.txt, one level above the
// target, while "bin/run.sh" stays inside it.
void tst_extract::unsafeArchivesRefused_data()
{
    QTest::addColumn<QString>("link");      // a symbolic link "app/link" to this, or empty
    QTest::addColumn<QString>("tarPath");   // a tar entry stored as given (-P), or empty
    QTest::addColumn<bool>("refused");
    QTest::newRow("link to an absolute path") << "/etc/passwd" << "" << true;
    QTest::newRow("link climbing out") << "../../outside.txt" << "" << true;
    QTest::newRow("link inside") << "bin/run.sh" << "" << false;
    QTest::newRow("'..' entry") << "" << "../escape.txt" << true;
    QTest::newRow("absolute entry") << "" << "@/absolute.txt" << true;
}

void tst_extract::unsafeArchivesRefused()
{
    QFETCH(QString, link);
    QFETCH(QString, tarPath);
    QFETCH(bool, refused);
    QString path;
    if (!link.isEmpty()) {
        QVERIFY(::symlink(link.toLocal8Bit().constData(),
                          m_source->filePath(QStringLiteral("app/link")).toLocal8Bit().constData()) == 0);
        path = m_dir->file(QStringLiteral("pkg.7z"));
        // With -snl 7z stores the link itself instead of the file it points to.
        QVERIFY(pack(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-snl"), path, QStringLiteral("app")},
                     source()));
    } else {
        // Two levels deep, so that creating "../escape.txt" from a/b puts the file in "a", still
        // within this temporary folder.
        QTemporaryDir deeper;
        const QString inner = deeper.filePath(QStringLiteral("a/b"));
        QVERIFY(QDir().mkpath(inner));
        const QString entry = tarPath.startsWith(QLatin1Char('@'))
            ? deeper.filePath(QStringLiteral("absolute.txt")) : tarPath;
        QVERIFY(writeFile(QDir(inner).absoluteFilePath(entry), "escaped\n"));
        path = m_dir->file(QStringLiteral("pkg.tar"));
        // Without -P tar would strip the leading '/' or '../' from the entry name and the row
        // would test an ordinary archive.
        QVERIFY(pack(QStringLiteral("tar"), {QStringLiteral("-P"), QStringLiteral("-cf"), path, entry}, inner));
    }
    // The target lies one level below "deep", so listing "deep" also catches a file that landed
    // just above the target.
    const QString target = m_dir->file(QStringLiteral("deep/target"));
    QVERIFY(QDir().mkpath(target));
    const int result = extractArchive(path, target);
    if (refused) {
        QVERIFY2(result != 0, qPrintable(QString::number(result)));
        // Refusal covers the whole archive: the ordinary files packed beside the link must not be
        // left behind either.
        QVERIFY(filesBelow(m_dir->file(QStringLiteral("deep"))).isEmpty());
        QVERIFY(!m_dir->exists(QStringLiteral("outside.txt")));
    } else {
        QCOMPARE(result, 0);
        // symLinkTarget() gives an absolute path, so the stored "bin/run.sh" reads as
        // target/app/bin/run.sh.
        QCOMPARE(QFileInfo(target + QStringLiteral("/app/link")).symLinkTarget(),
                 target + QStringLiteral("/app/bin/run.sh"));
    }
}

void tst_extract::missingProgramCannotStart()
{
    const QString path = archive(QStringLiteral("pkg.7z"));
    QVERIFY(!path.isEmpty());
    // The setting names the program to run. The archive does exist, so the -2 comes from the
    // failed start and not from a missing file.
    QVERIFY(m_dir->write(QStringLiteral("TZDesk.conf"), "[Programs]\n7z=/nonexistent/7z\n"));
    QCOMPARE(extractArchive(path, m_dir->file(QStringLiteral("out"))), -2);
    QVERIFY(!m_dir->exists(QStringLiteral("out")));
}

void tst_extract::threadModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("landsIn");
    QTest::newRow("0: the application folder") << "0" << "";
    QTest::newRow("1: a folder named after the application") << "1" << "Abacus/";
    QTest::newRow("handwriting package: the working folder") << "chinese" << "work/";
}

void tst_extract::threadModes()
{
    QFETCH(QString, mode);
    QFETCH(QString, landsIn);
    QVERIFY(!archive(QStringLiteral("pkg.7z")).isEmpty());
    // The "chinese" mode extracts to this global folder, so it has to be set before the worker
    // starts.
    WorkDirPath = m_dir->file(QStringLiteral("work/"));
    QVERIFY(QDir().mkpath(WorkDirPath));
    ExtractThread thread;
    SignalTrace trace;
    // With trace as the context object, a signal from the worker thread is queued to the test's
    // thread; QTRY_COMPARE runs the event loop that delivers it.
    connect(&thread, &ExtractThread::extractFinish, &trace,
            [&trace](APPLICATION app) { trace.add(app.application_id + QLatin1Char(':') + app.application_name); });
    thread.addTask(task(QStringLiteral("a1"), mode, QStringLiteral("pkg.7z"), QStringLiteral("Abacus")));
    thread.startWorker();
    QTRY_COMPARE(trace.entries(), QStringList{QStringLiteral("a1:Abacus")});
    QCOMPARE(m_dir->read(landsIn + QStringLiteral("app/readme.txt")), QByteArray("new readme\n"));
    int result = 99;
    QVERIFY(thread.takeResult(QStringLiteral("a1"), &result));
    QCOMPARE(result, 0);
    // Taking a result removes it, so the second attempt finds nothing.
    QVERIFY(!thread.takeResult(QStringLiteral("a1"), &result));
}

// All four tasks are queued before the worker starts. A failed one must still report extractFinish
// and must not hold up those behind it.
void tst_extract::threadKeepsOrderAndResults()
{
    QVERIFY(!archive(QStringLiteral("one.7z")).isEmpty());
    QVERIFY(!archive(QStringLiteral("three.zip"), {QStringLiteral("-tzip")}).isEmpty());
    ExtractThread thread;
    SignalTrace trace;
    connect(&thread, &ExtractThread::extractFinish, &trace,
            [&trace](APPLICATION app) { trace.add(app.application_id); });
    thread.addTask(task(QStringLiteral("first"), QStringLiteral("1"), QStringLiteral("one.7z"), QStringLiteral("One")));
    thread.addTask(task(QStringLiteral("missing"), QStringLiteral("1"), QStringLiteral("gone.7z"), QStringLiteral("Two")));
    thread.addTask(task(QStringLiteral("third"), QStringLiteral("1"), QStringLiteral("three.zip"), QStringLiteral("Three")));
    // A package name that climbs out of the folder ends with -1 like a missing package, and no
    // "Four" folder is made.
    thread.addTask(task(QStringLiteral("sly"), QStringLiteral("1"), QStringLiteral("../one.7z"), QStringLiteral("Four")));
    thread.startWorker();
    QTRY_COMPARE(trace.size(), 4);
    QCOMPARE(trace.entries(), (QStringList{QStringLiteral("first"), QStringLiteral("missing"),
                                           QStringLiteral("third"), QStringLiteral("sly")}));
    QVERIFY(m_dir->exists(QStringLiteral("One/app/readme.txt")));
    QVERIFY(m_dir->exists(QStringLiteral("Three/app/readme.txt")));
    QVERIFY(!m_dir->exists(QStringLiteral("Four")));
    const QList<QPair<QString, int>> expected = {
        {QStringLiteral("first"), 0}, {QStringLiteral("missing"), -1}, {QStringLiteral("third"), 0}, {QStringLiteral("sly"), -1}};
    for (const auto &pair : expected) {
        // 99 differs from every expected result, so a value that was not filled in shows up.
        int result = 99;
        QVERIFY(thread.takeResult(pair.first, &result));
        QCOMPARE(result, pair.second);
    }
}

void tst_extract::taskAddedWhileWorkerEnds()
{
    // Many short rounds: each task must be picked up whether the worker is busy, ending or idle.
    ExtractThread thread;
    SignalTrace trace;
    connect(&thread, &ExtractThread::extractFinish, &trace,
            [&trace](APPLICATION app) { trace.add(app.application_id); });
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        const QString id = QString::number(i);
        expected << id;
        // The packages do not exist, so each task ends quickly and the worker often runs out of
        // work.
        thread.addTask(task(id, QStringLiteral("0"), QStringLiteral("none%1.7z").arg(i), QString()));
        thread.startWorker();
        // A pause in every third round shifts the timing, so that tasks arrive at different points
        // of the worker's life.
        if (i % 3 == 0)
            QThread::usleep(200);
    }
    // Comparing the full list shows that no task was lost, repeated or overtaken.
    QTRY_COMPARE(trace.entries(), expected);
}

KOVA_TEST_MAIN(tst_extract)
#include "tst_extract.moc"
