/*
 * Plays one user story on the application page: login, an application that arrives, removal,
 * rearrangement by drag, logout and a second login. Clicks go through the real widgets, while the
 * engine's report is emitted as a signal and the drag is sent as separate events. order() reduces
 * the page to tile ids by position number, which is checked beside the pixel positions. Each stage
 * starts from the tiles the previous one left, so the steps cannot be reordered.
 */
#include "cloud/UserWidget.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "tests/desktop/AppPageDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>

// A teacher logs in, the download engine reports an installed application and its tile
// comes; the teacher removes one tile with the delete button and its badge, drags a
// tile onto another cell, logs out and in again and finds the same order.
class tst_myappeditroad : public QObject
{
    Q_OBJECT
private slots:
    void addRemoveAndRearrange();

private:
    void logIn(LoginPlace &place);
};

namespace {

// A failed check returns from this helper alone: the test is marked failed, but the caller runs
// on.
void click(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Tile ids by position number, the add tile last.
QStringList order(MyAppWin *page)
{
    // The map sorts by key, so values() comes out in position order. Two tiles with the same
    // number would share one entry, and the list would come out short.
    QMap<int, QString> byNumber;
    for (const QString &id : page->appIds()) {
        if (id != MenuButton::AddTileId)
            byNumber.insert(page->appEntryMap().value(id)->appNum(), id);
    }
    return byNumber.values();
}

void openAppTab(DeskTopWidget *desk)
{
    QTabBar *tabs = desk->tabWidget()->tabBar();
    QVERIFY(tabs->isTabEnabled(2));
    // A tab is no widget of its own, so the click goes to the bar, at the middle of the tab's
    // rectangle.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
    QCOMPARE(desk->tabWidget()->currentWidget(), desk->appWin());
}

}

void tst_myappeditroad::logIn(LoginPlace &place)
{
    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    // The login may take up to 20 seconds. The tiles are waited for separately, since the login
    // flag does not show that the page is filled.
    QTRY_VERIFY_WITH_TIMEOUT(place.desk()->isLoggedIn(), 20000);
    QTRY_VERIFY(!place.desk()->appWin()->appIds().isEmpty());
}

void tst_myappeditroad::addRemoveAndRearrange()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    ProcessManage processes;
    GlobalProcessManage = &processes;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    AppPageDesk::seedInstalled(1, 4);
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    QTRY_VERIFY(desk->isVisible());
    desk->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk));
    logIn(place);
    MyAppWin *page = desk->appWin();
    openAppTab(desk);
    QCOMPARE(order(page), (QStringList{"app1", "app2", "app3", "app4"}));

    // The engine has installed an application.
    QVERIFY(place.dir.write(QStringLiteral("画图板/icon.png"), QByteArray()));
    // Emitted directly and checked without a wait: the tile has to stand when emit returns.
    emit desk->downloadManage()->downldOver(QStringLiteral("new"), QStringLiteral("画图板"), QStringLiteral("画画"),
                                            QStringLiteral("1.0"), QStringLiteral("画图板/icon.png"),
                                            QStringLiteral("画图板/icon.png"), QStringLiteral("画图板/run.sh"),
                                            QString(), 1, 0, {});
    MenuButton *added = page->appEntryMap().value(QStringLiteral("new"));
    QVERIFY(added && added->isVisible());
    // Four tiles come before it, so it has index 4: column 1, row 1, which is 25 + 58 and 6 + 80.
    // The add tile follows one column on.
    QCOMPARE(added->pos(), QPoint(83, 86));
    QCOMPARE(page->appEntryMap().value(MenuButton::AddTileId)->pos(), QPoint(141, 86));
    saveShot(*desk, QStringLiteral("apps-added.png"));

    // Delete mode, then the badge of the first tile.
    click(page->findChild<QPushButton *>(QStringLiteral("m_delButton")));
    MenuButton *first = page->appEntryMap().value(QStringLiteral("app1"));
    saveShot(*desk, QStringLiteral("apps-deletemode.png"));
    // Reset just before the click, so that the one updateSyncRes counted below belongs to this
    // removal.
    place.cloud.reset();
    click(first->delButton());
    QVERIFY(!page->appEntryMap().contains(QStringLiteral("app1")));
    QCOMPARE(place.cloud.log(QStringLiteral("updateSyncRes")).size(), 1);
    QCOMPARE(order(page), (QStringList{"app2", "app3", "app4", "new"}));
    // Removing a tile closes the gap: "new" goes from index 4 to index 3, the start of the second
    // row.
    QCOMPARE(page->appEntryMap().value(QStringLiteral("new"))->pos(), QPoint(25, 86));
    QCOMPARE(page->appEntryMap().value(MenuButton::AddTileId)->pos(), QPoint(83, 86));
    // A release on the empty page ends delete mode.
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    QVERIFY(!page->isDeleteMode());

    // "new" dragged from 25, 86 onto 25, 6.
    QMimeData data;
    data.setData(QStringLiteral("image/app-pic"), QByteArray());
    // The point lies in the cell of "new", x 25 to 83 and y 86 to 166. The data is empty, so only
    // the position tells which tile is meant.
    QDragEnterEvent enter(QPoint(40, 120), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    QVERIFY(enter.isAccepted());
    for (const QPoint &at : {QPoint(40, 120), QPoint(60, 100), QPoint(40, 30)}) {
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &move);
        QVERIFY(move.isAccepted());
    }
    QDropEvent drop(QPoint(40, 30), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
    QVERIFY(drop.isAccepted());
    const QStringList rearranged{"new", "app2", "app3", "app4"};
    QCOMPARE(order(page), rearranged);
    QCOMPARE(page->appEntryMap().value(QStringLiteral("new"))->pos(), QPoint(25, 6));
    saveShot(*desk, QStringLiteral("apps-rearranged.png"));

    // Out and in again: the same order.
    QTabBar *tabs = desk->tabWidget()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    // The answer must be queued before the click, because the logout asks its question while the
    // click is being handled.
    place.prompts.queue(QDialog::Accepted);
    click(desk->userWidget()->findChild<QPushButton *>(QStringLiteral("m_logoutBtn")));
    QTRY_VERIFY(!desk->isLoggedIn());
    QVERIFY(page->appIds().isEmpty());
    logIn(place);
    openAppTab(desk);
    // Logout emptied the page, so this order can only come from what was stored.
    QCOMPARE(order(page), rearranged);
    QCOMPARE(page->appEntryMap().value(QStringLiteral("new"))->pos(), QPoint(25, 6));
    QCOMPARE(page->appEntryMap().value(MenuButton::AddTileId)->pos(), QPoint(83, 86));

    // place was made before processes and is therefore destroyed after it. The global is cleared
    // here so that it does not point at a dead registry while the desk is torn down.
    processes.killAll();
    GlobalProcessManage = nullptr;
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included at the
// end.
KOVA_TEST_MAIN(tst_myappeditroad)
#include "tst_myappeditroad.moc"
