/*
 * Checks paging on a page that login has filled, with real clicks and keys: 20 applications and
 * the add tile make 21 tiles on two pages. shownApps() tells which tiles can be seen, and the page
 * label is compared after each jump. The application tab must be open before that, since tiles on
 * a hidden tab do not count as visible.
 */
#include "cloud/LoginDialog.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"
#include "tests/desktop/AppPageDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

// A teacher with 20 applications logs in, opens the application tab, pages down with
// the arrow and back to page 1 through the go-to-page box.
class tst_myapproad : public QObject
{
    Q_OBJECT
private slots:
    void logInAndPage();
};

namespace {

void click(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Keeps the order of appIds() and drops the tiles that are not visible, such as those of the other
// page.
QStringList shownApps(MyAppWin *page)
{
    QStringList ids;
    for (const QString &id : page->appIds()) {
        if (page->appEntryMap().value(id)->isVisible())
            ids << id;
    }
    return ids;
}

}

void tst_myapproad::logInAndPage()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    ProcessManage processes;
    GlobalProcessManage = &processes;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    // The rows are seeded before the login, which is what loads them into the page.
    AppPageDesk::seedInstalled(1, 20);
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    QTRY_VERIFY(desk->isVisible());
    desk->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk));

    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_VERIFY(desk->isLoggedIn());
    MyAppWin *page = desk->appWin();
    QTRY_COMPARE(page->tileCount(), 21);

    QTabBar *tabs = desk->tabWidget()->tabBar();
    QVERIFY(tabs->isTabEnabled(2));
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
    QCOMPARE(desk->tabWidget()->currentWidget(), page);
    QVERIFY(page->isVisible());
    // A full page is 3 columns by 6 rows, so 18 tiles; the other 3 of the 21 wait on page 2.
    QCOMPARE(shownApps(page).size(), 18);
    QCOMPARE(page->pageButton()->text(), QStringLiteral("1/2"));
    saveShot(*desk, QStringLiteral("apps-page1.png"));

    click(page->findChild<QPushButton *>(QStringLiteral("m_pageDown")));
    QCOMPARE(shownApps(page), (QStringList{"app19", "app20", MenuButton::AddTileId}));
    QCOMPARE(page->pageButton()->text(), QStringLiteral("2/2"));
    saveShot(*desk, QStringLiteral("apps-page2.png"));

    click(page->pageButton());
    QVERIFY(page->skipBox()->isVisible());
    saveShot(*desk, QStringLiteral("apps-skipbox.png"));
    // The keys go to the widget that has the focus, so the test must first wait until the box has
    // received it.
    QTRY_VERIFY(page->pageInput()->hasFocus());
    QWidget *input = QApplication::focusWidget();
    // Selects the number shown, so that the typed digit replaces it and is not added to it.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(input, QStringLiteral("1"));
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(!page->skipBox()->isVisible());
    QCOMPARE(page->currentPage(), 1);
    QCOMPARE(shownApps(page).size(), 18);
    QCOMPARE(shownApps(page).first(), QStringLiteral("app1"));
    QCOMPARE(page->pageButton()->text(), QStringLiteral("1/2"));

    // The registry is a local object: its processes are ended and the global cleared before it
    // goes out of scope.
    processes.killAll();
    GlobalProcessManage = nullptr;
}

KOVA_TEST_MAIN(tst_myapproad)
#include "tst_myapproad.moc"
