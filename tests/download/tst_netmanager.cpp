// The transfer window with real clicks: rows from the download engine against localcloud
// and from the upload queue, the row buttons, the pages and the logout.
#include "download/NetDLFiles.h"
#include "download/QNumButton.h"
#include "download/commProgress.h"
#include "download/myButton.h"
#include "download/netManager.h"
#include "download/netManagerTitleBar.h"
#include "download/updateAppPage.h"
#include "platform/PromptService.h"
#include "recording/UploadManage.h"
#include "recording/UploadOwner.h"
#include "tests/download/DownloadTestKit.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace DownloadTestKit;

namespace {
// An upper limit, not a pause: qWaitFor returns as soon as its condition holds, so a passing run
// is quick and just a failing one spends the full time.
const int WaitMs = 30000;

// The panel as the upload buttons see it.
class FakeUploadOwner : public QObject, public UploadOwner
{
public:
    bool isUploadIdle() const override { return idle; }
    bool isUploading() const override { return uploading; }
    // Keeps both flags for isUploadIdle and isUploading to hand back, and the fields are public,
    // so a test can read what a button click reported to its owner.
    void setUploadState(bool i, bool u) override
    {
        idle = i;
        uploading = u;
    }
    void showUploadTip() override {}
    QStringList uploadingFiles() const override { return {}; }
    void addUploadingFile(const QString &) override {}
    bool idle = true;
    bool uploading = false;
};

// Reads one column from top to bottom. A cell without an item gives an empty string instead of
// being skipped, so the list has as many entries as the table has rows and one comparison checks
// row count, order and text together.
QStringList column(QTableWidget *table, int col)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, col) ? table->item(row, col)->text() : QString());
    return texts;
}

template<typename T>
T *cell(QTableWidget *table, int row, int col)
{
    // The widget set in a cell is either the wanted one or a container around it, so the cast
    // comes first and the search among its children second. The result is null when the cell has
    // no widget yet, which is the case for upload rows told to a hidden window.
    QWidget *widget = table->cellWidget(row, col);
    if (!widget)
        return nullptr;
    if (auto *own = qobject_cast<T *>(widget))
        return own;
    return widget->findChild<T *>();
}
}

class tst_netmanager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sizeText_data();
    void sizeText();
    void downloadRowsFollowTheEngine();
    void cancelByClick();
    void updateRows();
    void uploadRowsAndTheirButtons();
    void pagesAndLogout();

private:
    QString url(const QString &path) const { return m_cloud->url() + path; }
    void stall(const QString &path)
    {
        // The fault keeps the transfer from completing while a test looks at its row. A failing
        // QVERIFY here leaves just this helper: the failure is recorded, but the calling test runs
        // on.
        QVERIFY(m_cloud->setFileFault(path, QStringLiteral("stall"), QUrlQuery(QStringLiteral("after=20000"))));
    }

    // The server is started once and shared by the tests; the other objects are made anew in init.
    // The window holds a plain pointer to the owner, so m_owner must outlive m_window.
    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<UploadManage> m_uploads;
    std::unique_ptr<EngineKit> m_kit;
    std::unique_ptr<FakeUploadOwner> m_owner;
    std::unique_ptr<netManager> m_window;
};

void tst_netmanager::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

// The window is built last. It is handed nothing but the owner, yet its rows follow signals of
// both the engine and the upload queue, so these two and the global queue pointer are in place
// before it.
void tst_netmanager::init()
{
    QVERIFY(m_cloud->reset());
    m_dir = std::make_unique<TestAppDir>();
    CloudApi::setDomainName(m_cloud->url());
    NetDLFiles::setWatchdogInterval(120000);
    // Prompts are answered with 0 on the spot, so no test hangs on a dialog that somebody would
    // have to close.
    PromptService::setResponder([](const PromptRequest &) { return QVariant(0); });
    m_uploads = std::make_unique<UploadManage>();
    GlobalUploadManage = m_uploads.get();
    m_kit = std::make_unique<EngineKit>();
    m_owner = std::make_unique<FakeUploadOwner>();
    m_window = std::make_unique<netManager>(m_owner.get(), nullptr);
}

// Takes things down against the order of init: the window first, while the engine, queue and owner
// it works with still exist. The global pointer is cleared before the queue is destroyed, so it
// never points at a freed object. The responder and the watchdog interval are static settings and
// would otherwise carry over into the next test.
void tst_netmanager::cleanup()
{
    m_window.reset();
    m_kit.reset();
    GlobalUploadManage = nullptr;
    m_uploads.reset();
    PromptService::setResponder(nullptr);
    NetDLFiles::setWatchdogInterval(-1);
    m_dir.reset();
}

void tst_netmanager::sizeText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("shown");
    // The step to the next unit is at 1024, so 1023 stays in bytes. 1536 / 1024 gives 1.5, and
    // whole results lose their decimals ("1KB", not "1.00KB").
    QTest::newRow("1023 bytes") << "RESOURCES_INFO" << "1023" << "1023B";
    QTest::newRow("1024 bytes") << "RESOURCES_INFO" << "1024" << "1KB";
    QTest::newRow("1536 bytes") << "RESOURCES_INFO" << "1536" << "1.5KB";
    QTest::newRow("1 MB") << "RESOURCES_INFO" << "1048576" << "1MB";
    // Decimals are cut, not rounded: 123456789 / 1048576 is 117.7375..., which is shown as 117.73
    // and would be 117.74 if rounded.
    QTest::newRow("123456789 bytes") << "RESOURCES_INFO" << "123456789" << "117.73MB";
    // For these two kinds the size already arrives as text with its unit and must pass through
    // unchanged, without being read as a number of bytes.
    QTest::newRow("ready-made text") << "TEACHERCHINESE_INFO" << "130MB" << "130MB";
    QTest::newRow("application as given") << "APPLICATION" << "2.5M" << "2.5M";
}

void tst_netmanager::sizeText()
{
    QFETCH(QString, kind);
    QFETCH(QString, size);
    QFETCH(QString, shown);
    QCOMPARE(netManager::downloadSizeText(kind, size), shown);
}

// Six resources: five run and one waits; the waiting row's bar follows once it starts.
void tst_netmanager::downloadRowsFollowTheEngine()
{
    QTableWidget *table = m_window->downloadTable();
    // The empty picture is asked with isHidden, not isVisible: the window itself is not shown in
    // this test, so isVisible would be false whatever the page did.
    QVERIFY(!m_window->emptyPicture(netManager::DownloadPage)->isHidden());
    // Not running and not waiting: no row.
    emit m_kit->engine->sigDownloadInfo(QStringLiteral("RESOURCES_INFO"), QStringLiteral("nobody"), QStringLiteral("x"),
                                        QStringLiteral("1"));
    QCOMPARE(table->rowCount(), 0);

    for (int i = 0; i < 6; ++i) {
        const QString path = QStringLiteral("/files/blob/%1.bin").arg(200000 + i);
        stall(path);
        RESOURCES_INFO res = resource(QStringLiteral("n%1").arg(i), QStringLiteral("资源%1").arg(i), url(path));
        // Sizes chosen to meet both unit forms: row 0 has 1023 bytes and shows "1023B"; row 1 has
        // 1023 + 1048576 = 1049599 bytes, a little over 1.0009 MB, and shows "1MB".
        res.main_size = QString::number(1023 + i * 1048576);
        m_kit->engine->beginResourceDownload(res, QStringLiteral("resource"));
    }
    // Checked without running the event loop, so the rows must appear within beginResourceDownload
    // itself, the waiting sixth included. Column 5 carries the resource id that ties a row to its
    // download.
    QCOMPARE(table->rowCount(), 6);
    QVERIFY(m_window->emptyPicture(netManager::DownloadPage)->isHidden());
    QCOMPARE(column(table, 5), (QStringList{"n0", "n1", "n2", "n3", "n4", "n5"}));
    QCOMPARE(column(table, 0).first(), QStringLiteral("[resource]"));
    QCOMPARE(column(table, 1).first(), QStringLiteral("资源0"));
    QCOMPARE(column(table, 2).mid(0, 2), (QStringList{"size:1023B", "size:1MB"}));
    QVERIFY(m_kit->engine->isWaiting(QStringLiteral("n5")));
    // The bar is kept by pointer, not by row number: once row 0 is removed below, this same bar
    // sits in row 4.
    QProgressBar *waiting = cell<commProgress>(table, 5, 3)->progressBar();
    QProgressBar *running = cell<commProgress>(table, 0, 3)->progressBar();
    // Waiting for real progress in row 0 first gives the zero check its value: by then progress
    // has been delivered, and a report put in the wrong row could show up in the waiting bar.
    QVERIFY(QTest::qWaitFor([&] { return running->value() > 0; }, WaitMs));
    QCOMPARE(waiting->value(), 0);

    // The first one stopped: the waiting one starts and its bar follows its transfer.
    QTest::mouseClick(cell<QNumButton>(table, 0, 4), Qt::LeftButton);
    // The freed place is taken during the click itself, with no wait in between.
    QVERIFY(m_kit->engine->isDownloading(QStringLiteral("n5")));
    QCOMPARE(column(table, 5), (QStringList{"n1", "n2", "n3", "n4", "n5"}));
    QVERIFY(QTest::qWaitFor([&] { return waiting->value() > 0; }, WaitMs));
}

void tst_netmanager::cancelByClick()
{
    const QString path = QStringLiteral("/files/blob/300000.bin");
    stall(path);
    QVERIFY(m_kit->engine->beginResourceDownload(resource(QStringLiteral("c1"), QStringLiteral("t"), url(path)),
                                                 QStringLiteral("resource")));
    QTableWidget *table = m_window->downloadTable();
    QCOMPARE(table->rowCount(), 1);
    QNumButton *cancel = cell<QNumButton>(table, 0, 4);
    QCOMPARE(cancel->objectName(), QStringLiteral("m_cancelBtn"));
    // The button carries the id of its download, so a click still stops the right one after rows
    // above it have gone. The pointer is not used after the click, since the button goes with its
    // row.
    QCOMPARE(cancel->key(), QStringLiteral("c1"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!m_kit->engine->isDownloading(QStringLiteral("c1")));
    QVERIFY(m_kit->engine->listedDownloads().isEmpty());
    QVERIFY(!m_window->emptyPicture(netManager::DownloadPage)->isHidden());
    // Listed no more: a new start makes a new row.
    m_kit->engine->beginResourceDownload(resource(QStringLiteral("c1"), QStringLiteral("t"), url(path)),
                                         QStringLiteral("resource"));
    QCOMPARE(table->rowCount(), 1);
}

void tst_netmanager::updateRows()
{
    QTableWidget *table = m_window->updateTable();
    // The signals are emitted by hand, so no update really runs; the table is driven by the id,
    // the name and the number of files alone.
    emit m_kit->engine->sigUpdateInfo(QStringLiteral("u1"), QStringLiteral("一个很长很长很长很长很长很长很长的应用名字"), 3);
    emit m_kit->engine->sigUpdateInfo(QStringLiteral("u2"), QStringLiteral("Calc"), 2);
    QCOMPARE(table->rowCount(), 2);
    // Short names are indented by four spaces, long ones are shortened and end in two dots.
    QCOMPARE(column(table, 0).at(1), QStringLiteral("    Calc"));
    QVERIFY(column(table, 0).at(0).endsWith(QLatin1String("..")));
    updateAppPage *counter = cell<updateAppPage>(table, 0, 1);
    // The counter starts at the first file, and the text is joined from pieces without spaces
    // between: "first", 1, "need to update ", 3, "file".
    QCOMPARE(counter->counterText(), QStringLiteral("The current in the update first1need to update 3file"));
    emit m_kit->engine->sigUpdateAppPage(QStringLiteral("u1"));
    // The signal for u2 in the middle must not move the counter of u1: two steps of its own take
    // it from 1 to 3.
    emit m_kit->engine->sigUpdateAppPage(QStringLiteral("u2"));
    emit m_kit->engine->sigUpdateAppPage(QStringLiteral("u1"));
    QCOMPARE(counter->counterText(), QStringLiteral("The current in the update first3need to update 3file"));
    emit m_kit->engine->sigUpdateFinished(QStringLiteral("u1"));
    // Finished and stopped both remove the row of their id. An id without a row changes nothing,
    // so u2 is still there afterwards.
    emit m_kit->engine->sigUpdateStop(QStringLiteral("gone"));
    QCOMPARE(column(table, 3), QStringList{"u2"});
    emit m_kit->engine->sigUpdateStop(QStringLiteral("u2"));
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!m_window->emptyPicture(netManager::UpdatePage)->isHidden());
}

void tst_netmanager::uploadRowsAndTheirButtons()
{
    QTableWidget *table = m_window->uploadTable();
    const QString video = m_dir->file(QStringLiteral("kovaRecFiles/lesson.flv"));
    // Told while the window is hidden (as at login); its widgets come with the window and
    // show what they were told.
    m_uploads->showInterruptedUpload(video, 0.25f, QStringLiteral("2.5M"), QStringLiteral("class-1"));
    QCOMPARE(table->rowCount(), 1);
    // The row is keyed by the bare file name, cut from the full path. The signals differ in this:
    // sigSetUploadBtnEna takes the bare name, sigUploadFinished and sigUpdateFloat a full path.
    QCOMPARE(column(table, 4), QStringList{"lesson.flv"});
    QCOMPARE(column(table, 1), QStringList{"size:2.5M"});
    m_window->show();
    commProgress *progress = cell<commProgress>(table, 0, 2);
    QVERIFY(progress);
    // The fraction 0.25 told before the window was shown becomes 25 on the bar, so the value was
    // kept until the widget existed.
    QCOMPARE(progress->progressBar()->value(), 25);
    // A progress report for another file must leave this bar at 25; the path decides whose bar
    // moves.
    emit m_uploads->sigUpdateFloat(QStringLiteral("/elsewhere/other.flv"), 90.0f);
    QCOMPARE(progress->progressBar()->value(), 25);
    myButton *buttons = cell<myButton>(table, 0, 3);
    QPushButton *stopResume = buttons->uploadButton();
    QCOMPARE(stopResume->text(), QStringLiteral("upload"));
    QVERIFY(stopResume->isEnabled());

    // Resume: the caption turns to "stop", the panel counts an upload running. (The queue
    // is kept out of this click: without a file to send it would offer the resume again.)
    GlobalUploadManage = nullptr;
    QTest::mouseClick(stopResume, Qt::LeftButton);
    // Put back right after the click, because the pause and above all the delete below need the
    // queue to answer.
    GlobalUploadManage = m_uploads.get();
    QCOMPARE(stopResume->text(), QStringLiteral("stop"));
    // The button stays off until the queue names its file in sigSetUploadBtnEna, so a second click
    // cannot overtake the change of state. The pause below follows the same rule.
    QVERIFY(!stopResume->isEnabled());
    QVERIFY(m_owner->uploading);
    QVERIFY(!m_owner->idle);
    emit m_uploads->sigSetUploadBtnEna(QStringLiteral("lesson.flv"));
    QVERIFY(stopResume->isEnabled());
    // Pause: "upload" again, disabled until the queue allows it.
    QTest::mouseClick(stopResume, Qt::LeftButton);
    QCOMPARE(stopResume->text(), QStringLiteral("upload"));
    QVERIFY(!stopResume->isEnabled());

    // Delete: the queue answers with its finished signal, which removes the row.
    QTest::mouseClick(buttons->deleteButton(), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);

    // Told while the window shows: its widgets are there at once.
    m_uploads->showInterruptedUpload(video, 0.5f, QStringLiteral("2.5M"), QStringLiteral("class-1"));
    QCOMPARE(cell<commProgress>(table, 0, 2)->progressBar()->value(), 50);
    QCOMPARE(cell<myButton>(table, 0, 3)->uploadButton()->text(), QStringLiteral("upload"));
    // Finishing removes the row in the same way as deleting. The widgets were looked up afresh
    // above because the earlier ones went with the deleted row.
    emit m_uploads->sigUploadFinished(video);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!m_window->emptyPicture(netManager::UploadPage)->isHidden());
}

void tst_netmanager::pagesAndLogout()
{
    // The panel makes the window at start: its pictures are decoded on the first show.
    QVERIFY(m_window->pixmap(Qt::ReturnByValue).isNull());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The label takes the picture in its own size. Before the first show the pixmap was null, so
    // it is the show that loads it.
    QCOMPARE(m_window->pixmap(Qt::ReturnByValue).size(), QSize(678, 450));
    for (int page : {0, 1, 2})
        QVERIFY(!m_window->emptyPicture(page)->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(m_window->pageLabel(netManager::DownloadPage)->isVisible());
    QTest::mouseClick(m_window->pageButton(netManager::UpdatePage), Qt::LeftButton);
    QVERIFY(m_window->pageLabel(netManager::UpdatePage)->isVisible());
    QVERIFY(!m_window->pageLabel(netManager::DownloadPage)->isVisible());
    QTest::mouseClick(m_window->pageButton(netManager::UploadPage), Qt::LeftButton);
    QVERIFY(m_window->pageLabel(netManager::UploadPage)->isVisible());
    QVERIFY(m_window->pageButton(netManager::UploadPage)->isChecked());

    // Type 5 only shows; a page type turns the page.
    m_window->hide();
    // The window is hidden first so that its being visible afterwards proves the call showed it.
    // The upload page picked by the last click must still be the current one.
    m_window->sltNetManagerInterface(5);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->pageLabel(netManager::UploadPage)->isVisible());
    m_window->sltNetManagerInterface(netManager::DownloadPage);
    QVERIFY(m_window->pageLabel(netManager::DownloadPage)->isVisible());
    QVERIFY(m_window->pageButton(netManager::DownloadPage)->isChecked());

    // Rows on all three pages, then the logout empties them all.
    const QString path = QStringLiteral("/files/blob/300001.bin");
    stall(path);
    m_kit->engine->beginResourceDownload(resource(QStringLiteral("l1"), QStringLiteral("t"), url(path)),
                                         QStringLiteral("resource"));
    emit m_kit->engine->sigUpdateInfo(QStringLiteral("u1"), QStringLiteral("Calc"), 2);
    m_uploads->showInterruptedUpload(m_dir->file(QStringLiteral("a.flv")), 0, QStringLiteral("1M"), QStringLiteral("c"));
    m_window->sltCheckOutClear();
    for (QTableWidget *table : {m_window->downloadTable(), m_window->updateTable(), m_window->uploadTable()})
        QCOMPARE(table->rowCount(), 0);
    for (int page : {0, 1, 2})
        QVERIFY(!m_window->emptyPicture(page)->isHidden());
    // The engine's list of downloads with a row is emptied too, while the transfer goes on. Were
    // l1 left in it, a later start could find it listed and get no new row.
    QVERIFY(m_kit->engine->listedDownloads().isEmpty());
    QVERIFY(m_kit->engine->isDownloading(QStringLiteral("l1")));   // the window stops nothing

    // The title bar's close button only hides the window.
    QTest::mouseClick(m_window->titleBar()->closeButton(), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());

    // Pictures are taken on request only. The style sheet is set on the whole application and not
    // taken back, which no other test notices because this is the last one in the class.
    if (qEnvironmentVariableIsSet("KOVA_SHOT_DIR")) {
        QFile qss(QStringLiteral(":/qss/main.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
        m_kit->engine->beginResourceDownload(resource(QStringLiteral("l2"), QStringLiteral("三角形的面积 课件"), url(path)),
                                             QStringLiteral("resource"));
        // l1 still runs from before the logout but has no row. Both ids are stopped so that the
        // starts below can list them again under their new titles.
        m_kit->engine->sltStopCurDownload(QStringLiteral("l1"));
        m_kit->engine->sltStopCurDownload(QStringLiteral("l2"));
        m_kit->engine->beginResourceDownload(resource(QStringLiteral("l1"), QStringLiteral("静夜思 教学设计"), url(path)),
                                             QStringLiteral("resource"));
        m_kit->engine->beginResourceDownload(resource(QStringLiteral("l2"), QStringLiteral("光合作用 课件"), url(path)),
                                             QStringLiteral("resource"));
        m_window->sltNetManagerInterface(netManager::DownloadPage);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::qWait(300);
        QVERIFY(m_window->grab().save(qEnvironmentVariable("KOVA_SHOT_DIR") + QStringLiteral("/netManager.png")));
        m_window->sltNetManagerInterface(netManager::UpdatePage);
        // Nothing was put on the update page after the logout, so this second picture shows the
        // empty look.
        QTest::qWait(100);
        QVERIFY(m_window->grab().save(qEnvironmentVariable("KOVA_SHOT_DIR") + QStringLiteral("/netManager-empty.png")));
    }
}

KOVA_TEST_MAIN(tst_netmanager)
#include "tst_netmanager.moc"
