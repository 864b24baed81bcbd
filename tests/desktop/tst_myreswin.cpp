/*
 * Checks the local resource page directly, mostly by calling its methods and without a login. A
 * test creates its own ResListDesk, seeds rows, fills the list through selectLocalResourceList and
 * then compares the ids shown, the page text and the empty tip. The deletion tests follow one
 * removal through the disk, the table, the stored ids, the sync reports and the pending sync list.
 * The last tests cover how a path is opened and which kind of board insert its suffix selects.
 * Rows are listed newest first, so the order of seeding decides the expected order.
 */
#include "desktop/addResToBoard.h"
#include "platform/InstallSettings.h"
#include "store/elideToWidth.h"
#include "tests/desktop/ResListDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/UrlCatcher.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

// The local resource page over seeded LOCAL_RESOURCES rows: the empty tip, pages,
// search and kinds, shortened texts, deleting, the keys and opening a file.
class tst_myreswin : public QObject
{
    Q_OBJECT
private slots:
    void listLoadsWithItsPictures();
    void listIsMadeOnFirstShowWithWhatWasFilled();
    void emptyListShowsTipAndOpensStore();
    void pagesHoldTwentyNewestFirst();
    // Qt Test calls the slot ending in _data first to fill a table, then runs the slot of the same
    // name once for each row of it.
    void searchAndKindSelectRows_data();
    void searchAndKindSelectRows();
    void changingKindOrTextReturnsToPageOne();
    void textsAreShortened();
    void deletingLastRowOfPageStepsBack();
    void deletingKeepsFilesOutsideResourceFolder();
    void fileInUseKeepsRow();
    void deletedIdLeavesPendingSyncList();
    void returnKeysSearchAndJump();
    void mediaOpensThroughSystem();
    void flashStartsHostWithOnePathArgument();
    void boardInsertKinds_data();
    void boardInsertKinds();
};

namespace {

// Rows r1 … rN for the teacher, each with its own title and keyword.
void seedNumbered(int count, const QString &kind = QStringLiteral("resource"))
{
    // r1 is seeded first and is therefore the oldest; the highest number heads the list.
    for (int n = 1; n <= count; ++n)
        ResListDesk::seed(QStringLiteral("r%1").arg(n), QStringLiteral("Lesson %1").arg(n),
                          QStringLiteral("key%1").arg(n), kind);
}

// Builds the expected ids with both ends included, counting in either direction: ids(3, 1) gives
// r3, r2, r1, and ids(45, 26) gives the twenty ids of a full first page.
QStringList ids(int from, int to)
{
    QStringList list;
    // The direction is worked out from the two ends in the condition and again in the step, so
    // equal ends give a single id.
    for (int n = from; from <= to ? n <= to : n >= to; from <= to ? ++n : --n)
        list << QStringLiteral("r%1").arg(n);
    return list;
}

}

void tst_myreswin::listLoadsWithItsPictures()
{
    ResListDesk place;
    QQuickWidget *view = quickList(place.page());
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("l_qmlView"));
    // Ready means that the QML was loaded and its root object created without errors.
    QCOMPARE(view->status(), QQuickWidget::Ready);
    QVERIFY(view->rootObject());
    QCOMPARE(view->rootObject()->size(), QSizeF(186, 460));
    // A missing picture does not keep a QML view from becoming Ready, so the resource paths are
    // checked one by one.
    const QString base = QStringLiteral(":/localqml/");
    for (const QString &name : {"flickr.qml", "content/TextButton.qml", "content/AddButton.qml",
                                "content/RemoveButton.qml", "content/pics/itemBk.png", "content/pics/1.png",
                                "content/pics/2.png", "content/pics/moreUp.png", "content/pics/moreDown.png"})
        QVERIFY2(QFile::exists(base + name), qPrintable(name));
}

// The page can be filled and put in delete mode before its view exists. The view made on the first
// show must then take over both the three rows and the mode.
void tst_myreswin::listIsMadeOnFirstShowWithWhatWasFilled()
{
    ResListDesk place;
    seedNumbered(3);
    MyResWin *page = place.page();
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("l_qmlView")));
    // Filled at login and put in delete mode while nothing shows them.
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    page->delRes();
    // The ids can be read here although there is no view yet, so what was filled is held outside
    // it.
    QCOMPARE(place.shownIds(), ids(3, 1));
    place.desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(place.desk.get()));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("l_qmlView")));   // another tab is shown

    // Nobody logs in during this test, so it enables the resource tab itself before switching to
    // it.
    place.desk->tabWidget()->setTabEnabled(1, true);
    place.desk->tabWidget()->setCurrentIndex(1);
    auto *view = page->findChild<QQuickWidget *>(QStringLiteral("l_qmlView"));
    QVERIFY(view);
    QCOMPARE(quickList(page), view);
    QVERIFY(view->isVisible());
    // In the place kept for it, under the header, and beneath the empty tip.
    QCOMPARE(view->geometry(), QRect(19, 49, 186, 460));
    // Among sibling widgets a later child is drawn above an earlier one. The view is made late, so
    // it has to be put before the tip in this order or it would cover the tip.
    QVERIFY(page->children().indexOf(view) < page->children().indexOf(page->emptyTip()));
    QCOMPARE(view->status(), QQuickWidget::Ready);
    QQuickItem *list = findListItem(view->rootObject(), QStringLiteral("resList"));
    QVERIFY(list);
    // The rows may be built a turn after the view, which is why the count and the button are
    // polled.
    QTRY_COMPARE(list->property("count").toInt(), 3);
    QQuickItem *removeButton = nullptr;
    QTRY_VERIFY((removeButton = findListItem(view->rootObject(), QStringLiteral("removeButton"))) != nullptr);
    // delRes was called before there was any button; an enabled one shows that the mode reached
    // the new view.
    QTRY_VERIFY(removeButton->isEnabled());
}

void tst_myreswin::emptyListShowsTipAndOpensStore()
{
    ResListDesk place;
    // The only row belongs to another user, so the table is not empty but the page must be.
    ResListDesk::seed(QStringLiteral("other1"), QStringLiteral("Not mine"), QString(), QStringLiteral("video"),
                      QStringLiteral("20003"));
    MyResWin *page = place.page();
    place.desk->show();
    place.desk->tabWidget()->setTabEnabled(1, true);
    place.desk->tabWidget()->setCurrentIndex(1);
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    QCOMPARE(page->matchCount(), 0);
    QVERIFY(page->entries().isEmpty());
    QVERIFY(page->emptyTip()->isVisible());
    // With no rows the page text still counts one page, not zero.
    QCOMPARE(page->pageButton()->text(), QStringLiteral("1/1"));
    // The store does not exist before the button is clicked; the click both makes it and shows it.
    QVERIFY(!place.desk->resStore());
    QTest::mouseClick(page->storeButton(), Qt::LeftButton);
    QVERIFY(place.desk->resStore());
    QVERIFY(place.desk->resStore()->isVisible());

    ResListDesk::seed(QStringLiteral("mine"), QStringLiteral("Mine"), QString(), QStringLiteral("video"));
    // A new row does not appear by itself: the list is selected again to pick it up, and this also
    // hides the tip.
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    QVERIFY(!page->emptyTip()->isVisible());
    QCOMPARE(place.shownIds(), QStringList{"mine"});
    // The store is a window of its own; it goes before the panel it points at.
    delete place.desk->resStore();
}

// With twenty rows to a page, 45 rows make three pages: r45 to r26, r25 to r6, and r5 to r1.
void tst_myreswin::pagesHoldTwentyNewestFirst()
{
    ResListDesk place;
    seedNumbered(45);
    // These five rows of another user are newer than all the others. If they were let in, they
    // would head page 1 and raise the count to 50.
    for (int n = 1; n <= 5; ++n)
        ResListDesk::seed(QStringLiteral("x%1").arg(n), QStringLiteral("Lesson x"), QString(), QStringLiteral("video"),
                          QStringLiteral("20003"));
    MyResWin *page = place.page();
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    QCOMPARE(page->matchCount(), 45);
    QCOMPARE(page->pageButton()->text(), QStringLiteral("1/3"));
    QCOMPARE(place.shownIds(), ids(45, 26));
    page->pageDown();
    QCOMPARE(place.shownIds(), ids(25, 6));
    page->pageDown();
    QCOMPARE(page->pageButton()->text(), QStringLiteral("3/3"));
    QCOMPARE(place.shownIds(), ids(5, 1));
    page->pageDown();   // past the last page: nothing
    QCOMPARE(page->currentPage(), 3);
    // Three steps up from page 3 go to 2, then to 1, and the third one changes nothing.
    page->pageUp();
    page->pageUp();
    page->pageUp();
    QCOMPARE(page->currentPage(), 1);
    QCOMPARE(place.shownIds(), ids(45, 26));

    // With a search text the pages count the matching rows only.
    page->selectLocalResourceList(QStringLiteral("allRes"), QStringLiteral("Lesson"));
    page->pageDown();
    QCOMPARE(place.shownIds(), ids(25, 6));
    page->selectLocalResourceList(QStringLiteral("allRes"), QStringLiteral("Lesson 1"));
    // The text may stand anywhere in the title: "Lesson 1" matches 1 and 10 to 19, which makes 11
    // rows.
    QCOMPARE(page->matchCount(), 11);
    // "key2" occurs only in keywords, in 2 and 20 to 29. That is again 11 rows, with r29 as the
    // newest.
    page->selectLocalResourceList(QStringLiteral("allRes"), QStringLiteral("key2"));
    QCOMPARE(page->matchCount(), 11);
    QCOMPARE(place.shownIds().first(), QStringLiteral("r29"));
}

// Expected ids are in reverse order of seeding, newest first. The fifth seeded row, "other",
// belongs to another user and must not turn up in any result, though its title and keyword match
// several of the texts.
void tst_myreswin::searchAndKindSelectRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("every kind, no text") << "allRes" << "" << QStringList{"lab1", "vid2", "vid1", "res1"};
    QTest::newRow("videos") << "video" << "" << QStringList{"vid2", "vid1"};
    QTest::newRow("experiments") << "lab" << "" << QStringList{"lab1"};
    // Part of a word is enough: "Fraction" finds "Fractions" as well as "Fraction film".
    QTest::newRow("title text") << "allRes" << "Fraction" << QStringList{"vid1", "res1"};
    QTest::newRow("text in keywords only") << "allRes" << "halves" << QStringList{"lab1", "vid1"};
    QTest::newRow("case counts") << "allRes" << "fraction" << QStringList{};
    QTest::newRow("case counts in keywords") << "allRes" << "Halves" << QStringList{};
    QTest::newRow("kind and text") << "video" << "Fraction" << QStringList{"vid1"};
    QTest::newRow("wide text") << "allRes" << "春天" << QStringList{"vid2"};
    // If the percent sign acted as a wildcard, this row would return every entry instead of none.
    QTest::newRow("like marks are plain text") << "allRes" << "%" << QStringList{};
}

void tst_myreswin::searchAndKindSelectRows()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    ResListDesk place;
    ResListDesk::seed(QStringLiteral("res1"), QStringLiteral("Fractions"), QStringLiteral("maths"),
                      QStringLiteral("resource"));
    ResListDesk::seed(QStringLiteral("vid1"), QStringLiteral("Fraction film"), QStringLiteral("halves"),
                      QStringLiteral("video"));
    ResListDesk::seed(QStringLiteral("vid2"), QStringLiteral("春天来了"), QStringLiteral("语文"),
                      QStringLiteral("video"));
    ResListDesk::seed(QStringLiteral("lab1"), QStringLiteral("Balance"), QStringLiteral("halves"),
                      QStringLiteral("lab"));
    ResListDesk::seed(QStringLiteral("other"), QStringLiteral("Fractions"), QStringLiteral("halves"),
                      QStringLiteral("video"), QStringLiteral("20003"));
    MyResWin *page = place.page();
    page->selectLocalResourceList(kind, key);
    QCOMPARE(place.shownIds(), expected);
    QCOMPARE(page->matchCount(), expected.size());
    // The window is not shown in this test, so isVisible would be false in any case. isHidden
    // tells whether the tip itself was hidden.
    QCOMPARE(page->emptyTip()->isHidden(), !expected.isEmpty());
}

// A new kind or a new text starts the list at page 1, while a refresh with both unchanged keeps
// the page. All 45 rows have the kind "resource", so the count stays the same and only the page
// number shows the difference.
void tst_myreswin::changingKindOrTextReturnsToPageOne()
{
    ResListDesk place;
    seedNumbered(45);
    MyResWin *page = place.page();
    page->buildTypeMenu();
    // The positions matter below, where entry 1 ("resource") and entry 3 ("experiment") are picked
    // by index.
    QCOMPARE(page->typeNames(), (QStringList{"all", "resource", "video", "experiment"}));
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    page->pageDown();
    page->pageDown();
    QCOMPARE(page->currentPage(), 3);

    // The kind menu: "resource" keeps every row here, yet the list starts over.
    page->sltChangeResType(page->typeActions().at(1));
    QCOMPARE(page->currentListKind(), QStringLiteral("resource"));
    QCOMPARE(page->kindButton()->text(), QStringLiteral("resource"));
    QCOMPARE(page->currentPage(), 1);
    QCOMPARE(page->pageButton()->text(), QStringLiteral("1/3"));

    // Leaves page 1 first; otherwise the return to it after the search could not be seen.
    page->pageDown();
    // "Lesson" is in every title, so the new text alone causes the change of page, not a shorter
    // list.
    page->searchEdit()->setText(QStringLiteral("Lesson"));
    page->sltSearchResByKey();
    QCOMPARE(page->currentPage(), 1);
    QCOMPARE(page->matchCount(), 45);

    // The same kind and text again keep the page; the download engine's refresh too.
    page->pageDown();
    // The kind is still "resource" and the text still "Lesson", so page 2 has to survive the
    // refresh.
    page->refreshResourceList(QStringLiteral("resource"));
    QCOMPARE(page->currentPage(), 2);
    // The entry reads "experiment" but selects the kind "lab". No such row was seeded, so the
    // count drops to 0 and the page text to 1/1.
    page->sltChangeResType(page->typeActions().at(3));
    QCOMPARE(page->currentListKind(), QStringLiteral("lab"));
    QCOMPARE(page->matchCount(), 0);
    QCOMPARE(page->pageButton()->text(), QStringLiteral("1/1"));

    // Resetting empties both the page's own list of actions and the menu, and sets the button text
    // back to "all".
    page->resetTypeMenu();
    QVERIFY(page->typeActions().isEmpty());
    QVERIFY(page->kindMenu()->actions().isEmpty());
    QCOMPARE(page->kindButton()->text(), QStringLiteral("all"));
}

// Titles and keywords are shortened for the list only. The three titles lie around the limit: 68
// narrow letters stay whole, while 70 narrow letters and 40 wide characters are cut and end in two
// dots.
void tst_myreswin::textsAreShortened()
{
    ResListDesk place;
    const QString wideTitle = QString(40, QChar(0x6625));   // 80 cells
    const QString longTitle = QString(70, QLatin1Char('a'));
    const QString fitTitle = QString(68, QLatin1Char('b'));
    const QString longKey = QStringLiteral("keyword-keyword-keyword-keyword");
    ResListDesk::seed(QStringLiteral("w"), wideTitle, longKey, QStringLiteral("video"));
    ResListDesk::seed(QStringLiteral("l"), longTitle, QStringLiteral("short"), QStringLiteral("video"));
    ResListDesk::seed(QStringLiteral("f"), fitTitle, QStringLiteral("short"), QStringLiteral("video"));
    MyResWin *page = place.page();
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    QCOMPARE(page->entries().size(), 3);
    // Index 0 is the newest row, so the entries come as f, l, w, the reverse of the seeding.
    auto entry = [&](int i) { return qobject_cast<DataObject *>(page->entries().at(i)); };
    QCOMPARE(entry(0)->title(), fitTitle);
    QCOMPARE(entry(1)->title(), elideToWidth(longTitle, 34));
    QVERIFY(entry(1)->title().endsWith(QLatin1String("..")));
    QVERIFY(entry(1)->title().size() < longTitle.size());
    QCOMPARE(entry(2)->title(), elideToWidth(wideTitle, 34));
    QVERIFY(entry(2)->title().endsWith(QLatin1String("..")));
    // Keywords get a much smaller width than titles, 12 against 34. The 31 characters of this one
    // are cut, while "short" in the other rows stays as it is.
    QCOMPARE(entry(2)->resourceKey(), elideToWidth(longKey, 12));
    QVERIFY(entry(2)->resourceKey().endsWith(QLatin1String("..")));
    QCOMPARE(entry(1)->resourceKey(), QStringLiteral("short"));
    // The search still sees the whole texts.
    page->selectLocalResourceList(QStringLiteral("allRes"), longKey);
    // The list shows this keyword cut, yet searching for all of it finds the row, so the search
    // cannot be working on the shortened text.
    QCOMPARE(place.shownIds(), QStringList{"w"});
}

// Removing the only row of the last page must not leave the page number past the end. With 41 rows
// r0 is alone on page 3; after it goes, 40 rows fill two pages and page 2 with r20 to r1 is shown.
void tst_myreswin::deletingLastRowOfPageStepsBack()
{
    ResListDesk place;
    // The oldest row, with its file and picture, is the 41st newest: alone on page 3.
    const QString file = place.placeFile(QStringLiteral("kovaResource/first lesson.mp4"));
    const QString picture = place.placeFile(QStringLiteral("kovaResource/first lesson.png"));
    ResListDesk::seed(QStringLiteral("r0"), QStringLiteral("Lesson 0"), QStringLiteral("key0"),
                      QStringLiteral("video"), ResListDesk::user(), file, picture);
    seedNumbered(40);
    MyResWin *page = place.page();
    // The stored ids are loaded by a call of their own, separate from filling the list. They are
    // needed here to see that the deletion takes r0 out of them too.
    page->loadResourceIds(ResListDesk::user());
    QCOMPARE(page->storedResourceIds().size(), 41);
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    page->pageDown();
    page->pageDown();
    QCOMPARE(place.shownIds(), QStringList{"r0"});
    QCOMPARE(page->pageButton()->text(), QStringLiteral("3/3"));

    // One removal has to clear the file, the picture, the row and the stored id, and send a single
    // sync report. The checks below go through these in turn.
    page->removeLocalResource(QStringLiteral("r0"), file, picture);
    QCOMPARE(page->currentPage(), 2);
    QCOMPARE(page->pageButton()->text(), QStringLiteral("2/2"));
    QCOMPARE(place.shownIds(), ids(20, 1));
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFile::exists(picture));
    QCOMPARE(ResListDesk::rowCount(QStringLiteral("r0")), 0);
    QVERIFY(!page->storedResourceIds().contains(QStringLiteral("r0")));
    QCOMPARE(place.syncReports().size(), 1);
    const QStringList report = place.syncReports().first();
    QVERIFY(report.contains(QStringLiteral("res_id=r0")));
    QVERIFY(report.contains(QStringLiteral("res_type=video")));
    QVERIFY(report.contains(QStringLiteral("user_id=10002")));
    // No message was put to the user, since both files could be removed.
    QVERIFY(place.askedTexts().isEmpty());

    // A row in the middle of page 1 goes; the page stays.
    page->pageUp();
    // Empty paths mean there is no file to remove; the row still goes. r30 is on page 1, which
    // holds r40 to r21, so the page number has no reason to change.
    page->removeLocalResource(QStringLiteral("r30"), QString(), QString());
    QCOMPARE(page->currentPage(), 1);
    QCOMPARE(page->matchCount(), 39);
    QVERIFY(!place.shownIds().contains(QStringLiteral("r30")));
}

// A row may name files that lie outside the resource folder. Deleting such a row removes the row
// but leaves the files alone, with one warning for each file.
void tst_myreswin::deletingKeepsFilesOutsideResourceFolder()
{
    ResListDesk place;
    const QString outside = place.placeFile(QStringLiteral("board/lesson.mp4"));
    const QString outsidePicture = place.placeFile(QStringLiteral("pictures/lesson.png"));
    // As text this path begins with the resource folder, but the two dots lead out of it to the
    // same file as the path in "outside".
    const QString sneaky = place.dir.file(QStringLiteral("kovaResource/../board/lesson.mp4"));
    QDir().mkpath(place.dir.file(QStringLiteral("kovaResource-old")));
    // The name of this folder begins with "kovaResource" too, so comparing the start of the path
    // without the closing slash would take it for the resource folder.
    const QString neighbour = place.placeFile(QStringLiteral("kovaResource-old/clip.mp4"));
    ResListDesk::seed(QStringLiteral("a"), QStringLiteral("A"), QString(), QStringLiteral("video"), ResListDesk::user(),
                      outside, outsidePicture);
    ResListDesk::seed(QStringLiteral("b"), QStringLiteral("B"), QString(), QStringLiteral("video"), ResListDesk::user(),
                      sneaky);
    ResListDesk::seed(QStringLiteral("c"), QStringLiteral("C"), QString(), QStringLiteral("video"), ResListDesk::user(),
                      neighbour);
    MyResWin *page = place.page();
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    // Each call covers one message, and the test fails if an announced message does not come. Row
    // a has a file and a picture outside, hence two calls; rows b and c have one file each.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the resource folder"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the resource folder"));
    page->removeLocalResource(QStringLiteral("a"), outside, outsidePicture);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the resource folder"));
    page->removeLocalResource(QStringLiteral("b"), sneaky, QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the resource folder"));
    page->removeLocalResource(QStringLiteral("c"), neighbour, QString());
    // This one check also covers row b, whose path leads to the same file.
    QVERIFY(QFile::exists(outside));
    QVERIFY(QFile::exists(outsidePicture));
    QVERIFY(QFile::exists(neighbour));
    QCOMPARE(ResListDesk::rowCount(QStringLiteral("a")), 0);
    QCOMPARE(ResListDesk::rowCount(QStringLiteral("b")), 0);
    QCOMPARE(ResListDesk::rowCount(QStringLiteral("c")), 0);
    QVERIFY(page->entries().isEmpty());
    // The page is not on screen here; isVisibleTo tells whether the tip would be seen if the page
    // were shown.
    QVERIFY(page->emptyTip()->isVisible() || page->emptyTip()->isVisibleTo(page));

    // The rule itself.
    const QString root = place.dir.file(QStringLiteral("kovaResource/"));
    // Files in subfolders count as inside. The folder itself, a file that does not exist and an
    // empty path do not.
    QVERIFY(isInsideResourceFolder(place.placeFile(QStringLiteral("kovaResource/sub/x.swf")), root));
    QVERIFY(!isInsideResourceFolder(root, root));
    QVERIFY(!isInsideResourceFolder(place.dir.file(QStringLiteral("kovaResource/missing.swf")), root));
    QVERIFY(!isInsideResourceFolder(QString(), root));
    // The link lies in the folder but points to a file outside it. The answer follows the target,
    // not the place of the link.
    QVERIFY(QFile::link(outside, place.dir.file(QStringLiteral("kovaResource/link.mp4"))));
    QVERIFY(!isInsideResourceFolder(place.dir.file(QStringLiteral("kovaResource/link.mp4")), root));
}

// When the file cannot be removed, the deletion stops there: the user is told, and the row, the
// list entry and the stored id all stay, with no sync report. This differs from a file outside the
// folder, where the row goes anyway.
void tst_myreswin::fileInUseKeepsRow()
{
    ResListDesk place;
    // A folder in the file's place cannot be removed as a file: as a file in use, it stays.
    const QString busy = place.dir.file(QStringLiteral("kovaResource/busy.mp4"));
    QVERIFY(QDir().mkpath(busy + QStringLiteral("/inner")));
    ResListDesk::seed(QStringLiteral("busy"), QStringLiteral("Busy"), QString(), QStringLiteral("video"),
                      ResListDesk::user(), busy);
    MyResWin *page = place.page();
    page->loadResourceIds(ResListDesk::user());
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    page->removeLocalResource(QStringLiteral("busy"), busy, QString());
    QCOMPARE(place.askedTexts(),
             QStringList{"\n\nResource to delete failure, if the file is in use, please turn off to try again.\n"});
    QCOMPARE(ResListDesk::rowCount(QStringLiteral("busy")), 1);
    QCOMPARE(place.shownIds(), QStringList{"busy"});
    QVERIFY(page->storedResourceIds().contains(QStringLiteral("busy")));
    QVERIFY(place.syncReports().isEmpty());
}

// A deleted resource must not stay among those waiting to be synchronised. Without a sync window
// its id is gone from the desk's list after the deletion; with one, the page's signal carries the
// id and the list is emptied as well.
void tst_myreswin::deletedIdLeavesPendingSyncList()
{
    ResListDesk place;
    ResListDesk::seed(QStringLiteral("s1"), QStringLiteral("S1"), QString(), QStringLiteral("video"));
    RESOURCES_INFO a, b, c;
    a.id = QStringLiteral("s1");
    b.id = QStringLiteral("s2");
    c.id = QStringLiteral("s1");
    // The id s1 is entered twice on purpose: after its deletion only s2 may be left, so every
    // entry with the id has to go, not just the first.
    place.desk->sltJudgeSyncInfo({a, b, c}, {});
    QVERIFY(!place.desk->isSyncWindowOpen());
    place.page()->removeLocalResource(QStringLiteral("s1"), QString(), QString());
    QCOMPARE(place.desk->syncResList().size(), 1);
    QCOMPARE(place.desk->syncResList().first().id, QStringLiteral("s2"));

    // With the synchronisation window open and listening, the window is told instead and
    // takes the id off the pending list itself.
    Sysnc window(place.desk.get());
    place.desk->setSyncWindow(&window);
    QStringList told;
    QObject::connect(place.page(), &MyResWin::checkSyncListExist, [&told](const QString &id) { told << id; });
    // No row was seeded for s2, so the signal and the pending list work from the id alone.
    place.page()->removeLocalResource(QStringLiteral("s2"), QString(), QString());
    QCOMPARE(told, QStringList{"s2"});
    QVERIFY(place.desk->syncResList().isEmpty());
    // The window is a local variable that ends with this function, so the desk is made to let go
    // of its pointer first.
    place.desk->setSyncWindow(nullptr);
}

// Return starts the search in the text field and the jump in the page box. Both are tried with
// real key events on a shown window, as the page box is waited on for the focus.
void tst_myreswin::returnKeysSearchAndJump()
{
    ResListDesk place;
    seedNumbered(45);
    MyResWin *page = place.page();
    place.desk->show();
    place.desk->tabWidget()->setTabEnabled(1, true);
    place.desk->tabWidget()->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(place.desk.get()));
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());

    page->searchEdit()->setFocus();
    QTest::keyClicks(page->searchEdit(), QStringLiteral("Lesson 4"));
    QCOMPARE(page->matchCount(), 45);   // typing alone searches nothing
    QTest::keyClick(page->searchEdit(), Qt::Key_Return);
    QCOMPARE(page->matchCount(), 7);   // 4 and 40 to 45
    QCOMPARE(page->currentKey(), QStringLiteral("Lesson 4"));
    page->searchEdit()->clear();
    // Key_Enter is the keypad key and differs from Key_Return, so the search field has to accept
    // both.
    QTest::keyClick(page->searchEdit(), Qt::Key_Enter);
    QCOMPARE(page->matchCount(), 45);

    struct Jump
    {
        QString typed;
        int page;
    };
    // The order counts, since each jump starts where the last one ended. After "3" the page is 3;
    // "0" must leave it there rather than go to page 1, and "4" is past the end and also ends on
    // 3. Then "1" and "2" move again.
    const QList<Jump> jumps{{"3", 3}, {"0", 3}, {"4", 3}, {"1", 1}, {"2", 2}};
    for (const Jump &jump : jumps) {
        QTest::mouseClick(page->pageButton(), Qt::LeftButton);
        QVERIFY(page->skipBox()->isVisible());
        QVERIFY(page->pageButton()->isChecked());
        QTRY_VERIFY(page->pageInput()->hasFocus());
        QCOMPARE(page->pageInput()->maximum(), 3);
        // Text set on the inner line edit is not held back by the box's validator as typed keys
        // are, so values outside the range can be tried.
        page->pageInput()->findChild<QLineEdit *>()->setText(jump.typed);
        QTest::keyClick(page->pageInput(), Qt::Key_Return);
        // The typed text is given as the message, so a failure names the jump that caused it.
        QVERIFY2(page->currentPage() == jump.page, qPrintable(jump.typed));
        QVERIFY(!page->skipBox()->isVisible());
        QVERIFY(!page->pageButton()->isChecked());
        QCOMPARE(page->pageButton()->text(), QStringLiteral("%1/3").arg(jump.page));
    }
    // A second click on the page button closes the box without a jump.
    QTest::mouseClick(page->pageButton(), Qt::LeftButton);
    QTest::mouseClick(page->pageButton(), Qt::LeftButton);
    QVERIFY(!page->skipBox()->isVisible());
    // Page 2 is where the last jump of the loop ended.
    QCOMPARE(page->currentPage(), 2);
}

// The handler receives what would otherwise go to the system, so the exact address can be
// compared. Neither file is created, because only the path that is handed over matters here.
void tst_myreswin::mediaOpensThroughSystem()
{
    ResListDesk place;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    MyResWin *page = place.page();
    // The name has a space, a "#" and a suffix in capitals. Read as plain address text, the "#"
    // would start a fragment and cut the path short; the comparison below expects the whole path.
    const QString clip = place.dir.file(QStringLiteral("kovaResource/my clip #1.MP4"));
    page->openLocalResource(clip);
    const QString notes = place.dir.file(QStringLiteral("kovaResource/notes.txt"));
    // A path with backslashes has to arrive with forward slashes.
    page->openLocalResource(QString(notes).replace(QLatin1Char('/'), QLatin1Char('\\')));
    // Taking the handler away ends its use of the local catcher and also sets up the second half,
    // where opening has to fail.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.opened.size(), 2);
    QVERIFY(catcher.opened.at(0).isLocalFile());
    QCOMPARE(catcher.opened.at(0).toLocalFile(), clip);
    QCOMPARE(catcher.opened.at(1).toLocalFile(), notes);
    QVERIFY(place.askedTexts().isEmpty());

    // Nothing opens files here without a handler: a media file tells the teacher to
    // choose a player, any other file passes quietly.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing opens notes.txt"));
    page->openLocalResource(notes);
    QVERIFY(place.askedTexts().isEmpty());
    page->openLocalResource(clip);
    QCOMPARE(place.askedTexts(), QStringList{"\n\nPlease choose the right players.\n"});
}

// A Flash file goes to a separate program, which must get the whole path as one argument. The
// program started here writes its arguments to a log, and the test reads them from there.
void tst_myreswin::flashStartsHostWithOnePathArgument()
{
    ResListDesk place;
    const QString standIn = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/standin-flashplay");
    QVERIFY(QFileInfo(standIn).isExecutable());
    {
        // The inner block ends the life of the settings object, which writes the value to the file
        // before the page looks for the program.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Programs/TZFlashPlay"), standIn);
    }
    const QString log = place.dir.file(QStringLiteral("player.log"));
    // A started program inherits the environment, so these variables have to be set before the
    // file is opened.
    qputenv("KOVA_FLASH_STANDIN_LOG", log.toUtf8());
    qputenv("KOVA_FLASH_STANDIN_MS", "0");
    // Spaces and both kinds of quotes would split or change the path if it were passed through a
    // command line as text. The capital suffix must still count as Flash.
    const QString movie = place.placeFile(QStringLiteral("kovaResource/a \"b\" c' d.SWF"));
    place.page()->openLocalResource(QString(movie).replace(QLatin1Char('/'), QLatin1Char('\\')));
    // The program runs on its own, so the log is polled for up to ten seconds. The size is tested
    // first, and "title" is awaited so that the log is not read after its first few bytes.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(log).size() > 0 && place.dir.read(QStringLiteral("player.log")).contains("title"),
                             10000);
    const QStringList lines = QString::fromUtf8(place.dir.read(QStringLiteral("player.log"))).split('\n', Qt::SkipEmptyParts);
    // Comparing the whole filtered list proves two things: there is exactly one argument line, and
    // it holds the path with forward slashes, although backslashes were passed in.
    QCOMPARE(lines.filter(QRegularExpression("^argument ")), QStringList{QStringLiteral("argument ") + movie});
    // The variables belong to the whole process, so they are removed before other tests run.
    qunsetenv("KOVA_FLASH_STANDIN_LOG");
    qunsetenv("KOVA_FLASH_STANDIN_MS");
}

// The kind follows from the suffix, whatever its case. An unlisted suffix such as txt, or none at
// all, leads to System, and only the empty path gives None.
void tst_myreswin::boardInsertKinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    // The kind is stored as an int, so the enum need not be registered as a type for the test
    // table. The path serves as the name of the row too.
    const auto add = [](const char *path, BoardInsertKind kind) { QTest::newRow(path) << QString(path) << int(kind); };
    add("/r/a.swf", BoardInsertKind::Flash);
    add("/r/A.SWF", BoardInsertKind::Flash);
    add("/r/a.mp4", BoardInsertKind::Media);
    add("/r/a.FLAC", BoardInsertKind::Media);
    add("/r/a.3gp", BoardInsertKind::Media);
    add("/r/a.gif", BoardInsertKind::Gif);
    add("/r/a.GIF", BoardInsertKind::Gif);
    add("/r/a.jpeg", BoardInsertKind::Image);
    add("/r/a.bmp", BoardInsertKind::Image);
    add("/r/a.pptx", BoardInsertKind::Office);
    add("/r/a.pdf", BoardInsertKind::Office);
    add("/r/a.txt", BoardInsertKind::System);
    add("/r/no suffix", BoardInsertKind::System);
    add("", BoardInsertKind::None);
}

void tst_myreswin::boardInsertKinds()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    // boardInsertKind only sorts the path. The call after it gets the same path without a board
    // and must answer None for each row, including those sorted as System.
    QCOMPARE(int(boardInsertKind(path)), kind);
    // Without a board nothing is inserted, and nothing opens.
    QCOMPARE(int(addResToBoard(nullptr, nullptr, path)), int(BoardInsertKind::None));
}

KOVA_TEST_MAIN(tst_myreswin)
#include "tst_myreswin.moc"
