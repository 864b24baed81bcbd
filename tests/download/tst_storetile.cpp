// The store tile in a test window built as the store rows build it, with real clicks on
// "downBtn" and "cancleBtn", against localcloud.
#include "cloud/dataBaseConn.h"
#include "desktop/AppLaunch.h"
#include "desktop/ProcessManage.h"
#include "desktop/deskMsgBar.h"
#include "download/DownloadManageWidget.h"
#include "download/NetDLFiles.h"
#include "download/StoreTilePanel.h"
#include "main/Startup.h"
#include "platform/PromptService.h"
#include "tests/download/DownloadTestKit.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"
#include "tools/waitAppBar.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QJsonArray>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

using namespace DownloadTestKit;

namespace {
const int WaitMs = 30000;

// Stands in for the panel and writes down what a tile asks of it: charges, login hints, dropped
// updates, opened paths and tickets. Tests compare these lists. Charging still goes to localcloud,
// and launching does real work when realLaunch is set.
class FakeTilePanel : public StoreTilePanel
{
public:
    FakeTilePanel()
    {
        // The record is cleared before it is filled. The id must stay the one that tile() passes
        // and that the tests write into the database rows, or the tile would not find them.
        user.clear();
        user.UserID = QStringLiteral("10002");
        user.UserCode = QStringLiteral("T10002");
    }
    QWidget *tilePanelWidget() override { return &widget; }
    bool isLoggedIn() const override { return loggedIn; }
    USERINFO currentUserInfo() const override { return user; }
    QString messageBoxPicture() const override { return QStringLiteral(":/images/MsgBar.png"); }
    bool chargeScore(const QString &userId, const QString &action, const QString &id) override
    {
        // The answer is recorded before it is judged, so a refused charge is in the list as well.
        // An empty answer and the codes 1004, 1005 and 1007 count as refused; others, such as
        // 2002, let the download go on.
        const QString code = CloudApi::updateScore(userId, action, id);
        charges << action + "," + id + "," + code;
        return !code.isEmpty() && code != QLatin1String("1004") && code != QLatin1String("1005")
            && code != QLatin1String("1007");
    }
    void hint_and_show_login() override { ++loginHints; }
    void sltGetUpdateInfo(QString appId) override { droppedUpdates << appId; }
    void openLocalResource(QString path) override { opened << path; }
    void makeLaunchTicket(const QString &appId, const QString &program, const QString &folder) override
    {
        // The ticket request is recorded in both modes. The leading :: picks the free function of
        // the same name; without it the method would call itself without end.
        tickets << appId + "," + program;
        if (realLaunch)
            ::makeLaunchTicket(appId, program, folder);
    }
    QString readAppCommandFile(const QString &folder) override
    {
        return realLaunch ? ::readAppCommandFile(folder) : commandText;
    }

    // The parent of the message boxes: declinedUpdate finds the open box among the children of
    // this widget.
    QWidget widget;
    USERINFO user;
    bool loggedIn = true;
    QStringList charges;
    int loginHints = 0;
    QStringList droppedUpdates;
    QStringList opened;
    QStringList tickets;
    QString commandText;
    bool realLaunch = false;   // the panel's own ticket and command-file handling
};

// The store window as the tiles see it.
class TestStore : public QWidget, public StoreTileWindow
{
public:
    // The order of the tabs matters: index 1 is the updates tab that a compulsory update must
    // bring to the front.
    TestStore() { tabs.addTab(new QWidget, QStringLiteral("apps")), tabs.addTab(new QWidget, QStringLiteral("updates")); }
    StoreTilePanel *tilePanel() override { return &panel; }
    QList<APPLICATION> availableUpdates() const override { return updates; }
    // The interface asks for a changeable pointer from a const method, while the tabs are a plain
    // member here, hence the cast.
    QTabWidget *storeTabWidget() const override { return const_cast<QTabWidget *>(&tabs); }
    void sltGetAppUpdateInfo(QString appId) override
    {
        for (int i = 0; i < updates.size(); ++i) {
            if (updates.at(i).application_id == appId) {
                // Returns right after the removal, since the indexes behind it have shifted. An id
                // that is not in the list changes nothing.
                updates.removeAt(i);
                return;
            }
        }
    }
    FakeTilePanel panel;
    QTabWidget tabs;
    QList<APPLICATION> updates;
};

// Looks up one parameter in a log entry of localcloud, where "named" is an array of name and value
// pairs. With [["id","v0014"],["action","download_video"]] the name "id" gives "v0014". An unknown
// name gives a null string, which then fails the caller's comparison.
QString namedValue(const QJsonValue &entry, const QString &name)
{
    for (const QJsonValue &pair : entry.toObject().value(QStringLiteral("named")).toArray()) {
        if (pair.toArray().at(0).toString() == name)
            return pair.toArray().at(1).toString();
    }
    return QString();
}

// A failing statement is recorded with its text, but QVERIFY2 leaves just this helper and the test
// itself runs on.
void execute(const QString &statement, const QVariantList &values)
{
    QVERIFY2(dbExecute(statement, values), qPrintable(statement));
}
}

class tst_storetile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void resourceActionsTable_data();
    void resourceActionsTable();
    void launchPlans_data();
    void launchPlans();
    void paidResourceByClicks_data();
    void paidResourceByClicks();
    void videoChargedByItsVideoId();
    void notDownloadableOrNotLoggedIn();
    void progressAndEngineReactions();
    void cancelWaitingDownloadByClick();
    void storedResourceOpensOrIsOfferedAgain();
    void compulsoryUpdateInsteadOfOpening();
    void declinedUpdate_data();
    void declinedUpdate();
    void startWaitAndPoll();
    void launchFormsOfCloudApplications_data();
    void launchFormsOfCloudApplications();
    void deletedApplicationDownloadsWithoutPayment();
    void installerRunAgain();
    void tilesInTheirStates();
    void firstLooksDrawTheirPictures_data();
    void firstLooksDrawTheirPictures();

private:
    // The kinds are 0 application, 1 update, 2 recommended resource, 3 collected resource and 4
    // resource. The store is passed twice, as the window the tile talks to and as its parent
    // widget, so the tile is deleted with the store and tests need not free it.
    DownloadManageWidget *tile(int kind)
    {
        auto *t = new DownloadManageWidget(0, kind, QString(), QString(), QStringLiteral("10002"), m_store.get(),
                                           m_store.get());
        return t;
    }
    // The address is built from id and suffix: "r0001" and "doc" give /files/res/r0001.doc on
    // localcloud. The last two arguments decide whether the first click asks a price.
    RESOURCES_INFO cloudResource(const QString &id, const QString &suffix, const QString &classify,
                                 const QString &value)
    {
        RESOURCES_INFO res = resource(id, QStringLiteral("title") + id, m_cloud->url() + "/files/res/" + id + "." + suffix);
        res.main_integral_classify = classify;
        res.main_integral_value = value;
        return res;
    }
    // Gives the record alone: nothing is written to disk or to the database. A test that needs the
    // program or its row has to create them. The name "Calc" doubles as the folder below
    // AppDirPath where run.sh is looked for.
    APPLICATION installedApp()
    {
        APPLICATION app;
        app.clear();
        app.application_id = cloudAppId(1);
        app.application_name = QStringLiteral("Calc");
        app.application_number = QStringLiteral("1.0");
        app.application_encryption = QStringLiteral("0");
        app.main_program = QStringLiteral("run.sh");
        app.main_integral_classify = QStringLiteral("basis");
        return app;
    }

    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<EngineKit> m_kit;
    std::unique_ptr<ProcessManage> m_processes;
    std::unique_ptr<TestStore> m_store;
    QStringList m_prompts;
    std::function<int(const QString &)> m_answer;
};

void tst_storetile::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

void tst_storetile::init()
{
    QVERIFY(m_cloud->reset());
    m_dir = std::make_unique<TestAppDir>();
    CloudApi::setDomainName(m_cloud->url());
    NetDLFiles::setWatchdogInterval(120000);
    m_prompts.clear();
    // 0 accepts a prompt, another number declines it. The responder below reads m_answer at the
    // moment of the prompt, so a test can change its answer halfway without setting a new
    // responder.
    m_answer = [](const QString &) { return 0; };
    PromptService::setResponder([this](const PromptRequest &request) {
        // The text is kept before the answer is worked out, so m_prompts holds the prompts in the
        // order they came, declined ones included.
        m_prompts << request.text;
        return QVariant(m_answer(request.text) == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
    });
    m_kit = std::make_unique<EngineKit>();
    m_processes = std::make_unique<ProcessManage>();
    GlobalProcessManage = m_processes.get();
    m_store = std::make_unique<TestStore>();
}

void tst_storetile::cleanup()
{
    // The store goes first and takes its tiles along while the engine and the processes they refer
    // to still exist.
    m_store.reset();
    // firstLooksDrawTheirPictures sets the style sheet on the whole application; it is taken back
    // here so that the tests after it do not run under it.
    if (!qApp->styleSheet().isEmpty())
        qApp->setStyleSheet(QString());
    // The check is needed because init returns early when the server reset fails, and then there
    // is no process manager. Programs such as the sleeping script are ended before their QProcess
    // objects and the folder they run in are removed.
    if (m_processes)
        m_processes->killAll();
    GlobalProcessManage = nullptr;
    m_processes.reset();
    m_kit.reset();
    PromptService::setResponder(nullptr);
    NetDLFiles::setWatchdogInterval(-1);
    m_dir.reset();
}

void tst_storetile::resourceActionsTable_data()
{
    QTest::addColumn<QString>("isLab");
    QTest::addColumn<QString>("labType");
    QTest::addColumn<QString>("isVideo");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("virtual lab") << "1" << "The virtual" << "0"
                                 << QStringList{"lab", "download_software", "download_virtual_lab"};
    QTest::newRow("simulation lab") << "1" << "The simulation" << "0"
                                    << QStringList{"lab", "download_realy", "download_simulate_lab"};
    // An unknown lab type sets the kind word and hands back the two actions it was given. The
    // marker texts "before-check" and "before-charge" make that visible, as no branch would
    // produce them itself.
    QTest::newRow("other lab keeps the actions") << "1" << "Other" << "0" << QStringList{"lab", "before-check", "before-charge"};
    QTest::newRow("video") << "0" << "" << "1" << QStringList{"video", "download_video", "download_video"};
    QTest::newRow("resource") << "0" << "" << "0" << QStringList{"resource", "download_res", "download_res"};
}

// The check action and the charge action are separate results because labs use different words for
// them; for a video or a plain resource the two are the same.
void tst_storetile::resourceActionsTable()
{
    QFETCH(QString, isLab);
    QFETCH(QString, labType);
    QFETCH(QString, isVideo);
    QFETCH(QStringList, expected);
    RESOURCES_INFO res;
    res.clear();
    res.isLab = isLab;
    res.LabType = labType;
    res.isVideo = isVideo;
    const auto actions = DownloadManageWidget::resourceActions(res, QStringLiteral("before-check"), QStringLiteral("before-charge"));
    QCOMPARE((QStringList{actions.kindWord, actions.checkAction, actions.chargeAction}), expected);
}

void tst_storetile::launchPlans_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("commandFile");
    // The plan's way as a number: 1 starts the program with its arguments, 2 goes through a launch
    // ticket, and 0 means that nothing can be started, with program, arguments and folder left
    // empty.
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("file");        // @ is the program's folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");
    // The command file wins over main_program, so Call.exe is not used. The quotes keep "b c"
    // together as one argument, and the working folder is that of the application, @/Calc, not the
    // bin folder the program lies in.
    QTest::newRow("cmd.txt") << "0" << "Call.exe" << "" << "Calc/bin/run.sh -a \"b c\"" << 1 << "@/Calc/bin/run.sh"
                             << QStringList{"-a", "b c"} << "@/Calc";
    // Parameters are split at commas, not at spaces: "-fullscreen,,-lang zh" gives three
    // arguments, the second one empty and the third with its space. In this form the program is
    // looked for directly in AppDirPath and not in the application's folder.
    QTest::newRow("parameters, an empty part kept") << "0" << "app02.exe" << "-fullscreen,,-lang zh" << "" << 1
                                                   << "@/app02.exe" << QStringList{"-fullscreen", "", "-lang zh"} << "@";
    QTest::newRow("bare program") << "0" << "run.sh" << "" << "" << 1 << "@/Calc/run.sh" << QStringList{} << "@/Calc";
    // The ticket form puts in a folder named after the program without its ending: Demo.exe
    // becomes Calc/Demo/Demo.exe, run in Calc.
    QTest::newRow("ticket form") << "1" << "Demo.exe" << "" << "" << 2 << "@/Calc/Demo/Demo.exe" << QStringList{} << "@/Calc";
    QTest::newRow("unknown form") << "7" << "run.sh" << "" << "" << 0 << "" << QStringList{} << "";
    // A command that climbs out of the application directory yields the same empty plan as an
    // unknown form.
    QTest::newRow("cmd.txt leaving the folder") << "0" << "Call.exe" << "" << "../../bin/sh -c x" << 0 << ""
                                                << QStringList{} << "";
}

void tst_storetile::launchPlans()
{
    QFETCH(QString, form);
    QFETCH(QString, program);
    QFETCH(QString, parameters);
    QFETCH(QString, commandFile);
    QFETCH(int, way);
    QFETCH(QString, file);
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    APPLICATION app = installedApp();
    app.application_encryption = form;
    app.main_program = program;
    app.application_pararneters = parameters;
    const auto plan = DownloadManageWidget::launchPlan(app, commandFile);
    QCOMPARE(int(plan.way), way);
    // The placeholder is replaced here and not in the table, because Qt Test calls the data
    // function before init, and the folder of this run is made in init.
    QCOMPARE(plan.program, QString(file).replace(QLatin1Char('@'), AppDirPath));
    QCOMPARE(plan.arguments, arguments);
    QCOMPARE(plan.folder, QString(folder).replace(QLatin1Char('@'), AppDirPath));
}

void tst_storetile::paidResourceByClicks_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("classify");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("price");
    // An empty price means that the first click downloads at once. Otherwise the button first
    // shows the value with its unit joined on: "5" and "integral" give "5integral".
    QTest::newRow("basis: charged unchecked") << "r0001" << "basis" << "0" << "";
    QTest::newRow("integral: price first") << "r0002" << "integral" << "5" << "5integral";
    QTest::newRow("pay: price first") << "r0003" << "pay" << "2" << "2Cloud currency";
}

void tst_storetile::paidResourceByClicks()
{
    QFETCH(QString, id);
    QFETCH(QString, classify);
    QFETCH(QString, value);
    QFETCH(QString, price);
    const QString suffix = id == QLatin1String("r0003") ? QStringLiteral("ppt") : QStringLiteral("doc");
    DownloadManageWidget *t = tile(4);
    t->setResourceTile(cloudResource(id, suffix, classify, value));
    QCOMPARE(t->mainButton()->text(), QStringLiteral("download"));
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    if (!price.isEmpty()) {
        // The first click just turns the button into a price tag. Nothing may be charged or
        // started until the second click confirms it.
        QCOMPARE(t->mainButton()->text(), price);
        QVERIFY(t->mainButton()->styleSheet().contains(QLatin1String("wealthorscoreright.png")));
        QVERIFY(m_store->panel.charges.isEmpty());
        QVERIFY(!m_kit->engine->isDownloading(id));
        QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    }
    // Asked on each click; the second one books the charge.
    QCOMPARE(m_cloud->log(QStringLiteral("checkResDownloaded")).size(), price.isEmpty() ? 0 : 2);
    // One entry in the list shows that the two clicks booked a single charge. 2002 is the code
    // localcloud answered, and chargeScore does not count it as a refusal.
    QCOMPARE(m_store->panel.charges, QStringList{"download_res," + id + ",2002"});
    QVERIFY(QTest::qWaitFor([&] { return t->mainButton()->text() == QLatin1String("Open the resource"); }, WaitMs));
    QVERIFY(t->mainButton()->isVisible() || !t->isVisible());
    QVERIFY(t->mainButton()->styleSheet().contains(QLatin1String("openBtnright.png")));
    // Once the file is there the button takes over from the status text, which must not stay
    // beside it.
    QVERIFY(t->statusLabel()->isHidden());
}

void tst_storetile::videoChargedByItsVideoId()
{
    DownloadManageWidget *t = tile(2);
    RESOURCES_INFO video = cloudResource(QStringLiteral("r0014"), QStringLiteral("flv"), QStringLiteral("integral"),
                                         QStringLiteral("1"));
    video.isVideo = QStringLiteral("1");
    // The two ids are made different on purpose: the check and the charge go by v0014, while the
    // engine runs and reports the download as r0014. The address is replaced as well, since
    // cloudResource builds one below /files/res.
    video.v_id = QStringLiteral("v0014");
    video.main_url = m_cloud->url() + QStringLiteral("/files/video/v0014.flv");
    t->setResourceTile(video);
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    const QJsonArray checks = m_cloud->log(QStringLiteral("checkResDownloaded"));
    QCOMPARE(checks.size(), 1);
    QCOMPARE(namedValue(checks.at(0), QStringLiteral("id")), QStringLiteral("v0014"));
    QCOMPARE(namedValue(checks.at(0), QStringLiteral("action")), QStringLiteral("download_video"));
    // For this video one click is enough: a single check is followed by the charge, without the
    // price step seen in paidResourceByClicks. The code at the end of the entry is left open.
    QCOMPARE(m_store->panel.charges.size(), 1);
    QVERIFY(m_store->panel.charges.first().startsWith(QLatin1String("download_video,v0014,")));
    QVERIFY(QTest::qWaitFor([&] { return m_kit->trace.contains("resOver:r0014"); }, WaitMs));
}

void tst_storetile::notDownloadableOrNotLoggedIn()
{
    DownloadManageWidget *closed = tile(3);
    RESOURCES_INFO res = cloudResource(QStringLiteral("r0001"), QStringLiteral("doc"), QStringLiteral("basis"), "0");
    res.is_download = QStringLiteral("0");
    closed->setResourceTile(res);
    QVERIFY(!closed->mainButton()->isEnabled());
    // A tile that may not download binds no id, so engine signals for r0001 have nothing to match
    // in it.
    QVERIFY(closed->boundResourceId().isEmpty());

    m_store->panel.loggedIn = false;
    DownloadManageWidget *t = tile(4);
    t->setResourceTile(cloudResource(QStringLiteral("r0002"), QStringLiteral("doc"), QStringLiteral("integral"), "5"));
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    // Without a login the click ends at the hint. The server is not asked and the caption stays,
    // so the same click can be tried again after logging in.
    QCOMPARE(m_store->panel.loginHints, 1);
    QVERIFY(m_cloud->log(QStringLiteral("checkResDownloaded")).isEmpty());
    QCOMPARE(t->mainButton()->text(), QStringLiteral("download"));
}

void tst_storetile::progressAndEngineReactions()
{
    DownloadManageWidget *app = tile(0);
    DownloadManageWidget *update = tile(1);
    APPLICATION record = installedApp();
    app->setAppTile(record);
    update->setAppTile(record);
    const QString id = record.application_id;
    app->setProgressBar(99.9f);
    // The fraction is cut: 99.9 shows as 99, so the bar cannot read 100 before the transfer is
    // complete.
    QCOMPARE(app->progressBar()->value(), 99);
    app->setProgressBar(100.0f);
    QCOMPARE(app->progressBar()->value(), 100);

    // Both tiles carry the same application id, so it is the kind that decides: sigBeginDownload
    // moves the application tile and leaves the update tile alone, which answers to
    // sigBeginUpdate. The flag false leads to "waiting..".
    emit m_kit->engine->sigBeginDownload(id, false);
    // isVisibleTo asks whether the button would show if the store did. The store is not shown in
    // this test, so isVisible would be false in either case.
    QVERIFY(update->mainButton()->isVisibleTo(m_store.get()));
    QVERIFY(app->mainButton()->isHidden());
    QCOMPARE(app->statusLabel()->text(), QStringLiteral("waiting.."));
    emit m_kit->engine->sigBeginUpdate(id);
    QCOMPARE(update->statusLabel()->text(), QStringLiteral("downloading"));
    // An empty id must match no tile, so the application tile stays as it was until its own id
    // comes.
    emit m_kit->engine->sigBeginExtract(QString());
    QVERIFY(app->mainButton()->isHidden());
    emit m_kit->engine->sigBeginExtract(id);
    QCOMPARE(app->mainButton()->text(), QStringLiteral("installing"));
    QVERIFY(!app->mainButton()->isEnabled());
    // A click on "installing" does nothing.
    app->beginDownload();
    // The slot is called directly because a disabled button takes no clicks. An empty log shows
    // that it returned before asking the server.
    QVERIFY(m_cloud->log().isEmpty());
    // A failed installation leads back to "add", so the user can start over, and a later success
    // still turns the tile to "open".
    emit m_kit->engine->sigInstallAppError(id);
    QCOMPARE(app->mainButton()->text(), QStringLiteral("add"));
    emit m_kit->engine->sigDownloadAppOver(id);
    QCOMPARE(app->mainButton()->text(), QStringLiteral("Open the application"));
    QVERIFY(app->mainButton()->styleSheet().contains(QLatin1String("openAppBtn.png")));
}

void tst_storetile::cancelWaitingDownloadByClick()
{
    for (int i = 0; i < 5; ++i) {
        const QString path = QStringLiteral("/files/blob/%1.bin").arg(400000 + i);
        // Five stalled transfers take up the places the engine has, so the tile's own download has
        // to wait. The sixth place does not exist, as downloadRowsFollowTheEngine shows with its
        // waiting row.
        QVERIFY(m_cloud->setFileFault(path, QStringLiteral("stall"), QUrlQuery(QStringLiteral("after=1000"))));
        m_kit->engine->beginResourceDownload(resource(QStringLiteral("b%1").arg(i), QStringLiteral("x"), m_cloud->url() + path),
                                             QStringLiteral("resource"));
    }
    DownloadManageWidget *t = tile(4);
    t->setResourceTile(cloudResource(QStringLiteral("r0001"), QStringLiteral("doc"), QStringLiteral("basis"), "0"));
    // Shown here because the checks below use isVisible, which needs the whole chain of parents on
    // screen.
    m_store->show();
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QVERIFY(m_kit->engine->isWaiting(QStringLiteral("r0001")));
    QCOMPARE(t->statusLabel()->text(), QStringLiteral("waiting.."));
    QVERIFY(t->cancelButton()->isVisible());
    QTest::mouseClick(t->cancelButton(), Qt::LeftButton);
    QVERIFY(!m_kit->engine->isWaiting(QStringLiteral("r0001")));
    QVERIFY(t->mainButton()->isVisible());
    QCOMPARE(t->mainButton()->text(), QStringLiteral("download"));
}

void tst_storetile::storedResourceOpensOrIsOfferedAgain()
{
    DownloadManageWidget *t = tile(4);
    t->setResourceTile(cloudResource(QStringLiteral("r0001"), QStringLiteral("doc"), QStringLiteral("basis"), "0"));
    // The caption is the tile's state: a click does what the text says. Setting it by hand puts
    // the tile into the stored state without a download, and several tests below use the same
    // shortcut.
    t->mainButton()->setText(QStringLiteral("Open the resource"));
    // Two rows for one resource: the click must open both paths, in the order they were stored,
    // and not just the first.
    for (const QString &path : {QStringLiteral("/a/one.doc"), QStringLiteral("/a/two.doc")}) {
        execute(QStringLiteral("insert into LOCAL_RESOURCES(resource_id,resource_title,resource_path,user_name) values(?,?,?,?)"),
                {QStringLiteral("r0001"), QStringLiteral("t"), path, QStringLiteral("10002")});
    }
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QVERIFY(m_store->panel.opened.isEmpty());   // queued: after the click
    QVERIFY(QTest::qWaitFor([&] { return m_store->panel.opened.size() == 2; }, WaitMs));
    QCOMPARE(m_store->panel.opened, (QStringList{"/a/one.doc", "/a/two.doc"}));

    execute(QStringLiteral("delete from LOCAL_RESOURCES"), {});
    // With the rows gone the tile offers to download again, and this time the offer is declined.
    // The caption drops back to "download" and no charge is sent.
    m_answer = [](const QString &) { return 1; };
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QCOMPARE(m_prompts, QStringList{"\n\nResource has been deleted, whether or not to download.\n"});
    QCOMPARE(t->mainButton()->text(), QStringLiteral("download"));
    QVERIFY(m_cloud->log(QStringLiteral("updateScore")).isEmpty());
}

void tst_storetile::compulsoryUpdateInsteadOfOpening()
{
    APPLICATION app = installedApp();
    DownloadManageWidget *t = tile(0);
    t->setAppTile(app);
    t->mainButton()->setText(QStringLiteral("Open the application"));
    APPLICATION update = app;
    update.application_number = QStringLiteral("2.0");
    // This flag is what makes the update compulsory: the tile starts it without asking, so no
    // prompt may appear.
    update.application_must_update = QStringLiteral("1");
    update.application_update_part = QStringLiteral("0");
    update.application_pic1 = QStringLiteral("icon.png");
    update.application_picUrl = m_cloud->url() + QStringLiteral("/files/apps/%1/").arg(app.application_id);
    update.files = {{m_cloud->url() + QStringLiteral("/files/blob/1000.bin"), QStringLiteral("x.dat"), QStringLiteral("1")}};
    m_store->updates = {update};
    // A process is registered so that the tile could start the program. Its staying NotRunning
    // then shows that the update took the place of the launch and was not merely followed by it.
    QProcess *process = m_processes->addProcess(app.application_id);
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QVERIFY(m_prompts.isEmpty());
    QCOMPARE(m_store->tabs.currentIndex(), 1);
    QVERIFY(m_kit->engine->isUpdating(app.application_id));
    QCOMPARE(process->state(), QProcess::NotRunning);
    // While it updates, a click only says so.
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QCOMPARE(m_prompts, QStringList{"\n\nApplication is under upgrading.\n"});
    QCOMPARE(process->state(), QProcess::NotRunning);
}

void tst_storetile::declinedUpdate_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("declined for good") << true;
    QTest::newRow("declined this time") << false;
}

void tst_storetile::declinedUpdate()
{
    QFETCH(bool, ticked);
    APPLICATION app = installedApp();
    execute(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,VERSION,ICON_PATH,UPDATE_FLAG,REC_FLAG) values(?,?,?,?,?,?)"),
            {app.application_id, QStringLiteral("10002"), QStringLiteral("1.0"), QStringLiteral("Calc/old.png"),
             QStringLiteral("1"), QStringLiteral("1")});
    DownloadManageWidget *t = tile(0);
    t->setAppTile(app);
    APPLICATION update = app;
    update.application_number = QStringLiteral("2.0");
    update.application_pic1 = QStringLiteral("icon.png");
    m_store->updates = {update};
    // The answer runs while the message box is open, so it can tick the box's check mark first and
    // decline afterwards, as a user would. The flag is captured by value because the lambda is
    // stored in a member.
    m_answer = [this, ticked](const QString &) {
        if (ticked) {
            for (deskMsgBar *box : m_store->panel.widget.findChildren<deskMsgBar *>())
                box->checkBox->setChecked(true);
        }
        return 1;
    };
    // False tells the caller that no update was begun.
    QVERIFY(!t->checkAppUpdate());
    QCOMPARE(m_prompts, QStringList{"\n“Calc”Detected a new version, whether to upgrade now?\n"});
    dataBaseConn conn;
    QSqlQuery row(conn.database());
    QVERIFY(row.exec(QStringLiteral("select VERSION,ICON_PATH from MNG_APPS_LIST")));
    QVERIFY(row.next());
    // Declining for good writes the offered version and icon into the local row, though no file
    // was updated. From then on 2.0 counts as known. Declining this time leaves 1.0 and the old
    // icon, so the offer can come again.
    QCOMPARE(row.value(0).toString(), ticked ? QStringLiteral("2.0") : QStringLiteral("1.0"));
    QCOMPARE(row.value(1).toString(), ticked ? QStringLiteral("Calc/icon.png") : QStringLiteral("Calc/old.png"));
    // Declining for good also takes the update out of the store's list and tells the panel to drop
    // it; the other case leaves both alone.
    QCOMPARE(m_store->updates.size(), ticked ? 0 : 1);
    QCOMPARE(m_store->panel.droppedUpdates, ticked ? QStringList{app.application_id} : QStringList{});
    QVERIFY(!m_kit->engine->isUpdating(app.application_id));
}

void tst_storetile::startWaitAndPoll()
{
    APPLICATION app = installedApp();
    // exec replaces the shell by sleep, so the process id stays that of the lasting program and a
    // kill ends it directly instead of leaving a child behind.
    QVERIFY(m_dir->write(QStringLiteral("Calc/run.sh"), "#!/bin/sh\nexec sleep 30\n"));
    m_processes->addProcess(app.application_id);
    DownloadManageWidget *t = tile(0);
    t->setAppTile(app);
    t->mainButton()->setText(QStringLiteral("Open the application"));
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QProcess *process = m_processes->process(app.application_id);
    QVERIFY(process->state() != QProcess::NotRunning);
    QCOMPARE(process->workingDirectory(), AppDirPath + QStringLiteral("/Calc"));
    QVERIFY(t->waitBar()->isVisible());
    QCOMPARE(t->pollTimer()->interval(), 500);
    // The start must have gone through before the id is read and before the poll is called. The
    // poll is then run by hand, so the result does not hang on the 500 interval of the timer.
    QVERIFY(process->waitForStarted());
    const qint64 pid = process->processId();
    // A second click while it runs starts nothing.
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QCOMPARE(process->processId(), pid);
    t->sltCheckWaitAppState();
    QVERIFY(!t->waitBar()->isVisible());
    QVERIFY(!t->pollTimer()->isActive());
    QVERIFY(m_prompts.isEmpty());

    // One that never comes up: the poll says so.
    process->kill();
    process->waitForFinished();
    // With the script gone the next start must fail. The old process was waited for first, because
    // a QProcess that is still running cannot be started again.
    QFile::remove(m_dir->file(QStringLiteral("Calc/run.sh")));
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    process->waitForFinished(1000);
    t->sltCheckWaitAppState();
    QCOMPARE(m_prompts, QStringList{"\n\nProgram cannot be started, to determine whether the application is.\n"});
    QVERIFY(!t->waitBar()->isVisible());

    // The process went (a logout) while the bar is shown: the poll leaves it alone.
    QVERIFY(m_dir->write(QStringLiteral("Calc/run.sh"), "#!/bin/sh\nexec sleep 30\n"));
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    m_processes->killAll();
    // Removing the entry leaves the poll with no process to look up for this id. It must still
    // hide the bar and stop its timer, and must not report a failed start: the prompt count stays
    // at 1.
    m_processes->processes.remove(app.application_id);
    t->sltCheckWaitAppState();
    QVERIFY(!t->waitBar()->isVisible());
    QVERIFY(!t->pollTimer()->isActive());
    QCOMPARE(m_prompts.size(), 1);
}

void tst_storetile::launchFormsOfCloudApplications_data()
{
    QTest::addColumn<int>("app");
    QTest::addColumn<QString>("folder");         // where the program ran, under AppDirPath
    QTest::addColumn<QStringList>("arguments");  // empty: not checked
    QTest::addColumn<QString>("prompt");         // the poll's message, or none
    // The brackets are part of what the launched program writes and mark where an argument begins
    // and ends, so "[b c]" proves that the quoted part arrived as one.
    QTest::newRow("cmd.txt") << 0 << "命令启动" << QStringList{"[-a]", "[b c]"} << "";
    QTest::newRow("ticket") << 1 << "凭证启动" << QStringList{} << "";
    QTest::newRow("never comes up") << 2 << "" << QStringList{} << "\n\nProgram cannot be started, to determine whether the application is.\n";
}

// Installed from localcloud through the engine, then opened from the tile: each launch
// form reaches its program, or the poll reports the one that cannot start.
void tst_storetile::launchFormsOfCloudApplications()
{
    QFETCH(int, app);
    QFETCH(QString, folder);
    QFETCH(QStringList, arguments);
    QFETCH(QString, prompt);
    // Switches the fake panel to the real ticket and command-file code, since this test is about
    // what reaches the program.
    m_store->panel.realLaunch = true;
    const APPLICATION record = CloudApi::getAppDetail(launchAppId(app));
    const QString id = record.application_id;
    QCOMPARE(id, launchAppId(app));
    DownloadManageWidget *t = tile(0);
    t->setAppTile(record);
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    // Waits for either outcome, so a failed installation ends the wait at once; the next line then
    // tells which of the two it was.
    QTRY_VERIFY_WITH_TIMEOUT(m_kit->count("appOver:" + id) == 1 || m_kit->count("installError:" + id) > 0, WaitMs);
    QCOMPARE(m_kit->count("installError:" + id), 0);
    QCOMPARE(t->mainButton()->text(), QStringLiteral("Open the application"));

    m_processes->addProcess(id);
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QProcess *process = m_processes->process(id);
    if (!prompt.isEmpty()) {
        QTRY_VERIFY(process->state() == QProcess::NotRunning);
        t->sltCheckWaitAppState();
        QCOMPARE(m_prompts, QStringList{prompt});
        // The checks below read the file a started program leaves behind, and there is none in
        // this case.
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, WaitMs);
    // UnknownError is what QProcess reports when no error has occurred, so this line asks for a
    // clean run.
    QCOMPARE(process->error(), QProcess::UnknownError);
    QCOMPARE(process->exitCode(), 0);
    QFile launched(m_dir->file(folder + QStringLiteral("/launched.txt")));
    QVERIFY2(launched.open(QIODevice::ReadOnly), qPrintable(launched.fileName()));
    // The first line is the folder the program ran in, the rest are its arguments or the ticket.
    const QStringList lines = QString::fromUtf8(launched.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both sides are made canonical because the test folder may be reached through a symbolic
    // link, and then the same folder has two spellings.
    QCOMPARE(QDir(lines.value(0)).canonicalPath(), QDir(m_dir->file(folder)).canonicalPath());
    if (!arguments.isEmpty())
        QCOMPARE(lines.mid(1), arguments);
    else
        QCOMPARE(lines.size(), 3);   // the ticket and its number
    QVERIFY(m_prompts.isEmpty());
}

void tst_storetile::deletedApplicationDownloadsWithoutPayment()
{
    APPLICATION app = CloudApi::getAppDetail(cloudAppId(1));
    // Makes sure the record does have a price. Otherwise the missing check and the missing charge
    // below would prove nothing.
    QCOMPARE(app.main_integral_classify, QStringLiteral("integral"));
    DownloadManageWidget *t = tile(0);
    t->setAppTile(app);
    t->mainButton()->setText(QStringLiteral("Open the application"));
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    // The caption says "open", but the program is not on disk, so the tile offers a new download.
    // The default answer accepts it, and it starts without the payment step.
    QCOMPARE(m_prompts, QStringList{"\n\nApplication has been deleted, whether or not to download.\n"});
    QVERIFY(m_cloud->log(QStringLiteral("checkResDownloaded")).isEmpty());
    QVERIFY(m_store->panel.charges.isEmpty());
    QVERIFY(m_kit->engine->isDownloading(app.application_id));
    QCOMPARE(t->statusLabel()->text(), QStringLiteral("downloading"));

    // Cancel instead: "add" again.
    m_kit->engine->sltStopCurDownload(app.application_id);
    m_answer = [](const QString &) { return 1; };
    t->mainButton()->setText(QStringLiteral("Open the application"));
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QCOMPARE(t->mainButton()->text(), QStringLiteral("add"));
}

void tst_storetile::installerRunAgain()
{
    InstallProcessManage &installers = m_kit->installers;
    APPLICATION app = installedApp();
    QVERIFY(m_dir->write(QStringLiteral("setup01.exe"), "#!/bin/sh\nexit 0\n"));
    // The path in this row is what the tile runs again; the file itself was written just above and
    // simply exits with 0.
    execute(QStringLiteral("insert into INSTALL_FAILED_PATH(FILE_ID,FILE_PATH,USER_ID) values(?,?,?)"),
            {app.application_id, m_dir->file(QStringLiteral("setup01.exe")), QStringLiteral("10002")});
    DownloadManageWidget *t = tile(0);
    t->setAppTile(app);
    t->mainButton()->setText(QStringLiteral("The installation program"));
    QTest::mouseClick(t->mainButton(), Qt::LeftButton);
    QVERIFY(!t->mainButton()->isEnabled());
    // The installer is registered under the application id, which is how the engine can tell whose
    // installation has ended.
    QVERIFY(installers.process(app.application_id));
    QVERIFY(m_store->panel.charges.isEmpty());
    // Either result is accepted, as the test is about running the installer again and not about
    // its outcome. Waiting for one of them also keeps the process from still running when cleanup
    // takes the engine away.
    QVERIFY(QTest::qWaitFor([&] { return !m_kit->withPrefix("installError:").isEmpty()
                                         || !m_kit->withPrefix("appOver:").isEmpty(); }, WaitMs));
}

// A store page of tiles in each look; grabbed when KOVA_SHOT_DIR names a folder.
void tst_storetile::tilesInTheirStates()
{
    auto *grid = new QGridLayout(m_store.get());
    const QStringList names = {"add", "price", "transfer", "installing", "open app", "open resource"};
    QList<DownloadManageWidget *> tiles;
    for (int i = 0; i < names.size(); ++i) {
        DownloadManageWidget *t = tile(i == 5 ? 4 : 0);
        APPLICATION app = installedApp();
        // Each tile gets an id of its own, so that a signal below changes exactly one of them.
        app.application_id = QStringLiteral("shot%1").arg(i);
        t->setAppTile(app);
        grid->addWidget(new QLabel(names.at(i)), i, 0);
        grid->addWidget(t, i, 1);
        tiles << t;
    }
    tiles.at(1)->mainButton()->setText(QStringLiteral("5integral"));
    tiles.at(1)->mainButton()->setStyleSheet(QStringLiteral("border-image:url(:/images/wealthorscoreApp.png)"));
    // With true the tile shows the transfer itself, progress bar included, where false gives the
    // waiting text. The bar then cuts 42.5 to 42.
    emit m_kit->engine->sigBeginDownload(QStringLiteral("shot2"), true);
    tiles.at(2)->setProgressBar(42.5f);
    emit m_kit->engine->sigBeginExtract(QStringLiteral("shot3"));
    emit m_kit->engine->sigDownloadAppOver(QStringLiteral("shot4"));
    RESOURCES_INFO res = cloudResource(QStringLiteral("shot5"), QStringLiteral("doc"), QStringLiteral("basis"), "0");
    // This tile is of kind 4 and is bound anew as a resource, so the signal for a finished
    // resource reaches it under shot5.
    tiles.at(5)->setResourceTile(res);
    emit m_kit->engine->sigDownloadResOver(QStringLiteral("shot5"));
    m_store->resize(260, 330);
    m_store->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_store.get()));
    QVERIFY(tiles.at(2)->mainButton()->isHidden());
    QVERIFY(tiles.at(2)->progressBar()->isVisible());
    QCOMPARE(tiles.at(2)->progressBar()->value(), 42);
    QCOMPARE(tiles.at(3)->mainButton()->text(), QStringLiteral("installing"));
    QCOMPARE(tiles.at(4)->mainButton()->text(), QStringLiteral("Open the application"));
    QCOMPARE(tiles.at(5)->mainButton()->text(), QStringLiteral("Open the resource"));
    if (qEnvironmentVariableIsSet("KOVA_SHOT_DIR")) {
        QTest::qWait(200);
        QVERIFY(m_store->grab().save(qEnvironmentVariable("KOVA_SHOT_DIR") + QStringLiteral("/storetiles.png")));
    }
}

void tst_storetile::firstLooksDrawTheirPictures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("simulation");
    QTest::addColumn<bool>("boundAfterShown");
    QTest::addColumn<QString>("picture");
    const QString add = QStringLiteral(":/images/addApp.png");
    const QString down = QStringLiteral(":/images/down_load.png");
    QTest::newRow("application") << 0 << false << false << add;
    QTest::newRow("update") << 1 << false << false << add;
    QTest::newRow("recommended resource") << 2 << false << false << down;
    QTest::newRow("collected resource") << 3 << false << false << down;
    QTest::newRow("resource") << 4 << false << false << down;
    // The lab type overrides the kind: a simulation lab on a resource tile starts with the picture
    // of an application, not with the download one.
    QTest::newRow("simulation lab") << 4 << true << false << add;
    QTest::newRow("simulation lab bound once shown") << 4 << true << true << add;
}

// A row's first look comes from the application's sheet; it must draw what a sheet of
// the button's own with the picture draws, also when the row is bound after it showed.
void tst_storetile::firstLooksDrawTheirPictures()
{
    QFETCH(int, kind);
    QFETCH(bool, simulation);
    QFETCH(bool, boundAfterShown);
    QFETCH(QString, picture);
    // Applied before the tiles are made, so their first look comes from the application's sheet.
    // cleanup removes it again.
    applyAppStyleSheet();
    auto *layout = new QHBoxLayout(m_store.get());
    DownloadManageWidget *t = tile(kind);
    DownloadManageWidget *reference = tile(kind);
    // The reference has the same kind and sits in the same layout, so both buttons get the same
    // size and style, and the source of the picture is the one thing that differs.
    reference->mainButton()->setStyleSheet(QStringLiteral("border-image:url(%1)").arg(picture));
    layout->addWidget(t);
    layout->addWidget(reference);
    RESOURCES_INFO res = cloudResource(QStringLiteral("look"), QStringLiteral("doc"), QStringLiteral("basis"), "0");
    if (simulation)
        res.LabType = QStringLiteral("The simulation");
    if (kind >= 2 && !boundAfterShown)
        t->setResourceTile(res);
    m_store->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_store.get()));
    // Binding a tile already on screen changes its look after the style was worked out once. The
    // button must be drawn by the new rule and not keep the download picture.
    if (boundAfterShown)
        t->setResourceTile(res);
    // Compares the drawn pixels, not the sheet text, because the tile's picture comes from a rule
    // in another sheet and its own text would not show it.
    QCOMPARE(t->mainButton()->grab().toImage(), reference->mainButton()->grab().toImage());
}

KOVA_TEST_MAIN(tst_storetile)
#include "tst_storetile.moc"
