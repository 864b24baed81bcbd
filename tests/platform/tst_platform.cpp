#include "platform/InstallSettings.h"
#include "platform/MessageBus.h"
#include "platform/ProgramLauncher.h"
#include "platform/PromptService.h"
#include "platform/RegistryStore.h"
#include "platform/SharedSegment.h"
#include "platform/SharedModule.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QDialog>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

class tst_platform : public QObject
{
    Q_OBJECT
private slots:
    void registryValuesAndChildKeys();
    void registryKeepsNamesCaseSensitive();
    void sharedSegmentReleasesAbandonedSegment();
    void sharedSegmentKeepsLiveOwner();
    void messageBusDeliversInOrder();
    void messageBusWithoutListener();
    void messageBusSenderTool();
    void launcherMapsProgramNames_data();
    void launcherMapsProgramNames();
    void launcherRunsWithArgumentsAndFolder();
    void promptsAreScripted();
    void installSettingsDefaultsAndFile();
    void sharedModuleOpensOffTheApplicationThread();
};

void tst_platform::registryValuesAndChildKeys()
{
    TestAppDir dir;
    RegistryStore key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TZDesk"));
    QVERIFY(key.childKeys().isEmpty());
    QVERIFY(key.setValue(QStringLiteral("UPDATE"), 1));
    QVERIFY(key.setValue(QStringLiteral("Path"), QStringLiteral("C:/Books")));
    // The names come back sorted, not in the order they were set: "UPDATE" was written first but
    // "Path" is listed first.
    QCOMPARE(key.childKeys(), QStringList({QStringLiteral("Path"), QStringLiteral("UPDATE")}));
    QCOMPARE(key.value(QStringLiteral("Path")).toString(), QStringLiteral("C:/Books"));

    // A deeper path is a child group of its parent. It has to show up in childGroups and stay out
    // of childKeys, which lists values alone.
    RegistryStore child(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TZDesk\\Sub"));
    QVERIFY(child.setValue(QStringLiteral("x"), 2));
    QCOMPARE(key.childGroups(), QStringList{QStringLiteral("Sub")});
    QVERIFY(!key.childKeys().contains(QStringLiteral("Sub")));

    QVERIFY(key.remove(QStringLiteral("UPDATE")));
    // The check goes through a fresh store on the same path, so it proves that the removal reached
    // the shared storage and not just the state held by this instance.
    QCOMPARE(RegistryStore(key.keyPath()).childKeys(), QStringList{QStringLiteral("Path")});
    QVERIFY(child.removeKey());
    QVERIFY(key.childGroups().isEmpty());

    // A key path cannot climb out of the registry root.
    RegistryStore escape(QStringLiteral("HKEY_LOCAL_MACHINE\\..\\..\\etc"));
    // Two conditions are needed: the folder must lie under the root, and no ".." may remain in it,
    // since a path can start with the root and still climb out further along.
    QVERIFY(escape.folder().startsWith(RegistryStore::root()));
    QVERIFY(!escape.folder().contains(QStringLiteral("..")));
}

void tst_platform::registryKeepsNamesCaseSensitive()
{
    TestAppDir dir;
    RegistryStore key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TZDesk"));
    key.setValue(QStringLiteral("update"), 1);
    QVERIFY(!key.contains(QStringLiteral("UPDATE")));
    QVERIFY(key.contains(QStringLiteral("update")));
}

// Leaves a segment behind by killing its owner, then expects create to take the name over. The
// order matters: the helper reports that it holds the segment, is killed, and is fully finished
// before the new create, so no live owner exists at that moment.
void tst_platform::sharedSegmentReleasesAbandonedSegment()
{
    const QString name = QStringLiteral("abandoned");
    // A helper process creates the segment and is killed while holding it.
    QProcess holder;
    holder.setProgram(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/tst_platform"));
    holder.setArguments({QStringLiteral("-holdsegment"), name});
    // Standard error goes straight to the test's own output, which leaves "held" as the one line
    // to be read from the pipe.
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start();
    QVERIFY(holder.waitForStarted());
    // The helper prints only after its create succeeded. Killing it before this point could hit a
    // process that owns nothing, and the test would pass without testing anything.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    // On Unix this is SIGKILL, so the helper's QSharedMemory destructor does not run and nothing
    // detaches in an orderly way.
    holder.kill();
    QVERIFY(holder.waitForFinished());

    QSharedMemory memory(SharedSegment::key(name));
    QVERIFY2(SharedSegment::create(memory, 16), qPrintable(memory.errorString()));
    // The system may round a segment up, so the size is compared as at least 16 and not as exactly
    // 16.
    QCOMPARE(memory.size() >= 16, true);
    QCOMPARE(static_cast<const char *>(memory.constData())[0], '\0');
}

void tst_platform::sharedSegmentKeepsLiveOwner()
{
    QSharedMemory owner(SharedSegment::key(QStringLiteral("live")));
    QVERIFY(SharedSegment::create(owner, 8));
    // This mark shows whether the refused create below touched the segment: had it replaced or
    // cleared the memory, the last comparison would no longer find 'x'.
    static_cast<char *>(owner.data())[0] = 'x';

    QSharedMemory second(SharedSegment::key(QStringLiteral("live")));
    QVERIFY(!SharedSegment::create(second, 8));
    QCOMPARE(second.error(), QSharedMemory::AlreadyExists);
    QCOMPARE(static_cast<const char *>(owner.constData())[0], 'x');
}

void tst_platform::messageBusDeliversInOrder()
{
    MessageBus bus;
    QList<QList<qint64>> got;
    QVERIFY(bus.listen(QStringLiteral("REDIZIZODEDADE2.8"), [&](quint32 m, qint64 w, qint64 l) {
        got << QList<qint64>{m, w, l};
    }));
    // The short form of post leaves out both parameters, and they arrive as zeros. The second
    // message carries -40 to show that the sign survives the trip.
    QVERIFY(MessageBus::post(QStringLiteral("REDIZIZODEDADE2.8"), 2124));
    QVERIFY(MessageBus::post(QStringLiteral("REDIZIZODEDADE2.8"), 2024, 300, -40));
    // QTRY_COMPARE runs the event loop while it waits, so the listener gets its turn even if
    // delivery is not complete when post returns.
    QTRY_COMPARE(got.size(), 2);
    QCOMPARE(got.at(0), (QList<qint64>{2124, 0, 0}));
    QCOMPARE(got.at(1), (QList<qint64>{2024, 300, -40}));
}

void tst_platform::messageBusWithoutListener()
{
    // With nobody listening under the name, post has to report false instead of claiming delivery.
    QVERIFY(!MessageBus::post(QStringLiteral("nobody listens here"), 2125, 0, 0, 200));
}

void tst_platform::messageBusSenderTool()
{
    MessageBus bus;
    quint32 message = 0;
    qint64 w = 0;
    QVERIFY(bus.listen(QStringLiteral("board window"), [&](quint32 m, qint64 wp, qint64) {
        message = m;
        w = wp;
    }));
    QProcess sender;
    sender.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-sendmsg"),
                 {QStringLiteral("board window"), QStringLiteral("2027"), QStringLiteral("5")});
    QVERIFY(sender.waitForStarted());
    // The listener lives in this process, so the event loop must keep turning while the tool runs.
    // A blocking waitForFinished here would not give it that chance.
    QTRY_COMPARE(message, 2027u);
    QCOMPARE(w, 5);
    QTRY_COMPARE(sender.state(), QProcess::NotRunning);
    QCOMPARE(sender.exitCode(), 0);

    QProcess lonely;
    lonely.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-sendmsg"),
                 {QStringLiteral("no such window"), QStringLiteral("1")});
    // Blocking is fine this time, because nothing in this process has to answer. The bus above
    // still listens, but under another name, so the tool must end with 1.
    QVERIFY(lonely.waitForFinished());
    QCOMPARE(lonely.exitCode(), 1);
}

void tst_platform::launcherMapsProgramNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("localFile");   // created in the program folder first, if set
    QTest::addColumn<QString>("expected");    // "@" stands for the program folder

    QTest::newRow("own program beside us") << "TZFlashPlay.exe" << "TZFlashPlay" << "@/TZFlashPlay";
    QTest::newRow("case of .exe") << "Call.EXE" << "Call" << "@/Call";
    // This row depends on the machine: it passes only where the program is installed at exactly
    // this path.
    QTest::newRow("debian program on PATH") << "7z.exe" << "" << "/usr/bin/7z";
    // When neither the program folder nor PATH has the program, the result is still a path in the
    // program folder, although no file is there.
    QTest::newRow("missing program stays local") << "inputppt.exe" << "" << "@/inputppt";
    QTest::newRow("a path keeps its folder") << "@/sub/updateTZClient.exe" << "" << "@/sub/updateTZClient";
}

void tst_platform::launcherMapsProgramNames()
{
    QFETCH(QString, name);
    QFETCH(QString, localFile);
    QFETCH(QString, expected);
    TestAppDir dir;
    if (!localFile.isEmpty())
        QVERIFY(dir.write(localFile, "#!/bin/sh\n"));
    // The folder differs from run to run, so the rows use a placeholder filled in here on both
    // sides. "@/sub/updateTZClient.exe" gets the real folder in front, while "Call.EXE" holds no
    // placeholder and stays as it is.
    name.replace(QLatin1Char('@'), dir.path());
    expected.replace(QLatin1Char('@'), dir.path());
    QCOMPARE(ProgramLauncher::programFile(name), expected);
}

void tst_platform::launcherRunsWithArgumentsAndFolder()
{
    TestAppDir dir;
    // The script records its working folder, then each argument in brackets on its own line, and
    // leaves with 3. The output name is relative, so the place where out.txt appears also shows
    // which folder the program ran in.
    QVERIFY(dir.write(QStringLiteral("echoargs"),
                      "#!/bin/sh\npwd > out.txt\nfor a in \"$@\"; do echo \"[$a]\" >> out.txt; done\nexit 3\n"));
    // The script can be started directly only with the execute bit. setPermissions replaces the
    // whole set, which is why read and write are named as well.
    QFile::setPermissions(dir.file(QStringLiteral("echoargs")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.file(QStringLiteral("work")));
    // The arguments are chosen to break if a shell ever saw them: a space would split the first,
    // the second would be run as a command, and the empty third would vanish. They must arrive as
    // [a b], the literal text, and [].
    const int code = ProgramLauncher::run(QStringLiteral("echoargs.exe"),
                                          {QStringLiteral("a b"), QStringLiteral("$(rm -rf x)"), QString()},
                                          dir.file(QStringLiteral("work")), 10000);
    QCOMPARE(code, 3);
    const QByteArray out = dir.read(QStringLiteral("work/out.txt"));
    QCOMPARE(out, dir.file(QStringLiteral("work")).toUtf8() + "\n[a b]\n[$(rm -rf x)]\n[]\n");
    // A program that cannot be found gives -1, which keeps it apart from an exit code such as the
    // script's 3.
    QCOMPARE(ProgramLauncher::run(QStringLiteral("no-such-program.exe"), {}), -1);
}

void tst_platform::promptsAreScripted()
{
    ScriptedPrompts prompts;
    // One queue serves the different kinds of prompt, so answers must be queued in the order the
    // prompts will appear: the message takes No, the file dialog the path, and the dialog run the
    // 1.
    prompts.queue(QMessageBox::No);
    prompts.queue(QStringLiteral("/tmp/board.wbb"));
    prompts.queue(1);
    QCOMPARE(PromptService::message(nullptr, QMessageBox::Question, QStringLiteral("t"),
                                    QStringLiteral("Save?"), QMessageBox::Yes | QMessageBox::No),
             QMessageBox::No);
    QCOMPARE(PromptService::saveFileName(nullptr, QStringLiteral("Save the file"), QString(),
                                         QStringLiteral("Board (*.wbb)")),
             QStringLiteral("/tmp/board.wbb"));
    QDialog dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    QCOMPARE(PromptService::exec(&dialog, QStringLiteral("hello")), 1);
    // A scripted run must still end the dialog as a real one does, with finished emitted once and
    // the result stored, because callers may rely on either.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), 1);
    // Without a queued answer the default button is taken.
    QCOMPARE(PromptService::message(nullptr, QMessageBox::Question, QString(), QString(),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
             QMessageBox::Yes);
    // Four requests, although only three answers were queued: a prompt answered by its default
    // button is recorded too.
    QCOMPARE(prompts.asked().size(), 4);
    QCOMPARE(prompts.asked().at(0).text, QStringLiteral("Save?"));
    QCOMPARE(prompts.asked().at(1).kind, PromptRequest::SaveFile);
    QCOMPARE(prompts.asked().at(2).className, QStringLiteral("QDialog"));
}

void tst_platform::installSettingsDefaultsAndFile()
{
    TestAppDir dir;
    QCOMPARE(InstallSettings::text(QStringLiteral("DefaultPortalUrl")), QStringLiteral("http://127.0.0.1:8765"));
    QCOMPARE(InstallSettings::value(QStringLiteral("Unknown"), 7).toInt(), 7);
    // The file appears after the first read, and the next read must already show its value, so
    // settings may not be cached across calls.
    QVERIFY(dir.write(QStringLiteral("TZDesk.conf"), "DefaultPortalUrl=http://portal.example\n"));
    QCOMPARE(InstallSettings::text(QStringLiteral("DefaultPortalUrl")), QStringLiteral("http://portal.example"));
}

// A child mode for the abandoned-segment test: create a segment, say so, and wait to be killed.
static int holdSegment(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QSharedMemory memory(SharedSegment::key(QString::fromLocal8Bit(argv[2])));
    // Leaving without printing ends the parent's wait for output, so a failed create shows up as a
    // failed test there.
    if (!SharedSegment::create(memory, 16))
        return 1;
    fputs("held\n", stdout);
    // Standard output is a pipe here and therefore buffered in full. Without the flush the line
    // would stay in the buffer while exec blocks, and the parent would time out.
    fflush(stdout);
    return app.exec();
}

int main(int argc, char *argv[])
{
    // This has to come before QApplication is built: holdSegment creates its own QCoreApplication,
    // and a process may have only one application object. The exact count also guarantees that
    // argv[2] exists.
    if (argc == 3 && qstrcmp(argv[1], "-holdsegment") == 0)
        return holdSegment(argc, argv);
    QApplication app(argc, argv);
    tst_platform tc;
    return QTest::qExec(&tc, argc, argv);
}

void tst_platform::sharedModuleOpensOffTheApplicationThread()
{
    // Cloud calls open their library on whichever worker calls first.
    SharedModule missing;
    // Both flags start as the opposite of what is expected, so a worker that never ran cannot pass
    // the test.
    bool missingLoaded = true;
    SharedModule present;
    bool presentLoaded = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        missingLoaded = missing.load(QStringLiteral("/nonexistent/libNothingHere.so"));
        presentLoaded = present.load(QStringLiteral("libz.so.1"));
    }));
    worker->start();
    // The lambda writes to locals of this function by reference. Waiting for the thread to end
    // makes those writes visible and ensures that nothing still uses them when they are read
    // below.
    QVERIFY(worker->wait(10000));

    QVERIFY(!missingLoaded);
    QVERIFY2(missing.errorString().contains(QStringLiteral("libNothingHere.so")), qPrintable(missing.errorString()));
    // Looking up a symbol in a module that failed to load must give null and not crash.
    QVERIFY(!missing.resolve("zlibVersion"));

    QVERIFY2(presentLoaded, qPrintable(present.errorString()));
    QCOMPARE(present.fileName(), QStringLiteral("libz.so.1"));
    auto version = reinterpret_cast<const char *(*)()>(present.resolve("zlibVersion"));
    QVERIFY(version);
    QVERIFY(qstrlen(version()) > 0);
    QVERIFY(!present.resolve("noSuchEntryPoint"));
}

#include "tst_platform.moc"
