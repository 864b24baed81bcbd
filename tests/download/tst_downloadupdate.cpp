// Updates of applications and of the client, against localcloud: the pop-up, the
// files, the hand-over to the updater programs and the refusals.
#include "cloud/dataBaseConn.h"
#include "desktop/ProcessManage.h"
#include "desktop/downloadMsgBar.h"
#include "download/DownloadRules.h"
#include "download/NetDLFiles.h"
#include "platform/PromptService.h"
#include "tests/download/DownloadTestKit.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"

#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>

using namespace DownloadTestKit;

namespace {
// Upper limit for the engine waits below. QTest::qWaitFor returns as soon as its condition holds,
// so a passing run rarely comes near it.
const int WaitMs = 30000;

// Gives only the path: blob(5001) is "/files/blob/5001.bin". Records need it wrapped in url(),
// while m_cloud->request() and the comparisons with fetched() take it bare. Tests pick a different
// number for each file so that the fetch log tells them apart.
QString blob(int size)
{
    return QStringLiteral("/files/blob/%1.bin").arg(size);
}

// A failed QVERIFY2 returns from this helper only. The test is marked as failed, but the calling
// function goes on with its next line.
void execute(const QString &statement, const QVariantList &values)
{
    QVERIFY2(dbExecute(statement, values), qPrintable(statement));
}

QStringList column(const QString &statement)
{
    return dbColumn(statement);
}

// A file that cannot be opened reads as empty bytes, so the wait loops can poll for output that
// another process has not written yet.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

// The engine kit with the update signals in its trace as well.
struct UpdateKit : EngineKit
{
    // Entries land in the trace in the order the engine emits its signals, and the tests compare
    // positions in it. The handlers hold the kit's address, so a kit must stay where it was built.
    UpdateKit()
    {
        DownloadManage *e = engine.get();
        // Each handler captures this lambda by value, because the local variable is gone once the
        // constructor returns. The copy itself holds nothing but the kit's pointer.
        auto add = [this](const QString &entry) { trace << entry; };
        QObject::connect(e, &DownloadManage::sigBeginUpdate, [add](QString id) { add("beginUpdate:" + id); });
        QObject::connect(e, &DownloadManage::sigUpdateInfo,
                         [add](QString id, QString name, int n) { add("updateInfo:" + id + "," + name + "," + QString::number(n)); });
        QObject::connect(e, &DownloadManage::sigUpdateAppPage, [add](QString id) { add("updatePage:" + id); });
        // The file list is left out of the entry. A client update reads as "updateOver:", the id,
        // then ",4.2.0,TZDesk/icon.png".
        QObject::connect(e, &DownloadManage::sigUpdateOver,
                         [add](QString id, QString version, QString icon, QList<QStringList>) {
                             add("updateOver:" + id + "," + version + "," + icon);
                         });
        QObject::connect(e, &DownloadManage::sigUpdateFinished, [add](QString id) { add("updateFinished:" + id); });
        QObject::connect(e, &DownloadManage::sigUpdateStop, [add](QString id) { add("updateStop:" + id); });
    }
    // True for success and for failure alike, so a wait on it also finishes when the update goes
    // wrong. The test must then check which of the two entries came.
    bool ended(const QString &id) const
    {
        return trace.contains("updateFinished:" + id) || trace.contains("updateStop:" + id);
    }
};

class tst_downloadupdate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void targetPathRule_data();
    void targetPathRule();
    void clientFileByFileHandsOverToTheUpdater();
    void clientPopUp_data();
    void clientPopUp();
    void clientWholePackageStartsTheUpgradeProgram_data();
    void clientWholePackageStartsTheUpgradeProgram();
    void applicationIconPair_data();
    void applicationIconPair();
    void runningApplicationEndedFirst();
    void applicationWholePackage();
    void brokenWholePackageFails();
    void refusedTargets_data();
    void refusedTargets();
    void resumeByFileVersion_data();
    void resumeByFileVersion();
    void emptyUpdateEndsAtOnce();

private:
    QString url(const QString &path) const { return m_cloud->url() + path; }
    // The value "0" in application_update_part selects the update file by file; tests of the whole
    // package use "1" there. Each entry of files starts with the URL and the target path, which is
    // relative to the folder the update writes to.
    APPLICATION clientRecord(const QList<QStringList> &files)
    {
        APPLICATION app;
        app.clear();
        app.application_id = ClientAppId;
        app.application_name = QStringLiteral("TZDesk");
        app.application_number = QStringLiteral("4.2.0");
        app.application_pic1 = QStringLiteral("icon.png");
        app.application_update_part = QStringLiteral("0");
        app.application_zip = url(QStringLiteral("/files/apps/%1/res.zip").arg(ClientAppId));
        app.files = files;
        return app;
    }
    // The id is a local one that no cloud list supplied, but the picture address points into the
    // folder of cloudAppId(1), so the server has an icon to deliver when the engine asks for it.
    APPLICATION appRecord(const QList<QStringList> &files)
    {
        APPLICATION app;
        app.clear();
        app.application_id = QStringLiteral("a0update");
        app.application_name = QStringLiteral("Calc");
        app.application_number = QStringLiteral("2.0");
        app.application_pic1 = QStringLiteral("icon.png");
        app.application_picUrl = url(QStringLiteral("/files/apps/%1/").arg(cloudAppId(1)));
        app.application_update_part = QStringLiteral("0");
        app.files = files;
        return app;
    }
    // Keeps the order of the server's log, so a comparison checks the sequence of the downloads as
    // well as their set. Direct calls of m_cloud->request() go to the same server: reset the cloud
    // after them, or read this list before them.
    QStringList fetched() const
    {
        QStringList paths;
        for (const QJsonValue &entry : m_cloud->log(QStringLiteral("files")))
            paths << entry.toObject().value(QStringLiteral("path")).toString();
        return paths;
    }

    // One server lives for the whole class and is only reset between tests, while the program
    // folder is made anew for each test.
    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<TestAppDir> m_dir;
    // Raised by the responder that init() installs. A refusal or failure is expected to ask
    // exactly once, a good update not at all.
    int m_prompts = 0;
};

// When this check fails, Qt Test skips the test functions, so none of them runs against a server
// that did not start.
void tst_downloadupdate::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

// Runs before each data row too, so rows share neither files, database rows nor log entries.
void tst_downloadupdate::init()
{
    QVERIFY(m_cloud->reset());
    m_dir = std::make_unique<TestAppDir>();
    CloudApi::setDomainName(m_cloud->url());
    // Far above WaitMs, so that the watchdog does not step in while clientPopUp deliberately holds
    // a transfer in a stall.
    NetDLFiles::setWatchdogInterval(120000);
    m_prompts = 0;
    // Answers 0 at once, so no test hangs on a dialog that nobody closes. The lambda uses this
    // object, which is why cleanup() takes it out again.
    PromptService::setResponder([this](const PromptRequest &) {
        ++m_prompts;
        return QVariant(0);
    });
}

// Qt Test calls this after a failed test as well, so the process-wide responder and watchdog
// settings do not leak into the next one. The kit was a local of the test, so its engine is
// already gone when the folder is removed.
void tst_downloadupdate::cleanup()
{
    PromptService::setResponder(nullptr);
    NetDLFiles::setWatchdogInterval(-1);
    m_dir.reset();
}

// The rule judges where a path ends, not whether it contains "..": "lib/../TZDesk" goes down and
// up again and ends inside, "lib/../../x" ends one level above. Back-slashes separate folders too.
// The empty path and "lib/.." name the folder itself rather than a file in it, so both are
// refused.
void tst_downloadupdate::targetPathRule_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("inside");
    QTest::newRow("file") << "TZDesk" << true;
    QTest::newRow("sub-folder") << "lib/libkova.so" << true;
    QTest::newRow("back-slashes") << "lib\\plugins\\a.so" << true;
    QTest::newRow("up and down again") << "lib/../TZDesk" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("the folder itself") << "lib/.." << false;
    QTest::newRow("parent") << "../TZDesk" << false;
    QTest::newRow("parent by back-slash") << "..\\..\\etc\\passwd" << false;
    QTest::newRow("deeper parent") << "lib/../../x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
}

void tst_downloadupdate::targetPathRule()
{
    QFETCH(QString, target);
    QFETCH(bool, inside);
    QCOMPARE(DownloadRules::staysInside(target), inside);
}

// Follows an update of three files from the first text in the pop-up to the separate updater
// process. The target named updateTZDesk is the one that is moved out of the update folder and
// started.
void tst_downloadupdate::clientFileByFileHandsOverToTheUpdater()
{
    UpdateKit kit;
    const QString updater = QStringLiteral("/files/update/%1/updateTZDesk").arg(ClientAppId);
    const APPLICATION client = clientRecord({{url(blob(20001)), QStringLiteral("TZDesk"), QStringLiteral("1")},
                                             {url(blob(3000)), QStringLiteral("lib/libkova.so"), QStringLiteral("2")},
                                             {url(updater), QStringLiteral("updateTZDesk"), QStringLiteral("3")}});
    QStringList texts;
    // The second argument asks for a pop-up, the third makes the update compulsory. With true and
    // false the bar exists but stays hidden, as checked just below.
    kit.engine->checkAppUpdate(client, true, false);
    downloadMsgBar *bar = kit.engine->updateBar(ClientAppId);
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->textLabel()->text(), QStringLiteral("TZDesk"));
    // The first text is already set when checkAppUpdate returns, before the connection below
    // exists, so it is read directly. The other two arrive through the signal, which makes three
    // in all. With the bar as receiver, queued reads are dropped once the bar is deleted.
    texts << bar->downloadLabel()->text();
    // The text follows each file: read once the engine has set it.
    QObject::connect(kit.engine.get(), &DownloadManage::sigUpdateAppPage, bar,
                     [&texts, bar](QString) { texts << bar->downloadLabel()->text(); }, Qt::QueuedConnection);
    QVERIFY(QTest::qWaitFor([&] { return kit.ended(ClientAppId); }, WaitMs));

    QCOMPARE(texts, (QStringList{QStringLiteral("Being updated 1 file,total 3 files."),
                                 QStringLiteral("Being updated 2 file,total 3 files."),
                                 QStringLiteral("Being updated 3 file,total 3 files.")}));
    // Only the first matching entry is compared. "beginUpdate:" does not start with "update" and
    // so does not count here; the 3 is the number of files in the record.
    QCOMPARE(kit.withPrefix("update").mid(0, 1), QStringList{"updateInfo:" + ClientAppId + ",TZDesk,3"});
    QVERIFY(kit.indexOf("updateOver:" + ClientAppId + ",4.2.0,TZDesk/icon.png") < kit.indexOf("updateFinished:" + ClientAppId));
    QCOMPARE(kit.panel.pages, QList<int>{2});
    // The panel's counter falls once for the whole update, not once for each file.
    QCOMPARE(kit.panel.updateCountDrops, 1);
    QVERIFY(!kit.engine->updateBar(ClientAppId));
    QVERIFY(!kit.engine->isUpdating(ClientAppId));

    // The new files wait in the update folder; only the updater moved out, and it ran in
    // the program's folder before anything else was moved.
    QCOMPARE(readFile(m_dir->file(QStringLiteral("updatedesktopDir/TZDesk"))), m_cloud->request("GET", blob(20001)).body);
    QCOMPARE(readFile(m_dir->file(QStringLiteral("updatedesktopDir/lib/libkova.so"))), m_cloud->request("GET", blob(3000)).body);
    QVERIFY(!m_dir->exists(QStringLiteral("updatedesktopDir/updateTZDesk")));
    // A downloaded file does not get permission to run by itself, so the engine has to set it
    // before the start.
    QVERIFY(QFileInfo(m_dir->file(QStringLiteral("updateTZDesk"))).isExecutable());
    const QString ran = m_dir->file(QStringLiteral("updater-ran.txt"));
    // The updater is a process of its own and may still be writing after the engine has reported
    // the end, hence the wait for three full lines. The first is its working folder, in canonical
    // form because a temporary folder may be reached through a link; TZDesk and lib follow.
    QVERIFY(QTest::qWaitFor([&] { return readFile(ran).count('\n') >= 3; }, WaitMs));
    QCOMPARE(QString::fromUtf8(readFile(ran)).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QDir(m_dir->path()).canonicalPath(), QStringLiteral("TZDesk"), QStringLiteral("lib")}));
    // A row in INTERRUPT_FILE marks a transfer to be resumed, so none may be left after a complete
    // update.
    QVERIFY(column(QStringLiteral("select FILE_ID from INTERRUPT_FILE")).isEmpty());
    QCOMPARE(m_prompts, 0);
}

void tst_downloadupdate::clientPopUp_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("forced");
    QTest::newRow("asked") << true << false;
    QTest::newRow("compulsory") << true << true;
    QTest::newRow("quiet") << false << false;
}

// The pop-up while the client's update runs, and the stop through its close button.
void tst_downloadupdate::clientPopUp()
{
    QFETCH(bool, show);
    QFETCH(bool, forced);
    UpdateKit kit;
    const QString slow = blob(400000);
    // The server stalls after 1000 of the 400000 bytes. The update stays under way for as long as
    // the test needs to look at it, and the stop surely meets an unfinished file.
    QVERIFY(m_cloud->setFileFault(slow, QStringLiteral("stall"), QUrlQuery(QStringLiteral("after=1000"))));
    kit.engine->checkAppUpdate(clientRecord({{url(slow), QStringLiteral("TZDesk"), QStringLiteral("1")}}), show, forced);
    QVERIFY(kit.engine->isUpdating(ClientAppId));
    downloadMsgBar *bar = kit.engine->updateBar(ClientAppId);
    QCOMPARE(bar != nullptr, show);
    QCOMPARE(kit.panel.pages, show ? QList<int>{2} : QList<int>{});
    QCOMPARE(kit.engine->isUpdateFlagSet(), forced);
    const QString partial = m_dir->file(QStringLiteral("updatedesktopDir/TZDesk"));
    // Waits until the bytes are on disk, since the checks after the stop rely on them. A new
    // QFileInfo is made on each turn because one object may keep the size it read first.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(partial).size() >= 1000; }, WaitMs));
    if (!bar) {
        // A quiet update has no bar and a compulsory one hides its close button, so both are
        // stopped through the engine's slot. Only the asked one can be stopped by a click.
        kit.engine->sltStopCurUpdate(ClientAppId);
    } else {
        QCOMPARE(bar->isVisible(), forced);
        QCOMPARE(bar->closeButton()->isHidden(), forced);
        QCOMPARE(bool(bar->windowFlags() & Qt::WindowStaysOnTopHint), forced);
        if (forced) {
            kit.engine->sltStopCurUpdate(ClientAppId);
        } else {
            // This bar starts hidden, so it is shown before a click is sent to its button.
            bar->show();
            QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        }
    }
    // The whole list is compared: exactly one stop, with nothing after the comma.
    QCOMPARE(kit.withPrefix("stop:"), QStringList{"stop:" + ClientAppId + ","});
    QCOMPARE(kit.count("updateStop:" + ClientAppId), 1);
    QVERIFY(!kit.engine->isUpdating(ClientAppId));
    QVERIFY(!kit.engine->updateBar(ClientAppId));
    // The part already fetched and its row stay for a later start.
    QVERIFY(QFileInfo(partial).size() >= 1000);
    // The row holds the version being fetched, not the installed one. resumeByFileVersion shows
    // how a later start uses it.
    QCOMPARE(column(QStringLiteral("select FILE_VERSION from INTERRUPT_FILE")), QStringList{"4.2.0"});
}

void tst_downloadupdate::clientWholePackageStartsTheUpgradeProgram_data()
{
    QTest::addColumn<int>("sizeGiven");   // 0 none, 1 the served size, 2 another one
    QTest::addColumn<bool>("runs");
    QTest::newRow("no size in the record") << 0 << true;
    QTest::newRow("the record's size") << 1 << true;
    QTest::newRow("another size") << 2 << false;
}

void tst_downloadupdate::clientWholePackageStartsTheUpgradeProgram()
{
    QFETCH(int, sizeGiven);
    QFETCH(bool, runs);
    const QString served = QStringLiteral("/files/apps/%1/updateTZClient.exe").arg(ClientAppId);
    // Reads the true size from the server. This request would appear in the log, so the reset that
    // follows is needed for fetched() to show the engine's downloads alone.
    const int servedSize = m_cloud->request("GET", served).body.size();
    QVERIFY(m_cloud->reset());
    // One byte too many is enough for a refusal. Without a size in the record there is nothing to
    // compare, and the program is started.
    const QString size = sizeGiven == 0 ? QString() : QString::number(sizeGiven == 1 ? servedSize : servedSize + 1);
    // The query joins id and installed version as "id-4.1.9=". The answer is a real cloud record,
    // which is then switched to the whole-package route.
    const QList<APPLICATION> updates = CloudApi::checkUpdate(ClientAppId + QStringLiteral("-4.1.9="));
    QCOMPARE(updates.size(), 1);
    APPLICATION client = updates.first();
    client.application_update_part = QStringLiteral("1");
    client.application_anzhuangbao_size = size;
    UpdateKit kit;
    kit.engine->checkAppUpdate(client, true, false);
    QCOMPARE(kit.engine->updateBar(ClientAppId)->downloadLabel()->text(), QStringLiteral("Being updated client...."));
    const QString program = m_dir->file(QStringLiteral("updateTZClient"));
    const QString ran = m_dir->file(QStringLiteral("upgrade-ran.txt"));
    if (runs) {
        // No closing signal comes on this route, so the only thing to wait for is the line the
        // started program writes.
        QVERIFY(QTest::qWaitFor([&] { return readFile(ran).contains('\n'); }, WaitMs));
        QCOMPARE(QString::fromUtf8(readFile(ran)).trimmed(), QDir(m_dir->path()).canonicalPath());
        // Only the upgrade program was fetched, and the hand-over tells nobody.
        QCOMPARE(fetched(), QStringList{served});
        // The pattern leaves out updateInfo and updatePage, which may occur; only the three
        // closing signals must be absent.
        QVERIFY(kit.withPrefix("update").filter(QRegularExpression("^update(Over|Finished|Stop)")).isEmpty());
        QCOMPARE(kit.panel.updateCountDrops, 0);
        QVERIFY(!kit.engine->isUpdating(ClientAppId));
        QVERIFY(!kit.engine->updateBar(ClientAppId));
    } else {
        QVERIFY(QTest::qWaitFor([&] { return kit.ended(ClientAppId); }, WaitMs));
        QCOMPARE(kit.count("updateStop:" + ClientAppId), 1);
        QCOMPARE(m_prompts, 1);
        // Gives a program started by mistake time to write its file before its absence is checked.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(ran));
    }
    // Holds for both branches: with a wrong size the downloaded program stays in the folder but is
    // not run.
    QVERIFY(QFile::exists(program));
}

void tst_downloadupdate::applicationIconPair_data()
{
    QTest::addColumn<QString>("storedIcon");
    QTest::addColumn<bool>("iconFetched");
    QTest::newRow("same icon") << "Calc/icon.png" << false;
    QTest::newRow("other icon") << "Calc/old.png" << true;
    QTest::newRow("no row") << "" << true;
}

// The engine compares the stored ICON_PATH with name and picture of the new record, here
// "Calc/icon.png". If they are equal, only the two files are fetched and updateInfo says 2; with
// another path or no row the icon joins them and it says 3.
void tst_downloadupdate::applicationIconPair()
{
    QFETCH(QString, storedIcon);
    QFETCH(bool, iconFetched);
    UpdateKit kit;
    APPLICATION app = appRecord({{url(blob(5001)), QStringLiteral("data/one.dat"), QStringLiteral("1")},
                                 {url(blob(5002)), QStringLiteral("two.dat"), QStringLiteral("2")}});
    if (!storedIcon.isEmpty()) {
        execute(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,VERSION,ICON_PATH,REC_FLAG) "
                               "values(?,?,?,?,?,?)"),
                {app.application_id, QStringLiteral("10002"), QStringLiteral("Calc"), QStringLiteral("1.0"),
                 storedIcon, QStringLiteral("1")});
    }
    kit.engine->checkAppUpdate(app, false, false);
    QVERIFY(!kit.engine->updateBar(app.application_id));
    QVERIFY(QTest::qWaitFor([&] { return kit.ended(app.application_id); }, WaitMs));
    QCOMPARE(kit.count("updateFinished:" + app.application_id), 1);
    QCOMPARE(kit.trace.filter("updateInfo:").first(),
             "updateInfo:" + app.application_id + ",Calc," + QString::number(iconFetched ? 3 : 2));
    QStringList expected = {blob(5001), blob(5002)};
    if (iconFetched)
        expected << QStringLiteral("/files/apps/%1/icon.png").arg(cloudAppId(1));
    // The icon comes last, after the record's own files. This check stands before the direct
    // request below, which goes to the same server.
    QCOMPARE(fetched(), expected);
    QCOMPARE(readFile(m_dir->file(QStringLiteral("Calc/data/one.dat"))), m_cloud->request("GET", blob(5001)).body);
    // The folder is new for each row, so an icon that was not fetched cannot be there, even though
    // the database names it.
    QCOMPARE(m_dir->exists(QStringLiteral("Calc/icon.png")), iconFetched);
    QCOMPARE(kit.panel.updateCountDrops, 1);
    QCOMPARE(kit.panel.pages, QList<int>{});
}

// An application must not run while its files are replaced, so the engine ends the process
// registered under the same id first.
void tst_downloadupdate::runningApplicationEndedFirst()
{
    ProcessManage processes;
    GlobalProcessManage = &processes;
    QProcess *running = processes.addProcess(QStringLiteral("a0update"));
    running->start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(running->waitForStarted());
    UpdateKit kit;
    kit.engine->checkAppUpdate(appRecord({{url(blob(5003)), QStringLiteral("three.dat"), QStringLiteral("1")}}), false,
                               false);
    // No event loop runs between the call and this check, and the sleep would last 30 seconds. The
    // process must therefore have been ended inside checkAppUpdate itself.
    QCOMPARE(running->state(), QProcess::NotRunning);
    QVERIFY(QTest::qWaitFor([&] { return kit.ended(QStringLiteral("a0update")); }, WaitMs));
    // The manager is a local object, so the global pointer is cleared before it goes out of scope.
    GlobalProcessManage = nullptr;
}

void tst_downloadupdate::applicationWholePackage()
{
    APPLICATION app = CloudApi::getAppDetail(cloudAppId(0));
    QCOMPARE(app.application_Installation_package, QStringLiteral("3"));
    app.application_update_part = QStringLiteral("1");
    UpdateKit kit;
    kit.engine->checkAppUpdate(app, false, false);
    // Waits for appOver instead of ended(): the update is announced as finished while the package
    // is still being extracted, and the file checks below need the extraction done.
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("appOver:" + app.application_id); }, WaitMs));
    // Announced before the package's extraction ended.
    QVERIFY(kit.indexOf("updateOver:" + app.application_id + "," + app.application_number + "," + app.application_name
                        + "/" + app.application_pic1)
            < kit.indexOf("appOver:" + app.application_id));
    QVERIFY(kit.indexOf("updateFinished:" + app.application_id) < kit.indexOf("appOver:" + app.application_id));
    QCOMPARE(kit.count("updatePage:" + app.application_id), 1);
    // The archive's top folder moved up; its package unpacked beside it and removed.
    QVERIFY(m_dir->exists(app.application_name + QStringLiteral("/readme.txt")));
    QVERIFY(!m_dir->exists(QStringLiteral("res.zip")));
    QVERIFY(!m_dir->exists(app.application_anzhuangbao_name));
    QCOMPARE(kit.panel.updateCountDrops, 1);
}

// The download itself succeeds and the unpacking fails. That must end in updateStop with one
// prompt, without updateOver and without lowering the panel's counter, and nothing more may be
// fetched from the record.
void tst_downloadupdate::brokenWholePackageFails()
{
    APPLICATION app = CloudApi::getAppDetail(cloudAppId(0));
    app.application_update_part = QStringLiteral("1");
    app.application_zip = url(blob(777));   // not an archive
    UpdateKit kit;
    kit.engine->checkAppUpdate(app, false, false);
    QVERIFY(QTest::qWaitFor([&] { return kit.ended(app.application_id); }, WaitMs));
    QCOMPARE(kit.count("updateStop:" + app.application_id), 1);
    QCOMPARE(kit.withPrefix("updateOver:").size(), 0);
    QCOMPARE(kit.panel.updateCountDrops, 0);
    QCOMPARE(m_prompts, 1);
    QCOMPARE(fetched(), QStringList{blob(777)});
}

// Targets are relative to the folder written to. For the application that is Calc, so
// "data/../../../evil" leaves data, then Calc, then the program folder, and ends outside. For the
// client, "../TZDesk" would leave the update folder.
void tst_downloadupdate::refusedTargets_data()
{
    QTest::addColumn<bool>("client");
    QTest::addColumn<QString>("target");
    QTest::newRow("client, parent folder") << true << "../TZDesk";
    QTest::newRow("client, absolute") << true << "/tmp/kova-evil";
    QTest::newRow("application, parent folders") << false << "data/../../../evil";
}

void tst_downloadupdate::refusedTargets()
{
    QFETCH(bool, client);
    QFETCH(QString, target);
    UpdateKit kit;
    // The good file stands first on purpose: if targets were checked one by one during the
    // download, fine.dat would already have been fetched. The empty log proves that the list is
    // checked before anything starts.
    const QList<QStringList> files = {{url(blob(100)), QStringLiteral("fine.dat"), QStringLiteral("1")},
                                      {url(blob(101)), target, QStringLiteral("2")}};
    const APPLICATION app = client ? clientRecord(files) : appRecord(files);
    kit.engine->checkAppUpdate(app, true, false);
    QCOMPARE(kit.withPrefix("stop:"), QStringList{"stop:" + app.application_id + ","});
    QCOMPARE(kit.count("updateStop:" + app.application_id), 1);
    QVERIFY(!kit.engine->isUpdating(app.application_id));
    QCOMPARE(m_prompts, 1);
    // A request sent by mistake needs a moment to reach the server, so the log is read only after
    // a short pause.
    QTest::qWait(100);
    QVERIFY(fetched().isEmpty());
}

void tst_downloadupdate::resumeByFileVersion_data()
{
    QTest::addColumn<QString>("storedVersion");
    QTest::addColumn<bool>("range");
    QTest::newRow("row of the new version") << "2.0" << true;
    QTest::newRow("row of the old version") << "1.0" << false;
}

void tst_downloadupdate::resumeByFileVersion()
{
    QFETCH(QString, storedVersion);
    QFETCH(bool, range);
    const QByteArray whole = m_cloud->request("GET", blob(9000)).body;
    QVERIFY(m_cloud->reset());
    // For the new version the file holds the true first 4000 bytes. For the old one it holds 4000
    // times 'x', so keeping any of them would break the final comparison with the whole file.
    QVERIFY(m_dir->write(QStringLiteral("Calc/one.dat"), range ? whole.left(4000) : QByteArray(4000, 'x')));
    execute(QStringLiteral("insert into INTERRUPT_FILE(FILE_ID,FILE_VERSION) values(?,?)"),
            {QStringLiteral("a0update"), storedVersion});
    // The stored icon equals that of the new record, which keeps the icon out of the update.
    // Otherwise the log would have a second entry.
    execute(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,ICON_PATH) values(?,?,?)"),
            {QStringLiteral("a0update"), QStringLiteral("10002"), QStringLiteral("Calc/icon.png")});
    UpdateKit kit;
    kit.engine->checkAppUpdate(appRecord({{url(blob(9000)), QStringLiteral("one.dat"), QStringLiteral("1")}}), false,
                               false);
    QVERIFY(QTest::qWaitFor([&] { return kit.ended(QStringLiteral("a0update")); }, WaitMs));
    const QJsonArray log = m_cloud->log(QStringLiteral("files"));
    QCOMPARE(log.size(), 1);
    // With 4000 bytes of the same version on disk the engine asks for "bytes=4000-". With a row of
    // another version it sends no range and loads the file from its start.
    QCOMPARE(log.at(0).toObject().value(QStringLiteral("headers")).toObject().value(QStringLiteral("range")).toString(),
             range ? QStringLiteral("bytes=4000-") : QString());
    QCOMPARE(readFile(m_dir->file(QStringLiteral("Calc/one.dat"))), whole);
}

// With no files there is nothing to wait for: both stop entries are there when the call returns,
// and they are the entire trace. Although the update is compulsory, the flag must not stay set.
void tst_downloadupdate::emptyUpdateEndsAtOnce()
{
    UpdateKit kit;
    kit.engine->checkAppUpdate(clientRecord({}), true, true);
    QCOMPARE(kit.trace, (QStringList{"stop:" + ClientAppId + ",", "updateStop:" + ClientAppId}));
    QVERIFY(!kit.engine->updateBar(ClientAppId));
    QVERIFY(!kit.engine->isUpdateFlagSet());
    QVERIFY(!kit.engine->isUpdating(ClientAppId));
}

KOVA_TEST_MAIN(tst_downloadupdate)
#include "tst_downloadupdate.moc"
