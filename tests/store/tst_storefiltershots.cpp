/*
 * Opens the resource store from a signed-in desk and grabs two pictures of it, one with the
 * category window open and one with the fourth tab in front. The translator and the style sheet
 * are installed before the desk is built, and the user is set before the logon state is checked.
 * The clicks wait until the store's first load is over.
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

#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTranslator>
#include <QWebView>

// The resource store's category window and statistics page, styled as the program styles
// them, as the X server shows them; the pictures are kept as test output.
class tst_storefiltershots : public QObject
{
    Q_OBJECT
private slots:
    void categoryWindowAndStatisticsPage();
};

void tst_storefiltershots::categoryWindowAndStatisticsPage()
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
    user.UserPwd = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");
    user.UserIco = QStringLiteral("files/users/10002.png");
    desk->setCurrentUser(user);
    place.signIn();
    desk->checkLogonState();

    desk->openResList();
    CloudStore *store = desk->resStore();
    QVERIFY(QTest::qWaitForWindowExposed(store));
    // Both must hold at once: no first-load kind is left and the loader thread has stopped.
    QTRY_VERIFY_WITH_TIMEOUT(store->firstLoadKind().isEmpty() && !store->loader()->isRunning(), 20000);
    QTest::qWait(1000);
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);
    QVERIFY(store->resTreeWin() && store->resTreeWin()->isVisible());
    const QImage tree = grabScreenShot(store->geometry(), QStringLiteral("store-category-window"));
    QTest::mouseClick(store->resComboBtn, Qt::LeftButton);

    QSignalSpy loaded(store->m_labCountView, &QWebView::loadFinished);
    store->tabWidget()->setCurrentIndex(3);
    // An entry in the portal log shows that the page was asked for, not that it is drawn, hence
    // the fixed pause before the grab.
    QTRY_VERIFY_WITH_TIMEOUT(!place.cloud.log(QStringLiteral("portal")).isEmpty(), 10000);
    QTest::qWait(1500);
    const QImage statistics = grabScreenShot(store->geometry(), QStringLiteral("store-statistics-page"));
    store->close();
    // Compared last because a failed QCOMPARE leaves the test at once; here both pictures are
    // already taken.
    QCOMPARE(tree.size(), QSize(805, 600));
    QCOMPARE(statistics.size(), QSize(805, 600));
}

KOVA_TEST_MAIN(tst_storefiltershots)
#include "tst_storefiltershots.moc"
