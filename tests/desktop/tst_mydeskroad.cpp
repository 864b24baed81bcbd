/*
 * Runs the board window twice in one process against a local cloud, to show that a moved tile
 * outlives the end of the program. The first window logs in, opens the school, drags a tile and
 * leaves through the regular exit. The second is built from nothing, so the places it shows can
 * come only from storage. The drag runner takes the place of the system's drag loop, and the url
 * catcher records addresses so that they can be counted. Both windows depend on globals set up
 * before them.
 */
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "cloud/CloudApi.h"
#include "cloud/LoginDialog.h"
#include "cloud/MonitorThread.h"
#include "cloud/UserWidget.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/myDeskButton.h"
#include "desktop/myDesktop.h"
#include "main/ProgramGlobals.h"
#include "platform/MessageBus.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/UrlCatcher.h"

#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

// A teacher logs in on the board window's panel, opens the school from the role
// desktop, moves a tile, ends the program and finds the tile where it was left at the
// next login.
class tst_mydeskroad : public QObject
{
    Q_OBJECT
private slots:
    void logInOpenMoveAndComeBack();
};

namespace {

void click(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Waits for the dialog, then types as a user would. Both fields are cleared first, since they may
// already hold text when the dialog opens.
void logIn(DeskTopWidget *desk)
{
    LoginDialog *dialog = desk->loginDialog();
    QTRY_VERIFY(dialog->isVisible());
    auto *name = dialog->findChild<QComboBox *>(QStringLiteral("m_nameEdit"));
    auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("m_passwordEdit"));
    click(name->lineEdit());
    name->lineEdit()->clear();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("teacher"));
    click(password);
    password->clear();
    QTest::keyClicks(password, QStringLiteral("123456"));
    click(dialog->findChild<QPushButton *>(QStringLiteral("m_link")));
}

// What a drag over the desktop delivers: enter, moves, the drop.
void dropOn(QWidget *page, const QPoint &from, const QPoint &to)
{
    // The three events are sent one after the other and handled at once. The page takes the tile
    // to move from the point of the enter event and the target from the drop.
    QMimeData data;
    data.setData(QStringLiteral("image/app-pic"), QByteArray());
    QDragEnterEvent enter(from, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    QDragMoveEvent move(to, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &move);
    QDropEvent drop(to, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
}

}

void tst_mydeskroad::logInOpenMoveAndComeBack()
{
    TestAppDir dir;
    LocalCloud cloud;
    QVERIFY2(cloud.isRunning(), qPrintable(cloud.errorText()));
    // The file has to be written before loadPortalBaseUrl() reads it, and the address has to be
    // loaded before it is handed to CloudApi.
    dir.write(QStringLiteral("DOMAINNAME.ini"), cloud.host().toUtf8());
    loadPortalBaseUrl();
    CloudApi::setDomainName(PortalBaseUrl);
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    prepareTmpFolder(WorkDirPath);
    // Declared outside both blocks, so that it outlives the two windows which may reach it through
    // the global.
    MonitorThread monitor;
    GlobalMonitorThread = &monitor;
    MessageBus boardPanel;
    // Listens under the panel's title and ignores what arrives.
    boardPanel.listen(LoginDialog::PanelWindowTitle, [](quint32, qint64, qint64) {});
    ScriptedPrompts prompts;
    UrlCatcher browser;

    {
        Widget window;
        DeskTopWidget *desk = window.deskTopWidget();
        QTRY_VERIFY(desk->isVisible());
        myDesktop *page = desk->myDesktopPage();
        QVERIFY(page->waitLabel()->isVisible());
        logIn(desk);
        // The login's own answer and the school's portal each load the page.
        QTRY_VERIFY(page->loadCount() >= 2 && !page->isLoading());
        // The wait accepts two loads or more; this line rules out a third.
        QCOMPARE(page->loadCount(), 2);
        QCOMPARE(page->tiles().size(), 11);
        QVERIFY(page->waitLabel()->isHidden());
        myDeskButton *school = page->tiles().at(9);
        QCOMPARE(school->title(), QStringLiteral("my school"));
        QTRY_VERIFY(school->isVisible());
        const QImage shot = grabScreenShot(QRect(desk->mapToGlobal(QPoint(0, 0)), desk->size()),
                                           QStringLiteral("role-desktop"));
        QVERIFY(!shot.isNull());

        // A real click on "my school".
        click(school);
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().toString(), cloud.url() + QStringLiteral("/school/S01/"));

        // "my space" dragged onto the cell of "My lessons": the tiles between move back.
        myDeskButton *space = page->tiles().first();
        // Called when the tile starts its drag. It holds references to locals of this block, so it
        // is taken out again right after the release.
        myDeskButton::setDragRunner([&](QDrag *) {
            dropOn(page, space->geometry().center(), QPoint(150, 100));
            return Qt::MoveAction;
        });
        QTest::mousePress(space, Qt::LeftButton, Qt::NoModifier, QPoint(29, 40));
        // Built by hand so that it carries the held left button. Four pixels each way from the
        // press are enough here for the tile to start its drag.
        QMouseEvent move(QEvent::MouseMove, QPoint(33, 44), space->mapToGlobal(QPoint(33, 44)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(space, &move);
        QTest::mouseRelease(space, Qt::LeftButton, Qt::NoModifier, QPoint(33, 44));
        myDeskButton::setDragRunner(nullptr);
        // The point 150, 100 lies in column 2, row 1, the place at index 5. Tile 0 takes it, and
        // tiles 1 to 5 each go back one place: 5 to 83, 80 and 1 to 25, 0. The list keeps its
        // order; only the positions change.
        QCOMPARE(space->pos(), QPoint(141, 80));
        QCOMPARE(page->tiles().at(5)->pos(), QPoint(83, 80));
        QCOMPARE(page->tiles().at(1)->pos(), QPoint(25, 0));
        // Still the one address from the click on the school: the release after a drag opens
        // nothing.
        QCOMPARE(browser.opened.size(), 1);
        grabScreenShot(QRect(desk->mapToGlobal(QPoint(0, 0)), desk->size()), QStringLiteral("role-desktop-moved"));

        // The program ends through the board window, as the set-up menu's exit does.
        QTimer::singleShot(0, desk, [desk] { desk->slotCloseClient(); });
        QApplication::exec();
    }

    {
        Widget window;
        DeskTopWidget *desk = window.deskTopWidget();
        QTRY_VERIFY(desk->isVisible());
        logIn(desk);
        myDesktop *page = desk->myDesktopPage();
        QTRY_VERIFY(page->loadCount() >= 2 && !page->isLoading());
        // The same two loads as in the first run, then the moved places instead of the default
        // grid.
        QCOMPARE(page->tiles().size(), 11);
        QVERIFY(page->tiles().first()->isVisible());
        QCOMPARE(page->tiles().first()->pos(), QPoint(141, 80));
        QCOMPARE(page->tiles().at(5)->pos(), QPoint(83, 80));
        QCOMPARE(page->tiles().at(1)->pos(), QPoint(25, 0));
        // With an empty quit action, closing the second window cannot end the application.
        window.setQuitAction([] {});
    }
    GlobalMonitorThread = nullptr;
}

KOVA_TEST_MAIN(tst_mydeskroad)
#include "tst_mydeskroad.moc"
