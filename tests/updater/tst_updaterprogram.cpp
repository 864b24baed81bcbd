/*
 * Runs the updateTZDesk binary as a separate process on a fixture folder and judges it from
 * outside: by its exit code, the files left behind, the processes running from a given path and
 * the program starts on record. Each test first lays out the folder, then calls startUpdater and
 * waits for the process to end. The cases are a full update, an updater that finds another one
 * active, a copy that fails and a program that is not there.
 */
#include "UpdaterFixture.h"
#include "platform/ProcessEnder.h"
#include "platform/SharedSegment.h"
#include "tests/support/KovaTest.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QSharedMemory>

namespace {

// Starts the updater as the desktop program does: no arguments, the program folder as
// the current folder.
void startUpdater(QProcess &updater, const QString &programFolder, int delayMs = -1)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A negative delay leaves the variable as inherited; 0 is a real value and is passed on.
    if (delayMs >= 0)
        env.insert("KOVA_UPDATER_DELAY_MS", QString::number(delayMs));
    updater.setProcessEnvironment(env);
    updater.setWorkingDirectory(programFolder);
    updater.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    updater.start(UpdaterFixture::binary("updateTZDesk"), QStringList());
}

// The box is the only light thing on the dark screen, in its middle.
bool boxOnScreen(QImage *grab)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    *grab = screen->grabWindow(0).toImage();
    const QPoint middle = screen->geometry().center();
    // Black gives 0 and white 255, so a grab taken before the box appears returns false and the
    // caller can poll. The last grab stays in the caller's image.
    return qGray(grab->pixel(middle)) > 150;
}

} // namespace

class tst_updaterprogram : public QObject
{
    Q_OBJECT
private slots:
    void updatesAndStartsTheNewProgram();
    void secondUpdaterEndsAtOnce();
    void failedUpdateStartsTheOldProgram();
    void programThatCannotStart();
};

void tst_updaterprogram::updatesAndStartsTheNewProgram()
{
    UpdaterFixture dir;
    QVERIFY(dir.installStandIn(dir.file("TZDesk")));
    const qint64 oldSize = QFileInfo(dir.file("TZDesk")).size();
    const qint64 old = dir.startStandIn(dir.file("TZDesk"));
    QVERIFY(old);
    // The same program installed elsewhere is none of this update's business.
    QVERIFY(dir.installStandIn(dir.file("elsewhere/TZDesk")));
    const qint64 elsewhere = dir.startStandIn(dir.file("elsewhere/TZDesk"));
    QVERIFY(elsewhere);
    QVERIFY(dir.installStandIn(dir.update("TZDesk"), "the new version"));
    QVERIFY(dir.write(dir.update("a.txt"), "new a"));

    QProcess updater;
    // A longer wait before the copy keeps the box up while a loaded machine grabs the screen.
    startUpdater(updater, dir.path(), 4000);
    QImage grab;
    QTRY_VERIFY_WITH_TIMEOUT(boxOnScreen(&grab), 20000);
    const QString shot = qEnvironmentVariable("KOVA_BIN_DIR") + "/../test-state/tst_updaterprogram/updater-box.png";
    QDir().mkpath(QFileInfo(shot).path());
    QVERIFY(grab.save(shot));
    QVERIFY(!ProcessEnder::running(dir.file("TZDesk")).contains(old));

    QVERIFY(updater.waitForFinished(30000));
    QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
    QCOMPARE(updater.exitCode(), 0);
    QCOMPARE(dir.read(dir.file("a.txt")), QByteArray("new a"));
    QVERIFY(!QFileInfo::exists(dir.update()));
    // One start is the test's own and one is the updater's; the program under "elsewhere" is not
    // counted here.
    QTRY_COMPARE_WITH_TIMEOUT(dir.standInStarts(dir.path()).size(), 2, 20000);
    const UpdaterFixture::Start restart = dir.standInStarts(dir.path()).last();
    // The text "the new version" is 15 bytes long, so this size shows that the copied program was
    // started and not the old one.
    QCOMPARE(restart.size, oldSize + 15);
    // The fixture path may contain symbolic links, so it is resolved before comparing.
    QCOMPARE(restart.workingFolder, QFileInfo(dir.path()).canonicalFilePath());
    QCOMPARE(ProcessEnder::running(dir.file("TZDesk")), QList<qint64>{restart.pid});
    QCOMPARE(ProcessEnder::running(dir.file("elsewhere/TZDesk")), QList<qint64>{elsewhere});
}

void tst_updaterprogram::secondUpdaterEndsAtOnce()
{
    UpdaterFixture dir;
    QVERIFY(dir.installStandIn(dir.file("TZDesk")));
    const qint64 running = dir.startStandIn(dir.file("TZDesk"));
    QVERIFY(running);
    QVERIFY(dir.write(dir.update("a.txt"), "new a"));
    // The test plays the first updater. The segment object lives until the test returns, so the
    // started process finds the key taken during its whole run.
    QSharedMemory first(SharedSegment::key("updateTZDesk_isOpened"));
    QVERIFY(SharedSegment::create(first, 1));

    QProcess updater;
    startUpdater(updater, dir.path(), 0);
    QVERIFY(updater.waitForFinished(10000));
    QCOMPARE(updater.exitCode(), 0);
    // The updater that comes second must leave everything alone: the program keeps its process, no
    // new start is recorded and the update file stays where it was.
    QCOMPARE(ProcessEnder::running(dir.file("TZDesk")), QList<qint64>{running});
    QCOMPARE(dir.standInStarts(dir.path()).size(), 1);
    QVERIFY(QFileInfo::exists(dir.update("a.txt")));
    QVERIFY(!QFileInfo::exists(dir.file("a.txt")));
}

void tst_updaterprogram::failedUpdateStartsTheOldProgram()
{
    UpdaterFixture dir;
    QVERIFY(dir.installStandIn(dir.file("TZDesk")));
    const qint64 oldSize = QFileInfo(dir.file("TZDesk")).size();
    QVERIFY(dir.startStandIn(dir.file("TZDesk")));
    QVERIFY(dir.installStandIn(dir.update("TZDesk"), "the new version"));
    QVERIFY(dir.write(dir.update("b.txt"), "new b"));
    // A folder in the place of b.txt makes the copy of that file fail, while the new TZDesk alone
    // could have been copied.
    QVERIFY(QDir().mkpath(dir.file("b.txt")));

    QProcess updater;
    startUpdater(updater, dir.path(), 0);
    QVERIFY(updater.waitForFinished(30000));
    // The exit code is 0 even though the copy failed, because a program was started in the end.
    QCOMPARE(updater.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(dir.standInStarts(dir.path()).size(), 2, 20000);
    // The old size shows that the new TZDesk was not left in place: one failed file voids the
    // whole update, and the update folder keeps its files.
    QCOMPARE(dir.standInStarts(dir.path()).last().size, oldSize);
    QVERIFY(QFileInfo::exists(dir.update("TZDesk")));
    QVERIFY(QFileInfo::exists(dir.update("b.txt")));
    QVERIFY(dir.read(dir.file("updateTZDesk.log")).contains("b.txt"));
}

void tst_updaterprogram::programThatCannotStart()
{
    UpdaterFixture dir;
    // No TZDesk is installed, so the copy succeeds and only the start after it can fail. That case
    // ends with a nonzero exit code.
    QVERIFY(dir.write(dir.update("a.txt"), "new a"));
    QProcess updater;
    startUpdater(updater, dir.path(), 0);
    QVERIFY(updater.waitForFinished(30000));
    QVERIFY(updater.exitCode() != 0);
    QCOMPARE(dir.read(dir.file("a.txt")), QByteArray("new a"));
    QVERIFY(dir.read(dir.file("updateTZDesk.log")).contains("cannot start"));
}

KOVA_TEST_MAIN(tst_updaterprogram)
#include "tst_updaterprogram.moc"
