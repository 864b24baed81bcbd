/*
 * Builds the synchronisation window over a desk with known pending lists, drives it by mouse, keys
 * and direct slot calls, and reads back its tables, buttons and counts. The lists go to the desk,
 * the window's loader turns them into pages, and the tests poll until loader and window are quiet
 * before they look. A page holds 20 rows and ids are numbered from 0 through the whole list, so
 * the first id names the page: r40 opens page 3. Checked rows live in a map that outlasts page
 * turns, while the checked count covers the shown page.
 */
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/manageInfoWin.h"
#include "main/ProgramGlobals.h"
#include "store/CkLabel.h"
#include "store/HelpDialog.h"
#include "store/Sysnc.h"
#include "store/SysncDownloadManageWidget.h"
#include "store/SysncTitleBar.h"
#include "store/SysncLoadThread.h"
#include "store/formatSyncSize.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/WindowMouse.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

// The synchronisation window: page counts and paging on both tabs, page fills, rows and
// their selection, the run state a page fill restores, help, frame and closing.
class tst_sysnc : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest runs init and cleanup around each test, and around each data row of a data-driven
    // one, so no row sees the window or desk of the row before.
    void init();
    void cleanup();

    void pageCountAndTotal_data();
    void pageCountAndTotal();
    void pagingRules_data();
    void pagingRules();
    void pagingButtonsShowTheirPage_data();
    void pagingButtonsShowTheirPage();
    void resPageFollowsThePendingList();
    void pageTurnKeepsTheMainBoxOnlyWhenAllAreChecked();
    void firstPageOnPageOneOnlyMarksTheTurn();
    void pagersCloseNextAtOrBeyondTheEnd();
    void selectAllSkipsDisabledBoxes();
    void selectAllForAnotherRecordChangesNothing();
    void checksSpanPagesAndCountPerPage();
    void mainBoxFollowsTheRows();
    void applicationRowsFromTheWindowsMaps();
    void resourceRows_data();
    void resourceRows();
    void boxesStayDisabledWhileTheOneButtonIs();
    void pageFillRestoresARunningRun();
    void helpDialogsOnePerKind();
    void frameRecentresDragsAndJumps();
    void requestsWaitForTheRunningLoader();
    void closingNeverWaitsForTheLoader();

private:
    Sysnc *openWindow(const QList<RESOURCES_INFO> &res, const QList<APPLICATION> &apps);
    void waitIdle(Sysnc *window);
    // Finds a widget by object name at any depth below the window. A miss returns null after a
    // warning that carries the name, so the log tells which name failed before the caller uses the
    // pointer.
    template<typename T>
    T *child(const char *name) const
    {
        T *w = m_window->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning() << "no widget" << name;
        return w;
    }

    // Owns the desk that the window is built on, so it has to outlive the window; cleanup keeps
    // that order.
    std::unique_ptr<LoginPlace> m_place;
    // Turns null by itself when the window is deleted, which is how the tests see that closing has
    // really finished.
    QPointer<Sysnc> m_window;
};

namespace {

// Ids are the prefix and the index, so a shorter list equals the start of a longer one:
// resources(15) holds the first 15 records of resources(25). Sizes grow by 1536 bytes per record.
QList<RESOURCES_INFO> resources(int count, const QString &prefix = QStringLiteral("r"))
{
    QList<RESOURCES_INFO> list;
    for (int i = 0; i < count; ++i) {
        RESOURCES_INFO r;
        r.clear();
        r.id = prefix + QString::number(i);
        r.main_title = QStringLiteral("资源 %1").arg(i);
        r.property = QStringLiteral("mp4");
        r.main_size = QString::number(1536 * (i + 1));
        list << r;
    }
    return list;
}

// Numbered like the resources but with another default prefix, so that an id read from a table
// also tells which list it came from.
QList<APPLICATION> applications(int count, const QString &prefix = QStringLiteral("a"))
{
    QList<APPLICATION> list;
    for (int i = 0; i < count; ++i) {
        APPLICATION a;
        a.clear();
        a.application_id = prefix + QString::number(i);
        a.application_name = QStringLiteral("应用 %1").arg(i);
        a.size = QStringLiteral("2M");
        list << a;
    }
    return list;
}

// Column 4 of the application table carries the id as text. An empty table gives an empty string,
// because item() would return null there.
QString firstAppId(QTableWidget *table)
{
    return table->rowCount() ? table->item(0, 4)->text() : QString();
}

// A resource row is one widget in column 0 that holds the box, the card and the action button. The
// cast gives null when the cell has no such widget.
CkLabel *resRow(QTableWidget *table, int row)
{
    return qobject_cast<CkLabel *>(table->cellWidget(row, 0));
}

// The id comes from the record inside the row widget, not from a cell's text as with applications.
QString firstResId(QTableWidget *table)
{
    return table->rowCount() ? resRow(table, 0)->resource().id : QString();
}

// Looks the text up in the window's own translation context, so expected strings match with or
// without a translator; with none installed the source text comes back.
QString sysncText(const char *text)
{
    return QCoreApplication::translate("Sysnc", text);
}

}

void tst_sysnc::initTestCase()
{
    // The default is static and shared by all windows built later. A test that raises it has to
    // put it back to 0.
    SysncLoadThread::setDefaultStartDelayMs(0);
}

void tst_sysnc::init()
{
    m_place = std::make_unique<LoginPlace>();
    QVERIFY2(m_place->cloud.isRunning(), qPrintable(m_place->cloud.errorText()));
    m_place->openDesk();
    // Fixed values stand in for the real screen, because the expected positions are worked out
    // from them: a 320 by 210 help dialog lands at (480, 407) on any machine.
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    ScreenAvailableHeight = 984;
    // As after a login.
    m_place->desk()->setAppOneKeyEnabled(true);
    // While this flag is off, a page fill takes a resource run to be going and disables the boxes,
    // so tests that click boxes need it on.
    m_place->desk()->setResOneKeyEnabled(true);
}

// The window goes away some time after close(), through the event loop. The place is dropped only
// when the pointer is null, since the window still refers to the desk until then. A test that
// closed its own window passes straight through.
void tst_sysnc::cleanup()
{
    if (m_window)
        m_window->close();
    QTRY_VERIFY(m_window.isNull());
    m_place.reset();
}

// The desk must have the lists before the constructor runs, as the window starts loading its first
// page from them. Call this once per test: m_window tracks one window, and cleanup closes only
// that one.
Sysnc *tst_sysnc::openWindow(const QList<RESOURCES_INFO> &res, const QList<APPLICATION> &apps)
{
    m_place->desk()->sltJudgeSyncInfo(res, apps);
    m_window = new Sysnc(m_place->desk());
    m_window->show();
    waitIdle(m_window);
    return m_window;
}

// A stopped thread alone does not mean idle, because another request may be queued behind the run
// that just ended, so the queue and both busy labels are asked too. Polling keeps the event loop
// going, which lets the loaded page arrive. On a timeout the failure is recorded but only this
// helper returns; the calling test goes on.
void tst_sysnc::waitIdle(Sysnc *window)
{
    QTRY_VERIFY(!window->loadThread()->isRunning() && !window->hasPendingRequest() && !window->findChild<QLabel *>(QStringLiteral("m_appSysncMovieLabel"))->isVisible() &&
                !window->findChild<QLabel *>(QStringLiteral("m_resSysncMovieLabel"))->isVisible());
}

// The rows sit on the edges of the 20-row page: 20 items still fit one page and 21 need two. An
// empty list counts as one page, not zero, so the text and the page box keep a valid number.
void tst_sysnc::pageCountAndTotal_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("pages");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("one full page") << 20 << 1;
    QTest::newRow("one more") << 21 << 2;
}

void tst_sysnc::pageCountAndTotal()
{
    QFETCH(int, items);
    QFETCH(int, pages);
    openWindow(resources(items), applications(items));
    QCOMPARE(m_window->resPageCount(), pages);
    QCOMPARE(m_window->appPageCount(), pages);
    const QString total = sysncText("total %1 page").arg(pages);
    QCOMPARE(child<QLabel>("m_resSysnclabel2")->text(), total);
    QCOMPARE(child<QLabel>("m_appSysnclabel2")->text(), total);
    // The page box is capped at the page count, so a page typed there cannot lie beyond the end.
    QCOMPARE(child<QSpinBox>("m_resSysncpageNumSpin")->maximum(), pages);
    // An empty list shows its picture and leaves nothing to start.
    QCOMPARE(child<QPushButton>("resoneKeySysncBtn")->isEnabled(), items > 0);
    QCOMPARE(child<QPushButton>("m_appOneKeySysncBtn")->isEnabled(), items > 0);
}

// First and previous open when the current page is above 1. Next and last close for applications
// only when the page equals the count, but for resources also when it is greater. Page 4 of 3
// therefore gives 1111 for applications and 1100 for resources.
void tst_sysnc::pagingRules_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("resources");
    QTest::addColumn<QString>("steps");   // first, previous, next, last: 1 enabled
    QTest::newRow("single page") << 1 << 1 << true << QStringLiteral("0000");
    QTest::newRow("middle") << 2 << 3 << false << QStringLiteral("1111");
    QTest::newRow("last, applications") << 3 << 3 << false << QStringLiteral("1100");
    QTest::newRow("beyond, applications: equality only") << 4 << 3 << false << QStringLiteral("1111");
    QTest::newRow("beyond, resources") << 4 << 3 << true << QStringLiteral("1100");
}

void tst_sysnc::pagingRules()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(bool, resources);
    QFETCH(QString, steps);
    const SyncPagerSteps s = syncPagerSteps(current, count, resources);
    // Each flag becomes the digit 0 or 1, so one comparison covers all four and a failure shows
    // the whole pattern.
    const QString got = QString::number(s.first) + QString::number(s.previous) + QString::number(s.next) +
                        QString::number(s.last);
    QCOMPARE(got, steps);

    // The resource page after the pending list changed: page 3 stays while page 2 is full.
    QCOMPARE(syncResPageAfterChange(3, 25), 3);
    // These values fit the rule that page n stays while more than (n - 2) * 20 items are pending.
    // For page 3 the bound is 20: 25 keeps it, while 20 and 15 lead back to page 1 and not to the
    // nearest page left. For page 2 the bound is 0, so 20 items keep it.
    QCOMPARE(syncResPageAfterChange(3, 15), 1);
    QCOMPARE(syncResPageAfterChange(3, 20), 1);
    QCOMPARE(syncResPageAfterChange(2, 20), 2);
    QCOMPARE(syncResPageAfterChange(1, 0), 1);
}

void tst_sysnc::pagingButtonsShowTheirPage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("box");   // the page typed before "go"
    QTest::addColumn<int>("page");
    // The object names on the two tabs differ only in their prefix, so one loop makes the same
    // five cases for both. With 45 items there are three pages, which leaves page 2 as a true
    // middle page for next and previous.
    for (int tab : {0, 1}) {
        const char *name = tab == 0 ? "apps" : "resources";
        const QString prefix = tab == 0 ? QStringLiteral("m_appSysnc") : QStringLiteral("m_resSysnc");
        QTest::addRow("%s: next", name) << tab << 1 << prefix + QStringLiteral("nextPageBtn") << 0 << 2;
        QTest::addRow("%s: last", name) << tab << 1 << prefix + QStringLiteral("endPageBtn") << 0 << 3;
        QTest::addRow("%s: previous", name) << tab << 3 << prefix + QStringLiteral("prePageBtn") << 0 << 2;
        QTest::addRow("%s: first", name) << tab << 3 << prefix + QStringLiteral("firstPageBtn") << 0 << 1;
        QTest::addRow("%s: go", name) << tab << 1 << prefix + QStringLiteral("gotoPageBtn") << 3 << 3;
    }
}

void tst_sysnc::pagingButtonsShowTheirPage()
{
    QFETCH(int, tab);
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(int, box);
    QFETCH(int, page);
    openWindow(resources(45), applications(45));
    m_window->tabWidget()->setCurrentIndex(tab);
    QCOMPARE(m_window->currentTab(), tab);
    QSpinBox *spin = child<QSpinBox>(tab == 0 ? "m_appSysncpageNumSpin" : "m_resSysncpageNumSpin");
    QPushButton *go = child<QPushButton>(tab == 0 ? "m_appSysncgotoPageBtn" : "m_resSysncgotoPageBtn");
    // A new window stands on page 1, so another starting page is reached through the page box. The
    // wait matters: without it the click under test would meet a loader that is still busy with
    // this first jump.
    if (from != 1) {
        spin->setValue(from);
        QTest::mouseClick(go, Qt::LeftButton);
        waitIdle(m_window);
    }
    // A 0 in the data means that the page box is left alone.
    if (box)
        spin->setValue(box);
    QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
    waitIdle(m_window);

    // Page 3 starts after two full pages, at index (3 - 1) * 20 = 40, so a40 or r40 is expected.
    // Of 45 items 5 are left for it.
    const QString first = (tab == 0 ? QStringLiteral("a") : QStringLiteral("r")) + QString::number((page - 1) * 20);
    if (tab == 0) {
        QCOMPARE(m_window->appCurPage(), page);
        QCOMPARE(firstAppId(m_window->appTable()), first);
        QCOMPARE(m_window->appTable()->rowCount(), page == 3 ? 5 : 20);
        // The other tab stayed on its first page.
        QCOMPARE(firstResId(m_window->resTable()), QStringLiteral("r0"));
    } else {
        QCOMPARE(m_window->resCurPage(), page);
        QCOMPARE(firstResId(m_window->resTable()), first);
        QCOMPARE(firstAppId(m_window->appTable()), QStringLiteral("a0"));
    }
    // The box shows the new page even when a button and not the box itself turned it.
    QCOMPARE(spin->value(), page);
}

void tst_sysnc::resPageFollowsThePendingList()
{
    // 25 items fill only two pages, yet page 3 survives the first recount. After the desk's list
    // shrinks to 15 the same call gives page 1, so the recount reads the desk's present list and
    // not the one the window opened with.
    openWindow(resources(25), {});
    m_window->setResCurPage(3);
    m_window->CountresSysncPageNum();
    QCOMPARE(m_window->resCurPage(), 3);
    m_place->desk()->sltJudgeSyncInfo(resources(15), {});
    m_window->CountresSysncPageNum();
    QCOMPARE(m_window->resCurPage(), 1);
}

void tst_sysnc::pageTurnKeepsTheMainBoxOnlyWhenAllAreChecked()
{
    openWindow(resources(45), {});
    m_window->tabWidget()->setCurrentIndex(1);
    QCheckBox *main = m_window->resMainCheckBox();
    QTest::mouseClick(main, Qt::LeftButton);
    QVERIFY(main->isChecked());
    QCOMPARE(m_window->resCheckedCount(), 20);

    // Checked here, before the next page arrives.
    QTest::mouseClick(child<QPushButton>("m_resSysncnextPageBtn"), Qt::LeftButton);
    // No wait comes before these two checks, so the loader's result is not in yet. A fully checked
    // page keeps its box and count through the click.
    QVERIFY(main->isChecked());
    QCOMPARE(m_window->resCheckedCount(), 20);
    waitIdle(m_window);
    // The arriving rows are unchecked, and box and count are worked out anew from them.
    QVERIFY(!main->isChecked());
    QCOMPARE(m_window->resCheckedCount(), 0);

    // One row left unchecked: the turn clears the box and the count.
    QTest::mouseClick(main, Qt::LeftButton);
    QTest::mouseClick(resRow(m_window->resTable(), 3)->checkBox(), Qt::LeftButton);
    QCOMPARE(m_window->resCheckedCount(), 19);
    QTest::mouseClick(child<QPushButton>("m_resSysncnextPageBtn"), Qt::LeftButton);
    QVERIFY(!main->isChecked());
    QCOMPARE(m_window->resCheckedCount(), 0);
    waitIdle(m_window);
    // The map has kept 20 records from page 1 and 19 from page 2. The third page adds none, and
    // the cleared count took nothing out of it.
    QCOMPARE(m_window->checkedResMap().size(), 39);
}

void tst_sysnc::firstPageOnPageOneOnlyMarksTheTurn()
{
    openWindow(resources(45), {});
    m_window->tabWidget()->setCurrentIndex(1);
    QVERIFY(!m_window->pageTurned());
    const QList<RESOURCES_INFO> before = m_window->resPageList();
    // Called directly instead of clicked, so the slot runs whatever state its button is in.
    m_window->sltFirstPage();
    QVERIFY(m_window->pageTurned());
    QVERIFY(!m_window->loadThread()->isRunning());
    QVERIFY(!child<QLabel>("m_resSysncMovieLabel")->isVisible());
    QVERIFY(child<QPushButton>("m_resSysncnextPageBtn")->isEnabled());
    QCOMPARE(m_window->resCurPage(), 1);
    // With no load started, the page list must still have the size it had before the call.
    QCOMPARE(m_window->resPageList().size(), before.size());
}

void tst_sysnc::pagersCloseNextAtOrBeyondTheEnd()
{
    openWindow(resources(45), applications(45));
    QPushButton *appNext = child<QPushButton>("m_appSysncnextPageBtn");
    QPushButton *resNext = child<QPushButton>("m_resSysncnextPageBtn");
    // The page number is set before the fill because the fill works out the pager from it. Page 4
    // of 3 cannot be typed, as the page box stops at the count, so number and rows are given by
    // hand.
    m_window->setAppCurPage(3);
    m_window->sltReadAppSysncXml(applications(5));
    QVERIFY(!appNext->isEnabled());
    m_window->setAppCurPage(4);
    m_window->sltReadAppSysncXml(applications(5));
    QVERIFY(appNext->isEnabled());
    m_window->setResCurPage(4);
    m_window->sltReadResSysncXml(resources(5));
    QVERIFY(!resNext->isEnabled());
    QVERIFY(child<QPushButton>("m_resSysncprePageBtn")->isEnabled());
}

void tst_sysnc::selectAllSkipsDisabledBoxes()
{
    openWindow(resources(3), {});
    CkLabel *busy = resRow(m_window->resTable(), 1);
    // Set before the main box is clicked, so that this one row refuses the change while its
    // neighbours take it.
    busy->checkBox()->setEnabled(false);
    QList<bool> reported;
    connect(busy, &CkLabel::sigCkState, this, [&reported](RESOURCES_INFO, bool on) { reported << on; });
    QTest::mouseClick(m_window->resMainCheckBox(), Qt::LeftButton);
    // The disabled row still answers the select-all, exactly once, but with false and not with the
    // state asked for. That answer keeps r1 out of the map of checked records, which ends up with
    // r0 and r2.
    QCOMPARE(reported, QList<bool>{false});
    QVERIFY(!busy->checkBox()->isChecked());
    QVERIFY(resRow(m_window->resTable(), 0)->checkBox()->isChecked());
    QCOMPARE(m_window->checkedResMap().keys(), (QStringList{QStringLiteral("r0"), QStringLiteral("r2")}));
    // The select-all still enables the row's action button.
    QVERIFY(busy->rowControl()->downBtn()->isEnabled());
}

void tst_sysnc::selectAllForAnotherRecordChangesNothing()
{
    RESOURCES_INFO mine = resources(1).first();
    // The last of two records is r1, while the row under test holds r0.
    RESOURCES_INFO other = resources(2).last();
    CkLabel row(nullptr, mine);
    QList<bool> reported;
    connect(&row, &CkLabel::sigCkState, this, [&reported](RESOURCES_INFO, bool on) { reported << on; });
    // A select-all that the row accepts enables this button, as the test before shows. Disabling
    // it first makes a wrongly accepted call visible.
    row.rowControl()->downBtn()->setEnabled(false);
    row.sltSetCkstate(other, true);
    QVERIFY(reported.isEmpty());
    QVERIFY(!row.checkBox()->isChecked());
    QVERIFY(!row.rowControl()->downBtn()->isEnabled());
    // The same call with the row's own record goes through, which proves that the silence above
    // came from the record and not from the row.
    row.sltSetCkstate(mine, true);
    QCOMPARE(reported, QList<bool>{true});
    QVERIFY(row.checkBox()->isChecked());
}

void tst_sysnc::checksSpanPagesAndCountPerPage()
{
    openWindow(resources(25), {});
    m_window->tabWidget()->setCurrentIndex(1);
    QTest::mouseClick(resRow(m_window->resTable(), 0)->checkBox(), Qt::LeftButton);
    QTest::mouseClick(resRow(m_window->resTable(), 1)->checkBox(), Qt::LeftButton);
    QCOMPARE(m_window->resCheckedCount(), 2);
    QTest::mouseClick(child<QPushButton>("m_resSysncnextPageBtn"), Qt::LeftButton);
    waitIdle(m_window);
    // The count starts again for the page on screen, while the map still holds the two records
    // checked on page 1.
    QCOMPARE(m_window->resCheckedCount(), 0);
    QCOMPARE(m_window->checkedResMap().size(), 2);
    // Five rows here, none checked: checking all five checks the box.
    for (int row = 0; row < 5; ++row)
        QTest::mouseClick(resRow(m_window->resTable(), row)->checkBox(), Qt::LeftButton);
    QVERIFY(m_window->resMainCheckBox()->isChecked());

    QTest::mouseClick(child<QPushButton>("m_resSysncprePageBtn"), Qt::LeftButton);
    // Going back builds new row widgets, so their checks can only come from the map. The rows must
    // be fetched again here and not kept from before the turn.
    waitIdle(m_window);
    QVERIFY(resRow(m_window->resTable(), 0)->checkBox()->isChecked());
    QVERIFY(resRow(m_window->resTable(), 1)->checkBox()->isChecked());
    QVERIFY(!resRow(m_window->resTable(), 2)->checkBox()->isChecked());
    QCOMPARE(m_window->resCheckedCount(), 2);
    QVERIFY(!m_window->resMainCheckBox()->isChecked());
    // Two records from page 1 and all five from page 2.
    QCOMPARE(m_window->checkedResMap().size(), 7);
}

void tst_sysnc::mainBoxFollowsTheRows()
{
    openWindow(resources(3), {});
    for (int row = 0; row < 3; ++row) {
        QVERIFY(!m_window->resMainCheckBox()->isChecked());
        QTest::mouseClick(resRow(m_window->resTable(), row)->checkBox(), Qt::LeftButton);
    }
    QVERIFY(m_window->resMainCheckBox()->isChecked());
    // Unchecking any row takes the main box off again without touching the other two rows.
    QTest::mouseClick(resRow(m_window->resTable(), 1)->checkBox(), Qt::LeftButton);
    QVERIFY(!m_window->resMainCheckBox()->isChecked());
    QCOMPARE(m_window->resCheckedCount(), 2);
    // The main box unchecks every row.
    QTest::mouseClick(m_window->resMainCheckBox(), Qt::LeftButton);
    // One row is unchecked at this point, so the first click checks all three and this second one
    // clears them.
    QTest::mouseClick(m_window->resMainCheckBox(), Qt::LeftButton);
    QVERIFY(m_window->checkedResMap().isEmpty());
    QCOMPARE(m_window->resCheckedCount(), 0);
}

void tst_sysnc::applicationRowsFromTheWindowsMaps()
{
    // a1 is installed here and no run handled it; a2 a run installed; a3 a run removed.
    USERINFO user;
    // The id set here is also written as USER_NAME below, so that the installed applications
    // belong to the desk's current user.
    user.clear();
    user.UserID = QStringLiteral("10002");
    m_place->desk()->setCurrentUser(user);
    {
        // The inner block ends the query and the connection object before the desk reads the same
        // table.
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        for (const QString &id : {QStringLiteral("a1"), QStringLiteral("a2")}) {
            query.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,VERSION,FLAG,REC_FLAG,"
                                         "CUR_PAGE,APP_NUM) values(?,?,?,'1.0','1','1',1,?)"));
            query.addBindValue(id);
            query.addBindValue(user.UserID);
            query.addBindValue(id);
            query.addBindValue(id == QLatin1String("a1") ? 0 : 1);
            // The database's own error text goes into the failure message.
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
    }
    MyAppWin *apps = m_place->desk()->appWin();
    // The rows were written straight into the table, so the application window has to read its
    // page again before its entry map knows a1.
    apps->reloadAppPage(true);
    QVERIFY(apps->appEntryMap().value(QStringLiteral("a1")));
    QList<APPLICATION> list = applications(4);
    // Puts a fifth record in the middle of the list, and the next line gives it the client's own
    // id. The window must leave it out, which makes four rows out of five records.
    list.insert(2, applications(1).first());
    list[2].application_id = ClientAppId;
    openWindow({}, list);
    // Both ids go through the same call. What the row says afterwards depends on whether the
    // application is installed: a2 has a row in the table and shows as installed, a3 has none and
    // shows as uninstalled.
    m_window->sltRemoveAppDownList(QStringLiteral("a2"), false);
    m_window->sltRemoveAppDownList(QStringLiteral("a3"), false);
    // Existing rows are not looked at; the page is filled again so that it picks up the two
    // finished ids.
    m_window->sltRefreshCurAppSysncPage();
    waitIdle(m_window);

    QTableWidget *table = m_window->appTable();
    QCOMPARE(table->rowCount(), 4);   // never the client itself
    QStringList captions;
    QStringList states;
    for (int row = 0; row < table->rowCount(); ++row) {
        auto *control = qobject_cast<SysncDownloadManageWidget *>(table->cellWidget(row, 3));
        QVERIFY(control);
        // The button in column 3 must act on the same application that the id in column 4 names.
        QCOMPARE(control->itemId(), table->item(row, 4)->text());
        // A disabled button adds "/off" to its caption, so text and enabled state are compared in
        // one list.
        captions << control->downBtn()->text() + (control->downBtn()->isEnabled() ? QString() : QStringLiteral("/off"));
        states << QString::number(int(control->state()));
    }
    using State = SysncDownloadManageWidget::State;
    // In row order: a0 is new and can be installed, a1 is installed and can be removed, a2 and a3
    // are finished and have their buttons off.
    QCOMPARE(captions, (QStringList{QCoreApplication::translate("SysncDownloadManageWidget", "Installation"),
                                    sysncText("Unloading"), sysncText("Has been installed") + QStringLiteral("/off"),
                                    sysncText("Has been uninstalled") + QStringLiteral("/off")}));
    QCOMPARE(states, (QStringList{QString::number(int(State::Install)), QString::number(int(State::Unloading)),
                                  QString::number(int(State::Installed)), QString::number(int(State::Uninstalled))}));
    auto *card = qobject_cast<manageInfoWin *>(table->cellWidget(0, 1));
    QVERIFY(card);
    QCOMPARE(card->cardKind(), QStringLiteral("subjectApp"));
    // The records carry no study period or subject, so the card falls back to the two "all" texts.
    QCOMPARE(card->attributeLabel()->text(),
             QStringLiteral("<font color=\"#000000\">[") + sysncText("All the study period") + QStringLiteral("][") +
                 sysncText("All the subjects") + QStringLiteral("]</font>"));
}

// Sizes are bytes in text form. 1536 / 1024 gives 1.5K; 3221225472 / 1048576 gives 3072M, which
// shows that no larger unit is used and that values beyond a signed 32-bit int work. Zero and text
// that is no plain number both count as unknown. The mark "1" turns the row into a removal, kind
// 2; without it the row is a download, kind 1.
void tst_sysnc::resourceRows_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("kind");
    const QString unknown = sysncText("unknown");
    QTest::newRow("nothing") << QStringLiteral("0") << QString() << unknown << 1;
    QTest::newRow("not a number") << QStringLiteral("12ab") << QString() << unknown << 1;
    QTest::newRow("one and a half K") << QStringLiteral("1536") << QString() << QStringLiteral("1.5K") << 1;
    QTest::newRow("over 2 GiB") << QStringLiteral("3221225472") << QString() << QStringLiteral("3072M") << 1;
    QTest::newRow("removal") << QStringLiteral("512") << QStringLiteral("1") << QStringLiteral("512B") << 2;
}

void tst_sysnc::resourceRows()
{
    QFETCH(QString, size);
    QFETCH(QString, mark);
    QFETCH(QString, shown);
    QFETCH(int, kind);
    RESOURCES_INFO res = resources(1).first();
    res.main_size = size;
    res.syncMark = mark;
    // Long enough to be cut, which the check of the name label's ending below relies on.
    res.main_title = QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长很长的资源标题");
    QCOMPARE(formatSyncSize(size), shown);
    CkLabel row(nullptr, res);
    QCOMPARE(row.sizeLabel()->text(), shown);
    QCOMPARE(row.rowControl()->kind(), kind);
    QCOMPARE(row.rowControl()->downBtn()->text(),
             QCoreApplication::translate("SysncDownloadManageWidget", kind == 2 ? "delete" : "download"));
    // The label holds rich text, so the two dots that mark the cut stand before the closing tags.
    QVERIFY(row.card()->nameLabel()->text().endsWith(QStringLiteral("..</font></b>")));
    QCOMPARE(row.card()->cardKind(), res.type);
}

void tst_sysnc::boxesStayDisabledWhileTheOneButtonIs()
{
    openWindow(resources(3), {});
    // A page fill reads this button to decide whether its new boxes may be used, so it is switched
    // off before the rows are filled again.
    child<QPushButton>("resoneKeySysncBtn")->setEnabled(false);
    m_window->sltReadResSysncXml(resources(3));
    // Without this check the loop below would also pass on an empty map.
    QCOMPARE(m_window->resCheckBoxMap().size(), 3);
    for (QCheckBox *box : m_window->resCheckBoxMap())
        QVERIFY(!box->isEnabled());
}

void tst_sysnc::pageFillRestoresARunningRun()
{
    DeskTopWidget *desk = m_place->desk();
    const QList<RESOURCES_INFO> list = resources(25);
    // A checked run was going when the last window closed.
    desk->setSyncResMap({{list.at(0).id, list.at(0)}});
    // The two flags together describe the run. One-key off means that a run is going; the sync
    // button on means that it was started from checked rows and can be cancelled from the bottom
    // button. They are set before the window exists because its first page fill reads them.
    desk->setResOneKeyEnabled(false);
    desk->setResSyncBtnEnabled(true);
    openWindow(list, {});
    QPushButton *sync = child<QPushButton>("m_resSysncBottomBtn");
    QCOMPARE(sync->text(), sysncText("cancel"));
    QVERIFY(sync->isEnabled() && m_window->resSyncBtnCancels());
    QVERIFY(!child<QPushButton>("resoneKeySysncBtn")->isEnabled());
    QVERIFY(!m_window->resMainCheckBox()->isEnabled());
    // The check comes from the desk's map, since nobody has clicked in this new window.
    QVERIFY(resRow(m_window->resTable(), 0)->checkBox()->isChecked());
    for (QCheckBox *box : m_window->resCheckBoxMap())
        QVERIFY(!box->isEnabled());

    // A page turn leaves the buttons as they are.
    m_window->restoreResSyncButtons();
    // The desk's flags still tell of a run at this point. A page turn that restored it would bring
    // back "cancel", so the plain caption afterwards proves that the turn left the buttons alone.
    m_window->tabWidget()->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>("m_resSysncnextPageBtn"), Qt::LeftButton);
    waitIdle(m_window);
    QCOMPARE(sync->text(), sysncText("synchronization"));
    QVERIFY(child<QPushButton>("resoneKeySysncBtn")->isEnabled());
    // So does the reload that ends a run.
    m_window->setSkipRestoreAfterRun(true);
    m_window->sltReloadResSysnc();
    waitIdle(m_window);
    // The mark is used up by one reload, so the next one restores again.
    QVERIFY(!m_window->skipRestoreAfterRun());
    QCOMPARE(sync->text(), sysncText("synchronization"));
    // Any other page restores the run: a one-button run this time.
    desk->setResSyncBtnEnabled(false);
    // With the mark gone and the desk's sync flag off, the same slot now shows a one-button run:
    // the bottom button keeps its plain caption but is disabled, and so is the one-key button.
    m_window->sltReloadResSysnc();
    waitIdle(m_window);
    QCOMPARE(sync->text(), sysncText("synchronization"));
    QVERIFY(!sync->isEnabled() && !m_window->resSyncBtnCancels());
    QVERIFY(!child<QPushButton>("resoneKeySysncBtn")->isEnabled());
}

void tst_sysnc::helpDialogsOnePerKind()
{
    openWindow(resources(1), applications(1));
    QPushButton *appHelp = child<QPushButton>("m_appHelpBtn");
    QTest::mouseClick(appHelp, Qt::LeftButton);
    // A guarded pointer lets the test see later when the dialog is deleted.
    QPointer<HelpDialog> first = m_window->appHelpDialog();
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->kind(), QStringLiteral("app"));
    QVERIFY(first->isModal());
    QCOMPARE(first->textLabel()->text(), HelpDialog::helpText(QStringLiteral("app")));
    QCOMPARE(first->pos(), QPoint((1280 - 320) / 2, (1024 - 210) / 2));
    QTest::mouseClick(appHelp, Qt::LeftButton);
    // A second click keeps the open dialog instead of making another.
    QCOMPARE(m_window->appHelpDialog(), first.data());

    // The other kind's close leaves it open.
    m_window->sltCloseHelpDialog(QStringLiteral("res"));
    // A kind that belongs to no dialog is ignored.
    m_window->sltCloseHelpDialog(QStringLiteral("other"));
    QVERIFY(first && first->isVisible());

    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    // The window forgets the dialog at once, before the object itself is gone.
    QVERIFY(!m_window->appHelpDialog());
    QVERIFY(first);   // not deleted inside its own close handling
    QTRY_VERIFY(first.isNull());
    QTest::mouseClick(appHelp, Qt::LeftButton);
    QVERIFY(m_window->appHelpDialog());
    QVERIFY(m_window->appHelpDialog() != nullptr);

    m_window->tabWidget()->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>("reshelpBtn"), Qt::LeftButton);
    QVERIFY(m_window->resHelpDialog());
    QCOMPARE(m_window->resHelpDialog()->textLabel()->text(), HelpDialog::helpText(QStringLiteral("res")));
    // The two kinds are held apart, so both dialogs can be open together.
    QVERIFY(m_window->appHelpDialog());
    QVERIFY(HelpDialog::helpText(QStringLiteral("x")).isEmpty());
    // Open dialogs go with their window.
    QPointer<HelpDialog> app = m_window->appHelpDialog();
    // Both pointers are taken before close(), because the window can no longer be asked for its
    // dialogs once it is deleted.
    QPointer<HelpDialog> res = m_window->resHelpDialog();
    m_window->close();
    QTRY_VERIFY(app.isNull() && res.isNull());
}

void tst_sysnc::frameRecentresDragsAndJumps()
{
    openWindow(resources(45), {});
    // A known size makes the expected place exact: (1280 - 805) / 2 is 237 in whole numbers and
    // (1024 - 600) / 2 is 212.
    m_window->setFixedSize(805, 600);
    // Minimised far to the left and restored: back in the middle.
    m_window->move(-900, 50);
    m_window->showMinimized();
    m_window->showNormal();
    QTRY_COMPARE(m_window->geometry(), QRect((1280 - 805) / 2, (1024 - 600) / 2, 805, 600));
    QTRY_VERIFY(m_window->isVisible());

    // Dragged by its title bar: the top stops 10 pixels above the work area's foot.
    m_window->move(100, 100);
    QWidget *bar = m_window->titleBar();
    WindowMouse::press(bar, QPoint(300, 10));
    // 500 pixels below the press point, so the window's top goes from 100 to 600.
    WindowMouse::move(bar, QPoint(300, 510));
    QCOMPARE(m_window->pos(), QPoint(100, 600));
    // This point lies past the limit. The window stays at 600, where the last accepted move put
    // it, and is not pushed on to the limit itself.
    WindowMouse::move(bar, QPoint(300, 985));
    QCOMPARE(m_window->pos(), QPoint(100, 600));
    WindowMouse::release(bar, QPoint(300, 985));

    // Return in a page box jumps; elsewhere it does nothing.
    m_window->tabWidget()->setCurrentIndex(1);
    // A widget has the keyboard focus only in the active window, and the page box needs it for the
    // jump below.
    QApplication::setActiveWindow(m_window);
    QSpinBox *spin = child<QSpinBox>("m_resSysncpageNumSpin");
    spin->setValue(3);
    // The box already says 3, so a Return taken from the button or the table would show as a load
    // or a new page.
    QTest::keyClick(child<QPushButton>("m_resSysncnextPageBtn"), Qt::Key_Return);
    QTest::keyClick(m_window->resTable(), Qt::Key_Return);
    QVERIFY(!m_window->loadThread()->isRunning());
    QCOMPARE(m_window->resCurPage(), 1);
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_Return);
    waitIdle(m_window);
    QCOMPARE(m_window->resCurPage(), 3);
    QCOMPARE(firstResId(m_window->resTable()), QStringLiteral("r40"));
}

void tst_sysnc::requestsWaitForTheRunningLoader()
{
    openWindow(resources(45), applications(45));
    SysncLoadThread *loader = m_window->loadThread();
    // A short pause keeps the loader busy while the other tab asks.
    loader->setStartDelayMs(150);
    m_window->tabWidget()->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>("m_resSysncnextPageBtn"), Qt::LeftButton);
    // Makes sure that the loader is still busy; otherwise the second request would not have to
    // wait and the test would prove nothing.
    QVERIFY(loader->isRunning());
    m_window->tabWidget()->setCurrentIndex(0);
    QTest::mouseClick(child<QPushButton>("m_appSysncendPageBtn"), Qt::LeftButton);
    QTRY_COMPARE(firstAppId(m_window->appTable()), QStringLiteral("a40"));
    waitIdle(m_window);
    // The waiting request replaced nothing: the resource page asked for first has arrived as well.
    QCOMPARE(firstResId(m_window->resTable()), QStringLiteral("r20"));
    QVERIFY(child<QPushButton>("m_appSysncfirstPageBtn")->isEnabled());
    QVERIFY(child<QPushButton>("m_resSysncfirstPageBtn")->isEnabled());

    // The reload after a run while a page loads: it shows once the run is back.
    m_window->tabWidget()->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>("m_resSysncnextPageBtn"), Qt::LeftButton);
    // The list shrinks while a page turn is still loading, so the reload has to wait behind it. 30
    // items make two pages, and the window ends on the second one, from r20 on with 30 - 20 = 10
    // rows, although the third had been asked for.
    m_place->desk()->sltJudgeSyncInfo(resources(30), applications(45));
    m_window->sltReloadResSysnc();
    QTRY_COMPARE(m_window->resPageCount(), 2);
    waitIdle(m_window);
    QCOMPARE(firstResId(m_window->resTable()), QStringLiteral("r20"));
    QCOMPARE(m_window->resTable()->rowCount(), 10);
}

void tst_sysnc::closingNeverWaitsForTheLoader()
{
    // Raised only while this window is built and put back right after, so later tests start at 0
    // even when a check below fails. openWindow is not used here because its wait for an idle
    // loader would run into the minute-long pause.
    SysncLoadThread::setDefaultStartDelayMs(60000);
    m_place->desk()->sltJudgeSyncInfo(resources(3), {});
    m_window = new Sysnc(m_place->desk());
    SysncLoadThread::setDefaultStartDelayMs(0);
    m_window->show();
    // Taken before the close, since the loader may outlast the window that gives access to it.
    QPointer<SysncLoadThread> loader = m_window->loadThread();
    QVERIFY(loader->isRunning());
    // The loader's pause is a minute long: it ends with the closing, not after it.
    m_window->close();
    QTRY_VERIFY(m_window.isNull());
    // The loader object may go a little later than the window. Five seconds is far below the 60 of
    // its pause, so passing means that the pause was cut short.
    QTRY_VERIFY_WITH_TIMEOUT(loader.isNull(), 5000);
}

KOVA_TEST_MAIN(tst_sysnc)
#include "tst_sysnc.moc"
