/*
 * Opens the application store and then the resource store from one signed-in desk, grabbing each
 * on its first page and again on a second tab. Each store goes through the same steps: open, wait
 * until exposed, wait for the first load, wait for rows, grab, close. The first store is closed
 * before the second opens. Only the two first-page pictures have their sizes compared.
 */
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "main/Startup.h"
#include "store/CloudStore.h"
#include "store/LoadThread.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"
#include "tests/support/RealScreen.h"

#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>

// Both stores on their first page, styled as the program styles them, as the X server
// shows them; the pictures are kept as test output.
class tst_storeshots : public QObject
{
    Q_OBJECT
private slots:
    void bothStoresOnTheirFirstPage();
};

void tst_storeshots::bothStoresOnTheirFirstPage()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&translator);
    applyAppStyleSheet();
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    takeRealScreen();
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    QTRY_VERIFY(desk->isVisible());
    desk->move(ScreenWidth - 250, 100);
    desk->setNetworkOnline(true);
    USERINFO user;
    user.clear();
    user.UserID = QStringLiteral("10002");
    user.UserType = QStringLiteral("2");
    user.UserRealname = QStringLiteral("王芳");
    desk->setCurrentUser(user);
    place.signIn();
    desk->checkLogonState();

    desk->openAppList();
    CloudStore *apps = desk->appStore();
    QVERIFY(QTest::qWaitForWindowExposed(apps));
    QTRY_VERIFY_WITH_TIMEOUT(apps->firstLoadKind().isEmpty() && !apps->loader()->isRunning(), 20000);
    // Polled rather than compared once, as rows may still be entering the table when the loader
    // has stopped. A full first page has 20 rows.
    QTRY_COMPARE(apps->m_subjectAppTable->rowCount(), 20);
    QTest::qWait(1500);   // the thumbnails come a moment later
    const QImage appShot = grabScreenShot(apps->geometry(), QStringLiteral("store-app-first-page"));
    apps->tabWidget()->setCurrentIndex(1);
    grabScreenShot(apps->geometry(), QStringLiteral("store-app-updates"));
    apps->close();

    desk->openResList();
    CloudStore *res = desk->resStore();
    QVERIFY(QTest::qWaitForWindowExposed(res));
    QTRY_VERIFY_WITH_TIMEOUT(res->firstLoadKind().isEmpty() && !res->loader()->isRunning(), 20000);
    // Any row will do here, since the picture needs a filled table and not a certain count.
    QTRY_VERIFY(res->m_allResTable->rowCount() > 0);
    QTest::qWait(1500);
    const QImage resShot = grabScreenShot(res->geometry(), QStringLiteral("store-res-first-page"));
    res->tabWidget()->setCurrentIndex(2);
    grabScreenShot(res->geometry(), QStringLiteral("store-res-all"));
    res->close();
    // Left to the end so that a wrong size in one picture does not keep the others from being
    // taken.
    QCOMPARE(appShot.size(), QSize(805, 600));
    QCOMPARE(resShot.size(), QSize(805, 600));
}

KOVA_TEST_MAIN(tst_storeshots)
#include "tst_storeshots.moc"
