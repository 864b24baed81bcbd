/*
 * Drives the whole synchronisation path with mouse clicks: log in against a local cloud, open the
 * window from the resources tab, run the resources, then the applications. The panel (`desk`)
 * holds the pending lists and outlives the window, which is why the test can close the window in
 * mid-run and find the run again in a new one. The download engine works on in between. The steps
 * build on one another, so their order matters: the sync information must be ready before the
 * lists are read, and the pages must be idle before a button is clicked.
 */
#include "cloud/CloudApi.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/InstallProcessManage.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/MyResWin.h"
#include "desktop/ProcessManage.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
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
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrlQuery>

// A teacher synchronises this computer: every pending resource with the one button,
// closing and reopening the window while it runs, then every pending application, whose
// tiles come onto the application page.
class tst_sysncrunroad : public QObject
{
    Q_OBJECT
private slots:
    void teacherSynchronisesEverything();
};

namespace {

// QVERIFY returns from this helper alone, so after a failed check the test is marked failed but
// the caller carries on with its next line.
void click(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
}

void openTab(DeskTopWidget *desk, int index)
{
    QTabBar *tabs = desk->tabWidget()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// A page is settled when the loader thread has ended, no request is open and both loading
// animations are hidden. Clicking earlier could hit a table that is about to be refilled.
void waitPages(Sysnc *window)
{
    QTRY_VERIFY_WITH_TIMEOUT(!window->loadThread()->isRunning() && !window->hasPendingRequest()
                                 && !window->findChild<QLabel *>(QStringLiteral("m_resSysncMovieLabel"))->isVisible()
                                 && !window->findChild<QLabel *>(QStringLiteral("m_appSysncMovieLabel"))->isVisible(),
                             10000);
}

}

void tst_sysncrunroad::teacherSynchronisesEverything()
{
    // The default start delay is static and is set before the desktop exists, so that loader
    // threads made later do not wait.
    SysncLoadThread::setDefaultStartDelayMs(0);
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    DownloadTestKit::useRegistryTool();
    ProcessManage processes;
    // The global points at a local object, so it is valid for the length of this method and is
    // cleared at its end.
    GlobalProcessManage = &processes;
    InstallProcessManage installers;
    GlobalInstallProcessManage = &installers;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    ScreenAvailableHeight = 984;
    // The first documents come slowly, so the run is still going when the window closes.
    for (const char *path : {"/files/sync/s0001.doc", "/files/sync/s0004.doc", "/files/sync/s0007.doc"})
        place.cloud.setFileFault(QLatin1String(path), QStringLiteral("trickle"),
                                 QUrlQuery(QStringLiteral("after=200&interval=200")));

    place.openDesk();
    DeskTopWidget *desk = place.desk();
    desk->setSyncCheckDelayMs(0);
    QTRY_VERIFY(desk->isVisible());
    click(place.nameBox()->lineEdit());
    place.type(QStringLiteral("syncteacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(desk->isSyncInfoReady(), 20000);
    // The resource count is exact, while the application count is a lower bound that is kept for
    // the comparison at the end.
    QCOMPARE(desk->syncResList().size(), 45);
    const int pendingApps = desk->syncAppList().size();
    QVERIFY(pendingApps >= 25);

    // The local resource list's synchronisation button: the resources tab.
    openTab(desk, 1);
    QTRY_VERIFY(desk->resWin()->isVisible());
    click(desk->resWin()->findChild<QPushButton *>(QStringLiteral("m_syncButton")));
    // A QPointer turns null when the window is deleted, which is how the test later knows that
    // closing has really destroyed it.
    QPointer<Sysnc> window = desk->syncWindow();
    QVERIFY(window);
    QCOMPARE(window->tabWidget()->currentIndex(), 1);
    waitPages(window);
    const QString first = window->resPageList().at(0).id;
    click(window->findChild<QPushButton *>(QStringLiteral("resoneKeySysncBtn")));
    QCOMPARE(window->resRunState(), Sysnc::ResRun::OneKey);
    SysncDownloadManageWidget *row = window->resRowWidgetMap().value(first);
    QVERIFY(row);
    QTRY_COMPARE(row->transfer(), SysncDownloadManageWidget::Transfer::Started);
    // Five is the engine's limit of simultaneous transfers; the rest of the 45 resources have to
    // wait for a free slot.
    QCOMPARE(GlobalDownloadManage->runningIds().size(), 5);

    // Closed and reopened while the slow ones run: the run comes back.
    click(window->titleBar()->closeButton());
    QTRY_VERIFY(window.isNull());
    QVERIFY(!desk->syncResMap().isEmpty());
    click(desk->resWin()->findChild<QPushButton *>(QStringLiteral("m_syncButton")));
    // This is a new window object, so its buttons and rows must be looked up again; `row` belonged
    // to the old one.
    window = desk->syncWindow();
    QVERIFY(window);
    waitPages(window);
    QCOMPARE(window->resRunState(), Sysnc::ResRun::OneKey);
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("resoneKeySysncBtn"))->isEnabled());

    // Every resource ends stored; the panel's pending list empties.
    QTRY_VERIFY_WITH_TIMEOUT(desk->syncResList().isEmpty(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(window->resRunState(), Sysnc::ResRun::Idle, 10000);
    waitPages(window);
    QCOMPARE(window->resTable()->rowCount(), 0);
    QVERIFY(desk->resWin()->storedResourceIds().contains(first));

    // The applications tab: synchronise, and the new tiles come onto the application page.
    window->tabWidget()->setCurrentIndex(0);
    waitPages(window);
    QPushButton *appOneKey = window->findChild<QPushButton *>(QStringLiteral("m_appOneKeySysncBtn"));
    // The list is copied before the run, because the panel's own list shrinks as applications
    // finish and could not be used to count their tiles.
    const QList<APPLICATION> apps = desk->syncAppList();
    click(appOneKey);
    QVERIFY(!appOneKey->isEnabled());
    QVERIFY(window->appRunActive());
    QTRY_VERIFY_WITH_TIMEOUT(!window->appRunActive(), 120000);
    QVERIFY(appOneKey->isEnabled() || window->appTable()->rowCount() == 0);
    int tiles = 0;
    for (const APPLICATION &app : apps)
        tiles += desk->appWin()->appEntryMap().contains(app.application_id) ? 1 : 0;
    // The bound leaves room for applications that end without a tile: with 25 pending, up to five
    // may be missing.
    QVERIFY2(tiles >= 20, qPrintable(QString::number(tiles)));
    QVERIFY(desk->syncAppList().size() < pendingApps);
    window->close();
    QTRY_VERIFY(window.isNull());
    GlobalInstallProcessManage = nullptr;
    GlobalProcessManage = nullptr;
}

KOVA_TEST_MAIN(tst_sysncrunroad)
#include "tst_sysncrunroad.moc"
