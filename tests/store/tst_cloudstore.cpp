/*
 * Drives the cloud store window with Qt Test against a local cloud and compares its tables,
 * pagers, labels and timers with what the cloud was asked and answered. Each test function gets a
 * fresh StoreDesk from init, logs a user in, prepares installed rows or cloud faults, opens a
 * store and then clicks its widgets or calls its slots by hand. Loads run on the store's
 * LoadThread and arrive through the event loop, so results are awaited with the QTRY macros before
 * they are compared. The cloud keeps a log of calls that tests reset just before the action they
 * measure. Faults and installed rows have to be in place before the load that should meet them.
 */
#include "desktop/ClickedLabel.h"
#include "desktop/MyResWin.h"
#include "desktop/manageInfoWin.h"
#include "download/DownloadManage.h"
#include "download/DownloadManageWidget.h"
#include "store/CloudStore.h"
#include "store/LoadThread.h"
#include "store/StorePaging.h"
#include "store/StoreTitleBar.h"
#include "store/clearTable.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/store/StoreDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScopedEnv.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWebView>
#include <QWheelEvent>

using StorePaging::Family;
using StorePaging::Step;

namespace {

// The label shows the resource's picture, at whatever size the window put it.
bool showsPicture(const QLabel *label, const QString &resource)
{
    // Without a pixmap the label gives a null one, and the test for that comes before the resource
    // is scaled to its size. Both sides are compared as QImage, because QPixmap has no comparison
    // of pixels.
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    return !label->isHidden() && !shown.isNull()
        && QPixmap(resource).scaled(shown.size()).toImage() == shown.toImage();
}

}

// The cloud store window: paging arithmetic, the first loads of both kinds against
// localcloud, paging in both list families, the rows, the update list, the time-out,
// closing, dragging and keys, and the road from the panel's update badge.
class tst_cloudstore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs init and cleanup around every test function and also around every data row, so
    // the 24 rows of newPages build 24 desks.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there.
    void pageCounts_data();
    void pageCounts();
    void newPages_data();
    void newPages();
    void resourceColumns_data();
    void resourceColumns();
    void clearTableEmptiesRowByRow();

    void applicationFirstLoad();
    void resourceFirstLoad();
    void pagersOnFirstAndLastPage();
    void applicationPaging();
    void resourcePaging();
    void anotherClassifyShowsPageOne();
    void newPageDropsOnlyItsListsWaitingThumbnails();
    void oneApplicationPages();
    void ownApplicationLeavesNoRow();
    void resourceRows();

    void updateListWithNothingInstalled();
    void updateListRows();
    void reloadAbandonsTheRunningLoad();
    void abandonedResultsNeverArrive();
    void pageAskedDuringALoadWaitsForIt();

    void hangingFirstLoadTimesOutListAfterList();
    void closingDuringALoadDeliversNothing();
    void draggingStopsAboveTheTaskBar();
    void pageBoxKeys();

    void roadFromTheUpdateBadge();

private:
    // Set by init and dropped by cleanup. A store held in a test's local unique_ptr goes at the
    // end of the test function, so it is destroyed before the desk it was built on.
    std::unique_ptr<StoreDesk> m_desk;
    // A member because installTranslator takes no ownership: the translator has to live as long as
    // the program's words are to be translated.
    QTranslator m_translator;
};

void tst_cloudstore::initTestCase()
{
    // The lab words are compared with their translations, as the program shows them.
    QVERIFY(m_translator.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&m_translator);
}

void tst_cloudstore::init()
{
    // The StoreDesk constructor also sets the global screen sizes, 1280 by 1024 with 984
    // available, on which the dragging test relies.
    m_desk = std::make_unique<StoreDesk>();
    // A failure here keeps the test function from running, so no test talks to a cloud that did
    // not start.
    QVERIFY2(m_desk->place.cloud.isRunning(), qPrintable(m_desk->place.cloud.errorText()));
}

void tst_cloudstore::cleanup()
{
    // Dropped here and not left to the next init, where make_unique would build the new desk
    // before the assignment destroyed the old one, with both alive at once.
    m_desk.reset();
}

// --- arithmetic -------------------------------------------------------------------------

void tst_cloudstore::pageCounts_data()
{
    // The column types have to be the very types named in QFETCH, hence the qint64 casts in the
    // rows.
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<int>("pages");
    // The count is the rows divided by 20, rounded up, and never below 1, so that an empty list
    // still has a page to show: 20 rows make 1 page, 21 make 2.
    QTest::newRow("none") << qint64(0) << 1;
    QTest::newRow("one") << qint64(1) << 1;
    QTest::newRow("a page") << qint64(20) << 1;
    QTest::newRow("one more") << qint64(21) << 2;
    QTest::newRow("three pages") << qint64(60) << 3;
    // A negative row count takes the same lower bound as an empty list and gives 1, not 0 or a
    // negative page.
    QTest::newRow("failed call") << qint64(-1) << 1;
}

void tst_cloudstore::pageCounts()
{
    QFETCH(qint64, rows);
    QFETCH(int, pages);
    QCOMPARE(StorePaging::pageCount(rows), pages);
}

void tst_cloudstore::newPages_data()
{
    // "current" is the page shown, "count" the number of pages, "box" the value in the page box
    // and "page" the page to load. A page of 0 means that the step loads nothing.
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("apps");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("page");
    // The steps travel through the data table as plain ints and are cast back to Step in newPages.
    const int go = int(Step::Goto), first = int(Step::First), up = int(Step::Up), down = int(Step::Down),
              last = int(Step::Last);
    // Both families follow the same rules as long as the current page lies within the count, so
    // these eleven rows run once for each.
    for (bool apps : {true, false}) {
        const QByteArray f = apps ? "apps " : "res ";
        QTest::newRow(f + "goto same") << go << apps << 2 << 3 << 2 << 0;
        // Only the goto step looks at the box: with page 2 shown and 3 in the box it goes to 3,
        // while the same page in both, as in the row above, loads nothing.
        QTest::newRow(f + "goto other") << go << apps << 2 << 3 << 3 << 3;
        QTest::newRow(f + "first on 1") << first << apps << 1 << 3 << 1 << 0;
        QTest::newRow(f + "first on 3") << first << apps << 3 << 3 << 3 << 1;
        QTest::newRow(f + "up on 1") << up << apps << 1 << 3 << 1 << 0;
        QTest::newRow(f + "up on 2") << up << apps << 2 << 3 << 2 << 1;
        QTest::newRow(f + "down on last") << down << apps << 3 << 3 << 3 << 0;
        QTest::newRow(f + "down on 1") << down << apps << 1 << 3 << 1 << 2;
        // Page 5 of a list that now has 3 pages is not below the last page, so going down stays
        // put instead of asking for page 6.
        QTest::newRow(f + "down past a shrunk end") << down << apps << 5 << 3 << 5 << 0;
        QTest::newRow(f + "last on last") << last << apps << 3 << 3 << 3 << 0;
        QTest::newRow(f + "last on 1") << last << apps << 1 << 3 << 1 << 3;
    }
    // An application list lowers a page beyond a shrunk count first.
    QTest::newRow("apps up past a shrunk end") << up << true << 5 << 3 << 5 << 2;
    // A resource list only takes one off the current page, 5 to 4, even though 3 pages are left.
    // The application row above goes from 5 down to 3 and then up to 2.
    QTest::newRow("res up past a shrunk end") << up << false << 5 << 3 << 5 << 4;
}

void tst_cloudstore::newPages()
{
    QFETCH(int, step);
    QFETCH(bool, apps);
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, box);
    QFETCH(int, page);
    QCOMPARE(StorePaging::newPage(Step(step), apps ? Family::Applications : Family::Resources, current, count, box),
             page);
}

void tst_cloudstore::resourceColumns_data()
{
    QTest::addColumn<QString>("labType");
    QTest::addColumn<bool>("collected");
    // A width of 0 stands for a column that is not shown, and the matching flag below is then
    // false.
    QTest::addColumn<QList<int>>("widths");   // title, play, download
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("download");
    // The three widths add up to 345 + 82 + 82 = 509 for a plain list and to 380 + 82 + 82 = 544
    // for the collected one.
    QTest::newRow("plain") << QString() << false << QList<int>{345, 82, 82} << true << true;
    QTest::newRow("plain collected") << QString() << true << QList<int>{380, 82, 82} << true << true;
    // Without a play card its 82 pixels go to the title: 345 + 82 = 427, and 380 + 82 = 462 when
    // collected, so the sums of 509 and 544 stay.
    QTest::newRow("simulation") << QStringLiteral("仿真") << false << QList<int>{427, 0, 82} << false << true;
    QTest::newRow("simulation collected") << QStringLiteral("仿真") << true << QList<int>{462, 0, 82} << false << true;
    // Without a download control the title does not take the whole 82: 410 + 82 = 492 is 17 short
    // of 509, and 450 + 82 = 532 is 12 short of 544.
    QTest::newRow("virtual") << QStringLiteral("虚拟") << false << QList<int>{410, 82, 0} << true << false;
    QTest::newRow("virtual collected") << QStringLiteral("虚拟") << true << QList<int>{450, 82, 0} << true << false;
    // A lab type that matches neither of the two words is laid out like a plain resource.
    QTest::newRow("other lab") << QStringLiteral("其他") << false << QList<int>{345, 82, 82} << true << true;
}

void tst_cloudstore::resourceColumns()
{
    QFETCH(QString, labType);
    QFETCH(bool, collected);
    QFETCH(QList<int>, widths);
    QFETCH(bool, play);
    QFETCH(bool, download);
    // The two lab words are handed in, so the arithmetic does not look up translations itself and
    // can be tested with literals.
    const StorePaging::ResourceColumns c =
        StorePaging::resourceColumns(labType, collected, QStringLiteral("仿真"), QStringLiteral("虚拟"));
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE((QList<int>{c.title, c.play, c.download}), widths);
    QCOMPARE(c.playCard, play);
    QCOMPARE(c.downloadControl, download);
}

void tst_cloudstore::clearTableEmptiesRowByRow()
{
    // A null table has to be accepted: the call passes if it returns at all.
    clearTable(nullptr);
    QTableWidget table(3, 2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString::number(r * 2 + c)));
    }
    // One cell carries both an item and a widget, so removing the rows has to deal with both kinds
    // of content. The table owns the label from here on.
    table.setCellWidget(1, 1, new QLabel);
    clearTable(&table);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.columnCount(), 2);
    QTableWidget noColumns(2, 0);
    clearTable(&noColumns);
    // A table without columns is left as it is, rows included, so a caller cannot count on 0 rows
    // in that case.
    QCOMPARE(noColumns.rowCount(), 2);
}

// --- first loads ----------------------------------------------------------------------

void tst_cloudstore::applicationFirstLoad()
{
    // Installed before the login and at an old version, so that the update check at the end of the
    // store's first load has one application to report.
    StoreDesk::installApp(QStringLiteral("10002"), StoreDesk::appId(1), QStringLiteral("1.0.0"));
    m_desk->logIn();
    // The login made calls of its own. Resetting the log after it leaves only those of the store's
    // first load for the comparison below.
    QVERIFY(m_desk->place.cloud.reset());
    auto store = m_desk->store(QStringLiteral("app"));
    // The first load goes list by list: two calls for the usual applications, two for the subject
    // ones and a single update check at the end.
    QCOMPARE(m_desk->functions(), (QStringList{"getCommonAppList", "getCommonAppList", "getSubjectAppList",
                                               "getSubjectAppList", "checkUpdate"}));
    // 45 usual applications over 3 pages, 25 subject applications over 2.
    QCOMPARE(store->m_usualAppTable->rowCount(), 20);
    QCOMPARE(store->m_label2->text(), QStringLiteral("共 3 页"));
    QCOMPARE(store->m_pageNumSpin->maximum(), 3);
    QCOMPARE(store->m_subjectAppTable->rowCount(), 20);
    QCOMPARE(store->m_subjectlabel2->text(), QStringLiteral("共 2 页"));
    // The ids run on from one list into the next: 0 to 44 are the usual applications, so the first
    // subject row is number 45.
    QCOMPARE(tableIds(store->m_usualAppTable).first(), StoreDesk::appId(0));
    QCOMPARE(tableIds(store->m_subjectAppTable).first(), StoreDesk::appId(45));
    QCOMPARE(tableIds(store->m_updateAppTable), QStringList{StoreDesk::appId(1)});
    // The window is not shown in this test, so isVisible says nothing about the label itself.
    // isHidden tells whether the label was hidden on its own account.
    QVERIFY(!store->m_appMovieLabel->isVisible() && store->m_appMovieLabel->isHidden());
    QVERIFY(store->m_subAppMovieLabel->isHidden());
    QVERIFY(store->m_updateMovieLabel->isHidden());
    QVERIFY(store->m_appResultLabel->isHidden());
    QVERIFY(!store->timeoutTimer()->isActive());
    // The key keeps the last list loaded after the application kind is done, whereas the resource
    // kind ends with an empty key.
    QCOMPARE(store->currentListKey(), QStringLiteral("updateApp"));
    // The shell: frameless top-level window, tabs on the west, the subject panel shown.
    QVERIFY(store->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(store->tabWidget()->count(), 2);
    QCOMPARE(store->tabWidget()->tabPosition(), QTabWidget::West);
    QVERIFY(store->m_subjectAppBtn->isChecked());
    QVERIFY(store->m_usualAppPanel->isHidden());
    QCOMPARE(store->titleBar()->size(), QSize(805, 35));
    QVERIFY(!store->titleBar()->logoLabel()->pixmap(Qt::ReturnByValue).isNull());
}

void tst_cloudstore::resourceFirstLoad()
{
    m_desk->logIn();
    QVERIFY(m_desk->place.cloud.reset());
    // A grade whose period the cloud does not know: the store lists every period.
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("getStageByGrade"), QStringLiteral("empty")));
    // Building the window starts the first load, so the fault above has to be set before this
    // line.
    auto store = m_desk->store(QStringLiteral("res"));
    // The resource lists load in the order of recommended, collected and all, with two calls each.
    QCOMPARE(m_desk->functions(), (QStringList{"getUserRecommandRes", "getUserRecommandRes", "getUserCollectedRes",
                                               "getUserCollectedRes", "getUserAllRes", "getUserAllRes"}));
    QCOMPARE(m_desk->values(QStringLiteral("getUserRecommandRes"), QStringLiteral("type")),
             (QStringList{"*", "*"}));
    QCOMPARE(store->tabWidget()->count(), 4);
    // 14 recommended and 3 collected resources fit on one page each. The full list holds 43, so it
    // shows 20 here and 3 on its last page.
    QCOMPARE(store->m_allResTable->rowCount(), 14);
    QCOMPARE(store->m_stowResTable->rowCount(), 3);
    QCOMPARE(store->m_allSourceTable->rowCount(), 20);
    QCOMPARE(store->m_alllabel2->text(), QStringLiteral("共 3 页"));
    QCOMPARE(store->m_allpageNumSpin->maximum(), 3);
    QVERIFY(store->m_netresMovieLabel->isHidden() && store->m_stowresMovieLabel->isHidden()
            && store->m_allresMovieLabel->isHidden());
    QVERIFY(!store->timeoutTimer()->isActive());
    QVERIFY(store->currentListKey().isEmpty());
    // The thumbnails follow their rows, one web view each.
    QTRY_COMPARE(store->pendingThumbnails(), 0);
    // Row 19 is the last of a full page, so a web view there shows that the thumbnails were filled
    // in down to the end.
    const auto *thumb = store->m_allSourceTable->cellWidget(19, 0)->findChild<QWebView *>(QStringLiteral("webView"));
    QVERIFY(thumb);
    QCOMPARE(thumb->size(), QSize(48, 48));
    // A disabled widget takes no mouse or key input, so the thumbnail only shows a picture and
    // cannot be operated as a page.
    QVERIFY(!thumb->isEnabled());

    // A user who collected nothing sees the no-result picture on the collected tab.
    m_desk->logIn(QStringLiteral("10001"));
    // The new user has to be logged in before this window is built, because its first load asks
    // for that user's collected list.
    auto empty = m_desk->store(QStringLiteral("res"));
    QCOMPARE(empty->m_stowResTable->rowCount(), 0);
    QVERIFY(!empty->m_stowresResultLabel->isHidden());
    QVERIFY(showsPicture(empty->m_stowresResultLabel, QStringLiteral(":/images/noResult.png")));
    // No rows still make one page, by the same lower bound that pageCounts checks.
    QCOMPARE(empty->m_stowreslabel2->text(), QStringLiteral("共 1 页"));
}

void tst_cloudstore::pagersOnFirstAndLastPage()
{
    m_desk->logIn();
    // A grade whose period the cloud does not know: the store lists every period.
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("getStageByGrade"), QStringLiteral("empty")));
    auto store = m_desk->store(QStringLiteral("res"));
    // The slots for paging act on the list of the current tab, and index 2 is the list of all
    // resources.
    store->tabWidget()->setCurrentIndex(2);
    // Reads the buttons anew at each call, in the order first, previous, next, last.
    const auto enabled = [&] {
        return QList<bool>{store->m_allfirstPageBtn->isEnabled(), store->m_allprePageBtn->isEnabled(),
                           store->m_allnextPageBtn->isEnabled(), store->m_allendPageBtn->isEnabled()};
    };
    QCOMPARE(enabled(), (QList<bool>{false, false, true, true}));
    QTest::mouseClick(store->m_allendPageBtn, Qt::LeftButton);
    // Page 3 starts after 40 of the 43 resources, which leaves 3 rows.
    QTRY_COMPARE(store->m_allSourceTable->rowCount(), 3);
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false}));
    QCOMPARE(store->m_allpageNumSpin->value(), 3);
    // Counts of 0, 20 and 21 make 1, 1 and 2 pages on the label and in the page box.
    for (const auto &[count, pages] : {std::pair{0, 1}, std::pair{20, 1}, std::pair{21, 2}}) {
        auto apps = m_desk->store(QStringLiteral("app"));
        // The count is handed in by hand after the first load has ended, so no count from the
        // cloud can overwrite it before the comparison.
        apps->sltCountAppPage(count);
        QCOMPARE(apps->m_label2->text(), QStringLiteral("共 %1 页").arg(pages));
        QCOMPARE(apps->m_pageNumSpin->maximum(), pages);
    }
}

// --- paging ---------------------------------------------------------------------------

void tst_cloudstore::applicationPaging()
{
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("app"));
    store->show();
    QTest::mouseClick(store->m_usualAppBtn, Qt::LeftButton);
    QVERIFY(!store->m_usualAppPanel->isHidden());
    // The search field goes away together with the subject panel, not only the table.
    QVERIFY(store->m_subjectAppPanel->isHidden() && store->editForSearch->isHidden());
    QVERIFY(m_desk->place.cloud.reset());

    QTest::mouseClick(store->m_nextPageBtn, Qt::LeftButton);
    // value(0) gives an empty string while the table has no rows, where first() on an empty list
    // would be an error. QTRY_COMPARE may well look during a reload.
    QTRY_COMPARE(tableIds(store->m_usualAppTable).value(0), StoreDesk::appId(20));
    QCOMPARE(store->m_pageNumSpin->value(), 2);
    QTest::mouseClick(store->m_endPageBtn, Qt::LeftButton);
    // The usual list has 45 applications, so page 3 holds the 5 that follow the first 40.
    QTRY_COMPARE(store->m_usualAppTable->rowCount(), 5);
    QTest::mouseClick(store->m_prePageBtn, Qt::LeftButton);
    QTRY_COMPARE(tableIds(store->m_usualAppTable).value(0), StoreDesk::appId(20));
    QTest::mouseClick(store->m_firstPageBtn, Qt::LeftButton);
    QTRY_COMPARE(tableIds(store->m_usualAppTable).value(0), StoreDesk::appId(0));
    // Changing the box alone loads nothing; only the click on the goto button does. The log below
    // therefore has ten entries, two for each of five loads, ending in 0 and 40 for page 3.
    store->m_pageNumSpin->setValue(3);
    QTest::mouseClick(store->m_gotoPageBtn, Qt::LeftButton);
    QTRY_COMPARE(store->m_usualAppTable->rowCount(), 5);
    // The first page of the usual list goes first from row 0, then every page's start row.
    QCOMPARE(m_desk->values(QStringLiteral("getCommonAppList"), QStringLiteral("page")),
             (QStringList{"0", "20", "0", "40", "0", "20", "0", "0", "0", "40"}));

    // The subject list pages through the filtered list call.
    QTest::mouseClick(store->m_subjectAppBtn, Qt::LeftButton);
    QVERIFY(m_desk->place.cloud.reset());
    QTest::mouseClick(store->m_subjectnextPageBtn, Qt::LeftButton);
    QTRY_COMPARE(store->m_subjectAppTable->rowCount(), 5);
    // Page 2 starts at row 20 and costs one call here, not two. With 25 applications it shows the
    // remaining 5.
    QCOMPARE(m_desk->values(QStringLiteral("getAppList"), QStringLiteral("start")), QStringList{"20"});
    QCOMPARE(m_desk->values(QStringLiteral("getAppList"), QStringLiteral("type")), QStringList{"Subject"});
    // The page count is still right after a load that went through the other list function.
    QCOMPARE(store->m_subjectlabel2->text(), QStringLiteral("共 2 页"));
    // Each pager's refresh button reloads its own list only.
    QVERIFY(m_desk->place.cloud.reset());
    QTest::mouseClick(store->m_subAppRefurbishBtn, Qt::LeftButton);
    // Both conditions are needed: the thread can have ended while its result still waits in the
    // event queue, and the waiting picture is hidden only when the result is handled.
    QTRY_VERIFY(!store->loader()->isRunning() && store->m_subAppMovieLabel->isHidden());
    QCOMPARE(m_desk->functions(), QStringList{"getAppList"});
}

void tst_cloudstore::resourcePaging()
{
    m_desk->logIn();
    // A grade whose period the cloud does not know: the store lists every period.
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("getStageByGrade"), QStringLiteral("empty")));
    auto store = m_desk->store(QStringLiteral("res"));
    store->show();
    QTest::mouseClick(store->tabWidget()->tabBar(), Qt::LeftButton, {},
                      store->tabWidget()->tabBar()->tabRect(2).center());
    QCOMPARE(store->tabWidget()->currentIndex(), 2);
    QVERIFY(m_desk->place.cloud.reset());
    // Each click is followed by a wait for its page, because a page asked for during a running
    // load is held back and would blur the order of the calls.
    QTest::mouseClick(store->m_allnextPageBtn, Qt::LeftButton);
    QTRY_COMPARE(store->m_allpageNumSpin->value(), 2);
    QTest::mouseClick(store->m_allendPageBtn, Qt::LeftButton);
    QTRY_COMPARE(store->m_allSourceTable->rowCount(), 3);
    QTest::mouseClick(store->m_allprePageBtn, Qt::LeftButton);
    QTRY_COMPARE(store->m_allpageNumSpin->value(), 2);
    QTest::mouseClick(store->m_allfirstPageBtn, Qt::LeftButton);
    QTRY_COMPARE(store->m_allpageNumSpin->value(), 1);
    // The box can change before the thread has ended, so this wait makes sure that no call is
    // still to come when the log is read.
    QTRY_VERIFY(!store->loader()->isRunning());
    // Resources are asked for by page number and not by start row, and both calls of a load carry
    // the same page.
    QCOMPARE(m_desk->values(QStringLiteral("getUserAllRes"), QStringLiteral("currentpage")),
             (QStringList{"2", "2", "3", "3", "2", "2", "1", "1"}));
    // The paging buttons of a hidden tab's pager act on the list of the current tab.
    store->tabWidget()->setCurrentIndex(0);
    QVERIFY(m_desk->place.cloud.reset());
    store->sltPageDown();
    // A pause rather than a condition, since nothing is expected to happen: it gives a wrongly
    // started load time to reach the cloud's log.
    QTest::qWait(50);
    QVERIFY(m_desk->functions().isEmpty());   // the recommended list has one page
}

void tst_cloudstore::anotherClassifyShowsPageOne()
{
    m_desk->logIn();
    // A grade whose period the cloud does not know: the store lists every period.
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("getStageByGrade"), QStringLiteral("empty")));
    auto store = m_desk->store(QStringLiteral("res"));
    store->tabWidget()->setCurrentIndex(2);
    store->sltLastPage();
    QTRY_COMPARE(store->m_allpageNumSpin->value(), 3);
    // No load may be running from here on, or its result would replace the rows handed in below.
    QTRY_VERIFY(!store->loader()->isRunning());
    QList<RESOURCES_INFO> page;
    RESOURCES_INFO res;
    res.clear();
    res.id = QStringLiteral("x1");
    page << res;
    // The same classify keeps the page asked for; another one starts over on page 1.
    store->sltReadNetAllResourceXml(QStringLiteral("resource"), QString(), QString(), 60, page);
    // 60 rows make 3 pages, so the page 3 reached before is still valid and stays in the box.
    QCOMPARE(store->m_allpageNumSpin->value(), 3);
    // Only the third argument differs from the call before, and that is enough to go back to page
    // 1. With 3 pages the next button is then on and the first button off.
    store->sltReadNetAllResourceXml(QStringLiteral("resource"), QString(), QStringLiteral("HAB002"), 60, page);
    QCOMPARE(store->m_allpageNumSpin->value(), 1);
    QVERIFY(!store->m_allfirstPageBtn->isEnabled());
    QVERIFY(store->m_allnextPageBtn->isEnabled());
}

void tst_cloudstore::newPageDropsOnlyItsListsWaitingThumbnails()
{
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("res"));
    QTRY_VERIFY(!store->loader()->isRunning() && store->firstLoadKind().isEmpty());
    // The first load's thumbnails have to be finished, so that the counts below start from 0.
    QTRY_COMPARE(store->pendingThumbnails(), 0);
    const auto rows = [](const QString &prefix, int count) {
        QList<RESOURCES_INFO> page;
        for (int i = 0; i < count; ++i) {
            RESOURCES_INFO res;
            res.clear();
            res.id = prefix + QString::number(i);
            page << res;
        }
        return page;
    };
    // The slots are called one after the other without running the event loop, so no thumbnail can
    // be finished between them and the counts are exact.
    store->sltReadNetAllResourceXml(QStringLiteral("resource"), QString(), QString(), 3, rows(QStringLiteral("old"), 3));
    store->sltReadNetResourceXml(QStringLiteral("resource"), QStringLiteral("*"), QStringLiteral("*"), 2,
                                 rows(QStringLiteral("rec"), 2));
    // 3 rows of the full list and 2 of the recommended list are waiting.
    QCOMPARE(store->pendingThumbnails(), 5);
    // The next page of the same list before any thumbnail came: the old rows' go.
    store->sltReadNetAllResourceXml(QStringLiteral("resource"), QString(), QString(), 4, rows(QStringLiteral("new"), 4));
    // The 3 old rows of the full list drop out and 4 new ones come in, while the 2 of the
    // recommended list stay: 5 - 3 + 4 = 6.
    QCOMPARE(store->pendingThumbnails(), 6);
    QTRY_COMPARE(store->pendingThumbnails(), 0);
    // Every row now shown in either table has its web view, so dropping the old entries took none
    // that was still wanted.
    for (QTableWidget *table : {store->m_allSourceTable, store->m_allResTable}) {
        for (int row = 0; row < table->rowCount(); ++row)
            QVERIFY(table->cellWidget(row, 0)->findChild<QWebView *>(QStringLiteral("webView")));
    }
}

void tst_cloudstore::oneApplicationPages()
{
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("app"));
    APPLICATION app;
    app.clear();
    app.application_id = StoreDesk::appId(3);
    app.application_name = QStringLiteral("几何画板");
    // The slot replaces the 20 rows of the first load with those handed in, so the table ends up
    // with this one row.
    store->sltReadUsualXml({app});
    QCOMPARE(tableIds(store->m_usualAppTable), QStringList{app.application_id});
    QVERIFY(showsPicture(store->m_appResultLabel, QStringLiteral(":/images/noResult.png")));
    store->sltReadSubjectXml({app});
    QCOMPARE(tableIds(store->m_subjectAppTable), QStringList{app.application_id});
    QVERIFY(store->m_subAppResultLabel->isHidden());
}

void tst_cloudstore::ownApplicationLeavesNoRow()
{
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("app"));
    APPLICATION own;
    own.clear();
    own.application_id = ClientAppId;
    APPLICATION other;
    other.clear();
    other.application_id = StoreDesk::appId(1);
    // The client's own application comes first here and last in the subject call below. An empty
    // row left in either place would show up as an additional empty id in tableIds.
    store->sltReadUsualXml({own, other});
    QCOMPARE(tableIds(store->m_usualAppTable), QStringList{other.application_id});
    store->sltReadSubjectXml({other, own});
    QCOMPARE(tableIds(store->m_subjectAppTable), QStringList{other.application_id});
}

void tst_cloudstore::resourceRows()
{
    m_desk->logIn();
    {
        // The block ends the query and then the connection before the panel reads the stored rows.
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral("insert into LOCAL_RESOURCES(resource_id,resource_title,user_name) values(?,?,?)"));
        for (const QString &id : {QStringLiteral("rv1"), QStringLiteral("r0016")}) {
            // After exec the binding starts again at the first placeholder, so the prepared query
            // can be filled anew on each pass.
            query.addBindValue(id);
            query.addBindValue(QStringLiteral("stored"));
            query.addBindValue(QStringLiteral("10002"));
            QVERIFY(query.exec());
        }
    }
    // The rows were written straight into the database, so the panel has to read the user's ids
    // before the store builds its rows and decides between open and download.
    m_desk->desk()->resWin()->loadResourceIds(QStringLiteral("10002"));
    auto store = m_desk->store(QStringLiteral("res"));
    QTableWidget *table = store->m_allResTable;
    QCOMPARE(table->rowCount(), 14);
    QVERIFY(tableIds(table).contains(QStringLiteral("v0012")));

    // A video row carries its "v_id"; its stored copy is found by its "id".
    RESOURCES_INFO video;
    video.clear();
    // "rv1" is the id stored above and "vv1" is not. The row shows "vv1" as its id, yet its button
    // offers to open the resource, because the stored copy is looked up by "id".
    video.id = QStringLiteral("rv1");
    video.v_id = QStringLiteral("vv1");
    video.isVideo = QStringLiteral("1");
    video.main_title = QStringLiteral("视频");
    store->sltReadNetResourceXml(QStringLiteral("resource"), QStringLiteral("*"), QStringLiteral("*"), 1, {video});
    // qobject_cast gives null for a widget of another type, so the check below covers both a
    // missing control and a wrong one.
    const auto *control = qobject_cast<DownloadManageWidget *>(table->cellWidget(0, 6));
    QVERIFY(control);
    QCOMPARE(control->objectName(), QStringLiteral("btnWidget"));
    QCOMPARE(control->mainButton()->text(), QStringLiteral("打开资源"));
    QCOMPARE(tableIds(table), QStringList{"vv1"});
    QCOMPARE(qobject_cast<manageInfoWin *>(table->cellWidget(0, 1))->itemId(), QStringLiteral("vv1"));
    // With the two values swapped the stored id sits in "v_id", where the lookup does not search,
    // so the button offers the download instead.
    video.id = QStringLiteral("vv1");
    video.v_id = QStringLiteral("rv1");
    store->sltReadNetResourceXml(QStringLiteral("resource"), QStringLiteral("*"), QStringLiteral("*"), 1, {video});
    QCOMPARE(qobject_cast<DownloadManageWidget *>(table->cellWidget(0, 6))->mainButton()->text(),
             QStringLiteral("下载"));

    // Lab rows, one at a time, leave the widths of their kind on the whole table.
    const QList<RESOURCES_INFO> page = [&] {
        // The same record is changed and added twice, so the second row keeps the title and the
        // lab mark of the first.
        QList<RESOURCES_INFO> all;
        RESOURCES_INFO r;
        r.clear();
        r.id = QStringLiteral("r0016");
        r.main_title = QStringLiteral("仿真化学反应");
        r.isLab = QStringLiteral("1");
        r.LabType = QStringLiteral("仿真");
        r.main_size = QStringLiteral("12ab");
        all << r;
        r.id = QStringLiteral("r0015");
        r.LabType = QStringLiteral("虚拟");
        r.main_size = QStringLiteral("3221225472");
        all << r;
        return all;
    }();
    store->sltReadNetResourceXml(QStringLiteral("resource"), QStringLiteral("*"), QStringLiteral("*"), 2,
                                 {page.at(0)});
    QCOMPARE(table->rowCount(), 1);
    // A simulation has no play card: its column 5 shrinks to 0 and the title takes 345 + 82 = 427,
    // as in the "simulation" row of resourceColumns.
    QVERIFY(!table->cellWidget(0, 5));
    QCOMPARE(table->columnWidth(5), 0);
    QCOMPARE(table->columnWidth(1), 427);
    const auto *sim = qobject_cast<DownloadManageWidget *>(table->cellWidget(0, 6));
    // "r0016" was stored above, so its control carries the open picture.
    QCOMPARE(sim->mainButton()->styleSheet(), QStringLiteral("border-image:url(:/images/openAppBtn.png)"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("未知"));   // not a number: 0 bytes

    store->sltReadNetResourceXml(QStringLiteral("resource"), QStringLiteral("*"), QStringLiteral("*"), 2,
                                 {page.at(1)});
    // The play column is back although the row before had shrunk it to 0, so the widths are set
    // anew in both directions.
    QVERIFY(table->cellWidget(0, 5));
    QVERIFY(!table->cellWidget(0, 6));   // the last shown column stretches over what is left
    QCOMPARE(table->columnWidth(1), 410);
    // 3221225472 bytes divided by 1048576 are 3072. The value is above 2147483647, so a signed
    // 32-bit size could not hold it.
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("3072M"));   // past 2 GiB
    QCOMPARE(table->item(0, 7)->text(), QStringLiteral("r0015"));
}

// --- update list ----------------------------------------------------------------------

void tst_cloudstore::updateListWithNothingInstalled()
{
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("app"));
    QCOMPARE(store->m_updateAppTable->rowCount(), 0);
    // An empty update list has a picture of its own, unlike the no-result picture of the other
    // lists.
    QVERIFY(showsPicture(store->m_updateResultLabel, QStringLiteral(":/images/noNeedUpdate.png")));
}

void tst_cloudstore::updateListRows()
{
    m_desk->logIn();
    // Installed only after the login, whose own update check has ended by then, so it is the
    // store's check that finds these two applications.
    StoreDesk::installApp(QStringLiteral("10002"), StoreDesk::appId(1), QStringLiteral("1.0.0"));
    StoreDesk::installApp(QStringLiteral("10002"), StoreDesk::appId(4), QStringLiteral("1.0.0"));
    auto store = m_desk->store(QStringLiteral("app"));
    QCOMPARE(tableIds(store->m_updateAppTable), (QStringList{StoreDesk::appId(1), StoreDesk::appId(4)}));
    QCOMPARE(store->m_updateAppTable->item(0, 3)->text(), QStringLiteral("2个更新文件"));
    // An application with no update files still gets its row, with a count of 0.
    QCOMPARE(store->m_updateAppTable->item(1, 3)->text(), QStringLiteral("0个更新文件"));
    QVERIFY(store->m_updateAppTable->cellWidget(0, 2)->objectName() == QStringLiteral("VersionText"));
    QCOMPARE(store->updateRecords().size(), 2);

    DownloadManage *engine = GlobalDownloadManage;
    QVERIFY(engine);
    // The client's own id is not the store's business.
    emit engine->sigUpdateOver(ClientAppId, QString(), QString(), {});
    // An update reported for the client's own id takes no row away.
    QCOMPARE(store->m_updateAppTable->rowCount(), 2);
    // An application without a row still leaves the kept records.
    APPLICATION extra;
    extra.clear();
    extra.application_id = QStringLiteral("norow");
    store->sltReadUpdateXml({extra});
    // Reading a batch adds its rows below those already there, 2 + 1 = 3. The slots of the usual
    // and subject lists replace their rows instead.
    QCOMPARE(store->m_updateAppTable->rowCount(), 3);
    // Taking the row away by hand leaves its record behind, so the signal below meets an id that
    // has a record but no row.
    store->m_updateAppTable->removeRow(2);
    emit engine->sigUpdateOver(QStringLiteral("norow"), QString(), QString(), {});
    // No record is left, not even for the two rows that stay in the table.
    QCOMPARE(store->updateRecords().size(), 0);
    QCOMPARE(store->m_updateAppTable->rowCount(), 2);

    emit engine->sigUpdateOver(StoreDesk::appId(4), QString(), QString(), {});
    // The row is found by its id in the table, so it can still be removed although the records are
    // gone.
    QCOMPARE(tableIds(store->m_updateAppTable), QStringList{StoreDesk::appId(1)});
    // The result picture stays hidden as long as a row is left and comes up with the removal of
    // the last one.
    QVERIFY(store->m_updateResultLabel->isHidden());
    emit engine->sigUpdateOver(StoreDesk::appId(1), QString(), QString(), {});
    QCOMPARE(store->m_updateAppTable->rowCount(), 0);
    QVERIFY(!store->m_updateResultLabel->isHidden());
}

void tst_cloudstore::reloadAbandonsTheRunningLoad()
{
    // Keeps the call left unanswered short, so that the thread can end within the waits below.
    ScopedEnv timeout("KOVA_WSAPI_TIMEOUT_MS", "600");
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("app"));
    // Installed after the first load, so the list is still empty and its one row can only come
    // from the reload.
    StoreDesk::installApp(QStringLiteral("10002"), StoreDesk::appId(1), QStringLiteral("1.0.0"));
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("checkUpdate"), QStringLiteral("no-answer")));
    QSignalSpy updates(store->loader(), &LoadThread::loadUpdateAppFinish);
    store->sltUpdateAppPage();
    // The fault may be lifted only once the first check has reached the cloud. Any earlier, that
    // check could be answered and nothing would hang.
    QTRY_VERIFY(!m_desk->place.cloud.log(QStringLiteral("checkUpdate")).isEmpty());
    // Lifted before the click, or the reload's check would hang as well.
    QVERIFY(m_desk->place.cloud.clearFault(QStringLiteral("checkUpdate")));
    QTest::mouseClick(store->updateBottomBtn, Qt::LeftButton);
    // The hanging check is given up; the reload's own answer fills the list.
    QTRY_COMPARE_WITH_TIMEOUT(store->m_updateAppTable->rowCount(), 1, 10000);
    QTRY_VERIFY(!store->loader()->isRunning());
    // The loader object stays the same through the reload, so this spy sees both runs: one signal
    // for two calls means that the given-up check reported nothing.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(m_desk->place.cloud.log(QStringLiteral("checkUpdate")).size(), 2);
}

void tst_cloudstore::abandonedResultsNeverArrive()
{
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("app"), false);
    // QSignalSpy connects directly, so it counts a signal the moment it is emitted, whatever the
    // state of the event loop.
    QSignalSpy subject(store->loader(), &LoadThread::loadSubAppFinish);
    QSignalSpy updates(store->loader(), &LoadThread::loadUpdateAppFinish);
    // The whole first load has returned and its results wait in the queue.
    QVERIFY(store->loader()->wait(20000));
    // Started before the event loop has run once, so the finished results are still undelivered
    // when the new load takes their place.
    store->sltUpdateCurAppPage();
    QTRY_VERIFY(store->m_appMovieLabel->isHidden());
    QTRY_VERIFY(!store->loader()->isRunning());
    QCoreApplication::processEvents();
    QCOMPARE(subject.count(), 0);
    QCOMPARE(updates.count(), 0);
    QCOMPARE(store->m_subjectAppTable->rowCount(), 0);
    // The 20 rows come from the second load, which asked for the usual list only; the subject
    // table stays empty.
    QCOMPARE(store->m_usualAppTable->rowCount(), 20);
}

void tst_cloudstore::pageAskedDuringALoadWaitsForIt()
{
    ScopedEnv timeout("KOVA_WSAPI_TIMEOUT_MS", "800");
    m_desk->logIn();
    // A grade whose period the cloud does not know: the store lists every period.
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("getStageByGrade"), QStringLiteral("empty")));
    auto store = m_desk->store(QStringLiteral("res"));
    // Set after the first load, so that only the reload of the recommended list started below
    // hangs, and the other lists still answer.
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("getUserRecommandRes"), QStringLiteral("no-answer")));
    store->sltUpdateCurNetResPage();
    QCOMPARE(store->currentListKey(), QStringLiteral("commendRes"));
    // The next button's slot works on the current tab's list, so the tab has to change before the
    // click.
    store->tabWidget()->setCurrentIndex(2);
    QTest::mouseClick(store->m_allnextPageBtn, Qt::LeftButton);
    // It waits: the running list keeps the time-out, the asked list shows its waiting picture.
    QCOMPARE(store->pendingListKey(), QStringLiteral("allRes"));
    QCOMPARE(store->currentListKey(), QStringLiteral("commendRes"));
    QVERIFY(!store->m_allresMovieLabel->isHidden());
    // The pager is locked while its page is waiting.
    QVERIFY(!store->m_allnextPageBtn->isEnabled());
    // The waiting load starts when the hanging call gives up after its 800 ms, and only its answer
    // moves the box to page 2.
    QTRY_COMPARE_WITH_TIMEOUT(store->m_allpageNumSpin->value(), 2, 10000);
    QTRY_VERIFY(store->m_allresMovieLabel->isHidden());
    QCOMPARE(tableIds(store->m_allSourceTable).size(), 20);
    QVERIFY(store->m_allresResultLabel->isHidden());
    QVERIFY(store->pendingListKey().isEmpty());
    // The log was not reset and still holds the calls of the first load, so only the last entry is
    // compared.
    QCOMPARE(m_desk->values(QStringLiteral("getUserAllRes"), QStringLiteral("currentpage")).last(),
             QStringLiteral("2"));
}

// --- time-out, closing, dragging, keys ------------------------------------------------

void tst_cloudstore::hangingFirstLoadTimesOutListAfterList()
{
    // Far longer than three list time-outs of 60 ms, so all three lists run out while the thread
    // is still in its first call.
    ScopedEnv timeout("KOVA_WSAPI_TIMEOUT_MS", "1500");
    m_desk->logIn();
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("getUserRecommandRes"), QStringLiteral("no-answer")));
    auto store = m_desk->store(QStringLiteral("res"), false);
    store->setLoadTimeoutMs(60);
    // The timer was started by the window with its usual interval. Starting it again gives the
    // first list 60 ms too; the new limit covers the lists that follow.
    store->timeoutTimer()->start(60);
    const auto timedOut = [](QLabel *label) { return showsPicture(label, QStringLiteral(":/images/require_timeout.png")); };
    QTRY_VERIFY(timedOut(store->m_netresResultLabel));
    // The lists time out one after the other: when the first shows its picture the second does not
    // yet.
    QVERIFY(store->m_stowresResultLabel->isHidden());
    QTRY_VERIFY(timedOut(store->m_stowresResultLabel));
    QTRY_VERIFY(timedOut(store->m_allresResultLabel));
    QTRY_VERIFY(!store->timeoutTimer()->isActive());
    QVERIFY(store->firstLoadKind().isEmpty());
    // The abandoned run returns without a word.
    QSignalSpy late(store->loader(), &LoadThread::loadNetResFinish);
    QTRY_VERIFY_WITH_TIMEOUT(!store->loader()->isRunning(), 10000);
    QCoreApplication::processEvents();
    QCOMPARE(late.count(), 0);
    // Only the recommended list was made to hang, yet the full list gets no rows either, because
    // the whole run was given up with it.
    QCOMPARE(store->m_allSourceTable->rowCount(), 0);
}

void tst_cloudstore::closingDuringALoadDeliversNothing()
{
    ScopedEnv timeout("KOVA_WSAPI_TIMEOUT_MS", "800");
    m_desk->logIn();
    QVERIFY(m_desk->place.cloud.setFault(QStringLiteral("getCommonAppList"), QStringLiteral("no-answer")));
    // Opened through the panel and not through StoreDesk::store, because closing has to be seen by
    // the panel and the window must not be owned by this test.
    m_desk->desk()->openAppList();
    // A QPointer becomes null when its object is destroyed, which is how the test sees when the
    // window and the loader go.
    QPointer<CloudStore> store = m_desk->desk()->appStore();
    QVERIFY(store);
    QPointer<LoadThread> loader = store->loader();
    QSignalSpy counts(loader.data(), &LoadThread::countAppNumFinish);
    QSignalSpy closed(store.data(), &CloudStore::sigCloseDownload);
    // The window may be closed only once the thread is inside its unanswered call.
    QTRY_VERIFY(!m_desk->place.cloud.log(QStringLiteral("getCommonAppList")).isEmpty());
    QTest::mouseClick(store->titleBar()->closeButton(), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    // The panel forgets the window at once, while the object itself goes a little later through
    // the event loop.
    QVERIFY(!m_desk->desk()->appStore());
    QTRY_VERIFY(store.isNull());
    QVERIFY(loader);   // still running its call: not destroyed under it
    // The loader outlives its window and goes once the call has given up, since destroying a
    // running QThread ends the program.
    QTRY_VERIFY_WITH_TIMEOUT(loader.isNull(), 10000);
    QCOMPARE(counts.count(), 0);
}

void tst_cloudstore::draggingStopsAboveTheTaskBar()
{
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("app"));
    store->move(100, 100);
    store->show();
    // The point inside the window that the mouse holds. Adding it to a target makes the window's
    // top left corner land on that target.
    const QPoint grab(300, 20);
    QTest::mousePress(store.get(), Qt::LeftButton, {}, grab);
    dragTo(store.get(), QPoint(400, 974) + grab, Qt::LeftButton);   // top edge at 974: allowed
    QCOMPARE(store->pos(), QPoint(400, 974));
    // With 984 pixels available the top edge may go down to 984 - 10 = 974. A move beyond that is
    // refused as a whole, so x stays at 400 too.
    dragTo(store.get(), QPoint(500, 975) + grab, Qt::LeftButton);   // one pixel lower: stays
    QCOMPARE(store->pos(), QPoint(400, 974));
    // A refused move does not end the drag; the next allowed position is taken up again.
    dragTo(store.get(), QPoint(200, 300) + grab, Qt::LeftButton);
    QCOMPARE(store->pos(), QPoint(200, 300));
    QTest::mouseRelease(store.get(), Qt::LeftButton, {}, grab);
    // The button is up, so this movement must not shift the window even though dragTo still passes
    // it.
    dragTo(store.get(), QPoint(10, 10) + grab, Qt::LeftButton);
    QCOMPARE(store->pos(), QPoint(200, 300));
    // The minimise button minimises the window.
    QTest::mouseClick(store->titleBar()->minimizeButton(), Qt::LeftButton);
    QVERIFY(store->isMinimized());
}

void tst_cloudstore::pageBoxKeys()
{
    m_desk->logIn();
    auto store = m_desk->store(QStringLiteral("app"));
    store->show();
    // A widget has the focus only in the active window, so without this the hasFocus check below
    // would fail.
    QApplication::setActiveWindow(store.get());
    QTest::mouseClick(store->m_usualAppBtn, Qt::LeftButton);
    QSpinBox *box = store->m_pageNumSpin;
    // The wheel over a page box changes nothing.
    QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the box, so the result does not depend on where the pointer is. An ordinary
    // spin box would step up to 2.
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->value(), 1);
    QVERIFY(m_desk->place.cloud.reset());
    box->setFocus();
    QVERIFY(box->hasFocus());
    box->setValue(3);
    // Return in the box works like the goto button: page 3 starts at row (3 - 1) * 20 = 40 and
    // holds the last 5 applications.
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(store->m_usualAppTable->rowCount(), 5);
    QCOMPARE(m_desk->values(QStringLiteral("getCommonAppList"), QStringLiteral("page")).last(), QStringLiteral("40"));
}

// --- a person's road ------------------------------------------------------------------

void tst_cloudstore::roadFromTheUpdateBadge()
{
    // Installed before the login this time, because it is the login's own update check that has to
    // bring up the badge.
    StoreDesk::installApp(QStringLiteral("10002"), StoreDesk::appId(1), QStringLiteral("1.0.0"));
    m_desk->logIn();
    // Leaves enough room on the left of the panel for the store to open beside it.
    m_desk->desk()->move(1000, 100);
    ClickedLabel *badge = m_desk->desk()->updateBadge();
    QTRY_VERIFY(badge->isVisible());
    QTest::mouseClick(badge, Qt::LeftButton);
    // The window belongs to the panel, so the test holds a plain pointer and only closes it.
    CloudStore *store = m_desk->desk()->appStore();
    QVERIFY(store);
    QVERIFY(store->isVisible());
    QCOMPARE(store->tabWidget()->currentIndex(), 1);
    // QRect::right() is left + width - 1, so one is added to get the edge where the panel begins.
    QCOMPARE(store->geometry().right() + 1, 1000);   // beside the panel, on its left
    // The first load is not awaited by StoreDesk::store here and the update check comes last in
    // it, hence the long limit.
    QTRY_COMPARE_WITH_TIMEOUT(tableIds(store->m_updateAppTable), QStringList{StoreDesk::appId(1)}, 20000);

    QTabBar *tabs = store->tabWidget()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(store->tabWidget()->currentIndex(), 0);
    QTest::mouseClick(store->m_usualAppBtn, Qt::LeftButton);
    QTest::mouseClick(store->m_nextPageBtn, Qt::LeftButton);
    QTRY_COMPARE(tableIds(store->m_usualAppTable).value(0), StoreDesk::appId(20));
    QTest::mouseClick(store->m_endPageBtn, Qt::LeftButton);
    QTRY_COMPARE(tableIds(store->m_usualAppTable).value(0), StoreDesk::appId(40));

    // Application 42 is free: its control starts the download at once.
    const int row = tableIds(store->m_usualAppTable).indexOf(StoreDesk::appId(42));
    QVERIFY(row >= 0);
    auto *control = qobject_cast<DownloadManageWidget *>(store->m_usualAppTable->cellWidget(row, 4));
    QVERIFY(control);
    // The spy has to exist before the click, since it does not see signals emitted earlier.
    QSignalSpy begun(GlobalDownloadManage, &DownloadManage::sigBeginDownload);
    QTest::mouseClick(control->mainButton(), Qt::LeftButton);
    QTRY_VERIFY(!begun.isEmpty());
    QCOMPARE(begun.first().at(0).toString(), StoreDesk::appId(42));
    // Stops the transfer just begun, so that it does not run on into the closing of the desk.
    GlobalDownloadManage->stopAllTransfers();
    store->close();
}

// The class with Q_OBJECT is defined in this source and not in a header, so its moc output has to
// be included after it, as the next line does.
KOVA_TEST_MAIN(tst_cloudstore)
#include "tst_cloudstore.moc"
