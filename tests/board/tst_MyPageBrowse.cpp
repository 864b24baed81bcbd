/*
 * Puts a real MyPageBrowse widget to work on PNG files in a temporary folder and compares three
 * views of its state: the paths it holds, the rows its QML list shows and the files left on disk.
 * The first two can differ, because SetModel() changes the held entries while the list waits for
 * updateModel(), the first show or a deletion. Two tests take the strip through clicks and
 * painting, and two more send it Leave and Enter events to follow its hide timer. Helpers write
 * the snapshots and reach into the QML scene.
 */
#include "board/MyPageBrowse.h"
#include "board/MyPageBrowseModel.h"
#include "tests/support/KovaTest.h"

#include <QQuickItem>
#include <QQuickWidget>
#include <QTemporaryDir>

// The page strip: its QML list, the snapshot bookkeeping and when it hides.
class tst_MyPageBrowse : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listLoadsAndShowsSnapshots();
    void clickOnThumbnailReportsPageAndHides();
    void setModel_data();
    void setModel();
    void deleteEntry_data();
    void deleteEntry();
    void clearKeepsFiles();
    void snapshotStillShownIsKept();
    void firstShowShowsTheEntriesHeld();
    void leaveStartsHideTimerOnlyWithPointerOutside_data();
    void leaveStartsHideTimerOnlyWithPointerOutside();
    void hideTimerHidesAndEnterStopsIt();

private:
    // Writes into m_dir, so it can be called only between init() and cleanup(). Calling it again
    // with the same name overwrites the earlier file.
    QString snapshot(const QString &name, const QColor &colour = Qt::gray) const;
    QStringList names(const QStringList &paths) const;
    static QQuickWidget *quickView(MyPageBrowse &strip);
    static QQuickItem *pageList(MyPageBrowse &strip);
    static int shownCount(MyPageBrowse &strip);

    // Qt Test calls init() and cleanup() around each data row as well as each plain test, so
    // s0.png of one row can't be mistaken for s0.png of the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_MyPageBrowse::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here makes Qt Test skip the test function, so no test runs with paths into a
    // folder that doesn't exist.
    QVERIFY(m_dir->isValid());
}

void tst_MyPageBrowse::cleanup()
{
    m_dir.reset();
}

QString tst_MyPageBrowse::snapshot(const QString &name, const QColor &colour) const
{
    // One flat colour means that a thumbnail scaled to a different size still gives this exact
    // colour away from its edges. PNG is lossless, so the pixel comparisons need no tolerance.
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = m_dir->filePath(name);
    image.save(path);
    return path;
}

QStringList tst_MyPageBrowse::names(const QStringList &paths) const
{
    // Keeps order and duplicates but drops the folder, whose random name the data tables can't
    // know in advance.
    QStringList result;
    for (const QString &path : paths)
        result << QFileInfo(path).fileName();
    return result;
}

QQuickWidget *tst_MyPageBrowse::quickView(MyPageBrowse &strip)
{
    return qobject_cast<QQuickWidget *>(strip.view());
}

QQuickItem *tst_MyPageBrowse::pageList(MyPageBrowse &strip)
{
    QQuickWidget *view = quickView(strip);
    // rootObject() is null when the QML failed to load, so each step is guarded and a broken scene
    // ends as a failed check, not a crash.
    QQuickItem *root = view ? view->rootObject() : nullptr;
    return root ? root->findChild<QQuickItem *>(QStringLiteral("pageList")) : nullptr;
}

int tst_MyPageBrowse::shownCount(MyPageBrowse &strip)
{
    QQuickItem *list = pageList(strip);
    // -1 tells a missing list from an empty one, which gives 0; a test expecting no rows therefore
    // still fails if the QML didn't load.
    return list ? list->property("count").toInt() : -1;
}

void tst_MyPageBrowse::listLoadsAndShowsSnapshots()
{
    MyPageBrowse strip;
    QVERIFY(quickView(strip));
    QCOMPARE(quickView(strip)->status(), QQuickWidget::Ready);
    QVERIFY(pageList(strip));
    QCOMPARE(strip.size(), QSize(492, 98));

    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < colours.size(); ++i)
        strip.SetModel(snapshot(QStringLiteral("currentpage.%1.101010.png").arg(i), colours[i]), i, 0);
    QCOMPARE(shownCount(strip), 0);   // shown only when the strip is refreshed
    strip.updateModel();
    QCOMPARE(shownCount(strip), 3);

    // Each snapshot file is drawn inside its frame, in page order.
    strip.show();
    // The pixels are worth reading only after the window has been exposed and the scene could be
    // rendered.
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QImage shot;
    // The comma expression grabs a new frame on every retry until the last thumbnail, sampled at x
    // = 2 * 96 + 43 = 235, shows blue. The loop below then reads that same frame at x = 43, 139
    // and 235.
    QTRY_VERIFY((shot = quickView(strip)->grabFramebuffer(), shot.pixelColor(2 * 96 + 43, 38) == colours[2]));
    for (int i = 0; i < colours.size(); ++i)
        QCOMPARE(shot.pixelColor(i * 96 + 43, 38), colours[i]);
}

void tst_MyPageBrowse::clickOnThumbnailReportsPageAndHides()
{
    MyPageBrowse strip;
    for (int i = 0; i < 4; ++i)
        strip.SetModel(snapshot(QStringLiteral("s%1.png").arg(i)), i, 0);
    strip.updateModel();
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // The delegates of a QML list view are children of its contentItem, not of the list itself, so
    // hit testing has to start there.
    QQuickItem *content = pageList(strip)->property("contentItem").value<QQuickItem *>();
    QVERIFY(content);
    // Delegates may appear some time after the window does. Clicking before one lies under x = 232
    // would hit nothing.
    QTRY_VERIFY(content->childAt(2 * 96 + 40, 30));

    QSignalSpy pages(&strip, &MyPageBrowse::sendPageNum);
    // The click goes to the embedded view, not to the strip around it. With cells 96 pixels wide,
    // x = 232 falls between 192 and 288, the third cell, so page 2 is expected.
    QTest::mouseClick(strip.view(), Qt::LeftButton, Qt::NoModifier, QPoint(2 * 96 + 40, 30));
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0).at(0).toInt(), 2);
    QVERIFY(!strip.isVisible());
}

void tst_MyPageBrowse::firstShowShowsTheEntriesHeld()
{
    // Pages snapped while the strip was never shown, then dropped and replaced.
    MyPageBrowse strip;
    // The count of 2 decides the third SetModel() call: two entries for two pages means that a
    // nonzero addState replaces s1.png with s2.png. Deleting entry 0 then leaves s2.png alone.
    strip.setPageCountSource([] { return 2; });
    strip.SetModel(snapshot(QStringLiteral("s0.png")), 0, 0);
    strip.SetModel(snapshot(QStringLiteral("s1.png")), 1, 0);
    strip.SetModel(snapshot(QStringLiteral("s2.png")), 1, 1);
    strip.mDelModel(0);
    // No updateModel() comes before this, so the row counted below proves that showing the strip
    // publishes the entries by itself.
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QCOMPARE(shownCount(strip), 1);
    QCOMPARE(names(strip.snapshotPaths()), QStringList{QStringLiteral("s2.png")});
}

void tst_MyPageBrowse::snapshotStillShownIsKept()
{
    // An opened board shows page 0; a new page snaps page 0 again within the same second
    // into the same file, then the new page's snapshot takes the pushed-aside entry.
    MyPageBrowse strip;
    // Captured by reference, so that raising it later changes what the strip sees on its next
    // call.
    int pages = 1;
    strip.setPageCountSource([&pages] { return pages; });
    const QString page0 = snapshot(QStringLiteral("currentpage.0.101010.png"));
    strip.SetModel(page0, 0, 0);
    // addState 0 inserts without looking for duplicates, so the strip now holds page0 twice.
    strip.SetModel(page0, 0, 0);
    pages = 2;
    const QString page1 = snapshot(QStringLiteral("currentpage.1.101010.png"));
    // Two entries for two pages: entry 1 is replaced. The path it drops is still held by entry 0,
    // which is why the file must survive.
    strip.SetModel(page1, 1, 3);
    QCOMPARE(strip.snapshotPaths(), (QStringList{page0, page1}));
    QVERIFY(QFile::exists(page0));

    // Deleting one of two entries sharing a file keeps the file for the other.
    strip.SetModel(page1, 1, 0);
    // The strip held page0, page1, page1. Removing the middle entry leaves one more user of
    // page1's file, and the second removal, being the last, takes the file with it.
    strip.mDelModel(1);
    QCOMPARE(strip.snapshotPaths(), (QStringList{page0, page1}));
    QVERIFY(QFile::exists(page1));
    strip.mDelModel(1);
    QVERIFY(!QFile::exists(page1));
}

void tst_MyPageBrowse::setModel_data()
{
    // The strip starts with `entries` snapshots s0.png, s1.png, …; "same" names the
    // snapshot already at the position.
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("position");
    // 0 inserts whatever the page count is. The nonzero values used here, 1 and 3, replace when
    // there are at least as many entries as pages, and insert otherwise.
    QTest::addColumn<int>("addState");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("expected");
    // Files that must be gone afterwards; the test requires every other file it made to exist, the
    // incoming one included.
    QTest::addColumn<QStringList>("deleted");

    QTest::newRow("addState 0 inserts in place")
        << 3 << 3 << 1 << 0 << "n.png" << QStringList{"s0.png", "n.png", "s1.png", "s2.png"} << QStringList{};
    QTest::newRow("as many entries as pages replaces and drops the old snapshot")
        << 3 << 3 << 1 << 1 << "n.png" << QStringList{"s0.png", "n.png", "s2.png"} << QStringList{"s1.png"};
    QTest::newRow("more entries than pages replaces")
        << 3 << 2 << 0 << 3 << "n.png" << QStringList{"n.png", "s1.png", "s2.png"} << QStringList{"s0.png"};
    QTest::newRow("fewer entries than pages inserts and deletes nothing")
        << 2 << 3 << 1 << 1 << "n.png" << QStringList{"s0.png", "n.png", "s1.png"} << QStringList{};
    // The dropped path and the new path are equal here, so deleting the old snapshot would destroy
    // the one just stored.
    QTest::newRow("same snapshot file again is kept")
        << 3 << 3 << 2 << 1 << "same" << QStringList{"s0.png", "s1.png", "s2.png"} << QStringList{};
    // Position 4 with one entry held: the new entry lands at index 1, without a gap.
    QTest::newRow("insert beyond the end appends")
        << 1 << 5 << 4 << 0 << "n.png" << QStringList{"s0.png", "n.png"} << QStringList{};
    QTest::newRow("fewer entries, beyond the end appends")
        << 1 << 5 << 3 << 1 << "n.png" << QStringList{"s0.png", "n.png"} << QStringList{};
    // Two entries for one page asks for a replacement, but position 7 has nothing to replace, so
    // the entry is appended and no file goes.
    QTest::newRow("replace beyond the end appends")
        << 2 << 1 << 7 << 1 << "n.png" << QStringList{"s0.png", "s1.png", "n.png"} << QStringList{};
    QTest::newRow("into an empty strip")
        << 0 << 1 << 0 << 1 << "n.png" << QStringList{"n.png"} << QStringList{};
    QTest::newRow("negative position changes nothing")
        << 2 << 2 << -1 << 1 << "n.png" << QStringList{"s0.png", "s1.png"} << QStringList{};
}

void tst_MyPageBrowse::setModel()
{
    QFETCH(int, entries);
    QFETCH(int, pages);
    QFETCH(int, position);
    QFETCH(int, addState);
    QFETCH(QString, newName);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, deleted);

    MyPageBrowse strip;
    strip.setPageCountSource([pages] { return pages; });
    QStringList made;
    // Filling with addState 0 ignores the page count, which lets a row start with more entries
    // than pages.
    for (int i = 0; i < entries; ++i) {
        made << snapshot(QStringLiteral("s%1.png").arg(i));
        strip.SetModel(made.last(), i, 0);
    }
    // A row using "same" needs a position below `entries`, because QList::at() requires a valid
    // index.
    const QString incoming = newName == QLatin1String("same") ? made.at(position) : snapshot(newName);

    strip.SetModel(incoming, position, addState);
    strip.updateModel();

    QCOMPARE(names(strip.snapshotPaths()), expected);
    QCOMPARE(shownCount(strip), expected.size());
    for (const QString &path : made + QStringList{incoming})
        QCOMPARE(QFile::exists(path), !deleted.contains(QFileInfo(path).fileName()));
}

void tst_MyPageBrowse::deleteEntry_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("middle") << 3 << 1 << QStringList{"s0.png", "s2.png"};
    QTest::newRow("last") << 3 << 2 << QStringList{"s0.png", "s1.png"};
    QTest::newRow("negative") << 3 << -1 << QStringList{"s0.png", "s1.png", "s2.png"};
    // Position 3 equals the size of the list, the first value that must be refused.
    QTest::newRow("one past the end") << 3 << 3 << QStringList{"s0.png", "s1.png", "s2.png"};
    QTest::newRow("far past the end") << 3 << 100 << QStringList{"s0.png", "s1.png", "s2.png"};
    QTest::newRow("empty strip") << 0 << 0 << QStringList{};
}

void tst_MyPageBrowse::deleteEntry()
{
    QFETCH(int, entries);
    QFETCH(int, position);
    QFETCH(QStringList, expected);

    MyPageBrowse strip;
    strip.view();   // shown once before: the view holds what was last published
    QStringList made;
    for (int i = 0; i < entries; ++i) {
        made << snapshot(QStringLiteral("s%1.png").arg(i));
        strip.SetModel(made.last(), i, 0);
    }
    // Adding entries alone doesn't reach the view, so a count of 3 after the deletion comes from
    // mDelModel() publishing.
    QCOMPARE(shownCount(strip), 0);

    strip.mDelModel(position);

    QCOMPARE(names(strip.snapshotPaths()), expected);
    QCOMPARE(shownCount(strip), expected.size());   // republished in every case
    for (const QString &path : made)
        QCOMPARE(QFile::exists(path), expected.contains(QFileInfo(path).fileName()));
}

void tst_MyPageBrowse::clearKeepsFiles()
{
    MyPageBrowse strip;
    const QString first = snapshot(QStringLiteral("s0.png"));
    strip.SetModel(first, 0, 0);
    strip.SetModel(snapshot(QStringLiteral("s1.png")), 1, 0);
    strip.updateModel();
    QCOMPARE(shownCount(strip), 2);

    strip.SetClearList();
    QVERIFY(strip.snapshotPaths().isEmpty());
    QCOMPARE(shownCount(strip), 0);
    // Clearing forgets the entries but leaves their files, unlike mDelModel(), which removes a
    // file no other entry uses.
    QVERIFY(QFile::exists(first));

    // The strip fills again from position 0 after a clear.
    strip.SetModel(first, 0, 1);
    // The entry just set used addState 1 with no page count source installed; on an empty strip it
    // is still added.
    strip.updateModel();
    QCOMPARE(names(strip.snapshotPaths()), QStringList{"s0.png"});
    QCOMPARE(shownCount(strip), 1);
}

void tst_MyPageBrowse::leaveStartsHideTimerOnlyWithPointerOutside_data()
{
    QTest::addColumn<int>("flag");   // -1 no action bar, 0 clear, 1 set
    QTest::addColumn<bool>("timerStarted");
    QTest::newRow("pointer over the action bar") << 0 << false;
    QTest::newRow("pointer outside the action bar") << 1 << true;
    QTest::newRow("no action bar") << -1 << true;
}

void tst_MyPageBrowse::leaveStartsHideTimerOnlyWithPointerOutside()
{
    QFETCH(int, flag);
    QFETCH(bool, timerStarted);

    MyPageBrowse strip;
    // With -1 no source is installed, and the strip must then behave as if the pointer were
    // outside.
    if (flag >= 0)
        strip.setPointerOutsideSource([flag] { return flag == 1; });
    strip.show();
    QTimer *timer = strip.findChild<QTimer *>(QStringLiteral("hideTimer"));
    QVERIFY(timer);
    // Showing the strip must not start the countdown; leaving it does.
    QVERIFY(!timer->isActive());

    QEvent leave(QEvent::Leave);
    // sendEvent() delivers before it returns, so the timer can be checked at once, without moving
    // a real pointer.
    QCoreApplication::sendEvent(&strip, &leave);
    QCOMPARE(timer->isActive(), timerStarted);
    if (timerStarted)
        QCOMPARE(timer->interval(), 1000);
    // Leaving starts the countdown and nothing more: the strip stays until the timer fires.
    QVERIFY(strip.isVisible());
}

void tst_MyPageBrowse::hideTimerHidesAndEnterStopsIt()
{
    MyPageBrowse strip;
    strip.setPointerOutsideSource([] { return true; });
    // Looked up before the first show, so the timer has to exist from construction on.
    QTimer *timer = strip.findChild<QTimer *>(QStringLiteral("hideTimer"));
    strip.show();

    QEvent leave(QEvent::Leave);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&strip, &leave);
    QVERIFY(timer->isActive());
    QCoreApplication::sendEvent(&strip, &enter);
    QVERIFY(!timer->isActive());

    // Even a delay of 0 fires from the event loop, not inside sendEvent(), hence the retrying
    // check below.
    strip.setHideDelay(0);
    QCoreApplication::sendEvent(&strip, &leave);
    QTRY_VERIFY(!strip.isVisible());
    // A timer left repeating would hide the strip again after a later show.
    QVERIFY(!timer->isActive());
}

// A class with Q_OBJECT defined in a source file needs its moc file included after the definition.
KOVA_TEST_MAIN(tst_MyPageBrowse)
#include "tst_MyPageBrowse.moc"
