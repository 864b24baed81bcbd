/*
 * Drives the real desk and synchronisation window with mouse clicks and typed text against the
 * test cloud, from login to finished downloads. Each test builds its own login place, sets the
 * delays and screen globals, opens the desk, logs in and waits until the desk has its
 * synchronisation lists before it opens the window. Page loads, downloads and deferred deletion
 * finish later in the event loop, so checks on them poll instead of reading once. The desk
 * outlives the window and holds the pending lists and the resource run, which is what makes
 * closing and reopening possible.
 */
#include "desktop/DeskTopWidget.h"
#include "cloud/CloudApi.h"
#include "desktop/InstallProcessManage.h"
#include "desktop/MenuButton.h"
#include "desktop/MyResWin.h"
#include "desktop/ProcessManage.h"
#include "download/DownloadManage.h"
#include "store/SysncDownloadManageWidget.h"
#include "tests/download/DownloadTestKit.h"
#include "desktop/MyAppWin.h"
#include "main/ProgramGlobals.h"
#include "store/CkLabel.h"
#include "store/HelpDialog.h"
#include "store/Sysnc.h"
#include "store/SysncLoadThread.h"
#include "store/SysncTitleBar.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrlQuery>

// A teacher's road to the synchronisation window: log in, let the check run, open the
// window on the resources tab, page, select, read the help, close, reopen on the
// applications tab from the application page. Then the runs: every pending resource with
// the one button, closing and reopening the window while it runs, then every pending
// application, whose tiles come onto the application page.
class tst_sysncroad : public QObject
{
    Q_OBJECT
private slots:
    void teacherSynchronises();
    void teacherSynchronisesEverything();
};

namespace {

// A hidden or disabled widget would ignore the click and the test would fail somewhere later, so
// both states are checked first. A failed QVERIFY returns from this helper only: the test is
// marked as failed, but the caller goes on.
void click(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A stopped thread alone is not enough: another request may be pending, or results may still be
// queued for the window. Both loading labels must be hidden too. The labels are looked up by
// object name, so renaming them in the window breaks this wait.
void waitPages(Sysnc *window)
{
    QTRY_VERIFY_WITH_TIMEOUT(!window->loadThread()->isRunning() && !window->hasPendingRequest() &&
                                 !window->findChild<QLabel *>(QStringLiteral("m_resSysncMovieLabel"))->isVisible() &&
                                 !window->findChild<QLabel *>(QStringLiteral("m_appSysncMovieLabel"))->isVisible(),
                             10000);
}

void openTab(DeskTopWidget *desk, int index)
{
    QTabBar *tabs = desk->tabWidget()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// Gives null if the row does not exist or its first column holds another widget type, so call it
// after waitPages().
CkLabel *row(Sysnc *window, int i)
{
    return qobject_cast<CkLabel *>(window->resTable()->cellWidget(i, 0));
}

}

void tst_sysncroad::teacherSynchronises()
{
    // Set before the desk and window exist, so that the loaders they create take up the zero
    // delay.
    SysncLoadThread::setDefaultStartDelayMs(0);
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    ScreenAvailableHeight = 984;
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    // Must come before the login, which is what sets off the check.
    desk->setSyncCheckDelayMs(0);
    QTRY_VERIFY(desk->isVisible());
    desk->move(1000, 100);

    click(place.nameBox()->lineEdit());
    place.type(QStringLiteral("syncteacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(desk->isSyncInfoReady(), 20000);
    QCOMPARE(desk->syncResList().size(), 45);

    // The local resource list's opener: the resources tab.
    desk->openSyncWindow(1);
    QPointer<Sysnc> window = desk->syncWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->tabWidget()->currentIndex(), 1);
    QCOMPARE(window->userId(), QStringLiteral("10011"));
    waitPages(window);
    QCOMPARE(window->resTable()->rowCount(), 20);
    // 45 resources at 20 to a page make 20, 20 and 5.
    QCOMPARE(window->resPageCount(), 3);

    click(window->findChild<QPushButton *>(QStringLiteral("m_resSysncnextPageBtn")));
    waitPages(window);
    QCOMPARE(window->resCurPage(), 2);
    // Row 0 of the second page is position 20 in the desk's full list, which shows that the window
    // pages through that list in order.
    QCOMPARE(row(window, 0)->resource().id, desk->syncResList().at(20).id);

    click(row(window, 0)->checkBox());
    click(row(window, 5)->checkBox());
    QCOMPARE(window->checkedResMap().size(), 2);
    // With two rows ticked, the main box selects the rest of the page instead of clearing it: the
    // count goes from 2 to 20, the rows of this page and not all 45.
    click(window->resMainCheckBox());
    QCOMPARE(window->checkedResMap().size(), 20);
    QVERIFY(window->resMainCheckBox()->isChecked());

    click(window->findChild<QPushButton *>(QStringLiteral("reshelpBtn")));
    QPointer<HelpDialog> help = window->resHelpDialog();
    QVERIFY(help && help->isVisible());
    click(help->closeButton());
    QTRY_VERIFY(help.isNull());

    click(window->titleBar()->closeButton());
    // The desk lets go of the window at once, while the object itself is deleted later from the
    // event loop; hence a direct check here and a polled one for the QPointer.
    QVERIFY(!desk->syncWindow());
    QTRY_VERIFY(window.isNull());

    // The application page's synchronisation button: the applications tab.
    QTabBar *tabs = desk->tabWidget()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QTRY_VERIFY(desk->appWin()->isVisible());
    click(desk->appWin()->findChild<QPushButton *>(QStringLiteral("m_syncButton")));
    window = desk->syncWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->tabWidget()->currentIndex(), 0);
    waitPages(window);
    QCOMPARE(window->appTable()->rowCount(), 20);
    // More than 20 and at most 40 pending applications give two pages.
    QCOMPARE(window->appPageCount(), 2);
    window->close();
    QTRY_VERIFY(window.isNull());
}

void tst_sysncroad::teacherSynchronisesEverything()
{
    SysncLoadThread::setDefaultStartDelayMs(0);
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    DownloadTestKit::useRegistryTool();
    // The managers are locals published through global pointers. They are in place before the desk
    // opens and must stay alive for as long as downloads and installations can run.
    ProcessManage processes;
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
    QCOMPARE(desk->syncResList().size(), 45);
    // Kept for the end of the test, where the desk's list must have become shorter than this.
    const int pendingApps = desk->syncAppList().size();
    QVERIFY(pendingApps >= 25);

    // The local resource list's synchronisation button: the resources tab.
    openTab(desk, 1);
    QTRY_VERIFY(desk->resWin()->isVisible());
    click(desk->resWin()->findChild<QPushButton *>(QStringLiteral("m_syncButton")));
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
    // Five is the limit of simultaneous downloads; the other pending resources wait their turn.
    QCOMPARE(GlobalDownloadManage->runningIds().size(), 5);

    // Closed and reopened while the slow ones run: the run comes back.
    click(window->titleBar()->closeButton());
    QTRY_VERIFY(window.isNull());
    // The desk still has the run's resources after the window is gone, and the reopened window
    // takes up its one-key state from there, with the button disabled so that a second run cannot
    // be started on top.
    QVERIFY(!desk->syncResMap().isEmpty());
    click(desk->resWin()->findChild<QPushButton *>(QStringLiteral("m_syncButton")));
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
    // A copy taken before the run, because the desk's own list shrinks as applications are
    // finished and could not be used to count the tiles afterwards.
    const QList<APPLICATION> apps = desk->syncAppList();
    click(appOneKey);
    QVERIFY(!appOneKey->isEnabled());
    QVERIFY(window->appRunActive());
    QTRY_VERIFY_WITH_TIMEOUT(!window->appRunActive(), 120000);
    // The button comes back on unless nothing is left to synchronise, so an empty table is
    // accepted as well.
    QVERIFY(appOneKey->isEnabled() || window->appTable()->rowCount() == 0);
    int tiles = 0;
    for (const APPLICATION &app : apps)
        tiles += desk->appWin()->appEntryMap().contains(app.application_id) ? 1 : 0;
    // At least 20 of the 25 or more pending applications must have a tile; the test does not ask
    // for every one.
    QVERIFY2(tiles >= 20, qPrintable(QString::number(tiles)));
    QVERIFY(desk->syncAppList().size() < pendingApps);
    window->close();
    QTRY_VERIFY(window.isNull());
    // The managers are about to go out of scope, so the globals are cleared to keep later code
    // from reaching destroyed objects.
    GlobalInstallProcessManage = nullptr;
    GlobalProcessManage = nullptr;
}

KOVA_TEST_MAIN(tst_sysncroad)
#include "tst_sysncroad.moc"
