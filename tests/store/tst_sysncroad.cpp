#include "desktop/DeskTopWidget.h"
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

// A teacher's road to the synchronisation window: log in, let the check run, open the
// window on the resources tab, page, select, read the help, close, reopen on the
// applications tab from the application page.
class tst_sysncroad : public QObject
{
    Q_OBJECT
private slots:
    void teacherSynchronises();
};

namespace {

void click(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
}

void waitPages(Sysnc *window)
{
    QTRY_VERIFY_WITH_TIMEOUT(!window->loadThread()->isRunning() && !window->hasPendingRequest() &&
                                 !window->findChild<QLabel *>(QStringLiteral("m_resSysncMovieLabel"))->isVisible() &&
                                 !window->findChild<QLabel *>(QStringLiteral("m_appSysncMovieLabel"))->isVisible(),
                             10000);
}

CkLabel *row(Sysnc *window, int i)
{
    return qobject_cast<CkLabel *>(window->resTable()->cellWidget(i, 0));
}

}

void tst_sysncroad::teacherSynchronises()
{
    SysncLoadThread::setDefaultStartDelayMs(0);
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    ScreenAvailableHeight = 984;
    place.openDesk();
    DeskTopWidget *desk = place.desk();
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
    QCOMPARE(window->resPageCount(), 3);

    click(window->findChild<QPushButton *>(QStringLiteral("m_resSysncnextPageBtn")));
    waitPages(window);
    QCOMPARE(window->resCurPage(), 2);
    QCOMPARE(row(window, 0)->resource().id, desk->syncResList().at(20).id);

    click(row(window, 0)->checkBox());
    click(row(window, 5)->checkBox());
    QCOMPARE(window->checkedResMap().size(), 2);
    click(window->resMainCheckBox());
    QCOMPARE(window->checkedResMap().size(), 20);
    QVERIFY(window->resMainCheckBox()->isChecked());

    click(window->findChild<QPushButton *>(QStringLiteral("reshelpBtn")));
    QPointer<HelpDialog> help = window->resHelpDialog();
    QVERIFY(help && help->isVisible());
    click(help->closeButton());
    QTRY_VERIFY(help.isNull());

    click(window->titleBar()->closeButton());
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
    QCOMPARE(window->appPageCount(), 2);
    window->close();
    QTRY_VERIFY(window.isNull());
}

KOVA_TEST_MAIN(tst_sysncroad)
#include "tst_sysncroad.moc"
