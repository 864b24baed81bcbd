/*
 * Drives the download engine against a local cloud server and a throwaway application folder, then
 * compares what it left behind. Most engine tests build an EngineKit, set a transfer to stall or
 * fail, call the engine and read the kit's trace, whose text entries give the order of events.
 * Results are cross-checked with the server's request log, the database and the files on disk.
 * Transfers advance only while the event loop runs, so a test waits with qWaitFor before it looks
 * at an end result. Faults have to be set before the download they concern is started.
 */
#include "cloud/dataBaseConn.h"
#include "desktop/AppFolders.h"
#include "download/DownloadRules.h"
#include "download/NetDLFiles.h"
#include "platform/PromptService.h"
#include "platform/RegistryStore.h"
#include "store/formatFileSize.h"
#include "tests/download/DownloadTestKit.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"

#include <QJsonObject>
#include <QSqlQuery>
#include <QThread>

using namespace DownloadTestKit;

namespace {

// Upper limit for one wait in milliseconds. qWaitFor returns as soon as its condition holds, so a
// large value costs time only in a test that is failing anyway.
const int WaitMs = 30000;

// The number becomes the file name, so blob(600) is "/files/blob/600.bin". Tests use different
// numbers to get different local targets and to keep their faults and log entries apart.
QString blob(int size)
{
    return QStringLiteral("/files/blob/%1.bin").arg(size);
}

QStringList column(const QString &statement, const QVariantList &values = {})
{
    return dbColumn(statement, values);
}

// QVERIFY2 leaves only this helper when the statement fails. The test is marked as failed, but its
// remaining lines still run.
void execute(const QString &statement, const QVariantList &values)
{
    QVERIFY2(dbExecute(statement, values), qPrintable(statement));
}

}

// Qt Test runs the private slots in the order declared here and feeds each "_data" table to the
// slot of the same name. init and cleanup surround every row of a table, so rows share nothing but
// the running cloud.
class tst_downloadmanage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resourcePaths_data();
    void resourcePaths();
    void namesAndTexts();
    void createdFolderRule_data();
    void createdFolderRule();
    void copyFolderFilesMovesOnlyWhatItCopied();

    void fiveAtOnceQueueInIdOrder();
    void stopLogoutAndAccountSwitch();
    void resumeDecision_data();
    void resumeDecision();
    void applicationOnTheDesktopIsNotFetched();
    void refusals_data();
    void refusals();
    void sameTargetWaits();
    void queueFromAnotherThread();

    void twoPartsKind3MovesUp();
    void installers_data();
    void installers();
    void twoInstallersEachMatched();
    void installerNotWholeOrNotStartable();
    void brokenArchiveFailsTheApplication();
    void refetchRunsNoInstaller();
    void handwritingPackageListedQueuedAndUnpacked();

    void finishedResources_data();
    void finishedResources();
    void resourceListRefresh_data();
    void resourceListRefresh();
    void oneBoxForTwoFailures();
    void failureWithUpdateFlagClosesTheBoard();
    void settling_data();
    void settling();
    void stoppedItemReportedUnlessListed();

private:
    // Takes a complete application record from the cloud, which tests then change field by field.
    // The request does not show up in the "files" log, so tests can still count file fetches
    // exactly.
    APPLICATION cloudApp(int n)
    {
        CloudApi::setDomainName(m_cloud->url());
        return CloudApi::getAppDetail(cloudAppId(n));
    }
    QString url(const QString &path) const { return m_cloud->url() + path; }
    // Keeps a transfer running for as long as a test needs it to occupy a place. Set it before the
    // download is asked for, or the transfer may end before the test looks at it.
    bool stall(const QString &path) { return m_cloud->setFileFault(path, QStringLiteral("stall"), QUrlQuery(QStringLiteral("after=100"))); }
    // Picks the log entries whose path is exactly the given one, so pass a path as blob() returns
    // it, without the server address. An empty result means that the file was not asked for.
    QJsonArray fileLog(const QString &path) const
    {
        QJsonArray chosen;
        for (const QJsonValue &entry : m_cloud->log(QStringLiteral("files"))) {
            if (entry.toObject().value(QStringLiteral("path")).toString() == path)
                chosen.append(entry);
        }
        return chosen;
    }

    // Started once and kept for all tests, while the folder below is replaced for each. Members
    // are destroyed in reverse order, so the folder would go before the cloud.
    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<TestAppDir> m_dir;
    // Counts calls of the responder that init() installs. A test that sets its own responder, as
    // oneBoxForTwoFailures does, leaves this at 0.
    int m_prompts = 0;
};

void tst_downloadmanage::initTestCase()
{
    // Starting the server once saves a start per test. If it does not run, the failed check here
    // makes Qt Test skip all the test functions.
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

void tst_downloadmanage::init()
{
    // Tests compare log sizes with exact numbers, so entries from the previous test must be gone.
    // A failure here skips the test about to run.
    QVERIFY(m_cloud->reset());
    m_dir = std::make_unique<TestAppDir>();
    CloudApi::setDomainName(m_cloud->url());
    useRegistryTool();
    // A stalled transfer stays stalled for the whole test.
    NetDLFiles::setWatchdogInterval(120000);
    m_prompts = 0;
    // Answers each prompt at once with 0, as nobody is there to press a button, and counts it so
    // that a test can tell one box from two or none.
    PromptService::setResponder([this](const PromptRequest &) {
        ++m_prompts;
        return QVariant(0);
    });
}

// Runs after a failed test as well. The responder is dropped first because a test may have
// installed one that refers to its own local variables, which no longer exist here.
void tst_downloadmanage::cleanup()
{
    PromptService::setResponder(nullptr);
    NetDLFiles::setWatchdogInterval(-1);
    m_dir.reset();
}

// The expected path is user folder, kind, then id, cleaned title and ending run together. In the
// first row 123, "a:b" and "lesson.mp4" give "123ab.mp4": the colon is dropped and only the ending
// of the address is used.
void tst_downloadmanage::resourcePaths_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::newRow("the example") << "123" << "a:b" << "http://h/x/lesson.mp4" << "video" << "kovaResource/t01/video/123ab.mp4";
    QTest::newRow("nine characters") << "7" << "?a/b\\c:d*e\"f<g>h|i" << "http://h/f.doc" << "resource"
                                     << "kovaResource/t01/resource/7abcdefghi.doc";
    // Without a dot in the last part of the address, that whole part is appended: 8, "t" and
    // "README" make "8tREADME".
    QTest::newRow("no dot") << "8" << "t" << "http://h/x/README" << "lab" << "kovaResource/t01/lab/8tREADME";
    // Only the text from the last dot counts and the query is cut off, so "a.tar.gz?x=1"
    // contributes ".gz".
    QTest::newRow("last dot") << "9" << "t" << "http://h/a.tar.gz?x=1" << "resource" << "kovaResource/t01/resource/9t.gz";
}

// The table holds paths relative to the test folder, and m_dir->file() turns them into full ones.
// The plain-name check must accept even the title with separators, since they are removed from the
// file name; an id with a separator is refused, as refusals() shows.
void tst_downloadmanage::resourcePaths()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, address);
    QFETCH(QString, kind);
    QFETCH(QString, path);
    const RESOURCES_INFO res = resource(id, title, address);
    QCOMPARE(DownloadRules::resourcePath(res, QStringLiteral("t01"), kind), m_dir->file(path));
    QVERIFY(DownloadRules::resourceNamesPlain(res, QStringLiteral("t01"), kind));
}

void tst_downloadmanage::namesAndTexts()
{
    const QString thirty(30, QLatin1Char('x'));
    // Thirty characters are the limit. A name of exactly 30 stays as it is, and one of 31 is cut
    // to 30 and gets two dots.
    QCOMPARE(DownloadRules::shortName(thirty), thirty);
    QCOMPARE(DownloadRules::shortName(thirty + QLatin1Char('y')), thirty + QStringLiteral(".."));
    // The title has 32 characters here, so the message shows the first 30 and "..", the same cut
    // that shortName makes.
    QCOMPARE(DownloadRules::failureText(QStringLiteral("a"), thirty + QStringLiteral("yz")),
             QStringLiteral("\n\"%1..\" Download failed, please try again.\n").arg(thirty));
    // The client's own id selects a different text, which does not mention the name that was
    // passed in.
    QCOMPARE(DownloadRules::failureText(ClientAppId, QStringLiteral("TZDesk")),
             QStringLiteral("\n\n Cloud client upgrade failure.\n"));
    // These names would stand for no file, for the folder itself, for its parent or for something
    // in another folder. Both kinds of slash are refused on every platform.
    for (const char *name : {"", ".", "..", "a/b", "a\\b"})
        QVERIFY2(!DownloadRules::isPlainName(QLatin1String(name)), name);
    QVERIFY(DownloadRules::isPlainName(QStringLiteral("画图板 2.zip")));
    // The file in this path has no ending at all. It counts as a picture because "PnG" occurs as a
    // folder name, so the match looks at the whole path and ignores case.
    QVERIFY(DownloadRules::isPicturePath(QStringLiteral("/a/PnG/file")));
    QVERIFY(DownloadRules::isPicturePath(QStringLiteral("/a/x.TIFF")));
    QVERIFY(!DownloadRules::isPicturePath(QStringLiteral("/a/x.doc")));
    QCOMPARE(DownloadRules::handwritingPackageUrl(QStringLiteral("pkg.example")),
             QStringLiteral("http://pkg.example:8050/group4/M00/29/47/Clk8eFHvb5GAVpkKCC9Hvz_1NPA360.zip"));
    QCOMPARE(DownloadRules::handwritingPackageUrl(QStringLiteral("127.0.0.1:9")),
             QStringLiteral("http://127.0.0.1:9/group4/M00/29/47/Clk8eFHvb5GAVpkKCC9Hvz_1NPA360.zip"));
    // No configured server gives an empty address instead of one without a host.
    QVERIFY(DownloadRules::handwritingPackageUrl(QString()).isEmpty());
    APPLICATION jar;
    jar.clear();
    jar.application_name = QStringLiteral("Maths");
    jar.main_program = QStringLiteral("tool.exe");
    // The middle folder is the program's name without its ending, so "tool.exe" in "Maths" becomes
    // "Maths/tool/tool.exe".
    QCOMPARE(DownloadRules::jarProgramPath(jar), QStringLiteral("Maths/tool/tool.exe"));
}

// Compares the folder names before and after unpacking. A name is returned only when exactly one
// is new; with "p" and "q" both new the choice would be a guess, so the answer is empty, just as
// when nothing was added.
void tst_downloadmanage::createdFolderRule_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("created");
    QTest::newRow("one new") << QStringList{"a"} << QStringList{"a", "pkg"} << "pkg";
    QTest::newRow("none") << QStringList{"a"} << QStringList{"a"} << "";
    QTest::newRow("two new") << QStringList{} << QStringList{"p", "q"} << "";
    QTest::newRow("empty folder") << QStringList{} << QStringList{} << "";
}

void tst_downloadmanage::createdFolderRule()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, created);
    QCOMPARE(DownloadRules::createdFolder(before, after), created);
}

// Files directly in the source folder move to the target, sub-folders stay where they are, and a
// source file is deleted only after its copy succeeded. The tree built here has one case for each
// of these rules.
void tst_downloadmanage::copyFolderFilesMovesOnlyWhatItCopied()
{
    QVERIFY(m_dir->write(QStringLiteral("t/top/a.txt"), "a"));
    QVERIFY(m_dir->write(QStringLiteral("t/top/.hidden"), "h"));
    QVERIFY(m_dir->write(QStringLiteral("t/top/sub/deep.txt"), "d"));
    QVERIFY(m_dir->write(QStringLiteral("t/top/blocked"), "keep me"));
    QVERIFY(QDir().mkpath(m_dir->file(QStringLiteral("t/blocked/inside"))));   // a folder: the copy fails
    // A file of the same name already in the target must be replaced: the check below expects "a"
    // and not "old".
    QVERIFY(m_dir->write(QStringLiteral("t/a.txt"), "old"));
    copyFolderFiles(m_dir->file(QStringLiteral("t/top/")), m_dir->file(QStringLiteral("t")));
    QCOMPARE(m_dir->read(QStringLiteral("t/a.txt")), QByteArray("a"));
    QCOMPARE(m_dir->read(QStringLiteral("t/.hidden")), QByteArray("h"));
    // The source is gone after a successful copy, whereas "blocked", whose copy cannot succeed,
    // must still be there with its content. Deleting without looking at the result would lose that
    // file.
    QVERIFY(!m_dir->exists(QStringLiteral("t/top/a.txt")));
    QCOMPARE(m_dir->read(QStringLiteral("t/top/blocked")), QByteArray("keep me"));
    QCOMPARE(m_dir->read(QStringLiteral("t/top/sub/deep.txt")), QByteArray("d"));
    // The file from the sub-folder must not turn up in the target, which shows that the copy does
    // not go down into folders.
    QVERIFY(!m_dir->exists(QStringLiteral("t/deep.txt")));
    // Copying a folder onto itself keeps every file.
    copyFolderFiles(m_dir->file(QStringLiteral("t/")), m_dir->file(QStringLiteral("t")));
    QCOMPARE(m_dir->read(QStringLiteral("t/a.txt")), QByteArray("a"));
}

// Five downloads run at a time and the rest wait. Seven stalled items fill all places and leave
// two waiting, and because no transfer ends by itself the lists can be compared exactly.
void tst_downloadmanage::fiveAtOnceQueueInIdOrder()
{
    EngineKit kit;
    // Shuffled on purpose. The last two asked for are q05 and then q04, so a queue in order of
    // asking would differ from one in order of id.
    const QStringList order = {"q07", "q03", "q01", "q06", "q02", "q05", "q04"};
    QMap<QString, RESOURCES_INFO> records;
    for (int i = 0; i < order.size(); ++i) {
        const QString path = blob(20001 + i);
        QVERIFY(stall(path));
        records.insert(order.at(i), resource(order.at(i), QStringLiteral("T") + order.at(i), url(path)));
    }
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(kit.engine->beginResourceDownload(records.value(order.at(i)), QStringLiteral("resource")), i < 5);
    // Both lists come back sorted by id, not in the order in which the downloads were started.
    QCOMPARE(kit.engine->runningIds(), (QStringList{"q01", "q02", "q03", "q06", "q07"}));
    QCOMPARE(kit.engine->waitingIds(), (QStringList{"q04", "q05"}));
    QCOMPARE(kit.count(QStringLiteral("beginRes:q05,false")), 1);
    // All seven items are announced to the list, the two waiting ones included. The count must
    // still be seven after the repeated requests below.
    QCOMPARE(kit.withPrefix(QStringLiteral("info:")).size(), 7);

    // Asking again for items on their way lists them again and starts nothing.
    QVERIFY(QTest::qWaitFor([&] { return m_cloud->log(QStringLiteral("files")).size() == 5; }, WaitMs));
    QVERIFY(!kit.engine->beginResourceDownload(records.value("q01"), QStringLiteral("resource")));
    QVERIFY(!kit.engine->beginResourceDownload(records.value("q05"), QStringLiteral("resource")));
    QCOMPARE(kit.withPrefix(QStringLiteral("info:")).size(), 7);
    QCOMPARE(kit.withPrefix(QStringLiteral("relisted:")), (QStringList{"relisted:q01", "relisted:q05"}));
    QCOMPARE(kit.engine->waitingIds(), (QStringList{"q04", "q05"}));

    // One of five ends: the smallest waiting id starts, not the first one queued.
    kit.engine->sltStopCurDownload(QStringLiteral("q03"));
    QCOMPARE(kit.engine->runningIds(), (QStringList{"q01", "q02", "q04", "q06", "q07"}));
    QCOMPARE(kit.engine->waitingIds(), QStringList{"q05"});
    // The general stop entry comes before the one for a stop by the user, so a receiver of the
    // second can rely on the first having happened.
    QVERIFY(kit.indexOf(QStringLiteral("stop:q03,")) < kit.indexOf(QStringLiteral("userStop:q03")));
    // q04 is at index 6 of the order, so its file is blob(20007). A logged request proves that the
    // transfer really started and was not just moved between two lists.
    QVERIFY(QTest::qWaitFor([&] { return fileLog(blob(20001 + order.indexOf("q04"))).size() == 1; }, WaitMs));
}

// Three ways to stop, run one after the other on the same engine, so each stage starts with what
// the previous one left. They differ in what survives: a stop by the user drops the record, a
// logout keeps the queue, and an account switch empties the queue but keeps the records.
void tst_downloadmanage::stopLogoutAndAccountSwitch()
{
    EngineKit kit;
    for (int i = 0; i < 6; ++i) {
        QVERIFY(stall(blob(21001 + i)));
        kit.engine->beginResourceDownload(resource(QStringLiteral("s%1").arg(i), QStringLiteral("t"), url(blob(21001 + i))),
                                          QStringLiteral("resource"));
    }
    // A waiting item stopped: it leaves the queue and nothing starts.
    kit.engine->sltStopCurDownload(QStringLiteral("s5"));
    QVERIFY(kit.engine->waitingIds().isEmpty());
    QCOMPARE(kit.engine->runningIds().size(), 5);
    QVERIFY(kit.trace.contains(QStringLiteral("stop:s5,")));
    QVERIFY(kit.trace.contains(QStringLiteral("userStop:s5")));
    // A later request for s5 therefore starts from nothing, unlike w4 at the end of this test,
    // whose record is kept.
    QVERIFY(!kit.engine->hasResourceRecord(QStringLiteral("s5")));

    // Logout: nothing runs, the previous user's queue stays and starts with the next end.
    QVERIFY(stall(blob(21010)));
    kit.engine->beginResourceDownload(resource(QStringLiteral("s9"), QStringLiteral("t"), url(blob(21010))),
                                      QStringLiteral("resource"));
    QCOMPARE(kit.engine->waitingIds(), QStringList{"s9"});
    // Taken before the logout, because s5 has already left one entry. An equal count afterwards
    // shows that a logout is not reported as a stop by the user.
    const int stops = kit.withPrefix(QStringLiteral("userStop:")).size();
    kit.engine->stopRunningDownloads();
    QVERIFY(kit.engine->runningIds().isEmpty());
    QCOMPARE(kit.withPrefix(QStringLiteral("userStop:")).size(), stops);
    QCOMPARE(kit.engine->waitingIds(), QStringList{"s9"});
    // This file is not stalled and no other download is running, so it starts at once and ends by
    // itself. Its end is what lets the waiting s9 start.
    QVERIFY(kit.engine->beginResourceDownload(resource(QStringLiteral("s8"), QStringLiteral("t"), url(blob(500))),
                                              QStringLiteral("resource")));
    QVERIFY(QTest::qWaitFor([&] { return kit.engine->isDownloading(QStringLiteral("s9")); }, WaitMs));

    // Account switch: every transfer and placeholder goes; the records stay.
    QVERIFY(stall(blob(21011)));
    // s9 is still stalled and holds one place. The items w0 to w3 take the other four, which
    // leaves w4 waiting when the switch comes.
    for (int i = 0; i < 5; ++i)
        kit.engine->beginResourceDownload(resource(QStringLiteral("w%1").arg(i), QStringLiteral("t"), url(blob(21011 + i))),
                                          QStringLiteral("resource"));
    QVERIFY(!kit.engine->waitingIds().isEmpty());
    kit.engine->stopAllTransfers();
    QVERIFY(kit.engine->runningIds().isEmpty());
    QVERIFY(kit.engine->waitingIds().isEmpty());
    QVERIFY(kit.engine->hasResourceRecord(QStringLiteral("w4")));
}

// Each row starts with 1000 bytes already on disk and asks for version 1.0. A stored 1.0 continues
// at byte 1000, a stored 0.9 fetches the whole file again, and a missing row continues as well. In
// all three cases exactly one row with 1.0 remains.
void tst_downloadmanage::resumeDecision_data()
{
    QTest::addColumn<QString>("storedVersion");   // empty: no row
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::newRow("same version resumes") << "1.0" << "bytes=1000-" << QStringList{"1.0"};
    QTest::newRow("other version restarts") << "0.9" << "" << QStringList{"1.0"};
    QTest::newRow("no row stores and resumes") << "" << "bytes=1000-" << QStringList{"1.0"};
}

void tst_downloadmanage::resumeDecision()
{
    QFETCH(QString, storedVersion);
    QFETCH(QString, range);
    QFETCH(QStringList, rowsAfter);
    const QString path = blob(22000);
    const QByteArray whole = m_cloud->request("GET", path).body;
    // The direct request above is logged like any other. Without this reset the log would already
    // hold an entry, and the wait for exactly one request would end before the engine had sent its
    // own.
    QVERIFY(m_cloud->reset());
    // The partial file has to carry the name the engine derives from the address. It holds bytes 0
    // to 999, so the next one needed is number 1000, hence "bytes=1000-".
    QVERIFY(m_dir->write(QStringLiteral("22000.bin"), whole.left(1000)));
    if (!storedVersion.isEmpty())
        execute(QStringLiteral("insert into INTERRUPT_FILE(FILE_ID,FILE_VERSION) values(?,?)"), {"app1", storedVersion});
    QVERIFY(stall(path));
    EngineKit kit;
    APPLICATION app = cloudApp(1);
    // Id and version are replaced to match the row inserted above, and the address to lead to the
    // prepared file.
    app.application_id = QStringLiteral("app1");
    app.application_number = QStringLiteral("1.0");
    app.application_zip = url(path);
    QVERIFY(kit.engine->beginAppDownload(app, true));
    QVERIFY(QTest::qWaitFor([&] { return fileLog(path).size() == 1; }, WaitMs));
    // A request without the header yields an empty string here, which is what the row for another
    // version expects.
    const QJsonObject headers = fileLog(path).at(0).toObject().value(QStringLiteral("headers")).toObject();
    QCOMPARE(headers.value(QStringLiteral("range")).toString(), range);
    QCOMPARE(column(QStringLiteral("select FILE_VERSION from INTERRUPT_FILE where FILE_ID=?"), {"app1"}), rowsAfter);
    QCOMPARE(kit.panel.pages, QList<int>{1});
    QVERIFY(kit.trace.contains(QStringLiteral("begin:app1,true")));
    // The application's folder exists as soon as the download has begun, long before there is
    // anything to unpack into it.
    QVERIFY(QFileInfo(m_dir->file(app.application_name)).isDir());
    kit.engine->sltStopCurDownload(QStringLiteral("app1"));
}

// A row in the desktop list is enough to end the request. The caller gets the finished signal
// without any transfer, so it must not conclude from that signal that something was fetched.
void tst_downloadmanage::applicationOnTheDesktopIsNotFetched()
{
    EngineKit kit;
    const APPLICATION app = cloudApp(1);
    // The row belongs to "someone", yet the application counts as present for the user of the kit.
    execute(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,REC_FLAG) values(?,?,?)"),
            {app.application_id, "someone", "1"});
    // Left over from an earlier failed install. It has to be deleted by the request, since the
    // application is now on the desktop.
    dataBaseConn().addFailedInstall(app.application_id, QStringLiteral("x"), kit.panel.user.UserID);
    QVERIFY(!kit.engine->beginAppDownload(app, false));
    // The whole trace is compared, so an additional begin or info entry would make the test fail
    // too.
    QCOMPARE(kit.trace, (QStringList{"changeState:" + app.application_id + ",false", "finished:" + app.application_id}));
    QVERIFY(dataBaseConn().failedInstallPath(app.application_id).isEmpty());
    QVERIFY(m_cloud->log(QStringLiteral("files")).isEmpty());
}

// The first column names the member that receives the bad value. Empty or pathless addresses give
// no file name, and names with separators or ".." would lead out of the folder meant for them.
void tst_downloadmanage::refusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("empty address") << "zip" << "";
    QTest::newRow("address without path") << "zip" << "http://127.0.0.1";
    QTest::newRow("name with a separator") << "name" << "a/b";
    QTest::newRow("name ..") << "name" << "..";
    QTest::newRow("package name with a separator") << "package" << "../setup.exe";
    QTest::newRow("resource id with a separator") << "resId" << "r/1";
    QTest::newRow("user code ..") << "userCode" << "..";
    QTest::newRow("resource without address") << "resUrl" << "";
}

void tst_downloadmanage::refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    EngineKit kit;
    // Four run and one waits: a refusal lets the waiting one start.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(stall(blob(23001 + i)));
        kit.engine->beginResourceDownload(resource(QStringLiteral("k%1").arg(i), QStringLiteral("t"), url(blob(23001 + i))),
                                          QStringLiteral("resource"));
    }
    QVERIFY(stall(blob(23010)));
    // Only four downloads run, so a place is free, but queueSyncResource just adds to the queue.
    // The item needs some later event to start it, and here that is the refusal.
    kit.engine->queueSyncResource(resource(QStringLiteral("k9"), QStringLiteral("t"), url(blob(23010))));
    QCOMPARE(kit.engine->waitingIds(), QStringList{"k9"});
    // After this the first stop entry in the trace can only come from the refused item.
    kit.trace.clear();

    QString id;
    bool started = true;
    // "resId" and "resUrl" share the prefix, while "userCode" is tested through a resource because
    // the user's code is part of a resource path.
    if (field.startsWith(QLatin1String("res")) || field == QLatin1String("userCode")) {
        RESOURCES_INFO res = resource(QStringLiteral("r1"), QStringLiteral("t"), url(blob(300)));
        if (field == QLatin1String("resId"))
            res.id = value;
        if (field == QLatin1String("resUrl"))
            res.main_url = value;
        // Changed on the panel and not in the record, so it also applies to k9 when its turn
        // comes. The four running items were started under the old code.
        if (field == QLatin1String("userCode"))
            kit.panel.user.UserCode = value;
        id = res.id;
        started = kit.engine->beginResourceDownload(res, QStringLiteral("resource"));
    } else {
        APPLICATION app = cloudApp(3);
        if (field == QLatin1String("zip"))
            app.application_zip = value;
        if (field == QLatin1String("name"))
            app.application_name = value;
        if (field == QLatin1String("package"))
            app.application_anzhuangbao_name = value;
        id = app.application_id;
        started = kit.engine->beginAppDownload(app, false);
    }
    QVERIFY(!started);
    QVERIFY(!kit.engine->isDownloading(id));
    // All refusals give the same reason text, whichever field was bad. value(0) returns an empty
    // string when there is no entry, so a missing one fails the comparison without a crash.
    QCOMPARE(kit.withPrefix(QStringLiteral("stop:")).value(0), "stop:" + id + ",address is null");
    QVERIFY(kit.indexOf("stop:" + id + ",address is null") < kit.indexOf("finished:" + id));
    // The waiting item starts, unless it is refused in its turn (the user's folder).
    QCOMPARE(kit.engine->isDownloading(QStringLiteral("k9")), field != QLatin1String("userCode"));
    // With a bad user code r1 is refused first and then k9, which makes two prompts. In the other
    // rows k9 starts normally and only r1 causes one.
    QCOMPARE(m_prompts, field == QLatin1String("userCode") ? 2 : 1);
    // Creating the folder before checking the name "a/b" would have left a folder "a" behind.
    QVERIFY(!QFileInfo::exists(m_dir->file(QStringLiteral("a"))));
}

// Two applications with the same archive address would write to the same local file. The second
// has to wait although four places are free, and it starts once the first has let go of the file.
void tst_downloadmanage::sameTargetWaits()
{
    EngineKit kit;
    const QString path = blob(24000);
    QVERIFY(stall(path));
    APPLICATION first = cloudApp(1);
    first.application_zip = url(path);
    APPLICATION second = cloudApp(5);
    second.application_zip = url(path);
    QVERIFY(kit.engine->beginAppDownload(first, false));
    QVERIFY(!kit.engine->beginAppDownload(second, false));
    QCOMPARE(kit.engine->waitingIds(), QStringList{second.application_id});
    QVERIFY(kit.trace.contains("begin:" + second.application_id + ",false"));
    kit.engine->sltStopCurDownload(first.application_id);
    QVERIFY(kit.engine->isDownloading(second.application_id));
    kit.engine->sltStopCurDownload(second.application_id);
}

// The queue functions may be called from any thread, while the queue itself is changed in the
// engine's own thread. The second half checks that an item already running is not put in the queue
// again.
void tst_downloadmanage::queueFromAnotherThread()
{
    EngineKit kit;
    const APPLICATION app = cloudApp(1);
    const RESOURCES_INFO res = resource(QStringLiteral("r5"), QStringLiteral("t"), url(blob(100)));
    std::unique_ptr<QThread> worker(QThread::create([&] {
        kit.engine->queueSyncApp(app);
        kit.engine->queueSyncResource(res);
    }));
    worker->start();
    // This blocks the main thread without running its event loop. Queue calls that waited for the
    // main thread to answer would never return, and the wait would time out.
    QVERIFY(worker->wait(WaitMs));
    // qWaitFor runs the event loop, which gives calls handed over by the worker the chance to be
    // carried out.
    QVERIFY(QTest::qWaitFor([&] { return kit.engine->waitingIds().size() == 2; }, WaitMs));
    QVERIFY(kit.trace.contains("begin:" + app.application_id + ",false"));
    QVERIFY(kit.trace.contains(QStringLiteral("beginRes:r5,false")));
    // A running application is not queued again; a running resource is still announced.
    kit.engine->removeWaiting(QStringLiteral("r5"));
    kit.engine->removeWaiting(app.application_id);
    QVERIFY(stall(blob(24100)));
    QVERIFY(kit.engine->beginResourceDownload(resource(QStringLiteral("r6"), QStringLiteral("t"), url(blob(24100))),
                                              QStringLiteral("resource")));
    kit.trace.clear();
    kit.engine->queueSyncResource(resource(QStringLiteral("r6"), QStringLiteral("t"), url(blob(24100))));
    // The running r6 is announced and listed again, but there is no info entry, which would have
    // created a second line for it.
    QCOMPARE(kit.trace, (QStringList{"beginRes:r6,false", "relisted:r6"}));
    QVERIFY(kit.engine->waitingIds().isEmpty());
}

// An application of kind "3" comes as an archive and a package, and both are only unpacked. The
// test follows the complete run: the order of the signals, the resulting folder, and the removal
// of everything temporary.
void tst_downloadmanage::twoPartsKind3MovesUp()
{
    EngineKit kit;
    const APPLICATION app = cloudApp(0);
    QCOMPARE(app.application_Installation_package, QStringLiteral("3"));
    QVERIFY(kit.engine->beginAppDownload(app, false));
    const QString id = app.application_id;
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("finished:" + id); }, WaitMs));
    const int extract = kit.indexOf("extract:" + id);
    QVERIFY(extract >= 0);
    // The checks chain the order extract, downldOver, appOver, finished. indexOf finds the first
    // entry, so each link compares first occurrences.
    QVERIFY(extract < kit.indexOf("downldOver:" + id + ",app00.exe,0"));
    QVERIFY(kit.indexOf("downldOver:" + id + ",app00.exe,0") < kit.indexOf("appOver:" + id));
    QVERIFY(kit.indexOf("appOver:" + id) < kit.indexOf("finished:" + id));
    QCOMPARE(kit.count("installError:" + id), 0);
    // The archive's top folder moved up; its sub-folder stayed below it.
    const QString folder = app.application_name + QLatin1Char('/');
    QVERIFY(m_dir->exists(folder + QStringLiteral("readme.txt")));
    QVERIFY(m_dir->exists(folder + QStringLiteral("app00.exe")));
    // "pkg00" was the top folder of the archive. Its files have moved up one level, but "data"
    // still lies below it, because only files are moved and not folders.
    QVERIFY(m_dir->exists(folder + QStringLiteral("pkg00/data/info.txt")));
    QVERIFY(!m_dir->exists(folder + QStringLiteral("pkg00/readme.txt")));
    // Both downloaded files are deleted after success. When unpacking fails the package is kept,
    // see brokenArchiveFailsTheApplication.
    QVERIFY(!m_dir->exists(QStringLiteral("res.zip")));
    QVERIFY(!m_dir->exists(app.application_anzhuangbao_name));
    QVERIFY(m_dir->exists(QStringLiteral("bin/app00.exe")));
    QVERIFY(!kit.engine->isDownloading(id));
    QVERIFY(!kit.engine->hasAppRecord(id));
    // The package fetch reported progress; the archive fetch did not.
    const QJsonArray log = m_cloud->log(QStringLiteral("files"));
    // One request for the archive and one for the package. A third would mean that something was
    // fetched twice.
    QCOMPARE(log.size(), 2);
}

// The exit code does not decide whether an install succeeded. Row 11 exits with 0 and counts as
// failed because no value was written; row 15 exits with 3 and counts as installed because the
// expected value is there.
void tst_downloadmanage::installers_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("installed");
    QTest::newRow("writes the value, exit 0") << 3 << true;
    QTest::newRow("writes demo") << 7 << false;
    QTest::newRow("writes nothing, exit 0") << 11 << false;
    QTest::newRow("writes the value, exit 3") << 15 << true;
}

// For kind "2" the package is a program that has to be run. The test compares everything success
// and failure leave differently: the signal, the failure row, the package file, the list of
// installing applications and the process entry.
void tst_downloadmanage::installers()
{
    QFETCH(int, n);
    QFETCH(bool, installed);
    EngineKit kit;
    const APPLICATION app = cloudApp(n);
    QCOMPARE(app.application_Installation_package, QStringLiteral("2"));
    const QString id = app.application_id;
    QVERIFY(kit.engine->beginAppDownload(app, false));
    // Waits for either outcome, so that a wrong one fails at once in the comparison below and not
    // after the full waiting time.
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("appOver:" + id) || kit.trace.contains("installError:" + id); },
                            WaitMs));
    QCOMPARE(kit.count("appOver:" + id), installed ? 1 : 0);
    QCOMPARE(kit.count("installError:" + id), installed ? 0 : 1);
    // The transfer ended before the installer ran.
    QVERIFY(kit.indexOf("extract:" + id) < kit.indexOf("finished:" + id));
    // The finished entry must not be the last one, since the installer's result follows it. A
    // receiver of finished can therefore not assume that the application is installed.
    QVERIFY(kit.indexOf("finished:" + id) < kit.trace.size() - 1);
    QVERIFY(!kit.engine->isDownloading(id));
    // After a failure the path is stored and the package stays on disk, so the installer can still
    // be found. After success neither is left.
    QCOMPARE(dataBaseConn().failedInstallPath(id).isEmpty(), installed);
    QCOMPARE(m_dir->exists(app.application_anzhuangbao_name), !installed);
    bool listed = false;
    for (const APPLICATION &a : kit.installers.installingApps)
        listed = listed || a.application_id == id;
    QCOMPARE(listed, !installed);
    QCOMPARE(kit.installers.process(id) == nullptr, installed);

    // A second download for the same user adds no second row.
    if (!installed) {
        // Without this the wait below would be satisfied by the error entry of the first run.
        kit.trace.clear();
        QVERIFY(kit.engine->beginAppDownload(app, false));
        QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("installError:" + id); }, WaitMs));
        QCOMPARE(column(QStringLiteral("select FILE_PATH from INSTALL_FAILED_PATH where FILE_ID=?"), {id}),
                 QStringList{m_dir->file(app.application_anzhuangbao_name)});
    }
}

// The end of one installer must be judged by its own application. First two downloads run one
// after the other, then two scripts overlap in time, and both times one succeeds and the other
// fails.
void tst_downloadmanage::twoInstallersEachMatched()
{
    EngineKit kit;
    // Both archives are named res.zip: the second waits until the first is unpacked.
    const APPLICATION good = cloudApp(3);
    const APPLICATION bad = cloudApp(11);
    QVERIFY(kit.engine->beginAppDownload(good, false));
    QVERIFY(!kit.engine->beginAppDownload(bad, false));
    QVERIFY(QTest::qWaitFor([&] { return kit.withPrefix(QStringLiteral("appOver:")).size()
                                         + kit.withPrefix(QStringLiteral("installError:")).size() == 2; },
                            WaitMs));
    QCOMPARE(kit.withPrefix(QStringLiteral("appOver:")), QStringList{"appOver:" + good.application_id});
    QCOMPARE(kit.withPrefix(QStringLiteral("installError:")), QStringList{"installError:" + bad.application_id});
    QCOMPARE(kit.withPrefix(QStringLiteral("downldOver:")).size(), 1);
    // The success mark is a key named after the application that holds a value of the same name.
    const RegistryStore key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\") + good.application_name);
    QVERIFY(key.childKeys().contains(good.application_name));

    // Two installers at once: the quick one's end looks at its own application only.
    kit.trace.clear();
    // Sleeps for a second, so the quick script ends while this one is still running and its value
    // is not yet written. An engine that checked all installing applications at that moment would
    // report this one as failed.
    QVERIFY(m_dir->write(QStringLiteral("slow.sh"),
                         "#!/bin/sh\nsleep 1\nkova-reg set 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Slow' Slow 1\n"));
    // The value is written as "quick", but the application is called "Quick". That does not count
    // as installed, so upper and lower case matter in this comparison.
    QVERIFY(m_dir->write(QStringLiteral("quick.sh"),
                         "#!/bin/sh\nkova-reg set 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Quick' quick 1\n"));
    for (const QString &name : {QStringLiteral("Slow"), QStringLiteral("Quick")}) {
        APPLICATION app;
        app.clear();
        app.application_id = name.toLower();
        app.application_name = name;
        kit.installers.addInstallingApp(app);
        // The path is passed in quotes, as a command line, so that spaces in the test folder's
        // path do not split it.
        kit.engine->startInstaller(app.application_id,
                                   QLatin1Char('"') + m_dir->file(name.toLower() + QStringLiteral(".sh")) + QLatin1Char('"'));
    }
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.size() >= 2; }, WaitMs));
    // Leaves time for a surplus entry to arrive, which the exact comparison of the trace would
    // then reveal.
    QTest::qWait(100);
    QCOMPARE(kit.trace, (QStringList{"installError:quick", "appOver:slow"}));
    // A successful installer loses its process entry and a failed one keeps it, the same rule that
    // installers() checks.
    QVERIFY(!kit.installers.process(QStringLiteral("slow")));
    QVERIFY(kit.installers.process(QStringLiteral("quick")));
}

void tst_downloadmanage::installerNotWholeOrNotStartable()
{
    EngineKit kit;
    // A byte count that does not match: the installer never runs.
    APPLICATION app = cloudApp(3);
    // The record now claims 12 bytes, which the package does not have, so the engine must treat it
    // as incomplete.
    app.application_anzhuangbao_size = QStringLiteral("12");
    QVERIFY(kit.engine->beginAppDownload(app, false));
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("installError:" + app.application_id); }, WaitMs));
    // The installer of this application would write the key, as its row in installers_data says.
    // The missing key proves that it was not run.
    QVERIFY(!RegistryStore(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\") + app.application_name).exists());

    // A program that cannot start ends in an error, not "installing" for ever.
    QVERIFY(m_dir->write(QStringLiteral("broken.sh"), "#!/nonexistent/interpreter\n"));
    // The script exists but its interpreter does not, so the failure happens when the process is
    // started and there is no exit to wait for. The engine has to report this case separately.
    APPLICATION broken;
    broken.clear();
    broken.application_id = QStringLiteral("b1");
    broken.application_name = QStringLiteral("broken");
    kit.installers.addInstallingApp(broken);
    kit.engine->startInstaller(QStringLiteral("b1"), QLatin1Char('"') + m_dir->file(QStringLiteral("broken.sh")) + QLatin1Char('"'));
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains(QStringLiteral("installError:b1")); }, WaitMs));
    QVERIFY(kit.installers.process(QStringLiteral("b1")));
}

// Unpacking can fail at the package or already at the first archive. Both end with one error and
// the finished signal, so the item does not stay in the running list.
void tst_downloadmanage::brokenArchiveFailsTheApplication()
{
    EngineKit kit;
    // A kind "3" package that is no archive: the failure keeps the package.
    APPLICATION app = cloudApp(1);
    app.application_anzhuangbao_url = url(blob(600));
    app.application_anzhuangbao_name = QStringLiteral("600.bin");
    const QString id = app.application_id;
    QVERIFY(kit.engine->beginAppDownload(app, false));
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("finished:" + id); }, WaitMs));
    QCOMPARE(kit.count("installError:" + id), 1);
    QCOMPARE(kit.count("appOver:" + id), 0);
    QVERIFY(m_dir->exists(QStringLiteral("600.bin")));
    QVERIFY(!kit.engine->isDownloading(id));

    // A first part that is no archive fails before the package is fetched.
    kit.trace.clear();
    APPLICATION second = cloudApp(5);
    second.application_zip = url(blob(601));
    QVERIFY(kit.engine->beginAppDownload(second, false));
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("finished:" + second.application_id); }, WaitMs));
    QCOMPARE(kit.count("installError:" + second.application_id), 1);
    // Cutting off the server address leaves the path as the log records it. No entry there means
    // that the run ended before the package was asked for.
    QVERIFY(fileLog(second.application_anzhuangbao_url.mid(m_cloud->url().size())).isEmpty());
}

// Fetching the files of an application again must restore its folder without running the
// installer. The state is built by hand because beginAppDownload would take the usual route, which
// ends in the installer for this package kind.
void tst_downloadmanage::refetchRunsNoInstaller()
{
    EngineKit kit;
    const APPLICATION app = cloudApp(3);   // an installer package, never run here
    const QString id = app.application_id;
    // The record has to be known and the downloader registered under the same id before the
    // transfer starts, because the slot that handles its end is given only the file and the id.
    kit.engine->rememberApp(app);
    kit.engine->addRunningDownloader(id);
    NetDLFiles *files = kit.engine->runningDownloader(id);
    // The queued connection lets the downloader return from its signal before the engine handles
    // the end and takes it off the running list. With the engine as context the connection also
    // ends when the engine does.
    QObject::connect(files, &NetDLFiles::sigDownloadOver, kit.engine.get(),
                     [&](QString file, QString itemId, QString) { kit.engine->sltDownloadAppOver2(file, itemId); },
                     Qt::QueuedConnection);
    QVERIFY(files->startDownload(app.application_zip, true, m_dir->file(QStringLiteral("res.zip")), id, QString(), false));
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("finished:" + id); }, WaitMs));
    // The three lists are joined in a fixed order, so this comparison shows only that each entry
    // occurs once. The order in time is checked by the two lines after it.
    QCOMPARE(kit.withPrefix(QStringLiteral("extract:")) + kit.withPrefix(QStringLiteral("appOver:"))
                 + kit.withPrefix(QStringLiteral("finished:")),
             (QStringList{"extract:" + id, "appOver:" + id, "finished:" + id}));
    QVERIFY(kit.indexOf("extract:" + id) < kit.indexOf("appOver:" + id));
    QVERIFY(kit.indexOf("appOver:" + id) < kit.indexOf("finished:" + id));
    QVERIFY(!kit.installers.process(id));
    QVERIFY(!kit.engine->isDownloading(id));
    QVERIFY(m_dir->exists(app.application_name + QStringLiteral("/app03.exe")));
}

// The handwriting package has its own entry point but shares the queue and its five places with
// the resources. It is neither reported as an application nor announced a second time when the
// queue starts it.
void tst_downloadmanage::handwritingPackageListedQueuedAndUnpacked()
{
    {
        // The inner block ends the life of the settings object, which writes the value to disk
        // before the engine is created and can read it.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("HandwritingPackageServer"), m_cloud->host());
    }
    EngineKit kit;
    // Five stalled transfers take all places, so the package has to wait and its path through the
    // queue can be observed.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(stall(blob(25001 + i)));
        kit.engine->beginResourceDownload(resource(QStringLiteral("h%1").arg(i), QStringLiteral("t"), url(blob(25001 + i))),
                                          QStringLiteral("resource"));
    }
    QVERIFY(!kit.engine->downloadHandwritingPackage());
    const QString id = DownloadManage::HandwritingId;
    QVERIFY(kit.trace.contains("info:TEACHERCHINESE_INFO," + id + ",手写识别数据包,130MB"));
    QVERIFY(kit.trace.contains("beginRes:" + id + ",false"));
    QCOMPARE(kit.engine->waitingIds(), QStringList{id});
    // The page is switched when the package is asked for, although it is only waiting at that
    // point.
    QCOMPARE(kit.panel.pages, QList<int>{1});
    // The queue starts it once a place is free.
    kit.engine->sltStopCurDownload(QStringLiteral("h0"));
    QVERIFY(kit.engine->isDownloading(id));
    QVERIFY(QTest::qWaitFor([&] { return kit.panel.handwritingSettled == 1; }, WaitMs));
    QVERIFY(kit.trace.contains("finished:" + id));
    QVERIFY(m_dir->exists(QStringLiteral("teachchinese/readme.txt")));
    QVERIFY(!m_dir->exists(QStringLiteral("teachchinese.zip")));
    QCOMPARE(kit.withPrefix(QStringLiteral("appOver:")).size(), 0);
    QCOMPARE(m_prompts, 0);
    // Counted at the very end: being started from the queue must not have added a second line to
    // the list.
    QCOMPARE(kit.withPrefix(QStringLiteral("info:TEACHERCHINESE_INFO")).size(), 1);
}

void tst_downloadmanage::finishedResources_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("thumb");        // cloud path; "-" an address without a path
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("file");         // expected resource file below kovaResource/T10002/resource/
    QTest::addColumn<QString>("image");        // expected image_path below the same folder, or empty
    QTest::addColumn<QString>("sizeText");
    // The image name is the id followed by the last part of the thumbnail address, "r0902" and
    // "r0902.png", which gives "r0902r0902.png". 2048 bytes are shown as "2K".
    QTest::newRow("with a thumbnail") << "r0902" << "看图说话" << "/files/res/r0902.doc" << "/files/thumbs/r0902.png"
                                      << "2048" << "r0902看图说话.doc" << "r0902r0902.png" << "2K";
    // The size "abc" is not a number and is treated as 0. The blank in the title is kept, as it is
    // not among the nine characters removed.
    QTest::newRow("nine characters, no thumbnail") << "r0901" << "课件 a?b/c\\d:e*f\"g<h>i|j" << "/files/res/r0901.mp4"
                                                   << "" << "abc" << "r0901课件 abcdefghij.mp4" << "" << formatFileSize(0);
    // Without a thumbnail a picture serves as its own image, so both paths name the same file.
    QTest::newRow("a picture without thumbnail") << "r0004" << "春天的图画" << "/files/res/r0004.png" << ""
                                                 << "1048576" << "r0004春天的图画.png" << "r0004春天的图画.png" << "1M";
    // The thumbnail address has no path and cannot be fetched. The resource must still finish,
    // with an empty image path and without a prompt.
    QTest::newRow("unusable thumbnail address") << "r0902" << "看图说话" << "/files/res/r0902.doc" << "-"
                                                << "10" << "r0902看图说话.doc" << "" << "10B";
}

// Follows a resource from the request to its row in LOCAL_RESOURCES. The stored file is compared
// byte by byte with what the cloud serves.
void tst_downloadmanage::finishedResources()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, path);
    QFETCH(QString, thumb);
    QFETCH(QString, size);
    QFETCH(QString, file);
    QFETCH(QString, image);
    QFETCH(QString, sizeText);
    EngineKit kit;
    const QString thumbUrl = thumb == QLatin1String("-") ? m_cloud->url() : thumb.isEmpty() ? QString() : url(thumb);
    RESOURCES_INFO res = resource(id, title, url(path), thumbUrl);
    res.main_size = size;
    QVERIFY(kit.engine->beginResourceDownload(res, QStringLiteral("resource")));
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains("finished:" + id); }, WaitMs));
    QVERIFY(kit.indexOf("resOver:" + id) < kit.indexOf("finished:" + id));
    QCOMPARE(m_prompts, 0);
    const QString folder = m_dir->file(QStringLiteral("kovaResource/T10002/resource/"));
    const QByteArray served = m_cloud->request("GET", path).body;
    QFile stored(folder + file);
    QVERIFY2(stored.open(QIODevice::ReadOnly), qPrintable(stored.fileName()));
    QCOMPARE(stored.readAll(), served);
    // The entries stand in the order of the columns selected below; change both together. The
    // title is stored as it was given, and only the file name has the special characters removed.
    const QStringList row = {id, title, image.isEmpty() ? QString() : folder + image, folder + file, "content",
                             "10002", "tag", sizeText, "resource"};
    // Kept in a variable of its own because the query works on its database and must not outlive
    // it.
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    QVERIFY(query.exec(QStringLiteral("select resource_id,resource_title,image_path,resource_path,introduction,"
                                      "user_name,keyword,resource_size,resource_type from LOCAL_RESOURCES")));
    QVERIFY(query.next());
    for (int i = 0; i < row.size(); ++i)
        QCOMPARE(query.value(i).toString(), row.at(i));
    // Exactly one row may exist, so a second next() has to fail.
    QVERIFY(!query.next());
    // The row that allows a transfer to be resumed is deleted once the file is complete.
    QVERIFY(column(QStringLiteral("select FILE_ID from INTERRUPT_FILE")).isEmpty());
    // Reports to the cloud may still be on their way when finished is signalled, so the log can be
    // read only after this wait.
    kit.engine->waitForCloudReports();
    QCOMPARE(m_cloud->log(QStringLiteral("countResAndApp")).size(), 1);
    QVERIFY(!kit.engine->isDownloading(id));
    QVERIFY(!kit.engine->hasResourceRecord(id));
}

// A finished "video" refreshes the list if it shows that kind or all resources. The refresh is
// made for the kind on show, so the second row expects "allRes" and not "video".
void tst_downloadmanage::resourceListRefresh_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("refreshed");
    QTest::newRow("the same kind") << "video" << QStringList{"video"};
    QTest::newRow("all resources") << "allRes" << QStringList{"allRes"};
    QTest::newRow("another kind") << "lab" << QStringList{};
}

void tst_downloadmanage::resourceListRefresh()
{
    QFETCH(QString, shown);
    QFETCH(QStringList, refreshed);
    EngineKit kit;
    kit.panel.listKind = shown;
    QVERIFY(kit.engine->beginResourceDownload(resource(QStringLiteral("123"), QStringLiteral("a:b"), url(QStringLiteral("/files/res/lesson.mp4"))),
                                              QStringLiteral("video")));
    QVERIFY(QTest::qWaitFor([&] { return kit.trace.contains(QStringLiteral("finished:123")); }, WaitMs));
    QCOMPARE(kit.panel.refreshed, refreshed);
    // The file is stored in all three rows; only the refresh depends on what is on show.
    QVERIFY(m_dir->exists(QStringLiteral("kovaResource/T10002/video/123ab.mp4")));
}

// Several downloads may fail while a message is still open, and the user should see just one box.
// Both items must nevertheless be stopped, reported to the cloud and kept for resuming.
void tst_downloadmanage::oneBoxForTwoFailures()
{
    EngineKit kit;
    for (const QString &path : {blob(26001), blob(26002)})
        QVERIFY(m_cloud->setFileFault(path, QStringLiteral("status"), QUrlQuery(QStringLiteral("status=404"))));
    // The box stays open until the second failure has been handled beside it.
    QStringList texts;
    PromptService::setResponder([&](const PromptRequest &request) {
        texts << request.text;
        // Runs the event loop inside the open box, as a real dialog would, so the second failure
        // arrives while the first box is still up. Returning at once would close it too early to
        // test this.
        QTest::qWaitFor([&] { return kit.withPrefix(QStringLiteral("userStop:")).size() == 2; }, WaitMs);
        return QVariant(0);
    });
    kit.engine->beginResourceDownload(resource(QStringLiteral("e1"), QStringLiteral("first"), url(blob(26001))), QStringLiteral("resource"));
    kit.engine->beginResourceDownload(resource(QStringLiteral("e2"), QStringLiteral("second"), url(blob(26002))), QStringLiteral("resource"));
    // Both conditions are needed: the second stop happens while the box is open, so the count
    // alone would be reached before the first failure has been dealt with.
    QVERIFY(QTest::qWaitFor([&] { return kit.withPrefix(QStringLiteral("userStop:")).size() == 2 && !kit.engine->openFailureBox(); },
                            WaitMs));
    // Gives a wrongly queued second box time to appear before the texts are counted.
    QTest::qWait(50);
    QCOMPARE(texts.size(), 1);
    QVERIFY(texts.first().contains(QStringLiteral("Download failed")));
    QVERIFY(kit.engine->runningIds().isEmpty());
    QCOMPARE(m_cloud->log(QStringLiteral("updateSyncRes")).size(), 2);
    // The partial state stays for a later resume.
    QCOMPARE(column(QStringLiteral("select FILE_ID from INTERRUPT_FILE order by FILE_ID")), (QStringList{"e1", "e2"}));
}

// With the update flag set, a failed download closes the board after the message. The single
// prompt shows that the user is still told first or alongside, not passed over.
void tst_downloadmanage::failureWithUpdateFlagClosesTheBoard()
{
    EngineKit kit;
    QVERIFY(m_cloud->setFileFault(blob(26100), QStringLiteral("status"), QUrlQuery(QStringLiteral("status=500"))));
    kit.engine->setUpdateFlag(true);
    kit.engine->beginResourceDownload(resource(QStringLiteral("u1"), QStringLiteral("x"), url(blob(26100))), QStringLiteral("resource"));
    QVERIFY(QTest::qWaitFor([&] { return kit.panel.boardCloses == 1; }, WaitMs));
    QCOMPARE(m_prompts, 1);
}

// "listed" means that the item is among the panel's pending ones, and "done" is the value passed
// on to the engine. Whether the sync window is open decides which side keeps the books.
void tst_downloadmanage::settling_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("done");
    QTest::newRow("closed, last pending") << false << true << false;
    QTest::newRow("closed, not pending") << false << false << false;
    QTest::newRow("open, pending, done") << true << true << true;
    QTest::newRow("open, pending, finished") << true << true << false;
    QTest::newRow("open, not pending") << true << false << true;
}

// Settles one application and one resource. With the window open the engine passes the result to
// it and leaves the panel's list alone; with the window closed it clears the panel's own lists and
// maps.
void tst_downloadmanage::settling()
{
    QFETCH(bool, windowOpen);
    QFETCH(bool, listed);
    QFETCH(bool, done);
    EngineKit kit;
    APPLICATION app;
    app.clear();
    app.application_id = QStringLiteral("a1");
    const RESOURCES_INFO res = resource(QStringLiteral("r1"), QStringLiteral("t"), QString());
    // A pending item stands both in a list and in a map under its id, and both have to be cleared
    // later.
    if (listed) {
        kit.panel.syncApps << app;
        kit.panel.appMap.insert(app.application_id, app);
        kit.panel.syncRes << res;
        kit.panel.resMap.insert(res.id, res);
    }
    if (windowOpen)
        kit.panel.openSyncWindow();
    kit.engine->finishSyncApp(app, done);
    kit.engine->finishSyncApp(app, done);   // a second settling records the application once
    kit.engine->settleSyncResource(res, done);
    const QString flag = done ? QStringLiteral(",true") : QStringLiteral(",false");
    if (windowOpen) {
        // A stopped or refused application leaves the window's run again; a finished one
        // is done, and with nothing else pending the window's run ends.
        QVERIFY(kit.panel.syncWindow->appRecordMap().isEmpty());
        QCOMPARE(kit.panel.syncWindow->doneAppMap().keys(), listed && !done ? QStringList{"a1"} : QStringList{});
        // Settling twice sends the removal twice, but the window's done map above still holds the
        // application only once. Items that were not pending cause no removal at all.
        QCOMPARE(kit.withPrefix(QStringLiteral("removeAppDownList:")),
                 (listed ? QStringList{"removeAppDownList:a1" + flag, "removeAppDownList:a1" + flag} : QStringList{}));
        // The panel writes its entries with a colon, so ",true" becomes ":true" and the expected
        // text is "r1:true". The copy is needed because replace() changes the string it is called
        // on.
        QCOMPARE(kit.panel.finishedRes, (listed ? QStringList{"r1" + QString(flag).replace(',', ':')} : QStringList{}));
        QVERIFY(!kit.panel.syncWindow->isSyncingRes(res.id));
        // The panel's list keeps its entry while the window is open, in contrast to the closed
        // case below.
        QCOMPARE(kit.panel.syncApps.size(), listed ? 1 : 0);
        QVERIFY(!kit.panel.appsSettled);
    } else {
        QVERIFY(kit.panel.syncApps.isEmpty());
        QVERIFY(kit.panel.appMap.isEmpty());
        QVERIFY(kit.panel.syncRes.isEmpty());
        QVERIFY(kit.panel.resMap.isEmpty());
        // The settled flags are set only when the last pending item goes. A list that was empty
        // from the start does not count as settled.
        QCOMPARE(kit.panel.appsSettled, listed);
        QCOMPARE(kit.panel.resSettled, listed);
        QCOMPARE(kit.withPrefix(QStringLiteral("removeRes:")), listed ? QStringList{"removeRes:r1"} : QStringList{});
    }
}

// A stopped item is reported to the cloud unless its id is still pending on the panel. p0 is
// pending and p1 is not, so only p1 may appear in the log.
void tst_downloadmanage::stoppedItemReportedUnlessListed()
{
    EngineKit kit;
    for (int i = 0; i < 2; ++i) {
        QVERIFY(stall(blob(27001 + i)));
        RESOURCES_INFO res = resource(QStringLiteral("p%1").arg(i), QStringLiteral("t"), url(blob(27001 + i)));
        res.isLab = QStringLiteral("1");
        kit.engine->beginResourceDownload(res, QStringLiteral("lab"));
    }
    kit.panel.pendingIds << QStringLiteral("p0");
    kit.panel.openSyncWindow();
    // Makes p1 part of the window's run, so stopping it also has to finish it there, which the
    // last check sees as "p1:true".
    kit.panel.syncWindow->sltGetResSysnc(resource(QStringLiteral("p1"), QString(), QString()));
    kit.engine->sltStopCurDownload(QStringLiteral("p0"));
    kit.engine->sltStopCurDownload(QStringLiteral("p1"));
    const QJsonArray reports = m_cloud->log(QStringLiteral("updateSyncRes"));
    // Read without waiting, so the report must have reached the cloud by the time the stop call
    // returns.
    QCOMPARE(reports.size(), 1);
    const QString body = QJsonDocument(reports.at(0).toObject()).toJson();
    QVERIFY2(body.contains(QStringLiteral("p1")) && body.contains(QStringLiteral("lab")), qPrintable(body));
    QCOMPARE(kit.panel.finishedRes, QStringList{"p1:true"});
}

// The class with Q_OBJECT is declared in a source file and not in a header, so the moc output has
// to be included after it. Without that include the test would not link.
KOVA_TEST_MAIN(tst_downloadmanage)
#include "tst_downloadmanage.moc"
