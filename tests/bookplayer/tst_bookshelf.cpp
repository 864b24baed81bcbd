/*
 * Drives a Book shelf through its real widgets and then checks three views of the same state: the
 * lists it reports, the rows it shows and the "info.ini" it writes. A test fills a ShelfFixture
 * first, because the shelf reads its folders and settings while it is constructed, and shows the
 * window before clicking in it. Prompts are answered from a queue filled before the click that
 * raises them. The keyboard tests start a real process that logs its starts. Two tests use the
 * cover view alone, without a shelf.
 */
#include "ShelfFixture.h"
#include "bookplayer/Book.h"
#include "bookplayer/KeyBoardThread.h"
#include "bookplayer/MyItem.h"
#include "bookplayer/ShelfRules.h"
#include "bookplayer/VelbrookEntry.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/lQLineEdit.h"
#include "bookplayer/lQListWidget.h"
#include "bookplayer/numKey.h"
#include "bookplayer/readPen.h"
#include "platform/InstallSettings.h"
#include "platform/ProcessEnder.h"
#include "platform/ProgramLauncher.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The bookshelf driven directly, as nothing in the program shows it: its settings file,
// search, pages, edit list and on-screen keyboard.
class tst_bookshelf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstStartCreatesInfoBesideData();
    void storedListIsRead_data();
    void storedListIsRead();
    void infoFileLiesInTheParent_data();
    void infoFileLiesInTheParent();
    void searchAndResetSaveTheWholeShelf();
    void matchBookName_data();
    void matchBookName();
    void captions();
    void coversPastTheFirstPageFollow();
    void pagesAndKeypad();
    void coverViewSteps_data();
    void coverViewSteps();
    void coverViewWheelAndPress();
    void upAndDown_data();
    void upAndDown();
    void twoBooksShowOneMoveEach();
    void deleteAsksFirst();
    void addBook();
    void twoPressesOpenARow();
    void windowButtonsAndDrag();
    void keyboardStartsOnceAndCloses();
    void keyboardThatQuitsEndsTheThread();
    void keyboardThatCannotStart();

private:
    // The shelf writes its list again when it is destroyed, so the fixture has to outlive it. The
    // tests get this by declaring the fixture first.
    std::unique_ptr<Book> openShelf(ShelfFixture &books);
    void toEditMode(Book &shelf);
    // The button is named by its MyItem getter, so one helper serves up, down and delete. Rows
    // count from the head row, which is 0; the first book is row 1.
    void clickRowButton(Book &shelf, int row, QPushButton *(MyItem::*button)() const);
    QStringList rowNames(Book &shelf);
    QString useStandInKeyboard();

    // The current folder during the tests, and the place where the keyboard logs go.
    QTemporaryDir m_cwd;
    QString m_previousDir;
};

void tst_bookshelf::initTestCase()
{
    // The Chinese texts the shelf shows, as the program installs them.
    VelbrookEntry::prepare(*QCoreApplication::instance());
}

void tst_bookshelf::init()
{
    // The reader keeps its "setting.ini" in the current folder.
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_cwd.path());
    // The drag test works out its limits for this size, whatever the real screen has.
    velbrook::screenWidth = 1280;
    velbrook::screenHeight = 1024;
}

// Qt Test calls this after a failed test too, so the process does not stay inside the temporary
// folder.
void tst_bookshelf::cleanup()
{
    QDir::setCurrent(m_previousDir);
}

std::unique_ptr<Book> tst_bookshelf::openShelf(ShelfFixture &books)
{
    return std::make_unique<Book>(books.dataPath());
}

// Works from either starting mode. The window is shown and exposed first, since the click needs a
// laid-out button. A failed check here leaves this helper only; the calling test runs on with the
// failure recorded.
void tst_bookshelf::toEditMode(Book &shelf)
{
    shelf.showList();
    QVERIFY(QTest::qWaitForWindowExposed(&shelf));
    QTest::mouseClick(shelf.findChild<QPushButton *>(QStringLiteral("tabularBtn")), Qt::LeftButton);
    QCOMPARE(shelf.mode(), 1);
    QVERIFY(shelf.editView()->isVisible());
}

void tst_bookshelf::clickRowButton(Book &shelf, int row, QPushButton *(MyItem::*button)() const)
{
    MyItem *item = shelf.editRow(row);
    QVERIFY(item);
    QTest::mouseClick((item->*button)(), Qt::LeftButton);
}

// Starts at 1 because row 0 is the head row with the add button and carries no book.
QStringList tst_bookshelf::rowNames(Book &shelf)
{
    QStringList names;
    for (int i = 1; i < shelf.editView()->count(); ++i)
        names << shelf.editRow(i)->bookName();
    return names;
}

// The constructor alone creates the file, before any window is shown. It saves the list as "A*B*",
// and the destructor saves it as "*A*B*", so both forms turn up in practice and both must be
// readable.
void tst_bookshelf::firstStartCreatesInfoBesideData()
{
    ShelfFixture books;
    books.addBooks({QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY(!QFile::exists(books.infoFile()));
    auto shelf = openShelf(books);
    QCOMPARE(shelf->infoFile(), books.infoFile());
    QVERIFY(QFile::exists(books.infoFile()));
    QCOMPARE(books.infoValue(QStringLiteral("bookshelfMode")), QStringLiteral("BSMNormalMode"));
    // Built from the subfolders in the order the folder lists them: no leading "*".
    const QString list = books.infoValue(QStringLiteral("list"));
    QVERIFY2(list == QLatin1String("A*B*") || list == QLatin1String("B*A*"), qPrintable(list));
    QCOMPARE(shelf->iconView()->count(), 2);
    QVERIFY(!shelf->isVisible());
    // Destroying the shelf here, rather than at the end of the scope, lets the test see what the
    // destructor wrote.
    shelf.reset();
    // The end of the run writes the list in its other form.
    QCOMPARE(books.infoValue(QStringLiteral("list")), QStringLiteral("*") + list);
}

// A list without one usable name is rebuilt from the folders, whether it is missing or just
// separators. In the last row "../x", "a/b", "a\b", ".." and "." would each lead out of or below
// the plain book folder, so just B is left. Mode 1 is the edit list and 0 the cover view.
void tst_bookshelf::storedListIsRead_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("shelfMode");
    const QStringList folders = {QStringLiteral("A"), QStringLiteral("B")};
    QTest::newRow("duplicates dropped") << "BSMNormalMode" << "B*A*B*" << QStringList{"B", "A"} << 0;
    QTest::newRow("edit mode, leading star") << "BSMEdtMode" << "*B*A*" << QStringList{"B", "A"} << 1;
    QTest::newRow("unknown mode keeps normal") << "BSMOther" << "A*" << QStringList{"A"} << 0;
    QTest::newRow("separators only: rebuilt") << "BSMNormalMode" << "***" << folders << 0;
    // The null string makes writeInfo leave the key out, which differs from a stored empty list.
    QTest::newRow("no list key: rebuilt") << "BSMNormalMode" << QString() << folders << 0;
    QTest::newRow("names leaving the folder are not listed")
        << "BSMNormalMode" << "*../x*B*a/b*a\\b*..*.*" << QStringList{"B"} << 0;
}

void tst_bookshelf::storedListIsRead()
{
    QFETCH(QString, mode);
    QFETCH(QString, list);
    QFETCH(QStringList, shown);
    QFETCH(int, shelfMode);
    ShelfFixture books;
    books.addBooks({QStringLiteral("A"), QStringLiteral("B")});
    books.writeInfo(mode, list);
    auto shelf = openShelf(books);
    QStringList names = shelf->shownBooks();
    // True for the rows that are rebuilt: with the stars removed nothing is left of "***" or of a
    // null list. "B*A*B*" leaves "BAB", so its order is compared as stored. The removal changes
    // the local copy, which is not needed afterwards.
    if (shown.size() == 2 && list.remove(QLatin1Char('*')).isEmpty())
        names.sort();   // rebuilt in the folder's own order
    QCOMPARE(names, shown);
    QCOMPARE(shelf->shelfBooks(), shelf->shownBooks());
    QCOMPARE(shelf->mode(), shelfMode);
    QCOMPARE(shelf->iconView()->count(), shown.size());
    QCOMPARE(shelf->title()->text(), shelf->shownBooks().value(0));
}

// The parent is found from the path text, so no folder has to exist. A trailing slash must not
// count as one more level: "/srv/talking/" gives "/srv/info.ini" and not a file inside "talking".
void tst_bookshelf::infoFileLiesInTheParent_data()
{
    QTest::addColumn<QString>("dataPath");
    QTest::addColumn<QString>("infoFile");
    QTest::newRow("data") << "D:/x/data" << "D:/x/info.ini";
    QTest::newRow("other name") << "/srv/books" << "/srv/info.ini";
    QTest::newRow("trailing slash") << "/srv/talking/" << "/srv/info.ini";
}

void tst_bookshelf::infoFileLiesInTheParent()
{
    QFETCH(QString, dataPath);
    QFETCH(QString, infoFile);
    QCOMPARE(ShelfRules::infoIniPath(dataPath), infoFile);
}

// A search narrows the shown books but not the shelf. If the shown list were the one saved, a
// search for "an" would cut the stored shelf down to banana.
void tst_bookshelf::searchAndResetSaveTheWholeShelf()
{
    ShelfFixture books;
    books.addBooks({QStringLiteral("apple"), QStringLiteral("banana"), QStringLiteral("cherry")});
    books.writeInfo(QStringLiteral("BSMNormalMode"), QStringLiteral("apple*banana*cherry*"));
    auto shelf = openShelf(books);
    shelf->showList();
    QVERIFY(QTest::qWaitForWindowExposed(shelf.get()));
    QTest::keyClicks(shelf->searchBox(), QStringLiteral("an"));
    QTest::mouseClick(shelf->findChild<QPushButton *>(QStringLiteral("searchBtn")), Qt::LeftButton);
    QCOMPARE(shelf->shownBooks(), QStringList{QStringLiteral("banana")});
    QCOMPARE(shelf->iconView()->count(), 1);
    QCOMPARE(shelf->title()->text(), QStringLiteral("banana"));
    QCOMPARE(books.infoValue(QStringLiteral("list")), QStringLiteral("apple*banana*cherry*"));

    shelf->searchBox()->clear();
    QCOMPARE(shelf->shownBooks(), shelf->shelfBooks());
    QCOMPARE(shelf->iconView()->count(), 3);
    // The leading star shows that clearing the box saved the list again, and that all three books
    // were in it.
    QCOMPARE(books.infoValue(QStringLiteral("list")), QStringLiteral("*apple*banana*cherry*"));

    // Enter in the box searches once and still reaches the line edit.
    QVERIFY(QTest::qWaitForWindowActive(shelf.get()));
    shelf->searchBox()->setFocus();
    // Both signals are watched because the box handles Enter itself: it has to announce the search
    // once and still pass the key on to QLineEdit, which emits returnPressed.
    QSignalSpy enter(shelf->searchBox(), &lQLineEdit::enterSearch);
    QSignalSpy returned(shelf->searchBox(), &QLineEdit::returnPressed);
    QTest::keyClicks(shelf->searchBox(), QStringLiteral("rry"));
    QTest::keyClick(shelf->searchBox(), Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    QCOMPARE(enter.at(0).at(0).toInt(), 1);
    QCOMPARE(returned.count(), 1);
    QCOMPARE(shelf->shownBooks(), QStringList{QStringLiteral("cherry")});
}

// A key is looked for whole; one longer than four characters may also match by its first four, and
// from six on by its last four. So "abcdef" finds "xabcdx" through "abcd" and "cdefgh" through
// "cdef", while "abcde" does not find "bcde". An empty key matches any name, which is how a
// cleared search shows the whole shelf.
void tst_bookshelf::matchBookName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("whole key") << "abcdef" << "xxabcdefyy" << true;
    QTest::newRow("first four of a long key") << "abcdef" << "xabcdx" << true;
    QTest::newRow("last four of a long key") << "abcdef" << "cdefgh" << true;
    QTest::newRow("neither") << "abcdef" << "abcxdef" << false;
    QTest::newRow("short key whole") << "abcd" << "zabcdz" << true;
    QTest::newRow("short key not in part") << "abcd" << "abc" << false;
    QTest::newRow("five: last four not tried") << "abcde" << "bcde" << false;
    QTest::newRow("case counts") << "ABCD" << "abcd" << false;
    QTest::newRow("empty key") << "" << "anything" << true;
}

void tst_bookshelf::matchBookName()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(Book::matchBookName(name, key), matches);
}

// Thirteen characters fit under a cover; a fourteenth is replaced, with whatever follows it, by a
// single dot.
void tst_bookshelf::captions()
{
    ShelfFixture books;
    const QString thirteen = QStringLiteral("ABCDEFGHIJKLM");
    const QString fourteen = QStringLiteral("ABCDEFGHIJKLMN");
    books.addBooks({thirteen, fourteen});
    books.writeInfo(QStringLiteral("BSMNormalMode"), thirteen + QLatin1Char('*') + fourteen + QLatin1Char('*'));
    auto shelf = openShelf(books);
    QCOMPARE(shelf->iconView()->item(0)->text(), thirteen);
    QCOMPARE(shelf->iconView()->item(1)->text(), QStringLiteral("ABCDEFGHIJKLM."));
}

// With fifteen covers to a page, row 16 lies on the second page and row 17 is a book without a
// cover. The first page must be ready when the constructor returns, so row 0 is checked before any
// waiting; the rest load while the event loop runs.
void tst_bookshelf::coversPastTheFirstPageFollow()
{
    ShelfFixture books;
    QStringList names;
    for (int i = 0; i < 17; ++i) {
        names << QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
        books.addBook(names.last(), i == 0 ? QColor(200, 40, 40) : QColor(40, 60, 200));
    }
    books.addBook(QStringLiteral("plain"));
    // The extra name can be appended directly because folderList ends its text with a star.
    books.writeInfo(QStringLiteral("BSMNormalMode"), ShelfRules::folderList(names) + QStringLiteral("plain*"));
    auto shelf = openShelf(books);
    auto coverColour = [&](int row) {
        return shelf->iconView()->item(row)->icon().pixmap(QSize(105, 143)).toImage().pixelColor(47, 70);
    };
    QCOMPARE(coverColour(0), QColor(200, 40, 40));
    QTRY_COMPARE(shelf->coversPending(), 0);
    const QColor later = coverColour(16);
    // The margin of 20 leaves room for the loss of JPEG coding and scaling.
    QVERIFY2(qAbs(later.blue() - 200) < 20 && qAbs(later.red() - 40) < 20, qPrintable(later.name()));
    // A book without cover shows the cloth of the no-cover picture, not an empty frame.
    QVERIFY(coverColour(17).alpha() == 255 && coverColour(17) != later);
}

// The 31 names have no folders behind them, as a stored list is shown without looking for the
// books. At fifteen to a page they make three pages, and row 30 is on page 30 / 15 + 1 = 3.
void tst_bookshelf::pagesAndKeypad()
{
    ShelfFixture books;
    QStringList names;
    for (int i = 0; i < 31; ++i)
        names << QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0'));
    books.writeInfo(QStringLiteral("BSMNormalMode"), ShelfRules::folderList(names));
    auto shelf = openShelf(books);
    shelf->showList();
    QVERIFY(QTest::qWaitForWindowExposed(shelf.get()));
    QCOMPARE(shelf->iconView()->currentRow(), 0);
    QCOMPARE(shelf->pageButton()->text(), QStringLiteral("1"));
    shelf->iconView()->setCurrentRow(30);
    shelf->updatePageNums();
    QCOMPARE(shelf->pageButton()->text(), QStringLiteral("3"));

    auto key = [&](const char *name) {
        QTest::mouseClick(shelf->keypad()->findChild<QPushButton *>(QLatin1String("btn_") + QLatin1String(name)),
                          Qt::LeftButton);
    };
    QTest::mouseClick(shelf->pageButton(), Qt::LeftButton);
    QVERIFY(shelf->keypad()->isVisible());
    // The first digit replaces the page number on the button instead of being added to it. Page 4
    // does not exist, so "ok" leaves the row alone and puts the real page back.
    key("4");
    QCOMPARE(shelf->pageButton()->text(), QStringLiteral("4"));
    key("ok");
    QCOMPARE(shelf->iconView()->currentRow(), 30);
    QCOMPARE(shelf->pageButton()->text(), QStringLiteral("3"));
    QVERIFY(!shelf->keypad()->isVisible());

    QTest::mouseClick(shelf->pageButton(), Qt::LeftButton);
    key("back");
    // A page number cannot begin with 0, so the key is ignored and the button still shows 3.
    key("0");
    QCOMPARE(shelf->pageButton()->text(), QStringLiteral("3"));
    key("2");
    QCOMPARE(shelf->pageButton()->text(), QStringLiteral("2"));
    key("ok");
    QCOMPARE(shelf->pageButton()->text(), QStringLiteral("2"));
    // The first book of page 2 is row (2 - 1) * 15.
    QCOMPARE(shelf->iconView()->currentRow(), 15);
    QCOMPARE(shelf->title()->text(), QStringLiteral("b15"));
}

// The view has five covers to a row and three rows to a page, and the column is kept. Next goes to
// the last row of the following page: from 7, column 2, to 25 + 2 = 27. Previous goes to the first
// row of the page before: from 28, column 3, to 3. A target outside the list is moved to the
// nearest end, as from 30 to 34 with 35 covers and from 4 to 0.
void tst_bookshelf::coverViewSteps_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("to");
    QTest::newRow("next from 3") << 40 << 3 << true << 28;
    QTest::newRow("next from 7") << 40 << 7 << true << 27;
    QTest::newRow("next from 12") << 40 << 12 << true << 27;
    QTest::newRow("next stops at the last") << 35 << 30 << true << 34;
    QTest::newRow("pre from 28") << 40 << 28 << false << 3;
    QTest::newRow("pre from 22") << 40 << 22 << false << 2;
    QTest::newRow("pre from 17") << 40 << 17 << false << 2;
    QTest::newRow("pre stops at the first") << 40 << 4 << false << 0;
}

void tst_bookshelf::coverViewSteps()
{
    QFETCH(int, count);
    QFETCH(int, from);
    QFETCH(bool, next);
    QFETCH(int, to);
    lQListWidget view;
    for (int i = 0; i < count; ++i)
        view.addItem(QString::number(i));
    view.setCurrentRow(from);
    QSignalSpy selected(&view, &lQListWidget::lSelectItem);
    if (next)
        emit view.lNext();
    else
        emit view.lPre();
    QCOMPARE(view.currentRow(), to);
    QVERIFY(!selected.isEmpty());
}

void tst_bookshelf::coverViewWheelAndPress()
{
    lQListWidget view;
    view.setViewMode(QListView::IconMode);
    view.setGridSize(QSize(176, 196));
    view.resize(900, 550);
    for (int i = 0; i < 6; ++i)
        view.addItem(QString::number(i));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The event goes to the viewport, where a scroll area receives its wheel events. The angle
    // delta alone is filled in, in eighths of a degree.
    auto wheel = [&](int delta) {
        const QPoint at = view.viewport()->rect().center();
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    view.setCurrentRow(2);
    wheel(120);
    wheel(-120);
    QCOMPARE(view.currentRow(), 2);
    // A turn of 180 moves one cover, not several, and at the last cover the row stays where it is.
    wheel(-180);
    QCOMPARE(view.currentRow(), 3);
    view.setCurrentRow(5);
    wheel(-180);
    QCOMPARE(view.currentRow(), 5);

    // A press on the current cover asks for it; a press on another only selects it.
    QSignalSpy open(&view, &lQListWidget::lGetSelectItem);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(view.item(1)).center());
    QCOMPARE(open.count(), 0);
    QCOMPARE(view.currentRow(), 1);
    // The click before made this cover the current one, so the second click on it counts as a
    // request to open.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(view.item(1)).center());
    QCOMPARE(open.count(), 1);
}

// The selection stays on the row and not on the book. B starts in row 2; after moving up it is in
// row 1 and row 2 holds A, so the title becomes A. After moving down, row 2 holds C.
void tst_bookshelf::upAndDown_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("current");
    QTest::newRow("up on B") << true << QStringList{"B", "A", "C"} << "A";
    QTest::newRow("down on B") << false << QStringList{"A", "C", "B"} << "C";
}

void tst_bookshelf::upAndDown()
{
    QFETCH(bool, up);
    QFETCH(QStringList, order);
    QFETCH(QString, current);
    ShelfFixture books;
    books.addBooks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    books.writeInfo(QStringLiteral("BSMNormalMode"), QStringLiteral("A*B*C*"));
    auto shelf = openShelf(books);
    toEditMode(*shelf);
    QCOMPARE(books.infoValue(QStringLiteral("bookshelfMode")), QStringLiteral("BSMEdtMode"));
    clickRowButton(*shelf, 2, up ? &MyItem::upButton : &MyItem::downButton);
    QCOMPARE(rowNames(*shelf), order);
    QCOMPARE(shelf->shownBooks(), order);
    QCOMPARE(shelf->editView()->currentRow(), 2);
    QCOMPARE(shelf->title()->text(), current);
    QCOMPARE(books.infoValue(QStringLiteral("list")), ShelfRules::savedList(order));
    // The moved book's new row acts on that book again.
    const int moved = order.indexOf(QStringLiteral("B")) + 1;
    QCOMPARE(shelf->editRow(moved)->bookName(), QStringLiteral("B"));

    // The head row never moves, whatever row a button names.
    shelf->praseBtnSignals(QStringLiteral("absent"), 2);
    QCOMPARE(rowNames(*shelf), order);

    // Back in the cover view the new order shows.
    QTest::mouseClick(shelf->findChild<QPushButton *>(QStringLiteral("iconBtn")), Qt::LeftButton);
    QCOMPARE(shelf->iconView()->item(0)->text(), order.at(0));
    QCOMPARE(books.infoValue(QStringLiteral("bookshelfMode")), QStringLiteral("BSMNormalMode"));
}

// The first book cannot go up and the last cannot go down, so with two books each row keeps one
// move button. After the swap the buttons have to follow the row and not the book that moved.
void tst_bookshelf::twoBooksShowOneMoveEach()
{
    ShelfFixture books;
    books.addBooks({QStringLiteral("A"), QStringLiteral("B")});
    books.writeInfo(QStringLiteral("BSMEdtMode"), QStringLiteral("A*B*"));
    auto shelf = openShelf(books);
    toEditMode(*shelf);
    QVERIFY(shelf->editRow(1)->upButton()->isHidden());
    QVERIFY(!shelf->editRow(1)->downButton()->isHidden());
    clickRowButton(*shelf, 2, &MyItem::upButton);
    QCOMPARE(rowNames(*shelf), (QStringList{"B", "A"}));
    for (int row : {1, 2}) {
        MyItem *item = shelf->editRow(row);
        // isHidden() reads the button's own flag, so the answer does not depend on whether the
        // rows around it are on screen.
        QCOMPARE(item->upButton()->isHidden(), row == 1);
        QCOMPARE(item->downButton()->isHidden(), row == 2);
        QVERIFY(!item->deleteButton()->isHidden());
    }
}

void tst_bookshelf::deleteAsksFirst()
{
    ShelfFixture books;
    books.addBooks({QStringLiteral("A"), QStringLiteral("B")});
    books.writeInfo(QStringLiteral("BSMNormalMode"), QStringLiteral("A*B*"));
    auto shelf = openShelf(books);
    toEditMode(*shelf);
    ScriptedPrompts prompts;
    // The answer is queued before the click because the click does not return until the prompt is
    // answered.
    prompts.queue(QDialog::Rejected);
    clickRowButton(*shelf, 1, &MyItem::deleteButton);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).title, QStringLiteral("警告"));
    QCOMPARE(prompts.asked().at(0).text, QStringLiteral("确定删除：A"));
    // Refusing the question, which names the book to be deleted, leaves both rows in place.
    QCOMPARE(rowNames(*shelf), (QStringList{"A", "B"}));

    prompts.queue(QDialog::Accepted);
    clickRowButton(*shelf, 1, &MyItem::deleteButton);
    QCOMPARE(rowNames(*shelf), QStringList{"B"});
    QCOMPARE(shelf->shelfBooks(), QStringList{"B"});
    QCOMPARE(books.infoValue(QStringLiteral("list")), QStringLiteral("*B*"));
    // Deleting takes the book off the list and out of the settings; its folder and file stay on
    // disk. The one book left has nowhere to move, so both its move buttons are hidden.
    QVERIFY(QFileInfo(books.dataPath() + QStringLiteral("/A/A.abk")).isFile());
    QVERIFY(shelf->editRow(1)->upButton()->isHidden());
    QVERIFY(shelf->editRow(1)->downButton()->isHidden());
}

void tst_bookshelf::addBook()
{
    ShelfFixture books;
    books.addBooks({QStringLiteral("A"), QStringLiteral("Bee"), QStringLiteral("C")});
    books.writeInfo(QStringLiteral("BSMNormalMode"), QStringLiteral("A*Bee*C*"));
    QDir().mkpath(books.root() + QStringLiteral("/elsewhere"));
    // The files are empty and lie outside the data folder, so these cases turn on the file's name
    // and existence and not on its contents.
    auto outside = [&](const QString &file) {
        const QString path = books.root() + QStringLiteral("/elsewhere/") + file;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    };
    auto shelf = openShelf(books);
    toEditMode(*shelf);
    ScriptedPrompts prompts;
    // Fetched once and clicked again after searches, so the head row and its button must survive
    // each refill of the list.
    QPushButton *add = shelf->editView()->itemWidget(shelf->editView()->item(0))->findChild<QPushButton *>();
    // Returns just the prompts raised by this click. Two mean the file dialog and a message after
    // it; one means the choice was dropped without a message.
    auto addFile = [&](const QString &path) {
        const int before = prompts.asked().size();
        prompts.queue(path);
        QTest::mouseClick(add, Qt::LeftButton);
        return prompts.asked().mid(before);
    };

    QList<PromptRequest> asked = addFile(outside(QStringLiteral("A.abk")));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).kind, PromptRequest::OpenFile);
    QCOMPARE(asked.at(0).title, QStringLiteral("添加书籍"));
    QCOMPARE(asked.at(0).text, books.dataPath());
    QCOMPARE(asked.at(1).text, QStringLiteral("此书已在书架上！"));

    QTest::keyClicks(shelf->searchBox(), QStringLiteral("Be"));
    QTest::mouseClick(shelf->findChild<QPushButton *>(QStringLiteral("searchBtn")), Qt::LeftButton);
    QCOMPARE(rowNames(*shelf), QStringList{"Bee"});
    asked = addFile(outside(QStringLiteral("C.abk")));
    // C is on the shelf but hidden by the search for "Be", so the message tells the user to clear
    // the search, unlike the plain one for a book in view.
    QCOMPARE(asked.at(1).text, QStringLiteral("C:已经在书架上，清除搜索条件以查看之！"));

    asked = addFile(outside(QStringLiteral("D.abk")));
    // D is added to the shelf but does not match the search, so the rows stay as they were and the
    // message says how to see it.
    QCOMPARE(asked.at(1).text, QStringLiteral("添加成功，清除搜索条件以查看！"));
    QCOMPARE(rowNames(*shelf), QStringList{"Bee"});

    asked = addFile(outside(QStringLiteral("Beetle.book.abk")));
    QCOMPARE(asked.at(1).text, QStringLiteral("添加成功！"));
    // The book name ends at the first dot, so "Beetle.book.abk" becomes Beetle. It matches "Be"
    // and appears at once.
    QCOMPARE(rowNames(*shelf), (QStringList{"Bee", "Beetle"}));
    // A row added by hand is 50 high, while one filled in by the search is 40.
    QCOMPARE(shelf->editView()->item(2)->sizeHint().height(), 50);
    QCOMPARE(shelf->editView()->item(1)->sizeHint().height(), 40);

    // A name that would not stay a plain part of "list" is not added; nor is a missing file.
    QCOMPARE(addFile(outside(QStringLiteral("star*name.abk"))).size(), 1);
    QCOMPARE(addFile(books.root() + QStringLiteral("/absent.abk")).size(), 1);
    QVERIFY(!shelf->shelfBooks().contains(QStringLiteral("star*name")));

    shelf->searchBox()->clear();
    // New books go to the end in the order they were added, including the one that was hidden
    // while the search was on.
    QCOMPARE(shelf->shownBooks(), (QStringList{"A", "Bee", "C", "D", "Beetle"}));
    QCOMPARE(books.infoValue(QStringLiteral("list")), QStringLiteral("*A*Bee*C*D*Beetle*"));
}

// A book opens on the second press in a row on the same line. A press on another line starts the
// count again, so 2, 1, 2 opens nothing and the next press on 2 does. The head row never opens,
// however often it is pressed.
void tst_bookshelf::twoPressesOpenARow()
{
    ShelfFixture books;
    books.addBooks({QStringLiteral("A"), QStringLiteral("B")});
    books.writeInfo(QStringLiteral("BSMNormalMode"), QStringLiteral("A*B*"));
    auto shelf = openShelf(books);
    toEditMode(*shelf);
    QListWidget *list = shelf->editView();
    auto press = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    press(0);
    press(0);
    QVERIFY(shelf->isVisible());
    QCOMPARE(shelf->title()->text(), QString());
    press(2);
    QCOMPARE(shelf->title()->text(), QStringLiteral("B"));
    press(1);
    press(2);
    QVERIFY(shelf->isVisible());
    press(2);
    QVERIFY(!shelf->isVisible());
    QVERIFY(shelf->reader()->isVisible());
    QCOMPARE(shelf->reader()->bookPath(), books.dataPath() + QStringLiteral("/B/B.abk"));
}

void tst_bookshelf::windowButtonsAndDrag()
{
    ShelfFixture books;
    auto shelf = openShelf(books);
    shelf->showList();
    QVERIFY(QTest::qWaitForWindowExposed(shelf.get()));
    ScriptedPrompts prompts;
    QTest::mouseClick(shelf->findChild<QPushButton *>(QStringLiteral("versionBtn")), Qt::LeftButton);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).title, QStringLiteral("关于"));
    QVERIFY(prompts.asked().at(0).text.contains(QStringLiteral("版　　本：v2.1\n发布时间：2012年9月17日")));

    // A drag keeps the cursor 20 pixels off the left, top and right edges and 60 off the bottom.
    shelf->move(100, 100);
    // The grip point decides the window's place: its corner is the cursor less (50, 20), so a
    // cursor at (500, 400) puts it at (450, 380).
    QTest::mousePress(shelf.get(), Qt::LeftButton, {}, QPoint(50, 20));
    // The middle four cursors each break one limit on the 1280 x 1024 screen, such as 1280 - 1261
    // = 19 on the right, and the window must stay at its last allowed place. The last cursor meets
    // the right and bottom limits exactly and is followed.
    const struct
    {
        QPoint cursor;
        QPoint corner;
    } moves[] = {{{500, 400}, {450, 380}}, {{19, 400}, {450, 380}}, {{500, 19}, {450, 380}},
                 {{1261, 400}, {450, 380}}, {{500, 965}, {450, 380}}, {{1260, 964}, {1210, 944}}};
    for (const auto &m : moves) {
        // The local position is worked out afresh for each event, since the window may have moved
        // after the one before. A move event names no button of its own; the held left button is
        // in the buttons state.
        QMouseEvent move(QEvent::MouseMove, shelf->mapFromGlobal(m.cursor), m.cursor, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shelf.get(), &move);
        QCOMPARE(shelf->pos(), m.corner);
    }
    QTest::mouseRelease(shelf.get(), Qt::LeftButton, {}, QPoint(50, 20));

    QSignalSpy closeAll(shelf->reader(), &readPen::closeAll);
    QTest::mouseClick(shelf->findChild<QPushButton *>(QStringLiteral("exitBtn")), Qt::LeftButton);
    // Closing the shelf is passed on through the reader's signal, so whoever listens to the reader
    // hears of it.
    QCOMPARE(closeAll.count(), 1);
    QVERIFY(!shelf->isVisible());
}

QString tst_bookshelf::useStandInKeyboard()
{
    // The time in the name gives a test its own log, so starts counted earlier and a ".stop" file
    // left behind do not carry over.
    const QString log = m_cwd.filePath(QStringLiteral("keyboard-%1.log").arg(QDateTime::currentMSecsSinceEpoch()));
    // Has to be set before the keyboard starts, because a process gets its copy of the environment
    // at that moment.
    qputenv("KOVA_STANDIN_KEYBOARD_LOG", log.toLocal8Bit());
    QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Programs/osk_xp"), QStringLiteral(KOVA_STANDIN_KEYBOARD));
    return log;
}

// The keyboard program writes one line for each start, so the newlines count the starts. A log
// that does not exist yet counts as none.
static int startsIn(const QString &log)
{
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

void tst_bookshelf::keyboardStartsOnceAndCloses()
{
    // Without an entry of its own the Windows keyboard path resolves to "onboard"; the entry
    // written next overrides that.
    QSettings(InstallSettings::filePath(), QSettings::IniFormat).remove(QStringLiteral("Programs/osk_xp"));
    QCOMPARE(ProgramLauncher::programFile(QStringLiteral("C:\\Windows\\system32\\osk_xp.exe")), QStringLiteral("onboard"));

    const QString log = useStandInKeyboard();
    ShelfFixture books;
    auto shelf = openShelf(books);
    shelf->showList();
    QVERIFY(QTest::qWaitForWindowExposed(shelf.get()));
    // Removes the delay between the press in the box and the start, so the test need not wait for
    // it.
    shelf->keyboardTimer()->setInterval(0);
    QTest::mouseClick(shelf->searchBox(), Qt::LeftButton);
    QTRY_COMPARE(startsIn(log), 1);
    QTRY_VERIFY(shelf->keyboard()->keyboardRunning());
    QTest::mouseClick(shelf->searchBox(), Qt::LeftButton);
    // The timer must have run out before the starts are counted; otherwise a second start could
    // still be on its way and the count of 1 would prove nothing.
    QTRY_VERIFY(!shelf->keyboardTimer()->isActive());
    QVERIFY(shelf->keyboard()->isRunning());
    QCOMPARE(startsIn(log), 1);
    QCOMPARE(ProcessEnder::running(QStringLiteral(KOVA_STANDIN_KEYBOARD)).size(), 1);

    // closeKeyboard() returns after the process has ended and the thread has finished, which is
    // why the checks below do not wait.
    shelf->keyboard()->closeKeyboard();
    QVERIFY(shelf->keyboard()->isFinished());
    QVERIFY(!shelf->keyboard()->keyboardRunning());
    QVERIFY(ProcessEnder::running(QStringLiteral(KOVA_STANDIN_KEYBOARD)).isEmpty());

    // Enter in the box closes it too, after a new start.
    QTest::mouseClick(shelf->searchBox(), Qt::LeftButton);
    // The same log is still in use, so the new start brings the count to 2.
    QTRY_COMPARE(startsIn(log), 2);
    QTest::keyClick(shelf->searchBox(), Qt::Key_Return);
    QVERIFY(shelf->keyboard()->isFinished());
}

// Here the keyboard ends by itself, as when the user closes it. The thread looks at the process at
// the set interval, 20 ms here, and has to finish without a call to closeKeyboard().
void tst_bookshelf::keyboardThatQuitsEndsTheThread()
{
    const QString log = useStandInKeyboard();
    KeyBoardThread keyboard;
    keyboard.setCheckInterval(20);
    keyboard.setProgramPath(QStringLiteral("C:\\Windows\\system32\\osk_xp.exe"));
    keyboard.startKeyboard();
    QTRY_COMPARE(startsIn(log), 1);
    QVERIFY(keyboard.isRunning());
    // The keyboard program leaves its loop once this file exists.
    QFile stop(log + QStringLiteral(".stop"));
    QVERIFY(stop.open(QIODevice::WriteOnly));
    stop.close();
    QTRY_VERIFY(keyboard.isFinished());
    QVERIFY(!keyboard.keyboardRunning());
}

void tst_bookshelf::keyboardThatCannotStart()
{
    QSettings(InstallSettings::filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("Programs/osk_xp"), m_cwd.filePath(QStringLiteral("no-such-keyboard")));
    KeyBoardThread keyboard;
    keyboard.setProgramPath(QStringLiteral("C:\\Windows\\system32\\osk_xp.exe"));
    keyboard.startKeyboard();
    // The thread must end by itself when the program is missing; wait() returns false if ten
    // seconds pass first.
    QVERIFY(keyboard.wait(10000));
    QVERIFY(!keyboard.keyboardRunning());
    // Closing with nothing running must return without trouble, as Enter in the search box may ask
    // for it at any time.
    keyboard.closeKeyboard();
}

QTEST_MAIN(tst_bookshelf)
#include "tst_bookshelf.moc"
