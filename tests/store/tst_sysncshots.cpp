/*
 * Drives the synchronisation window through two scenes and grabs pictures of it along the way. Two
 * helpers make fixed resource and application lists, which the tests pass to the desk before a
 * window opens. The first scene builds the window itself over a hidden desk; the second logs in
 * and has the desk open it. Each scene waits for the loader thread and the table rows before its
 * first grab, and ends by closing the window and waiting for its destruction.
 */
#include "cloud/CloudApi.h"
#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"
#include "download/NetDLFiles.h"
#include "main/ProgramGlobals.h"
#include "store/HelpDialog.h"
#include "store/Sysnc.h"
#include "store/SysncDownloadManageWidget.h"
#include "store/SysncLoadThread.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QUrlQuery>

// The synchronisation window as the X server shows it: both tabs and a help dialog,
// kept as pictures for a person to look at.
class tst_sysncshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tabsAndHelp();
    void runInProgress();

private:
    // The program's own translation, as a teacher sees the window.
    QTranslator m_chinese;
};

namespace {

// Makes 23 entries with ids s0 to s22, three more than the 20 rows tabsAndHelp waits for;
// runInProgress takes only the first eight.
QList<RESOURCES_INFO> shotResources()
{
    QList<RESOURCES_INFO> list;
    for (int i = 0; i < 23; ++i) {
        RESOURCES_INFO r;
        r.clear();
        r.id = QStringLiteral("s%1").arg(i);
        r.main_title = QStringLiteral("三年级数学第%1课 课件").arg(i + 1);
        r.property = QStringLiteral("课件 · 数学 · 三年级");
        r.main_size = QString::number(1536 * 1024 * (i + 1));
        // Every fourth entry is marked: s3, s7, s11, s15 and s19. The others carry a null string.
        r.syncMark = i % 4 == 3 ? QStringLiteral("1") : QString();
        list << r;
    }
    return list;
}

QList<APPLICATION> shotApps()
{
    QList<APPLICATION> list;
    for (int i = 0; i < 6; ++i) {
        APPLICATION a;
        a.clear();
        a.application_id = QStringLiteral("p%1").arg(i);
        a.application_name = QStringLiteral("数学工具 %1").arg(i + 1);
        a.application_info = QStringLiteral("课堂上使用的数学小工具。");
        // Odd entries p1, p3 and p5 have a stage and a subject, while even ones leave both null,
        // so the list covers both cases.
        a.application_stage = i % 2 ? QStringLiteral("小学") : QString();
        a.subject = i % 2 ? QStringLiteral("数学") : QString();
        a.size = QStringLiteral("%1.2M").arg(i + 1);
        list << a;
    }
    return list;
}

}

void tst_sysncshots::initTestCase()
{
    SysncLoadThread::setDefaultStartDelayMs(0);
    NetDLFiles::setWatchdogInterval(120000);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The globals are set here, before a test creates a window. The available height gets the full
    // screen height, with nothing taken off for a panel.
    ScreenWidth = screen.width();
    ScreenHeight = screen.height();
    ScreenAvailableHeight = screen.height();
    QVERIFY(m_chinese.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&m_chinese);
}

void tst_sysncshots::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_chinese);
}

void tst_sysncshots::tabsAndHelp()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    desk->hide();
    desk->setAppOneKeyEnabled(true);
    desk->sltJudgeSyncInfo(shotResources(), shotApps());
    // The QPointer turns null when the window is destroyed, which lets the last check see that
    // close() led to deletion.
    QPointer<Sysnc> window = new Sysnc(desk);
    window->setPixmap(QPixmap(QStringLiteral(":/images/background.png")).scaled(805, 600));
    window->setFixedSize(805, 600);
    window->move(240, 20);
    window->show();
    // A finished thread is not enough, as the tables must be filled too: six applications, but 20
    // of the 23 resources.
    QTRY_VERIFY(!window->loadThread()->isRunning() && window->appTable()->rowCount() == 6 &&
                window->resTable()->rowCount() == 20);

    const QImage apps = grabScreenShot(window->frameGeometry(), QStringLiteral("sysnc_apps"));
    QVERIFY(!apps.isNull());
    window->tabWidget()->setCurrentIndex(1);
    const QImage res = grabScreenShot(window->frameGeometry(), QStringLiteral("sysnc_resources"));
    QVERIFY(res != apps);

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("reshelpBtn")), Qt::LeftButton);
    QVERIFY(window->resHelpDialog());
    const QImage help = grabScreenShot(window->resHelpDialog()->frameGeometry(), QStringLiteral("sysnc_help"));
    QVERIFY(!help.isNull());
    window->resHelpDialog()->close();
    window->close();
    QTRY_VERIFY(window.isNull());
}

// A one-button run of the resources tab under way, and application rows in the states a
// run leaves them in.
void tst_sysncshots::runInProgress()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    desk->setSyncCheckDelayMs(0);
    QTRY_VERIFY(desk->isVisible());
    QTest::mouseClick(place.nameBox()->lineEdit(), Qt::LeftButton);
    place.type(QStringLiteral("syncteacher"), QStringLiteral("123456"));
    place.clickLogin();
    // Both flags must hold before the test hands over its own lists below. The wait is longer than
    // the default five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn() && desk->isSyncInfoReady(), 20000);

    QList<RESOURCES_INFO> resources = shotResources().mid(0, 8);
    for (int i = 0; i < resources.size(); ++i) {
        const QString path = QStringLiteral("/files/blob/%1.bin").arg(50000 + i);
        // Each of the eight files, 50000.bin to 50007.bin, gets its stall fault before the desk
        // learns of these resources, so no transfer of them can start without it.
        place.cloud.setFileFault(path, QStringLiteral("stall"), QUrlQuery(QStringLiteral("after=100")));
        resources[i].main_url = place.cloud.url() + path;
    }
    desk->sltJudgeSyncInfo(resources, shotApps());
    desk->hide();
    desk->openSyncWindow(1);
    QPointer<Sysnc> window = desk->syncWindow();
    QVERIFY(window);
    window->move(240, 20);
    QTRY_VERIFY(!window->loadThread()->isRunning() && window->resTable()->rowCount() == 8);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("resoneKeySysncBtn")), Qt::LeftButton);
    QTRY_VERIFY(!GlobalDownloadManage->waitingIds().isEmpty());
    // The 37 is sent by hand, so this progress step does not depend on how many bytes arrived. The
    // first resource must already have a running downloader, as the pointer is used at once.
    emit GlobalDownloadManage->runningDownloader(resources.at(0).id)->sigUpdateProgress(37.0f);
    const QImage run = grabScreenShot(window->frameGeometry(), QStringLiteral("sysnc_run"));
    QVERIFY(!run.isNull());

    window->tabWidget()->setCurrentIndex(0);
    QTRY_VERIFY(window->appTable()->rowCount() == 6);
    const QList<APPLICATION> apps = shotApps();
    // Three rows get one signal each, sent by hand: p0 begins extracting, p1 is downloaded and p2
    // fails to install. No signal is sent for p3 to p5.
    emit GlobalDownloadManage->sigBeginExtract(apps.at(0).application_id);
    emit GlobalDownloadManage->sigDownloadAppOver(apps.at(1).application_id);
    emit GlobalDownloadManage->sigInstallAppError(apps.at(2).application_id);
    const QImage appShot = grabScreenShot(window->frameGeometry(), QStringLiteral("sysnc_apprun"));
    QVERIFY(!appShot.isNull());
    GlobalDownloadManage->stopAllTransfers();
    window->close();
    QTRY_VERIFY(window.isNull());
}

KOVA_TEST_MAIN(tst_sysncshots)
#include "tst_sysncshots.moc"
