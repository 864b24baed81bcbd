// The engine as its callers reach it: the desktop panel makes it, the records come from
// the cloud's own lists, and every item ends installed or recorded.
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MyAppWin.h"
#include "download/DownloadRules.h"
#include "download/NetDLFiles.h"
#include "platform/RegistryStore.h"
#include "tests/download/DownloadTestKit.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"

#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>

using namespace DownloadTestKit;

namespace {
const int WaitMs = 60000;
}

// The first test drives the engine inside this process. The other two run it in a child program,
// because a process that is killed cannot check anything afterwards.
class tst_downloadwalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void applicationsAndResourceThroughThePanelsEngine();
    void killedEngineResumesInANewProcess();
    void recordSurvivesAKillRightAfterIt();

private:
    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<TestAppDir> m_dir;
};

void tst_downloadwalk::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

void tst_downloadwalk::init()
{
    QVERIFY(m_cloud->reset());
    m_dir = std::make_unique<TestAppDir>();
    CloudApi::setDomainName(m_cloud->url());
    useRegistryTool();
}

void tst_downloadwalk::cleanup()
{
    m_dir.reset();
}

void tst_downloadwalk::applicationsAndResourceThroughThePanelsEngine()
{
    InstallProcessManage installers;
    // Set before the panel and its engine exist, and cleared at the end of the test because the
    // manager is a local object.
    GlobalInstallProcessManage = &installers;
    DeskTopWidget desk;
    USERINFO teacher;
    teacher.clear();
    teacher.UserID = QStringLiteral("10002");
    teacher.UserCode = QStringLiteral("T10002");
    // The user decides where a resource goes: T10002 becomes a folder in its path and 10002 the
    // user_name of its row, both checked further down.
    desk.setCurrentUser(teacher);
    DownloadManage *engine = GlobalDownloadManage;
    QVERIFY(engine);
    QCOMPARE(engine, desk.downloadManage());

    // The store's usual list gives the applications; its resource list the resource.
    const QList<APPLICATION> apps = CloudApi::getAppPage(0, 100, QStringLiteral("tongyong"), QString(), QString());
    // If the list lacks one of the ids, its record stays without the expected package kind and the
    // comparisons after the loop fail. Kind "3" is the archive here, "2" the installer.
    APPLICATION archiveApp, installerApp;
    for (const APPLICATION &app : apps) {
        if (app.application_id == cloudAppId(0))
            archiveApp = app;
        if (app.application_id == cloudAppId(3))
            installerApp = app;
    }
    QCOMPARE(archiveApp.application_Installation_package, QStringLiteral("3"));
    QCOMPARE(installerApp.application_Installation_package, QStringLiteral("2"));
    RESOURCES_INFO lesson;
    for (const RESOURCES_INFO &res : CloudApi::getUserAllRes(QStringLiteral("resource"), QString(), QString(), QString(),
                                                             QString(), QString(), QString(), 20, 1)) {
        if (res.id == QLatin1String("r0001"))
            lesson = res;
    }
    QCOMPARE(lesson.id, QStringLiteral("r0001"));

    // The synchronisation check left the archive application and the resource to fetch.
    desk.sltJudgeSyncInfo({lesson}, {archiveApp});
    desk.updateSyncMapOnClose({{archiveApp.application_id, archiveApp}});
    desk.setSyncResMap({{lesson.id, lesson}});

    QStringList over, errors, resources;
    // Connected before the first download starts, so no end signal can be missed.
    QObject::connect(engine, &DownloadManage::sigDownloadAppOver, [&](QString id) { over << id; });
    QObject::connect(engine, &DownloadManage::sigInstallAppError, [&](QString id) { errors << id; });
    QObject::connect(engine, &DownloadManage::sigDownloadResOver, [&](QString id) { resources << id; });
    for (const APPLICATION &app : {archiveApp, installerApp}) {
        QVERIFY(!engine->isDownloading(app.application_id) && !engine->isWaiting(app.application_id));
        engine->beginAppDownload(app, true);
    }
    // Both archives are called res.zip: the second waits for the first's file.
    QVERIFY(engine->isDownloading(archiveApp.application_id));
    QVERIFY(engine->isWaiting(installerApp.application_id));
    // The resource is not held back by the two applications: its file has another name, so the
    // call is accepted while the second application still waits.
    QVERIFY(engine->beginResourceDownload(lesson, DownloadManage::resourceKind(lesson)));
    QVERIFY(QTest::qWaitFor([&] { return over.size() == 2 && resources.size() == 1; }, WaitMs));
    QVERIFY(errors.isEmpty());

    // The archive application is on the desktop page; the installer wrote its value.
    QVERIFY(desk.appWin()->addedApps().contains(archiveApp.application_id));
    QVERIFY(m_dir->exists(archiveApp.application_name + QStringLiteral("/app00.exe")));
    // The installer really ran if its key holds a value named after the application. Its package
    // file must then be gone, and no installation may still be listed.
    QVERIFY(RegistryStore(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\") + installerApp.application_name)
                .childKeys()
                .contains(installerApp.application_name));
    QVERIFY(!m_dir->exists(installerApp.application_anzhuangbao_name));
    QVERIFY(installers.installingApps.isEmpty());
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    QVERIFY(query.exec(QStringLiteral("select resource_path,user_name from LOCAL_RESOURCES")));
    QVERIFY(query.next());
    QCOMPARE(query.value(1).toString(), QStringLiteral("10002"));
    const QString stored = query.value(0).toString();
    // Only the start of the path is compared: the user's folder, the kind and the id that opens
    // the file name. The rest of the name depends on the record.
    QVERIFY(stored.startsWith(m_dir->file(QStringLiteral("kovaResource/T10002/resource/r0001"))));
    QFile file(stored);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The record holds a full URL while request() takes a path, so the host part is cut off.
    QCOMPARE(file.readAll(), m_cloud->request("GET", QUrl(lesson.main_url).path()).body);
    QVERIFY(engine->runningIds().isEmpty());
    // Both settled in the panel's synchronisation state.
    QVERIFY(desk.pendingSyncAppList().isEmpty());
    QVERIFY(desk.syncAppMap().isEmpty());
    QVERIFY(desk.appsSettled());
    QVERIFY(desk.pendingSyncResourceList().isEmpty());
    QVERIFY(desk.syncResMap().isEmpty());
    QVERIFY(desk.resourcesSettled());
    GlobalInstallProcessManage = nullptr;
}

void tst_downloadwalk::killedEngineResumesInANewProcess()
{
    const QString path = QStringLiteral("/files/blob/3000000.bin");
    // Read before the fault is set, so it comes at full speed. The reset then clears this request
    // from the log.
    const QByteArray whole = m_cloud->request("GET", path).body;
    QVERIFY(m_cloud->reset());
    QUrlQuery trickle;
    // The server slows down after 65536 bytes, so the 3000000 bytes take long enough for the kill
    // to land in the middle.
    trickle.addQueryItem(QStringLiteral("after"), QStringLiteral("65536"));
    trickle.addQueryItem(QStringLiteral("interval"), QStringLiteral("20"));
    QVERIFY(m_cloud->setFileFault(path, QStringLiteral("trickle"), trickle));
    const QString child = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-downloadchild");
    const QStringList args = {m_dir->path(), QStringLiteral("r77"), QStringLiteral("课:件"), m_cloud->url() + path};
    // The title "课:件" loses its colon in the file name, which is the id followed by "课件". The test
    // must know this name to watch the file grow.
    const QString target = m_dir->file(QStringLiteral("kovaResource/T10002/resource/r77课件.bin"));

    QProcess first;
    first.start(child, args);
    QVERIFY(first.waitForStarted());
    // 300000 lies well past the 65536 bytes sent at once, so the child is writing from the slow
    // part when it is killed.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(target).size() > 300000; }, WaitMs));
    first.kill();
    QVERIFY(first.waitForFinished());
    // Measured only after the process has ended; before that the file could still grow and the
    // expected range would be wrong.
    const qint64 partial = QFileInfo(target).size();
    QVERIFY(partial < whole.size());

    // Removes the slow-down and empties the log, so the second child runs at full speed and its
    // request is the only entry.
    QVERIFY(m_cloud->reset());
    QProcess second;
    second.start(child, args);
    QVERIFY(second.waitForFinished(WaitMs));
    QCOMPARE(second.exitCode(), 0);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), whole);
    const QJsonArray log = m_cloud->log(QStringLiteral("files"));
    QCOMPARE(log.size(), 1);
    // The range must begin exactly at the size left behind. Together with the comparison of the
    // content this shows that the rest was appended and nothing was loaded twice.
    QCOMPARE(log.at(0).toObject().value(QStringLiteral("headers")).toObject().value(QStringLiteral("range")).toString(),
             QStringLiteral("bytes=%1-").arg(partial));
}

// The engine commits without waiting for the disk: what it announced as recorded must
// still be there when the program dies at once afterwards.
void tst_downloadwalk::recordSurvivesAKillRightAfterIt()
{
    const QString child = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-downloadchild");
    QProcess run;
    run.start(child, {m_dir->path(), QStringLiteral("r78"), QStringLiteral("kept"),
                      m_cloud->url() + QStringLiteral("/files/blob/4096.bin"), QStringLiteral("hold")});
    QVERIFY(run.waitForStarted());
    QByteArray output;
    QVERIFY(QTest::qWaitFor([&] {
        // The word may arrive in several pieces, so the output is collected instead of being
        // tested one read at a time.
        output += run.readAllStandardOutput();
        return output.contains("recorded");
    }, WaitMs));
    // Killed as soon as the word is seen, so the child gets no chance to close its database in an
    // orderly way.
    run.kill();
    QVERIFY(run.waitForFinished());

    // Opened after the child has ended, so the query sees what the dead process left behind. The
    // resource must be recorded and its INTERRUPT_FILE row gone: if only one of the two had
    // survived, a finished file would be lost or fetched again.
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    QVERIFY(query.exec(QStringLiteral("select resource_id from LOCAL_RESOURCES")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("r78"));
    QVERIFY(query.exec(QStringLiteral("select FILE_ID from INTERRUPT_FILE")));
    QVERIFY(!query.next());
}

KOVA_TEST_MAIN(tst_downloadwalk)
#include "tst_downloadwalk.moc"
