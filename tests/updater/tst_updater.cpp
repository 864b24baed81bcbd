#include "UpdaterFixture.h"
#include "platform/ProcessEnder.h"
#include "tests/support/KovaTest.h"
#include "updater/UpdateApplier.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Every file under a folder with its content, to tell "nothing changed".
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // The log is left out because a failed update writes to it, which would make every
        // comparison fail. Folders are not listed either, only files.
        if (path.endsWith(QLatin1String("updateTZDesk.log")))
            continue;
        QFile in(path);
        files.insert(QDir(folder).relativeFilePath(path), in.open(QIODevice::ReadOnly) ? in.readAll() : "?");
    }
    return files;
}

} // namespace

class tst_updater : public QObject
{
    Q_OBJECT
private slots:
    void looseFilesMove_data();
    void looseFilesMove();
    void archiveIsApplied();
    void refusedArchiveChangesNothing_data();
    void refusedArchiveChangesNothing();
    void failedCopyKeepsOldFiles_data();
    void failedCopyKeepsOldFiles();
    void endsOnlyThisFoldersProgram();
};

void tst_updater::looseFilesMove_data()
{
    QTest::addColumn<bool>("withSubFolder");
    QTest::newRow("with a sub-folder") << true;
    QTest::newRow("files only") << false;
}

void tst_updater::looseFilesMove()
{
    QFETCH(bool, withSubFolder);
    UpdaterFixture dir;
    QVERIFY(dir.write(dir.file("a.txt"), "old a"));
    QVERIFY(dir.write(dir.file("keep.txt"), "untouched"));
    QVERIFY(dir.write(dir.update("a.txt"), "new a"));
    QVERIFY(dir.write(dir.update(".hidden"), "hidden"));
    if (withSubFolder)
        QVERIFY(dir.write(dir.update("sub/x"), "x"));

    UpdateApplier applier(dir.path());
    QVERIFY(applier.apply());
    QVERIFY(applier.errors().isEmpty());

    QCOMPARE(dir.read(dir.file("a.txt")), QByteArray("new a"));
    QCOMPARE(dir.read(dir.file(".hidden")), QByteArray("hidden"));
    QCOMPARE(dir.read(dir.file("keep.txt")), QByteArray("untouched"));
    // Only files lying directly in the update folder are moved. A sub-folder stays where it is,
    // and with it the update folder, which otherwise goes once it is empty.
    QVERIFY(!QFileInfo::exists(dir.file("sub")));
    QVERIFY(!QFileInfo::exists(dir.update("a.txt")));
    QVERIFY(!QFileInfo::exists(dir.update(".hidden")));
    QCOMPARE(QFileInfo::exists(dir.update()), withSubFolder);
    if (withSubFolder)
        QCOMPARE(dir.read(dir.update("sub/x")), QByteArray("x"));
    // Nothing of the move is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             withSubFolder ? 4 : 3);
}

void tst_updater::archiveIsApplied()
{
    UpdaterFixture dir;
    QVERIFY(dir.installStandIn(dir.file("TZDesk")));
    const qint64 oldSize = QFileInfo(dir.file("TZDesk")).size();
    QVERIFY(dir.write(dir.file("lib/z.txt"), "old z"));
    QTemporaryDir source;
    QVERIFY(dir.installStandIn(source.filePath("TZDesk"), "new version"));
    QVERIFY(dir.write(source.filePath("lib/z.txt"), "new z"));
    QVERIFY(dir.write(source.filePath("lib/deeper/y.txt"), "new y"));
    // 7z runs inside the source folder, so the entries get names relative to it, and lib is packed
    // with its sub-folders.
    QVERIFY(UpdaterFixture::runTool(source.path(), "7z", {"a", dir.update("update.7z"), "TZDesk", "lib"}));
    // A loose file names its target directly and wins over the archive's.
    QVERIFY(dir.write(dir.update("z.txt"), "loose z"));

    QVERIFY(UpdateApplier(dir.path()).apply());
    // The marker "new version" is 11 bytes long, so the size tells that the new copy has replaced
    // the old one.
    QCOMPARE(QFileInfo(dir.file("TZDesk")).size(), oldSize + 11);
    QVERIFY(QFileInfo(dir.file("TZDesk")).isExecutable());
    // The loose z.txt lands beside lib and not in it, so lib/z.txt keeps the content from the
    // archive.
    QCOMPARE(dir.read(dir.file("lib/z.txt")), QByteArray("new z"));
    QCOMPARE(dir.read(dir.file("lib/deeper/y.txt")), QByteArray("new y"));
    QCOMPARE(dir.read(dir.file("z.txt")), QByteArray("loose z"));
    QVERIFY(!QFileInfo::exists(dir.update()));
    QVERIFY(!QFileInfo::exists(dir.file(".updateTZDesk-staging")));
}

void tst_updater::refusedArchiveChangesNothing_data()
{
    QTest::addColumn<QString>("workIn");
    QTest::addColumn<QStringList>("arguments");   // "%A" the archive, "%D" the source folder
    QTest::addColumn<QString>("reason");
    // The switch -spf keeps the path as given. Run from w, "../x" names the x of the source folder
    // and is stored with its dots.
    QTest::newRow("dot-dot entry") << "w" << QStringList{"a", "-spf", "%A", "../x"} << "refused";
    QTest::newRow("absolute entry") << "" << QStringList{"a", "-spf", "%A", "%D/etc/x"} << "refused";
    // The switch -snl stores the link itself instead of the file it points to.
    QTest::newRow("link entry") << "" << QStringList{"a", "-snl", "%A", "x", "link"} << "refused";
    // Nobody is there to give a password: it fails at once rather than waiting.
    QTest::newRow("encrypted") << "" << QStringList{"a", "-psecret", "%A", "x"} << "cannot unpack";
}

void tst_updater::refusedArchiveChangesNothing()
{
    QFETCH(QString, workIn);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    UpdaterFixture dir;
    QVERIFY(dir.write(dir.file("x"), "old x"));
    QVERIFY(dir.write(dir.update("a.txt"), "new a"));
    QTemporaryDir source;
    QVERIFY(dir.write(source.filePath("x"), "archived x"));
    QVERIFY(dir.write(source.filePath("etc/x"), "archived x"));
    QVERIFY(QDir().mkpath(source.filePath("w")));
    QVERIFY(QFile::link("x", source.filePath("link")));
    // The paths exist only now, as both folders are temporary, so the data rows carry placeholders
    // for them.
    for (QString &argument : arguments) {
        argument.replace("%A", dir.update("update.7z"));
        argument.replace("%D", source.path());
    }
    QVERIFY(UpdaterFixture::runTool(source.filePath(workIn), "7z", arguments));
    // Taken after the archive was made, so it is part of the expected state. The loose a.txt is in
    // it too: a refused archive must also hold back the loose files.
    const auto before = snapshot(dir.path());
    const auto sourceBefore = snapshot(source.path());

    UpdateApplier applier(dir.path());
    QVERIFY(!applier.apply());
    QCOMPARE(snapshot(dir.path()), before);
    QCOMPARE(snapshot(source.path()), sourceBefore);
    QVERIFY(applier.errors().first().contains(reason));
    QVERIFY(dir.read(dir.file("updateTZDesk.log")).contains(reason.toUtf8()));
}

void tst_updater::failedCopyKeepsOldFiles_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("a target that is a folder") << false;
    QTest::newRow("read-only program folder") << true;
}

void tst_updater::failedCopyKeepsOldFiles()
{
    QFETCH(bool, readOnlyFolder);
    UpdaterFixture dir;
    QVERIFY(dir.write(dir.file("a.txt"), "old a"));
    QVERIFY(dir.write(dir.file("c.txt"), "old c"));
    // The log must exist beforehand. A frozen folder takes no new files, but one already in it can
    // still be written.
    QVERIFY(dir.write(dir.file("updateTZDesk.log"), ""));
    QVERIFY(dir.write(dir.update("a.txt"), "new a"));
    QVERIFY(dir.write(dir.update("b.txt"), "new b"));
    QVERIFY(dir.write(dir.update("c.txt"), "new c"));
    // An earlier updater ended half-way left d.txt only under its aside name.
    QVERIFY(dir.write(dir.file("d.txt.updateTZDesk-old"), "old d"));
    QVERIFY(dir.write(dir.update("d.txt"), "new d"));
    if (readOnlyFolder) {
        if (!dir.freeze(dir.path()))
            QSKIP("this file system lets the folder be written");
    } else {
        // A folder named b.txt stands where the file should go, so this one copy fails. The files
        // around it, a.txt and c.txt, must then have their old content.
        QVERIFY(QDir().mkpath(dir.file("b.txt")));
    }
    auto before = snapshot(dir.path());
    // In a writable folder even the failed run puts d.txt back under its own name. In a frozen one
    // no file can be renamed, so the aside name is still expected there.
    if (!readOnlyFolder)
        before.insert("d.txt", before.take("d.txt.updateTZDesk-old"));

    UpdateApplier applier(dir.path());
    QVERIFY(!applier.apply());
    QCOMPARE(snapshot(dir.path()), before);
    QCOMPARE(dir.read(dir.file("a.txt")), QByteArray("old a"));
    QCOMPARE(dir.read(dir.file("c.txt")), QByteArray("old c"));
    QCOMPARE(dir.read(dir.update("a.txt")), QByteArray("new a"));
    QCOMPARE(dir.read(dir.update("b.txt")), QByteArray("new b"));
    // The snapshot skips the log, so the reported failure is checked on its own.
    QVERIFY(dir.read(dir.file("updateTZDesk.log")).contains("not applied"));
}

void tst_updater::endsOnlyThisFoldersProgram()
{
    UpdaterFixture dir;
    const QString ours = dir.file("TZDesk");
    const QString elsewhere = dir.file("other/TZDesk");
    QVERIFY(dir.installStandIn(ours));
    QVERIFY(dir.installStandIn(elsewhere));
    const qint64 polite = dir.startStandIn(ours);
    // This one ignores SIGTERM, so a polite request alone cannot end it, and endAll below must
    // still succeed.
    const qint64 deaf = dir.startStandIn(ours, {"--ignore-term"});
    const qint64 other = dir.startStandIn(elsewhere);
    // startStandIn answers 0 on failure, so three non-zero ids mean that all three have written
    // their start.
    QVERIFY(polite && deaf && other);
    QCOMPARE(ProcessEnder::running(ours).size(), 2);

    // One still running from a file replaced since is found all the same.
    QVERIFY(QFile::remove(ours));
    QVERIFY(dir.installStandIn(ours));
    QCOMPARE(ProcessEnder::running(ours).size(), 2);

    QVERIFY(ProcessEnder::endAll(ours, 200));
    QVERIFY(ProcessEnder::running(ours).isEmpty());
    // The program in the sub-folder has the same file name, so finding it still running shows that
    // the full path decides and not the name.
    QCOMPARE(ProcessEnder::running(elsewhere), QList<qint64>{other});
    QVERIFY(ProcessEnder::endAll(elsewhere, 1000));
}

KOVA_TEST_MAIN(tst_updater)
#include "tst_updater.moc"
