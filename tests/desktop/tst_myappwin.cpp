/*
 * Tests the application page without a login: rows are seeded in the table, reload() builds the
 * tiles, and the test reads their positions, pages and visibility. AppGrid's arithmetic is tested
 * first and by itself, since the positions expected later follow from it: 18 cells a page, 58 by
 * 80 pixels each, starting at 25, 6. The later slots cover rows that give no tile, the page box,
 * delete mode, the processes behind the tiles and the write-back when the program ends. Each slot
 * makes its own place, so the slots do not depend on each other.
 */
#include "desktop/AppGrid.h"
#include "tests/desktop/AppPageDesk.h"
#include "tests/support/KovaTest.h"

#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

// The application page: where the tiles of MNG_APPS_LIST rows stand, the add tile,
// paging and the go-to-page box, delete mode and the positions written back.
class tst_myappwin : public QObject
{
    Q_OBJECT
private slots:
    void gridArithmetic_data();
    void gridArithmetic();
    void emptyTableGivesTheAddTileAlone();
    void eighteenApplicationsFillPageOne();
    void rowsWithoutTile();
    void gapInNumberingIsNotClosed();
    void goToPageBox_data();
    void goToPageBox();
    void returnWithoutFocusIsSwallowed();
    void deleteMode();
    void everyTileHasItsProcess();
    void positionsWrittenBack();
};

namespace {

// Returns null when no button has that object name; click() then reports the failure.
QPushButton *toolButton(MyAppWin *page, const char *name)
{
    return page->findChild<QPushButton *>(QLatin1String(name));
}

void click(QWidget *widget)
{
    QVERIFY(widget && widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

}

// With i = apps % 18, the cell is x = 25 + 58 * (i % 3) and y = 6 + 80 * (i / 3), on page apps /
// 18 + 1. For 40 tiles: page 3, i = 4, so column 1, row 1 and 83, 86.
void tst_myappwin::gridArithmetic_data()
{
    QTest::addColumn<int>("apps");       // tiles before the cell
    QTest::addColumn<int>("page");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("first") << 0 << 1 << QPoint(25, 6);
    QTest::newRow("second") << 1 << 1 << QPoint(83, 6);
    QTest::newRow("third") << 2 << 1 << QPoint(141, 6);
    QTest::newRow("second row") << 3 << 1 << QPoint(25, 86);
    QTest::newRow("last of page 1") << 17 << 1 << QPoint(141, 406);
    QTest::newRow("first of page 2") << 18 << 2 << QPoint(25, 6);
    QTest::newRow("page 3, cell 5") << 40 << 3 << QPoint(83, 86);
}

void tst_myappwin::gridArithmetic()
{
    QFETCH(int, apps);
    QFETCH(int, page);
    QFETCH(QPoint, pos);
    const AppGrid::Cell after = AppGrid::cellAfter(apps);
    QCOMPARE(after.page, page);
    QCOMPARE(after.pos, pos);
    // The same cell reached through its position number.
    const int appNum = apps + 1;
    QCOMPARE(AppGrid::pageOf(appNum), page);
    QCOMPARE(AppGrid::cellPos(AppGrid::cellOf(appNum, page)), pos);
    // The way back from page and cell must give the same number, so the two directions cannot
    // drift apart.
    QCOMPARE(AppGrid::appNumOf(page, AppGrid::cellOf(appNum, page)), appNum);
    // Rounds up and is at least 1: 0 gives 1, 18 gives 1, 40 gives 57 / 18 = 3. It counts only the
    // tiles passed in, so 18 is still one page although the next cell lies on page 2.
    QCOMPARE(AppGrid::pageCount(apps), qMax(1, (apps + 17) / 18));
}

void tst_myappwin::emptyTableGivesTheAddTileAlone()
{
    AppPageDesk place;
    place.reload();
    QCOMPARE(place.page()->appIds(), QStringList{MenuButton::AddTileId});
    QCOMPARE(place.addTile()->pos(), QPoint(25, 6));
    QCOMPARE(place.addTile()->page(), 1);
    QVERIFY(place.addTile()->isVisible());
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("1/1"));
    // The add tile is no application and gets no process.
    QVERIFY(place.processes.processes.isEmpty());
}

void tst_myappwin::eighteenApplicationsFillPageOne()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 18);
    place.reload();
    QCOMPARE(place.page()->tileCount(), 19);
    QCOMPARE(place.tile(QStringLiteral("app1"))->pos(), QPoint(25, 6));
    QCOMPARE(place.tile(QStringLiteral("app18"))->pos(), QPoint(141, 406));
    QCOMPARE(place.shownIds().size(), 18);
    // The add tile is the nineteenth, so it opens page 2 alone and stays hidden while page 1 is
    // shown.
    QCOMPARE(place.addTile()->page(), 2);
    QCOMPARE(place.addTile()->pos(), QPoint(25, 6));
    QVERIFY(!place.addTile()->isVisible());
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("1/2"));

    // The arrows: page 1 back does nothing, page 2 shows the add tile alone.
    click(toolButton(place.page(), "m_pageUp"));
    QCOMPARE(place.page()->currentPage(), 1);
    click(toolButton(place.page(), "m_pageDown"));
    QCOMPARE(place.shownIds(), QStringList{MenuButton::AddTileId});
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("2/2"));
    // A second click on the last page must leave the label at 2/2.
    click(toolButton(place.page(), "m_pageDown"));
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("2/2"));
    click(toolButton(place.page(), "m_pageUp"));
    QCOMPARE(place.shownIds().size(), 18);
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("1/2"));
}

void tst_myappwin::rowsWithoutTile()
{
    AppPageDesk place;
    // Only APP_NUM is given here. The rows below differ from this one in FLAG or CUR_PAGE, and
    // that alone costs them their tile: a FLAG of 0, or a CUR_PAGE that is 0, null or empty.
    AppPageDesk::seed(QStringLiteral("kept"), {{"APP_NUM", "1"}});
    AppPageDesk::seed(QStringLiteral("flag0"), {{"APP_NUM", "2"}, {"FLAG", "0"}});
    AppPageDesk::seed(QStringLiteral("page0"), {{"APP_NUM", "3"}, {"CUR_PAGE", 0}});
    AppPageDesk::seed(QStringLiteral("pageNull"), {{"APP_NUM", "4"}, {"CUR_PAGE", QVariant(QVariant::Int)}});
    AppPageDesk::seed(QStringLiteral("pageEmpty"), {{"APP_NUM", "5"}, {"CUR_PAGE", QString()}});
    place.reload();
    QCOMPARE(place.page()->appIds(), (QStringList{QStringLiteral("kept"), MenuButton::AddTileId}));
    // Skipped rows are not counted: the add tile follows the one tile made.
    QCOMPARE(place.addTile()->pos(), QPoint(83, 6));
    QCOMPARE(QStringList(place.processes.processes.keys()), QStringList{QStringLiteral("kept")});
}

void tst_myappwin::gapInNumberingIsNotClosed()
{
    AppPageDesk place;
    for (int n : {1, 2, 5})
        AppPageDesk::seed(QStringLiteral("app%1").arg(n), {{"APP_NUM", QString::number(n)}});
    // A tile on page 2 is counted into the pages but shown there only.
    AppPageDesk::seed(QStringLiteral("app20"), {{"APP_NUM", "20"}, {"CUR_PAGE", 2}});
    place.reload();
    // The cell follows from the number in the row, not from the count: 5 is index 4, column 1, row
    // 1, though 3 and 4 do not exist. On page 2, number 20 is index 1.
    QCOMPARE(place.tile(QStringLiteral("app5"))->pos(), QPoint(83, 86));
    QCOMPARE(place.tile(QStringLiteral("app20"))->pos(), QPoint(83, 6));
    QVERIFY(!place.tile(QStringLiteral("app20"))->isVisible());
    // Four tiles made: the add tile takes the fifth cell, whatever the numbers say.
    QCOMPARE(place.addTile()->pos(), QPoint(83, 86));
    QCOMPARE(place.addTile()->page(), 1);
    QVERIFY(place.addTile()->isVisible());
}

// There are three pages and page 1 is open. Input outside 1 to 3, or the current page, leaves page
// 1 in place; the box closes in every case.
void tst_myappwin::goToPageBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("page");
    QTest::newRow("zero") << QStringLiteral("0") << false << 1;
    QTest::newRow("above the count") << QStringLiteral("4") << false << 1;
    QTest::newRow("the current page") << QStringLiteral("1") << false << 1;
    QTest::newRow("Return jumps") << QStringLiteral("3") << false << 3;
    QTest::newRow("the button jumps") << QStringLiteral("2") << true << 2;
}

void tst_myappwin::goToPageBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, byButton);
    QFETCH(int, page);
    AppPageDesk place;
    // 40 applications and the add tile are 41 tiles, which need three pages.
    AppPageDesk::seedInstalled(1, 40);
    place.reload();
    // Only an active window can give its children the keyboard focus that is waited for below.
    QVERIFY(QTest::qWaitForWindowActive(place.desk.get()));
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("1/3"));

    click(place.page()->pageButton());
    QSpinBox *input = place.page()->pageInput();
    QVERIFY(place.page()->skipBox()->isVisible());
    QVERIFY(place.page()->pageButton()->isChecked());
    // The box opens on the current page, and its upper limit is the page count.
    QCOMPARE(input->value(), 1);
    QCOMPARE(input->maximum(), 3);
    QTRY_VERIFY(input->hasFocus());

    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, typed);
    if (byButton)
        click(place.page()->findChild<QPushButton *>(QStringLiteral("m_skipBtn")));
    else
        QTest::keyClick(focused, Qt::Key_Return);
    QVERIFY(!place.page()->skipBox()->isVisible());
    QVERIFY(!place.page()->pageButton()->isChecked());
    QCOMPARE(place.page()->currentPage(), page);
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("%1/3").arg(page));
    // The first tile of page p is number 18 * (p - 1) + 1, so app19 on page 2 and app37 on page 3.
    QCOMPARE(place.shownIds().first(), QStringLiteral("app%1").arg(18 * (page - 1) + 1));

    // The page label clicked twice closes the box again.
    click(place.page()->pageButton());
    click(place.page()->pageButton());
    QVERIFY(!place.page()->skipBox()->isVisible());
    QVERIFY(!place.page()->pageButton()->isChecked());
}

void tst_myappwin::returnWithoutFocusIsSwallowed()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 20);
    place.reload();
    click(place.page()->pageButton());
    QSpinBox *input = place.page()->pageInput();
    // The value differs from the current page, so a jump made by mistake would show in
    // currentPage().
    input->setValue(2);
    input->clearFocus();
    QVERIFY(!input->hasFocus());
    // Return goes to the box and the keypad's Enter to the input, both without focus. The first
    // must be reported as handled, and neither may turn the page or close the box.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QVERIFY(QApplication::sendEvent(place.page()->skipBox(), &press));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(input, &enter);
    QCOMPARE(place.page()->currentPage(), 1);
    QVERIFY(place.page()->skipBox()->isVisible());
}

void tst_myappwin::deleteMode()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 2);
    place.reload();
    click(toolButton(place.page(), "m_delButton"));
    QVERIFY(place.page()->isDeleteMode());
    QVERIFY(place.tile(QStringLiteral("app1"))->delButton()->isVisible());
    QVERIFY(place.tile(QStringLiteral("app2"))->delButton()->isVisible());
    QVERIFY(!place.addTile()->delButton()->isVisible());

    // A release on a tile keeps the mode; one on the empty page ends it.
    QTest::mouseClick(place.tile(QStringLiteral("app1")), Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
    QVERIFY(place.page()->isDeleteMode());
    // Two tiles and the add tile fill only the first row, which ends at y 86, so 100, 300 hits the
    // bare page.
    QTest::mouseClick(place.page(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    QVERIFY(!place.page()->isDeleteMode());
    QVERIFY(!place.tile(QStringLiteral("app1"))->delButton()->isVisible());

    // The delete button toggles the mode off as well.
    click(toolButton(place.page(), "m_delButton"));
    click(toolButton(place.page(), "m_delButton"));
    QVERIFY(!place.page()->isDeleteMode());
    QVERIFY(!place.tile(QStringLiteral("app2"))->delButton()->isVisible());
}

void tst_myappwin::everyTileHasItsProcess()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 3);
    // Number 19 stands on page 2, which shows that a tile gets its process even while it is
    // hidden.
    AppPageDesk::seedInstalled(19, 19);
    place.reload();
    QStringList ids = place.page()->appIds();
    ids.removeAll(MenuButton::AddTileId);
    // The keys are expected in text order, where app19 comes before app2.
    QCOMPARE(QStringList(place.processes.processes.keys()), (QStringList{"app1", "app19", "app2", "app3"}));
    QCOMPARE(ids.size(), 4);

    // A reload makes new process objects; the earlier ones stay with the registry.
    const QPointer<QProcess> earlier = place.processes.process(QStringLiteral("app1"));
    place.reload();
    QVERIFY(earlier);
    QVERIFY(place.processes.process(QStringLiteral("app1")) != earlier.data());
    QCOMPARE(earlier->parent(), &place.processes);
}

void tst_myappwin::positionsWrittenBack()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 2);
    AppPageDesk::seedInstalled(19, 19);
    // A row of another user, to show that saving touches only the current user's rows.
    AppPageDesk::seed(QStringLiteral("other"), {{"USER_NAME", "someone"}, {"POS_X", 7}});
    place.reload();
    {
        dataBaseConn conn;
        // Without a where clause this spoils all rows, the other user's too. Correct values found
        // afterwards must have been written by the page.
        QSqlQuery(conn.database()).exec(QStringLiteral("update MNG_APPS_LIST set POS_X = -1, POS_Y = -1, APP_NUM = 'x'"));
    }
    // Before the program ends the panel tells its pages to save.
    emit place.desk->exitMainWin();
    const QList<QVariantMap> rows = AppPageDesk::rows();
    // app19 has index 18, which is the first cell of page 2: 25, 6 again, with CUR_PAGE 2.
    QCOMPARE(AppPageDesk::column(rows, "POS_X"), (QStringList{"25", "83", "25"}));
    QCOMPARE(AppPageDesk::column(rows, "POS_Y"), (QStringList{"6", "6", "6"}));
    QCOMPARE(AppPageDesk::column(rows, "CUR_PAGE"), (QStringList{"1", "1", "2"}));
    QCOMPARE(AppPageDesk::column(rows, "APP_NUM"), (QStringList{"1", "2", "19"}));
    // Still the spoiled value: the page did not write this row.
    QCOMPARE(AppPageDesk::rows(QStringLiteral("someone")).first().value("POS_X").toInt(), -1);
}

KOVA_TEST_MAIN(tst_myappwin)
#include "tst_myappwin.moc"
