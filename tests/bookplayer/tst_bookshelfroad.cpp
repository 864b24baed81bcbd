/*
 * Fills a data folder with three coloured books and one without a cover, builds the shelf window
 * on it and drives that window with clicks. A grab of the screen is compared with the cover
 * colours, then the edit list is opened and closed, and finally two clicks on one cover hand over
 * from the shelf to the reader. All steps share one shelf, so each starts from the state the step
 * before it left.
 */
#include "ShelfFixture.h"
#include "bookplayer/Book.h"
#include "bookplayer/VelbrookEntry.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/lQListWidget.h"
#include "bookplayer/readPen.h"
#include "tests/support/SaveShot.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// The shelf on a real display: its covers, its edit list, and a book opened by clicks
// on its cover.
class tst_bookshelfroad : public QObject
{
    Q_OBJECT
private slots:
    void opensABookFromItsCover();
};

void tst_bookshelfroad::opensABookFromItsCover()
{
    VelbrookEntry::prepare(*QCoreApplication::instance());
    ShelfFixture books;
    const QList<QColor> covers = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200)};
    const QStringList names = {QStringLiteral("Red fox"), QStringLiteral("Green meadow"), QStringLiteral("Blue sea")};
    for (int i = 0; i < names.size(); ++i)
        books.addBook(names.at(i), covers.at(i));
    books.addBook(QStringLiteral("No cover at all, and a long name"));
    books.writeInfo(QStringLiteral("BSMNormalMode"),
                    QStringLiteral("Red fox*Green meadow*Blue sea*No cover at all, and a long name*"));
    // Files named by a relative path land in this temporary folder while the test runs; the old
    // working directory is put back at the end.
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(cwd.path());

    Book shelf(books.dataPath());
    shelf.showList();
    QVERIFY(QTest::qWaitForWindowExposed(&shelf));
    lQListWidget *view = shelf.iconView();
    const QImage screen = grabScreenShot(shelf.frameGeometry(), QStringLiteral("bookshelf"));
    // The current cover is tinted as selected; the others show their own colours.
    for (int i = 1; i < covers.size(); ++i) {
        const QRect cover = view->visualItemRect(view->item(i));
        const QPoint inCover = view->viewport()->mapTo(&shelf, cover.topLeft() + QPoint(cover.width() / 2, 60));
        const QColor shown = screen.pixelColor(inCover);
        // Each channel may be off by up to 29, so the green cover (40, 160, 60) passes with a red
        // value from 11 to 69.
        QVERIFY2(qAbs(shown.red() - covers.at(i).red()) < 30 && qAbs(shown.green() - covers.at(i).green()) < 30
                     && qAbs(shown.blue() - covers.at(i).blue()) < 30,
                 qPrintable(shown.name()));
    }

    QTest::mouseClick(shelf.findChild<QPushButton *>(QStringLiteral("tabularBtn")), Qt::LeftButton);
    QVERIFY(shelf.editView()->isVisible());
    grabScreenShot(shelf.frameGeometry(), QStringLiteral("bookshelf-edit"));
    QTest::mouseClick(shelf.findChild<QPushButton *>(QStringLiteral("iconBtn")), Qt::LeftButton);
    QVERIFY(!shelf.editView()->isVisible());

    // The first press selects the second cover, the second opens it.
    const QPoint second = view->visualItemRect(view->item(1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(shelf.title()->text(), QStringLiteral("Green meadow"));
    QVERIFY(shelf.isVisible());
    // The same point is clicked again, which relies on the first click leaving the covers where
    // they were.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    QVERIFY(QTest::qWaitForWindowExposed(shelf.reader()));
    QVERIFY(!shelf.isVisible());
    QCOMPARE(shelf.reader()->bookPath(), books.dataPath() + QStringLiteral("/Green meadow/Green meadow.abk"));
    QDir::setCurrent(previous);
}

QTEST_MAIN(tst_bookshelfroad)
#include "tst_bookshelfroad.moc"
