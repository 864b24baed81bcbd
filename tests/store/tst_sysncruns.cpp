/*
 * Checks how the synchronisation window, its rows, the panel and the download engine keep in step
 * during a run. Each test logs in, hands the panel its own pending lists through `openWindow`, and
 * then either clicks controls or emits the engine's signals itself. Transfers are mostly held open
 * by the cloud, so a test decides when one ends by stopping it. The window keeps its row, pending
 * and checked maps while it lives; the panel's lists and maps carry a run past its closing. `init`
 * and `cleanup` build and tear down the desktop and the process manager around each test.
 */
#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/MyResWin.h"
#include "desktop/ProcessManage.h"
#include "download/DownloadManage.h"
#include "download/NetDLFiles.h"
#include "main/ProgramGlobals.h"
#include "store/CkLabel.h"
#include "store/Sysnc.h"
#include "store/SysncDownloadManageWidget.h"
#include "store/SysncLoadThread.h"
#include "store/SysncTitleBar.h"
#include "tests/download/DownloadTestKit.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QUrlQuery>

#include <memory>

using namespace DownloadTestKit;
using RowState = SysncDownloadManageWidget::State;
using Transfer = SysncDownloadManageWidget::Transfer;

// The synchronisation window's runs and its row control against the panel's real
// download engine and localcloud's files: what each engine report does to a row, the
// runs of the three buttons, their ends, and a run that outlives its window.
class tst_sysncruns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowStartReports_data();
    void rowStartReports();
    void rowCancel();
    void rowApplicationOutcomes();
    void rowResourceOutcomes();
    void resourceRemovedFromTheLocalList();
    void oneButtonStartsTheFreeSlotsAndQueuesTheRest();
    void longQueueGoesToTheEngineEvenWhenClosedAtOnce_data();
    void longQueueGoesToTheEngineEvenWhenClosedAtOnce();
    void checkedRunOfRemovalsEndsAtOnce();
    void cancelStopsEveryCheckedTransfer();
    void reopeningTakesOverTheRun_data();
    void reopeningTakesOverTheRun();
    void withoutAWindowThePanelFollowsTheEngine();
    void applicationRemovals();
    void runsWithTheTranslation();

private:
    void login();
    Sysnc *openWindow(const QList<RESOURCES_INFO> &res, const QList<APPLICATION> &apps, int tab = 1);
    void waitIdle(Sysnc *window) const;
    RESOURCES_INFO held(const QString &id, int size, const QString &mark = QString());
    APPLICATION heldApp(int n, int size);
    RESOURCES_INFO storedHere(const QString &id, QString *path);
    void installTile(const QString &id, const QString &name);
    // Needs a live `m_window`, and gives null when no button has that object name.
    QPushButton *button(const char *name) const { return m_window->findChild<QPushButton *>(QLatin1String(name)); }
    DownloadManage *engine() const { return GlobalDownloadManage; }

    std::unique_ptr<LoginPlace> m_place;
    std::unique_ptr<ProcessManage> m_processes;
    // Becomes null when the window is deleted; `cleanup` and the reopening tests wait for that,
    // and a reopened window must be stored here again.
    QPointer<Sysnc> m_window;
};

namespace {

// Translates in the row class's context, so the expected caption stays right whether or not a
// translator is installed.
QString rowText(const char *text)
{
    return QCoreApplication::translate("SysncDownloadManageWidget", text);
}

// The window's captions are looked up in their own context, since one source word may be
// translated differently there than in a row.
QString windowText(const char *text)
{
    return QCoreApplication::translate("Sysnc", text);
}

void click(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
}

QStringList ids(const QList<RESOURCES_INFO> &list)
{
    QStringList out;
    for (const RESOURCES_INFO &res : list)
        out << res.id;
    return out;
}

QStringList appIds(const QList<APPLICATION> &list)
{
    QStringList out;
    for (const APPLICATION &app : list)
        out << app.application_id;
    return out;
}

// Visibility is asked relative to the row, so the answer does not depend on whether the row's tab
// or window is showing. The button and the transfer controls exclude each other.
bool showsButton(const SysncDownloadManageWidget *row)
{
    return row->transfer() == Transfer::None && row->downBtn()->isVisibleTo(row) && !row->downLabel()->isVisibleTo(row)
        && !row->cancleBtn()->isVisibleTo(row) && !row->downProgress()->isVisibleTo(row);
}

}

void tst_sysncruns::initTestCase()
{
    SysncLoadThread::setDefaultStartDelayMs(0);
    // A held transfer stays held for the whole test.
    NetDLFiles::setWatchdogInterval(120000);
}

void tst_sysncruns::init()
{
    // The cloud is checked first, because every later step of a test talks to it.
    m_place = std::make_unique<LoginPlace>();
    QVERIFY2(m_place->cloud.isRunning(), qPrintable(m_place->cloud.errorText()));
    m_processes = std::make_unique<ProcessManage>();
    GlobalProcessManage = m_processes.get();
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    ScreenAvailableHeight = 984;
}

void tst_sysncruns::cleanup()
{
    // The window goes before the transfers are stopped, so their stop reports find no window to
    // update. The process manager outlives `m_place`, because the desktop may still reach it
    // through the global while it is torn down.
    if (m_window)
        m_window->close();
    QTRY_VERIFY(m_window.isNull());
    if (GlobalDownloadManage)
        GlobalDownloadManage->stopAllTransfers();
    m_place.reset();
    m_processes->killAll();
    GlobalProcessManage = nullptr;
    m_processes.reset();
}

// Leaves the desktop logged in with its first synchronisation check done. Waiting for that check
// matters: `openWindow` puts in lists of its own, and a late answer could overwrite them.
void tst_sysncruns::login()
{
    m_place->openDesk();
    DeskTopWidget *desk = m_place->desk();
    desk->setSyncCheckDelayMs(0);
    QTRY_VERIFY(desk->isVisible());
    click(m_place->nameBox()->lineEdit());
    m_place->type(QStringLiteral("syncteacher"), QStringLiteral("123456"));
    m_place->clickLogin();
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(desk->isSyncInfoReady(), 20000);
    // Direct CloudApi calls made after the login, such as the one in `heldApp`, go to the test
    // cloud.
    CloudApi::setDomainName(m_place->cloud.url());
}

// Gives the lists to the panel through the slot that takes a check's result, then opens the window
// on the tab: 0 for applications, 1 for resources. The result may be null, so callers verify it.
Sysnc *tst_sysncruns::openWindow(const QList<RESOURCES_INFO> &res, const QList<APPLICATION> &apps, int tab)
{
    m_place->desk()->sltJudgeSyncInfo(res, apps);
    m_place->desk()->openSyncWindow(tab);
    m_window = m_place->desk()->syncWindow();
    if (m_window)
        waitIdle(m_window);
    return m_window;
}

// The waiting stands in a void method because the QTRY macros return without a value on failure,
// which `openWindow` could not do.
void tst_sysncruns::waitIdle(Sysnc *window) const
{
    QTRY_VERIFY_WITH_TIMEOUT(!window->loadThread()->isRunning() && !window->hasPendingRequest()
                                 && !window->findChild<QLabel *>(QStringLiteral("m_appSysncMovieLabel"))->isVisible()
                                 && !window->findChild<QLabel *>(QStringLiteral("m_resSysncMovieLabel"))->isVisible(),
                             10000);
}

// A resource whose transfer the cloud holds open after its first bytes.
RESOURCES_INFO tst_sysncruns::held(const QString &id, int size, const QString &mark)
{
    // The size is also the file's name, and the stall is set per path. Callers pass a different
    // size for each item, so 30002 gives "/files/blob/30002.bin" and holds that transfer alone.
    const QString path = QStringLiteral("/files/blob/%1.bin").arg(size);
    m_place->cloud.setFileFault(path, QStringLiteral("stall"), QUrlQuery(QStringLiteral("after=100")));
    RESOURCES_INFO res = resource(id, QStringLiteral("资源 ") + id, m_place->cloud.url() + path);
    res.syncMark = mark;
    return res;
}

// Takes the cloud's real record of application n and replaces just its archive address, so id and
// name stay those of the catalogue. The address points to a file that stalls.
APPLICATION tst_sysncruns::heldApp(int n, int size)
{
    const QString path = QStringLiteral("/files/blob/%1.bin").arg(size);
    m_place->cloud.setFileFault(path, QStringLiteral("stall"), QUrlQuery(QStringLiteral("after=100")));
    APPLICATION app = CloudApi::getAppDetail(cloudAppId(n));
    app.application_zip = m_place->cloud.url() + path;
    return app;
}

// A resource stored on this computer that the cloud no longer lists: removal mark "1".
RESOURCES_INFO tst_sysncruns::storedHere(const QString &id, QString *path)
{
    *path = m_place->dir.file(QStringLiteral("kovaResource/T10011/resource/") + id + QStringLiteral(".doc"));
    // A real file is written, so that a test can see it disappear when the removal is carried out.
    m_place->dir.write(QStringLiteral("kovaResource/T10011/resource/") + id + QStringLiteral(".doc"), "doc");
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral("insert into LOCAL_RESOURCES(resource_id,resource_title,image_path,resource_path,"
                                 "user_name,resource_type) values(?,?,?,?,?,?)"));
    // The image path is the document's path with ".png" added. The deletion tests expect exactly
    // this pair in the delete signal; no image file is created.
    for (const QVariant &value : QVariantList{id, id, *path + QStringLiteral(".png"), *path, "10011", "resource"})
        query.addBindValue(value);
    query.exec();
    // The download address is empty because a removal needs none; the mark set next is what makes
    // the row a delete row.
    RESOURCES_INFO res = resource(id, id, QString());
    res.syncMark = QStringLiteral("1");
    return res;
}

// An installed application of the teacher: its tile comes with the login.
void tst_sysncruns::installTile(const QString &id, const QString &name)
{
    // Writes the record straight into the local database. For a tile to appear it must run before
    // `login`; after the login it serves as a bare installation record, as in
    // `rowApplicationOutcomes`.
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,APP_DESC,VERSION,CUR_PAGE,"
                                 "DLL_NAME,DLL_FUNC,FLAG,ISCODE,APP_NUM,REC_FLAG) values(?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (const QVariant &value : QVariantList{id, "10011", name, name, "1.0.0", 1, name + QStringLiteral("\\run.sh"),
                                              QString(), "1", "0", "1", "1"})
        query.addBindValue(value);
    QVERIFY(query.exec());
}

// Kind 0 is an application row, 1 a resource row and 2 a delete row. Five cases for each of the
// first two and one for the third make eleven.
void tst_sysncruns::rowStartReports_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("engineState");   // running, queued or none
    QTest::addColumn<bool>("ownId");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("shows");   // the state label's text, or empty for the button

    for (int kind : {0, 1}) {
        const QByteArray k = kind ? "resource: " : "application: ";
        QTest::newRow(k + "started while running") << kind << "running" << true << true << "downloading";
        // The flag and the engine's state have to agree: a "queued" report for an item that is
        // already running leaves the button in place.
        QTest::newRow(k + "queued report while running") << kind << "running" << true << false << "";
        QTest::newRow(k + "queued") << kind << "queued" << true << false << "waiting..";
        // The report alone is not enough. With nothing running or queued in the engine, there is
        // no transfer for the row to follow.
        QTest::newRow(k + "neither running nor queued") << kind << "none" << true << true << "";
        QTest::newRow(k + "another row's id") << kind << "running" << false << true << "";
    }
    // The engine really runs this id and reports its start, so what keeps the button is the kind
    // of the row.
    QTest::newRow("delete row ignores start reports") << 2 << "running" << true << true << "";
}

// Puts the engine into the wanted state with its signals blocked, then emits one start report by
// hand. The row's answer can thus be tied to that report and to what the engine says when asked.
void tst_sysncruns::rowStartReports()
{
    QFETCH(int, kind);
    QFETCH(QString, engineState);
    QFETCH(bool, ownId);
    QFETCH(bool, started);
    QFETCH(QString, shows);
    login();
    QVERIFY(openWindow({}, {}));
    DownloadManage *manage = engine();

    const APPLICATION app = heldApp(1, 30001);
    RESOURCES_INFO res = held(QStringLiteral("own"), 30002, kind == 2 ? QStringLiteral("1") : QString());
    // The window is the parent and deletes the row with itself. The row is in no table, so the
    // window can learn of it only through the row's signals.
    auto *row = new SysncDownloadManageWidget(kind, m_window);
    if (kind == 0)
        row->setApplication(app);
    else
        row->setResource(res);
    row->show();
    const QString id = row->itemId();
    QVERIFY(showsButton(row));
    QList<RESOURCES_INFO> fillers;
    {
        // The engine's own reports would reach the row: the test sends them itself.
        QSignalBlocker quiet(manage);
        // Five held fillers, f0 to f4 with sizes 30010 to 30014, take all the slots, so the item
        // begun next has to wait.
        if (engineState == QLatin1String("queued")) {
            for (int i = 0; i < 5; ++i) {
                fillers << held(QStringLiteral("f%1").arg(i), 30010 + i);
                manage->beginResourceDownload(fillers.last(), QStringLiteral("resource"));
            }
        }
        if (engineState != QLatin1String("none")) {
            if (kind == 0)
                manage->beginAppDownload(app, false);
            else
                manage->beginResourceDownload(res, QStringLiteral("resource"));
        }
        // The foreign id is a real transfer of the engine too, so the row has to turn the report
        // down by comparing ids, not because the id is unknown.
        if (!ownId) {
            fillers << held(QStringLiteral("other"), 30020);
            manage->beginResourceDownload(fillers.last(), QStringLiteral("resource"));
        }
    }
    // Confirms the setup before the report is sent; a queued case whose item had started would
    // test something else.
    QCOMPARE(manage->isWaiting(id), engineState == QLatin1String("queued"));
    const QString reported = ownId ? id : QStringLiteral("other");
    // Applications and resources are reported through separate signals, and a row has to listen to
    // the one for its kind.
    if (kind == 0)
        emit manage->sigBeginDownload(reported, started);
    else
        emit manage->sigBeginDownloadRes(reported, started);

    // An ignored report must leave no trace in the window either, or a run would wait for an item
    // that no row shows.
    if (shows.isEmpty()) {
        QVERIFY(showsButton(row));
        QVERIFY(!m_window->appRecordMap().contains(id) && !m_window->runResMap().contains(id));
        return;
    }
    QCOMPARE(row->downLabel()->text(), rowText(shows.toUtf8().constData()));
    QVERIFY(row->downLabel()->isVisibleTo(row) && row->cancleBtn()->isVisibleTo(row));
    QVERIFY(!row->downBtn()->isVisibleTo(row));
    // The window learns of a transfer the row shows.
    QVERIFY(kind == 0 ? m_window->pendingAppMap().contains(id) : m_window->runResMap().contains(id));
    // A started row is connected to its own downloader. Progress is cut to a whole number, not
    // rounded: 99.9 shows as 99, so the bar is not full before the end.
    if (started) {
        emit manage->runningDownloader(id)->sigUpdateProgress(99.9f);
        QCOMPARE(row->downProgress()->value(), 99);
        return;
    }
    // Queued: no transfer yet; the engine's start switches the row and connects it then.
    QCOMPARE(row->transfer(), Transfer::Queued);
    // Stopping f0 frees one of the five slots, and the engine fills it with the waiting item
    // within the same call, so the checks below need no waiting.
    manage->sltStopCurDownload(fillers.first().id);
    QVERIFY(manage->isDownloading(id));
    QCOMPARE(row->transfer(), Transfer::Started);
    QCOMPARE(row->downLabel()->text(), rowText("downloading"));
    QCOMPARE(row->downProgress()->value(), 0);
    // This proves that the connection was made at the late start: 42.5 arrives from the new
    // downloader and shows as 42.
    emit manage->runningDownloader(id)->sigUpdateProgress(42.5f);
    QCOMPARE(row->downProgress()->value(), 42);
}

// Cancels one row of each kind while the engine's signals are blocked, which separates what the
// row does by itself from what it does on the engine's report.
void tst_sysncruns::rowCancel()
{
    login();
    DownloadManage *manage = engine();
    const RESOURCES_INFO res = held(QStringLiteral("c1"), 31001);
    const APPLICATION app = heldApp(2, 31002);
    QVERIFY(openWindow({res}, {app}, 1));
    SysncDownloadManageWidget *resRow = m_window->resRowWidgetMap().value(res.id);
    QVERIFY(resRow);
    click(resRow->downBtn());
    QVERIFY(manage->isDownloading(res.id));
    QCOMPARE(resRow->transfer(), Transfer::Started);
    QVERIFY(m_window->pendingResMap().contains(res.id));
    {
        // A resource shows its button at once, before any report of the engine.
        QSignalBlocker quiet(manage);
        click(resRow->cancleBtn());
    }
    // The blocker silences signals but not calls, so the engine has stopped the transfer although
    // nobody was told.
    QVERIFY(!manage->isDownloading(res.id));
    QVERIFY(showsButton(resRow));
    QCOMPARE(resRow->state(), RowState::Download);
    QCOMPARE(resRow->downBtn()->text(), rowText("download"));
    QVERIFY(resRow->downBtn()->isEnabled());
    // The item must leave the pending map as well, since the window takes a run to last while
    // something is pending.
    QVERIFY(!m_window->pendingResMap().contains(res.id));

    m_window->tabWidget()->setCurrentIndex(0);
    SysncDownloadManageWidget *appRow = m_window->appRowWidgetMap().value(app.application_id);
    QVERIFY(appRow);
    click(appRow->downBtn());
    QVERIFY(manage->isDownloading(app.application_id));
    QCOMPARE(appRow->transfer(), Transfer::Started);
    QVERIFY(m_window->pendingAppMap().contains(app.application_id));
    {
        // An application waits for the engine's stop report.
        QSignalBlocker quiet(manage);
        click(appRow->cancleBtn());
    }
    QVERIFY(!manage->isDownloading(app.application_id));
    QCOMPARE(appRow->transfer(), Transfer::Started);
    // The engine's own report was swallowed by the blocker, so the test sends it in its place; the
    // application row gives its button back on this signal.
    emit manage->sigStopCurDownload(app.application_id, QStringLiteral("stop"));
    QVERIFY(showsButton(appRow));
    QCOMPARE(appRow->state(), RowState::Install);
    QCOMPARE(appRow->downBtn()->text(), rowText("Installation"));
    QVERIFY(appRow->downBtn()->isEnabled());
    // Offered again: a second click starts it again.
    click(appRow->downBtn());
    QVERIFY(manage->isDownloading(app.application_id));
    QCOMPARE(appRow->transfer(), Transfer::Started);
}

// Sends the reports of an installation by hand, step by step, with a second row beside the first
// to show that a report changes the row it names.
void tst_sysncruns::rowApplicationOutcomes()
{
    login();
    DownloadManage *manage = engine();
    APPLICATION first = heldApp(3, 32001);
    APPLICATION second = heldApp(4, 32002);
    QVERIFY(openWindow({}, {first, second}, 0));
    SysncDownloadManageWidget *row = m_window->appRowWidgetMap().value(first.application_id);
    SysncDownloadManageWidget *other = m_window->appRowWidgetMap().value(second.application_id);
    QVERIFY(row && other);
    const QString id = first.application_id;

    emit manage->sigBeginExtract(id);
    QCOMPARE(row->state(), RowState::Installing);
    QCOMPARE(row->downBtn()->text(), rowText("installing"));
    QVERIFY(showsButton(row) && !row->downBtn()->isEnabled());
    QCOMPARE(other->state(), RowState::Install);
    // Neither installing nor "Reinstall" does anything when clicked.
    row->downBtn()->setEnabled(true);
    // The button was enabled by hand because `click` insists on an enabled one. The refusal
    // therefore comes from the row's state and not from a dead button.
    click(row->downBtn());
    QVERIFY(!manage->isDownloading(id));
    emit manage->sigInstallAppError(id);
    QCOMPARE(row->state(), RowState::Reinstall);
    QCOMPARE(row->downBtn()->text(), rowText("Reinstall"));
    click(row->downBtn());
    QVERIFY(!manage->isDownloading(id) && !manage->isWaiting(id));
    QCOMPARE(row->state(), RowState::Reinstall);

    // A registration the local database does not hold changes nothing.
    emit manage->sigChangeAppState(first, true);
    QCOMPARE(row->state(), RowState::Reinstall);
    // With a record in the local database the next report for the same application is accepted,
    // and the row moves from Reinstall to Installed.
    installTile(id, first.application_name);
    emit manage->sigChangeAppState(first, false);
    QCOMPARE(row->state(), RowState::Installed);
    QCOMPARE(row->downBtn()->text(), rowText("Has been installed"));
    QVERIFY(showsButton(row) || row->downBtn()->isVisibleTo(row));
    QVERIFY(!row->downBtn()->isEnabled());

    // This report carries just the id, and the second row takes it without a database record,
    // unlike the registration report above.
    emit manage->sigDownloadAppOver(second.application_id);
    QCOMPARE(other->state(), RowState::Installed);
    QVERIFY(!other->downBtn()->isEnabled());
    QCOMPARE(other->downBtn()->styleSheet(), QStringLiteral("border-image:url(:/images/openAppBtn.png)"));
}

// Uses one resource for each outcome, so that no case starts from a row that an earlier one has
// changed.
void tst_sysncruns::rowResourceOutcomes()
{
    login();
    DownloadManage *manage = engine();
    RESOURCES_INFO refused = held(QStringLiteral("n1"), 33001);
    refused.is_download = QStringLiteral("0");
    const RESOURCES_INFO stored = held(QStringLiteral("s1"), 33002);
    const RESOURCES_INFO gone = held(QStringLiteral("s2"), 33003);
    QString path;
    const RESOURCES_INFO removal = storedHere(QStringLiteral("d1"), &path);
    QString otherPath;
    const RESOURCES_INFO removalStored = storedHere(QStringLiteral("d2"), &otherPath);
    QVERIFY(openWindow({refused, stored, gone, removal, removalStored}, {}, 1));
    // Both maps are copied before any report, because the window drops finished rows from its own
    // maps and the test still has to inspect those widgets.
    const auto rows = m_window->resRowWidgetMap();
    const auto boxes = m_window->resCheckBoxMap();
    QSignalSpy moved(rows.value(stored.id), &SysncDownloadManageWidget::sigmoveResMap);

    // "is_download" "0": a disabled button no report reaches; enabled, a click does nothing.
    SysncDownloadManageWidget *refusedRow = rows.value(refused.id);
    QVERIFY(!refusedRow->downBtn()->isEnabled());
    // The empty id is what keeps reports away: n1 is reported as stored below, but this row has
    // nothing to match it with.
    QVERIFY(refusedRow->itemId().isEmpty());
    emit manage->sigDownloadResOver(refused.id);
    QCOMPARE(refusedRow->downBtn()->text(), rowText("download"));
    refusedRow->downBtn()->setEnabled(true);
    click(refusedRow->downBtn());
    QVERIFY(!manage->isDownloading(refused.id));
    QVERIFY(!m_window->runResMap().contains(refused.id));

    // Stored: its check box and control leave the window's reach.
    click(boxes.value(stored.id));
    emit manage->sigDownloadResOver(stored.id);
    SysncDownloadManageWidget *storedRow = rows.value(stored.id);
    QCOMPARE(storedRow->state(), RowState::Downloaded);
    QCOMPARE(storedRow->downBtn()->text(), rowText("Have downloaded"));
    QVERIFY(!storedRow->downBtn()->isEnabled());
    QVERIFY(!boxes.value(stored.id)->isChecked() && !boxes.value(stored.id)->isEnabled());
    // The row announces its end once, and the window answers by forgetting it, so later reports
    // and runs do not touch it.
    QCOMPARE(moved.count(), 1);
    QVERIFY(!m_window->resRowWidgetMap().contains(stored.id));

    // Stored after its row left the maps: the row returns to its caption, enabled.
    SysncDownloadManageWidget *goneRow = rows.value(gone.id);
    QSignalSpy goneMoved(goneRow, &SysncDownloadManageWidget::sigmoveResMap);
    // Drops the row from the window's maps by hand, as if it had finished before. The button is
    // then disabled, so that finding it enabled afterwards shows the row's own doing.
    m_window->sltmoveResMap(gone.id);
    goneRow->downBtn()->setEnabled(false);
    emit manage->sigDownloadResOver(gone.id);
    QCOMPARE(goneRow->state(), RowState::Download);
    QCOMPARE(goneRow->downBtn()->text(), rowText("download"));
    QVERIFY(goneRow->downBtn()->isEnabled() && showsButton(goneRow));
    // The signal is sent even though the window no longer knows the row.
    QCOMPARE(goneMoved.count(), 1);

    // A delete row takes the stored report as a download row does.
    emit manage->sigDownloadResOver(removalStored.id);
    QCOMPARE(rows.value(removalStored.id)->state(), RowState::Downloaded);

    // Delete: the local resource list removes the file, the pending list loses it.
    QSignalSpy deletions(m_window.data(), &Sysnc::sigClickDeleteBtn);
    // The click passes through the window to the local resource list within one call, so file, row
    // and lists can be checked straight after it.
    SysncDownloadManageWidget *removalRow = rows.value(removal.id);
    QCOMPARE(removalRow->downBtn()->text(), rowText("delete"));
    click(removalRow->downBtn());
    QCOMPARE(removalRow->state(), RowState::Deleted);
    QCOMPARE(removalRow->downBtn()->text(), rowText("Deleted"));
    QVERIFY(!removalRow->downBtn()->isEnabled());
    QCOMPARE(deletions.count(), 1);
    // The signal carries the id, the document's path and the image's path, in that order, as
    // `storedHere` wrote them to the database.
    QCOMPARE(deletions.at(0), (QVariantList{removal.id, path, path + QStringLiteral(".png")}));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(m_window->resLocalStateMap().contains(removal.id));
    // The removed item leaves the panel's list at once, while s2, whose row was dropped by hand,
    // is still on it.
    QVERIFY(!ids(m_place->desk()->syncResList()).contains(removal.id));
    QVERIFY(ids(m_place->desk()->syncResList()).contains(gone.id));
}

void tst_sysncruns::resourceRemovedFromTheLocalList()
{
    login();
    QString path;
    RESOURCES_INFO res = storedHere(QStringLiteral("l1"), &path);
    // Without the mark the item is an ordinary download row, although its file lies on this
    // computer.
    res.syncMark.clear();
    const RESOURCES_INFO other = held(QStringLiteral("l2"), 34001);
    QVERIFY(openWindow({res, other}, {}, 1));
    QCheckBox *box = m_window->resCheckBoxMap().value(res.id);
    SysncDownloadManageWidget *row = m_window->resRowWidgetMap().value(res.id);
    click(box);
    QVERIFY(box->isChecked());

    // The removal starts in the local list and not in the window, so the row, its box and the
    // pending list have to follow from outside.
    m_place->desk()->resWin()->removeLocalResource(res.id, path, path + QStringLiteral(".png"));
    QCOMPARE(row->state(), RowState::Deleted);
    // The caption is compared in the window's translation context here, unlike the captions that a
    // row sets for itself.
    QCOMPARE(row->downBtn()->text(), windowText("Deleted"));
    QVERIFY(!row->downBtn()->isEnabled());
    QVERIFY(!box->isEnabled() && !box->isChecked());
    QCOMPARE(ids(m_place->desk()->syncResList()), QStringList{other.id});
    QVERIFY(!m_window->checkedResMap().contains(res.id));
}

// Covers a run that mixes downloads with a removal while part of the engine is taken by transfers
// that do not belong to it.
void tst_sysncruns::oneButtonStartsTheFreeSlotsAndQueuesTheRest()
{
    login();
    DownloadManage *manage = engine();
    // Two transfers of the engine run already.
    for (int i = 0; i < 2; ++i)
        manage->beginResourceDownload(held(QStringLiteral("x%1").arg(i), 35001 + i), QStringLiteral("resource"));
    QList<RESOURCES_INFO> pending;
    for (int i = 1; i <= 7; ++i)
        pending << held(QStringLiteral("p%1").arg(i), 35010 + i);
    QString path;
    // The removal goes between p3 and p4. If it used up a slot, p3 or p4 would show it in the
    // running and waiting lists below.
    pending.insert(3, storedHere(QStringLiteral("d1"), &path));
    QVERIFY(openWindow(pending, {}, 1));
    QSignalSpy deletions(m_window.data(), &Sysnc::sigClickDeleteBtn);

    click(button("resoneKeySysncBtn"));
    // x0 and x1 hold two of the five slots, so three are left for p1 to p3. The ids come back in
    // sorted order, not in order of start.
    QCOMPARE(manage->runningIds(), (QStringList{"p1", "p2", "p3", "x0", "x1"}));
    // The waiting part is polled because the window hands its queue over in later turns of the
    // event loop; its order must be that of the list.
    QTRY_COMPARE(manage->waitingIds(), (QStringList{"p4", "p5", "p6", "p7"}));
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(manage->listedDownloads().count(QStringLiteral("p%1").arg(i)), 1);
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::OneKey);
    // While the run lasts this button shows "Synchronous" and is disabled; its caption when idle
    // is "synchronization".
    QPushButton *sync = button("m_resSysncBottomBtn");
    QVERIFY(!sync->isEnabled());
    QCOMPARE(sync->text(), windowText("Synchronous"));
    QVERIFY(!button("resoneKeySysncBtn")->isEnabled() && !m_window->resMainCheckBox()->isEnabled());
    for (QCheckBox *box : m_window->resCheckBoxMap())
        QVERIFY(!box->isEnabled());

    // The removal: deleted at once, never pending, on the panel's list until the run ends.
    QCOMPARE(deletions.count(), 1);
    QCOMPARE(deletions.at(0), (QVariantList{"d1", path, path + QStringLiteral(".png")}));
    QCOMPARE(m_window->resRowWidgetMap().value("d1")->state(), RowState::Deleted);
    QVERIFY(!m_window->pendingResMap().contains("d1"));
    // The panel's list is brought up to date at the end of the run and not in the middle, so d1 is
    // still found here and is gone in the last check.
    QVERIFY(ids(m_place->desk()->syncResList()).contains("d1"));

    // The run lasts while a queued item waits; stopped items stay offered.
    for (int i = 1; i <= 6; ++i)
        manage->sltStopCurDownload(QStringLiteral("p%1").arg(i));
    // Each stop lets in the next waiting id: stopping p1 to p4 starts p4 to p7. After six stops p7
    // is the last item of the run, which therefore goes on.
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::OneKey);
    QVERIFY(!button("resoneKeySysncBtn")->isEnabled());
    manage->sltStopCurDownload(QStringLiteral("p7"));
    // x0 and x1 are still held at this point, so the run ends by its own items and not when the
    // engine falls idle.
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::Idle);
    QVERIFY(sync->isEnabled() && button("resoneKeySysncBtn")->isEnabled());
    QCOMPARE(sync->text(), windowText("synchronization"));
    QCOMPARE(ids(m_place->desk()->syncResList()), (QStringList{"p1", "p2", "p3", "p4", "p5", "p6", "p7"}));
    // The end of the run reloads the table, and counting rows before that would see the old ones,
    // d1 among them.
    waitIdle(m_window);
    QCOMPARE(m_window->resTable()->rowCount(), 7);
}

void tst_sysncruns::longQueueGoesToTheEngineEvenWhenClosedAtOnce_data()
{
    QTest::addColumn<bool>("closeAtOnce");
    QTest::newRow("window stays") << false;
    QTest::newRow("closed in the click's turn") << true;
}

// Forty items fill the five slots and leave 35 for the queue. The two cases check that all of
// these reach the engine whether or not the window lives long enough to pass them on at its own
// pace.
void tst_sysncruns::longQueueGoesToTheEngineEvenWhenClosedAtOnce()
{
    QFETCH(bool, closeAtOnce);
    login();
    DownloadManage *manage = engine();
    QList<RESOURCES_INFO> pending;
    QStringList queued;
    for (int i = 0; i < 40; ++i) {
        // The number is padded to two digits, q00 to q39, so that sorting the ids as text gives
        // the same order as the list.
        pending << held(QStringLiteral("q%1").arg(i, 2, 10, QLatin1Char('0')), 41000 + i);
        // The first five are expected to start, so the expected queue begins with q05.
        if (i >= 5)
            queued << pending.last().id;
    }
    QVERIFY(openWindow(pending, {}, 1));
    click(button("resoneKeySysncBtn"));
    if (closeAtOnce) {
        // No event loop turn passes between the click and the close. The whole queue has to be
        // with the engine when `close` returns, which is why the next check does not wait.
        m_window->close();
        QCOMPARE(manage->waitingIds(), queued);
        // The panel takes over the complete run, the five running and the 35 waiting, so that a
        // new window could continue it.
        QCOMPARE(m_place->desk()->syncResMap().size(), 40);
        QVERIFY(!m_place->desk()->resOneKeyEnabled());
        return;
    }
    // Over several turns, in order, each once.
    QVERIFY(manage->waitingIds().size() < queued.size());
    // Comparing the whole list checks order and completeness together; an id passed on twice would
    // make it differ.
    QTRY_COMPARE(manage->waitingIds(), queued);
    QCOMPARE(manage->runningIds().size(), 5);
    // Pending means running or waiting, so all 40 are counted and not just the five that have a
    // slot.
    QCOMPARE(m_window->pendingResMap().size(), 40);
}

// Removals are finished within the click and leave nothing for the engine to report, so the run
// has to notice by itself that it is over.
void tst_sysncruns::checkedRunOfRemovalsEndsAtOnce()
{
    login();
    QString first, second;
    const RESOURCES_INFO d1 = storedHere(QStringLiteral("d1"), &first);
    const RESOURCES_INFO d2 = storedHere(QStringLiteral("d2"), &second);
    const RESOURCES_INFO p1 = held(QStringLiteral("p1"), 36001);
    // The download stands between the two removals and stays unticked, which shows that a checked
    // run skips what was not chosen.
    QVERIFY(openWindow({d1, p1, d2}, {}, 1));
    QSignalSpy deletions(m_window.data(), &Sysnc::sigClickDeleteBtn);
    click(m_window->resCheckBoxMap().value(d1.id));
    click(m_window->resCheckBoxMap().value(d2.id));
    click(button("m_resSysncBottomBtn"));

    QCOMPARE(deletions.count(), 2);
    // The state is idle straight after the click; had the run waited for a download report, it
    // would never have ended.
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::Idle);
    QCOMPARE(button("m_resSysncBottomBtn")->text(), windowText("synchronization"));
    QVERIFY(button("m_resSysncBottomBtn")->isEnabled() && button("resoneKeySysncBtn")->isEnabled());
    QVERIFY(m_window->resMainCheckBox()->isEnabled());
    QVERIFY(engine()->runningIds().isEmpty());
    QCOMPARE(ids(m_place->desk()->syncResList()), QStringList{p1.id});
    // The finished run reloads the page, and the one remaining row is p1.
    waitIdle(m_window);
    QCOMPARE(m_window->resTable()->rowCount(), 1);
    QVERIFY(!QFileInfo::exists(first) && !QFileInfo::exists(second));
}

// Three of four rows are ticked. The same button starts the checked run and then cancels it, with
// its caption telling which of the two a click will do.
void tst_sysncruns::cancelStopsEveryCheckedTransfer()
{
    login();
    DownloadManage *manage = engine();
    QList<RESOURCES_INFO> pending;
    for (int i = 1; i <= 4; ++i)
        pending << held(QStringLiteral("p%1").arg(i), 37000 + i);
    QVERIFY(openWindow(pending, {}, 1));
    for (int i = 0; i < 3; ++i)
        click(m_window->resCheckBoxMap().value(pending.at(i).id));
    QPushButton *sync = button("m_resSysncBottomBtn");
    click(sync);
    QCOMPARE(sync->text(), windowText("cancel"));
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::Checked);
    QCOMPARE(manage->runningIds(), (QStringList{"p1", "p2", "p3"}));

    // What the window shows as each stop reports, before the window takes it.
    QStringList seen;
    // The watcher runs inside each stop signal and notes id, button caption and the state of the
    // one-button control, a moment that is over when the click returns.
    const QMetaObject::Connection watch =
        connect(manage, &DownloadManage::sigStopCurDownload, this, [&](QString id, QString) {
            seen << id + QLatin1Char(':') + sync->text() + QLatin1Char(':')
                    + (button("resoneKeySysncBtn")->isEnabled() ? "on" : "off");
        });
    click(sync);
    // The watcher holds references to locals of this test, so it must not outlive them.
    disconnect(watch);
    const QString synchronise = windowText("synchronization");
    // The caption has already changed back when p1 reports, but the one-button control stays off
    // while stops are outstanding. The first two reports are compared; the state after the last is
    // checked below.
    QCOMPARE(seen.mid(0, 2), (QStringList{"p1:" + synchronise + ":off", "p2:" + synchronise + ":off"}));
    QVERIFY(manage->runningIds().isEmpty());
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::Idle);
    QVERIFY(button("resoneKeySysncBtn")->isEnabled());
    QVERIFY(m_window->checkedResMap().isEmpty());
    // A cancelled item is not done, so all four resources are still offered, in their old order.
    QCOMPARE(ids(m_place->desk()->syncResList()), ids(pending));
}

void tst_sysncruns::reopeningTakesOverTheRun_data()
{
    QTest::addColumn<bool>("oneButton");
    QTest::newRow("one-button run") << true;
    QTest::newRow("checked run") << false;
}

// Closes the window during a run of either kind and checks what the panel remembers and what a new
// window makes of it.
void tst_sysncruns::reopeningTakesOverTheRun()
{
    QFETCH(bool, oneButton);
    login();
    DownloadManage *manage = engine();
    DeskTopWidget *desk = m_place->desk();
    const QList<RESOURCES_INFO> pending = {held(QStringLiteral("p1"), 38001), held(QStringLiteral("p2"), 38002),
                                           held(QStringLiteral("p3"), 38003)};
    QVERIFY(openWindow(pending, {}, 1));
    if (oneButton) {
        click(button("resoneKeySysncBtn"));
    } else {
        click(m_window->resCheckBoxMap().value("p1"));
        click(m_window->resCheckBoxMap().value("p2"));
        click(button("m_resSysncBottomBtn"));
    }
    // With three items and five slots nothing has to wait, so the running ids are exactly the
    // items of the run.
    const QStringList running = oneButton ? QStringList{"p1", "p2", "p3"} : QStringList{"p1", "p2"};
    QCOMPARE(manage->runningIds(), running);
    click(m_window->titleBar()->closeButton());
    QTRY_VERIFY(m_window.isNull());
    QCOMPARE(desk->syncResMap().keys(), running);
    // The panel remembers the kind of run in two flags. The one-button control is off in both
    // cases; the other button stays on for a checked run, because it is then the cancel button.
    QVERIFY(!desk->resOneKeyEnabled());
    QCOMPARE(desk->resSyncBtnEnabled(), !oneButton);

    desk->openSyncWindow(1);
    m_window = desk->syncWindow();
    QVERIFY(m_window);
    waitIdle(m_window);
    // The boxes are ticked again from the ids the panel kept, for a one-button run as well,
    // although nobody ticked them there.
    for (const QString &id : running)
        QVERIFY(m_window->resCheckBoxMap().value(id)->isChecked());
    QPushButton *sync = button("m_resSysncBottomBtn");
    // Enabled state and caption follow from the two flags: a checked run comes back with a working
    // "cancel", a one-button run with a disabled "synchronization".
    QCOMPARE(sync->isEnabled(), !oneButton);
    QCOMPARE(sync->text(), oneButton ? windowText("synchronization") : windowText("cancel"));
    QCOMPARE(m_window->resRunState(), oneButton ? Sysnc::ResRun::OneKey : Sysnc::ResRun::Checked);
    QVERIFY(!button("resoneKeySysncBtn")->isEnabled() && !m_window->resMainCheckBox()->isEnabled());
    for (QCheckBox *box : m_window->resCheckBoxMap())
        QVERIFY(!box->isEnabled());

    // A one-button run has no cancel button, so its transfers are stopped in the engine one by
    // one; the checked run is cancelled through the window. Both must end in the same idle state.
    if (oneButton) {
        for (const QString &id : running)
            manage->sltStopCurDownload(id);
    } else {
        click(sync);
    }
    QVERIFY(manage->runningIds().isEmpty());
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::Idle);
    QVERIFY(sync->isEnabled() && button("resoneKeySysncBtn")->isEnabled());
    QCOMPARE(sync->text(), windowText("synchronization"));
    QCOMPARE(ids(desk->syncResList()), ids(pending));
}

// With the window gone the panel has to receive the engine's reports itself. One transfer finishes
// and the other is stopped, the two ways in which a run can shrink.
void tst_sysncruns::withoutAWindowThePanelFollowsTheEngine()
{
    login();
    DownloadManage *manage = engine();
    DeskTopWidget *desk = m_place->desk();
    const QString slowPath = QStringLiteral("/files/blob/2000.bin");
    // A trickled file arrives slowly but completely, whereas a stalled one does not end by itself.
    // So t1 is still running at the close and finishes later.
    m_place->cloud.setFileFault(slowPath, QStringLiteral("trickle"), QUrlQuery(QStringLiteral("after=400&interval=250")));
    const RESOURCES_INFO slow = resource(QStringLiteral("t1"), QStringLiteral("慢"), m_place->cloud.url() + slowPath);
    const RESOURCES_INFO stuck = held(QStringLiteral("p1"), 39001);
    QVERIFY(openWindow({slow, stuck}, {}, 1));
    click(button("resoneKeySysncBtn"));
    QCOMPARE(manage->runningIds(), (QStringList{"p1", "t1"}));
    m_window->close();
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(!desk->syncWindow());

    // Stored while no window exists: it leaves the lists.
    QTRY_VERIFY_WITH_TIMEOUT(!manage->isDownloading(slow.id), 20000);
    // The stored item leaves both the pending list and the map of the run, but the one-button
    // control stays off as long as p1 is in the run.
    QCOMPARE(ids(desk->syncResList()), QStringList{stuck.id});
    QCOMPARE(desk->syncResMap().keys(), QStringList{stuck.id});
    QVERIFY(!desk->resOneKeyEnabled());
    // Stopped: offered again, and the run is over.
    manage->sltStopCurDownload(stuck.id);
    // A stop takes p1 out of the run and leaves it on the pending list; an empty map is what ends
    // the run for the panel.
    QVERIFY(desk->syncResMap().isEmpty());
    QCOMPARE(ids(desk->syncResList()), QStringList{stuck.id});
    QVERIFY(desk->resOneKeyEnabled());

    desk->openSyncWindow(1);
    m_window = desk->syncWindow();
    waitIdle(m_window);
    // The new window finds no run to take over, so it starts idle and the box of p1 is not ticked.
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::Idle);
    QVERIFY(button("resoneKeySysncBtn")->isEnabled());
    QVERIFY(!m_window->resCheckBoxMap().value(stuck.id)->isChecked());
}

// Removes one application through its row and one from the application page, and has a third
// refuse because its program is running.
void tst_sysncruns::applicationRemovals()
{
    installTile(QStringLiteral("geoA"), QStringLiteral("几何A"));
    installTile(QStringLiteral("geoB"), QStringLiteral("几何B"));
    installTile(QStringLiteral("geoC"), QStringLiteral("几何C"));
    login();
    DeskTopWidget *desk = m_place->desk();
    MyAppWin *apps = desk->appWin();
    QTRY_VERIFY(apps->appEntryMap().contains("geoA") && apps->appEntryMap().contains("geoB"));
    QList<APPLICATION> pending;
    for (const char *id : {"geoA", "geoB", "geoC"}) {
        APPLICATION app;
        // The record is cleared first and then given an id, a name and the removal mark, which is
        // what makes its row offer uninstalling.
        app.clear();
        app.application_id = QLatin1String(id);
        app.application_name = QLatin1String(id);
        app.syncMark = QStringLiteral("1");
        pending << app;
    }
    // geoB's program runs: its tile refuses to remove it.
    QProcess *program = GlobalProcessManage->process("geoB");
    QVERIFY(program);
    // The process has to outlast the checks below, and it must really have started before the
    // click, or the tile would find nothing running.
    program->start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(program->waitForStarted());

    QVERIFY(openWindow({}, pending, 0));
    SysncDownloadManageWidget *rowA = m_window->appRowWidgetMap().value("geoA");
    SysncDownloadManageWidget *rowB = m_window->appRowWidgetMap().value("geoB");
    QCOMPARE(rowA->state(), RowState::Unloading);
    QCOMPARE(rowB->state(), RowState::Unloading);

    click(rowA->downBtn());
    // The tile is gone as soon as the click returns; the row reports Uninstalled and the panel's
    // list is already shorter.
    QVERIFY(!apps->appEntryMap().contains("geoA"));
    QCOMPARE(rowA->state(), RowState::Uninstalled);
    QVERIFY(!rowA->downBtn()->isEnabled());
    QVERIFY(m_window->doneAppMap().contains("geoA"));
    QCOMPARE(appIds(desk->syncAppList()), (QStringList{"geoB", "geoC"}));
    // The shorter list makes the page load again, and the next removal should not fall into that.
    waitIdle(m_window);

    // Removed on the application page itself: it leaves the pending list and the page.
    apps->disableAppInList(QStringLiteral("geoC"), apps->appEntryMap().value("geoC")->pos());
    QCOMPARE(appIds(desk->syncAppList()), QStringList{"geoB"});
    waitIdle(m_window);
    QCOMPARE(m_window->appTable()->rowCount(), 1);
    QVERIFY(button("m_appOneKeySysncBtn")->isEnabled());

    // The page has been loaded again since `rowB` was read, so the row is looked up anew instead
    // of using the old pointer.
    rowB = m_window->appRowWidgetMap().value("geoB");
    // The texts shown to the user are counted, so that each refusal can be recognised by exactly
    // one more.
    const int asked = m_place->askedTexts().size();
    click(rowB->downBtn());
    QCOMPARE(m_place->askedTexts().size(), asked + 1);
    QVERIFY(apps->appEntryMap().contains("geoB"));
    // A refused removal leaves the row as it was, enabled and not marked as done, so the user can
    // try again after closing the program.
    QCOMPARE(rowB->state(), RowState::Unloading);
    QVERIFY(rowB->downBtn()->isEnabled());
    QVERIFY(!m_window->doneAppMap().contains("geoB"));

    // The one-button run meets the same refusal: nothing starts, the run ends at once.
    click(button("m_appOneKeySysncBtn"));
    // The run asks the same tile and gets the same refusal, hence the second text. With nothing
    // started there is no report to wait for, so the run must end within the click.
    QCOMPARE(m_place->askedTexts().size(), asked + 2);
    QVERIFY(!m_window->appRunActive());
    QVERIFY(button("m_appOneKeySysncBtn")->isEnabled());
    QVERIFY(!m_window->doneAppMap().contains("geoB"));
    QCOMPARE(rowB->state(), RowState::Unloading);
    waitIdle(m_window);

    // Closing keeps it offered.
    click(m_window->titleBar()->closeButton());
    QTRY_VERIFY(m_window.isNull());
    // The refused application stays pending after the window has closed, and the panel does not
    // remember a run for it.
    QCOMPARE(appIds(desk->syncAppList()), QStringList{"geoB"});
    QVERIFY(desk->appOneKeyEnabled());
    // The program is ended and waited for here, so that no child process is left running when the
    // test is torn down.
    program->kill();
    program->waitForFinished();
}

// Repeats a checked run, its cancelling and a one-button run with Chinese captions, which shows
// that the buttons act on the state of the run and not on their English text.
void tst_sysncruns::runsWithTheTranslation()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    // Installed before the login, so that the desktop and the window are created with translated
    // texts.
    QCoreApplication::installTranslator(&translator);
    login();
    DownloadManage *manage = engine();
    const QList<RESOURCES_INFO> pending = {held(QStringLiteral("p1"), 40001), held(QStringLiteral("p2"), 40002)};
    QVERIFY(openWindow(pending, {}, 1));
    QPushButton *sync = button("m_resSysncBottomBtn");
    // The expected texts are written out here. `windowText` would pass through the same translator
    // and would also match if an entry were missing.
    QCOMPARE(sync->text(), QStringLiteral("同步"));
    click(m_window->resCheckBoxMap().value("p1"));
    click(sync);
    QCOMPARE(sync->text(), QStringLiteral("取消"));
    QCOMPARE(manage->runningIds(), QStringList{"p1"});
    QCOMPARE(m_window->resRowWidgetMap().value("p1")->downLabel()->text(), QStringLiteral("下载中"));
    click(sync);
    QVERIFY(manage->runningIds().isEmpty());
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::Idle);
    // The cancelled run loads the page again, and the one-button run should begin on the finished
    // table.
    waitIdle(m_window);
    click(button("resoneKeySysncBtn"));
    QCOMPARE(manage->runningIds(), (QStringList{"p1", "p2"}));
    QCOMPARE(m_window->resRunState(), Sysnc::ResRun::OneKey);
    // The translator is local to this test, so it is taken out before it is destroyed and later
    // tests see the source texts again.
    QCoreApplication::removeTranslator(&translator);
}

KOVA_TEST_MAIN(tst_sysncruns)
#include "tst_sysncruns.moc"
