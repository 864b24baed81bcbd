/*
 * Drives the desktop window as a user would, through one run from login to deletion. It seeds rows
 * and real files, logs in, narrows the list by a search, switches on delete mode and clicks the
 * button inside the list. After the click it looks at the disk, the table, the page and the cloud
 * calls. Each step builds on the state left by the one before, so the steps cannot be reordered.
 */
#include "cloud/LoginDialog.h"
#include "tests/desktop/ResListDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

// A teacher with downloaded resources logs in, opens the resource tab, searches, turns
// delete mode on and deletes one entry with its own button in the list.
class tst_myresroad : public QObject
{
    Q_OBJECT
private slots:
    void logInSearchAndDelete();
};

void tst_myresroad::logInSearchAndDelete()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    QDir().mkpath(place.dir.file(QStringLiteral("kovaResource")));
    place.dir.write(QStringLiteral("kovaResource/fractions.mp4"), "movie");
    QImage cover(48, 48, QImage::Format_RGB32);
    cover.fill(QColor(40, 140, 90));
    QVERIFY(cover.save(place.dir.file(QStringLiteral("kovaResource/fractions.png"))));
    const QString file = place.dir.file(QStringLiteral("kovaResource/fractions.mp4"));
    const QString picture = place.dir.file(QStringLiteral("kovaResource/fractions.png"));
    // The id res-frac is seeded for two users. After login user 10002 must count 2 of the three
    // rows, and deleting res-frac must leave exactly one row with that id.
    ResListDesk::seed(QStringLiteral("res-frac"), QStringLiteral("Fractions"), QStringLiteral("maths"),
                      QStringLiteral("video"), QStringLiteral("10002"), file, picture);
    ResListDesk::seed(QStringLiteral("res-spring"), QStringLiteral("春天来了"), QStringLiteral("语文"),
                      QStringLiteral("resource"), QStringLiteral("10002"));
    ResListDesk::seed(QStringLiteral("res-frac"), QStringLiteral("Fractions"), QStringLiteral("maths"),
                      QStringLiteral("video"), QStringLiteral("20003"));
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    QTRY_VERIFY(desk->isVisible());
    desk->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk));

    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_VERIFY(desk->isLoggedIn());
    MyResWin *page = desk->resWin();
    QCOMPARE(page->matchCount(), 2);
    QCOMPARE(page->storedResourceIds(), (QStringList{"res-frac", "res-spring"}));

    QTabBar *tabs = desk->tabWidget()->tabBar();
    QVERIFY(tabs->isTabEnabled(1));
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QCOMPARE(desk->tabWidget()->currentWidget(), page);
    QVERIFY(page->listView()->isVisible());
    QVERIFY(!page->emptyTip()->isVisible());
    QTest::qWait(300);   // the list is made on the page's first show and drawn a turn later
    saveShot(*desk, QStringLiteral("reslist-page.png"));

    QTest::mouseClick(page->searchEdit(), Qt::LeftButton);
    QTRY_VERIFY(page->searchEdit()->hasFocus());
    // Keys go to whichever widget has the focus, so the wait above must succeed first. "Frac"
    // occurs in "Fractions" only, which takes the count from 2 to 1.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Frac"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(page->matchCount(), 1);

    QVERIFY(quickList(page));
    QQuickItem *root = quickList(page)->rootObject();
    QVERIFY(root);
    QQuickItem *removeButton = nullptr;
    // The assignment inside the macro repeats until the row has been built, and keeps the pointer
    // for the checks below.
    QTRY_VERIFY((removeButton = findListItem(root, QStringLiteral("removeButton"))) != nullptr);
    QVERIFY(!removeButton->isEnabled());

    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("m_delButton")), Qt::LeftButton);
    QCOMPARE(page->removeFlag(), QStringLiteral("remove"));
    QTRY_VERIFY(removeButton->isEnabled());
    QTRY_COMPARE(removeButton->opacity(), 0.8);
    saveShot(*desk, QStringLiteral("reslist-delete-mode.png"));

    // A QML item is no widget, so the click goes to the view at the button's centre.
    QTest::mouseClick(page->listView(), Qt::LeftButton, Qt::NoModifier, listItemCentre(removeButton));
    QTRY_VERIFY(!QFile::exists(file));
    QVERIFY(!QFile::exists(picture));
    QCOMPARE(ResListDesk::rowCount(QStringLiteral("res-frac")), 1);   // the other user's row stays
    // The search text still applies: no row matches "Frac" now, although res-spring remains among
    // the stored ids.
    QTRY_COMPARE(page->matchCount(), 0);
    QVERIFY(page->emptyTip()->isVisible());
    QCOMPARE(page->storedResourceIds(), QStringList{"res-spring"});
    QVERIFY(place.functions().contains(QStringLiteral("updateSyncRes")));
    saveShot(*desk, QStringLiteral("reslist-empty.png"));

    // The other row is still there once the text is gone.
    QTest::mouseClick(page->searchEdit(), Qt::LeftButton);
    QTRY_VERIFY(page->searchEdit()->hasFocus());
    page->searchEdit()->clear();
    // Clearing the text does not search by itself; Return applies the empty text and brings
    // res-spring back.
    QTest::keyClick(page->searchEdit(), Qt::Key_Return);
    QCOMPARE(page->matchCount(), 1);
}

KOVA_TEST_MAIN(tst_myresroad)
#include "tst_myresroad.moc"
