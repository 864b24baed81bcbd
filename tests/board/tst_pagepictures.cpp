/*
 * Checks how the pictures of pages are written, replaced, reported and deleted on disk, and how
 * converted office pages are fitted to the screen. Pictures are written by a saver thread, which
 * the tests feed directly or by changing pages; they wait for it, or destroy the saver, before
 * they look at the files. The import tests put ready-made pictures into the tmp folder and call
 * the import themselves, so the converter programs are not needed. Solid colours and lossless
 * formats let a few pixels stand for a whole picture. The screen size is global, and the Word page
 * tests set it before they import.
 */
#include "board/BoardFile.h"
#include "board/MyPageBrowse.h"
#include "board/SavePixmapThreah.h"
#include "tests/board/PageBoard.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"

#include <QPainter>

#include <memory>

namespace {

// The spaces are there for reading and are taken out before decoding. Non-empty text gives a
// non-null array, which matters in noteDocumentPath, where a null array means that no note file is
// written.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// RGB32 has no alpha, so a colour saved as PNG or BMP reads back exactly and can be compared with
// pixelColor.
QImage solid(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A probe that shows on the page: its box filled green.
class PaintedProbe : public TableProbe
{
public:
    // bottomRight of a QRect is inclusive: a box of 32 x 24 at the origin is passed on as (0, 0)
    // and (31, 23).
    explicit PaintedProbe(const QRect &box) : TableProbe(400) { setBox(box.topLeft(), box.bottomRight()); }
    // Fills the box shifted by dx and dy, so a picture that includes the items is green there and
    // one without them keeps the background's colour.
    void paint(QPainter *painter, int dx, int dy) override
    {
        painter->fillRect(box().translated(dx, dy), Qt::green);
    }
};

} // namespace

// The pictures of the pages, the thread that saves them and the import of office pages.
class tst_pagepictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void saverKeepsEveryPicture();
    void saverGoesOnAfterAFailure();
    void pictureFileIsReplacedWhole();
    void pagePicturesAndSnapshots();
    void unwrittenPicturesAreReported();
    void deletedPageLosesItsPictures();
    void fittedOfficePageSize_data();
    void fittedOfficePageSize();
    void importWordPages_data();
    void importWordPages();
    void importStopsAtAGap();
    void importPowerPointPages_data();
    void importPowerPointPages();
    void noteDocumentPath_data();
    void noteDocumentPath();
};

// Runs once before the first test, as cleanupTestCase does after the last, so the tests in between
// share what joinAllProbes sets up.
void tst_pagepictures::initTestCase()
{
    joinAllProbes();
}

void tst_pagepictures::cleanupTestCase()
{
    leaveAllProbes();
}

void tst_pagepictures::saverKeepsEveryPicture()
{
    TestAppDir dir;
    // Held by pointer so that the test can destroy the saver before its end and look at the files
    // it leaves.
    auto saver = std::make_unique<SavePixmapThreah>();
    auto path = [&](int i) { return dir.file(QStringLiteral("p%1.png").arg(i)); };
    // Gives a different colour for each index, so a picture saved under another's name is noticed.
    // The largest index used, 80, gives (240, 15, 7), still within 0 to 255.
    auto colour = [](int i) { return QColor(i * 3, 255 - i * 3, 7); };

    // A picture taken from a pixmap that is painted over at once keeps what it showed.
    QPixmap board(8, 8);
    board.fill(colour(0));
    // The image is taken before the black fill, so the file must show colour(0), which is (0, 255,
    // 7), however late the thread writes it.
    QVERIFY(saver->enqueue(board.toImage(), path(0)));
    board.fill(Qt::black);
    for (int i = 1; i < 60; ++i)
        QVERIFY(saver->enqueue(solid(8, 8, colour(i)), path(i)));
    QVERIFY(saver->waitForIdle(60000));
    QCOMPARE(saver->pendingCount(), 0);
    for (int i = 0; i < 60; ++i)
        QCOMPARE(QImage(path(i)).pixelColor(3, 3), colour(i));

    // The idle worker wakes for the next picture.
    QVERIFY(saver->enqueue(solid(8, 8, Qt::blue), path(60)));
    QVERIFY(saver->waitUntilSaved(path(60), 60000));
    QVERIFY(!saver->isPending(path(60)));
    QCOMPARE(QImage(path(60)).pixelColor(0, 0), QColor(Qt::blue));

    // Pictures still queued when the saver goes are saved, not dropped.
    for (int i = 61; i < 81; ++i)
        QVERIFY(saver->enqueue(solid(8, 8, colour(i)), path(i)));
    // The destructor has to finish the queue before it returns, as the files are read right
    // afterwards without a wait.
    saver.reset();
    for (int i = 61; i < 81; ++i)
        QCOMPARE(QImage(path(i)).pixelColor(3, 3), colour(i));
}

// Tells two kinds of failure apart. A null image is refused by enqueue itself. A picture for a
// missing folder is accepted, fails later on the thread and ends up in failedPaths, and the
// picture queued behind it must still be written.
void tst_pagepictures::saverGoesOnAfterAFailure()
{
    TestAppDir dir;
    SavePixmapThreah saver;
    QVERIFY(!saver.enqueue(QImage(), dir.file(QStringLiteral("null.png"))));
    const QString lost = dir.file(QStringLiteral("missing/lost.png"));
    QVERIFY(saver.enqueue(solid(4, 4, Qt::red), lost));
    QVERIFY(saver.enqueue(solid(4, 4, Qt::red), dir.file(QStringLiteral("kept.png"))));
    QVERIFY(saver.waitForIdle(60000));
    QCOMPARE(saver.failedPaths(), QStringList{lost});
    QVERIFY(dir.exists(QStringLiteral("kept.png")));
    QVERIFY(!dir.exists(QStringLiteral("null.png")));
}

// A failed save must leave the old file as it was, byte for byte. The unknown format name makes
// the save fail although the folder can be written to.
void tst_pagepictures::pictureFileIsReplacedWhole()
{
    TestAppDir dir;
    QVERIFY(dir.write(QStringLiteral("pics/view.png"), "old picture"));
    const QString path = dir.file(QStringLiteral("pics/view.png"));
    QVERIFY(!savePictureFile(solid(4, 4, Qt::red), path, "no-such-format"));
    QCOMPARE(dir.read(QStringLiteral("pics/view.png")), QByteArray("old picture"));
    // Hidden files are listed too, so a temporary file left over from the failed save would show
    // up here.
    QCOMPARE(QDir(dir.file(QStringLiteral("pics"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("view.png")});
    QVERIFY(savePictureFile(solid(4, 4, Qt::red), path));
    QCOMPARE(QImage(path).pixelColor(1, 1), QColor(Qt::red));
}

// Follows two pages through the files written for them. Leaving the edited page gives a background
// without the items, a view with them, a thumbnail and a snapshot; the empty page gets snapshots
// but neither background nor view.
void tst_pagepictures::pagePicturesAndSnapshots()
{
    PageBoard b;
    MyPageBrowse strip;
    b.mgr.setPageStrip(&strip);
    // A fixed clock makes the snapshot names predictable: page 0 at 10:20:30 becomes
    // currentpage.0.102030.png.
    b.mgr.setTimeSource([] { return QTime(10, 20, 30); });
    QPixmap red(PageBoard::Width, PageBoard::Height);
    red.fill(Qt::red);
    // Two colours tell the sources apart: red is the background picture, yellow the page colour
    // that shows on a page without one.
    b.canvas.setBackground(red, false);
    b.canvas.setPageColour(Qt::yellow);

    auto item = std::make_unique<PaintedProbe>(QRect(0, 0, 32, 24));
    // The canvas gets the bare pointer first, since item is empty once it has been moved into the
    // store on the next line.
    b.canvas.addItem(item.get());
    b.history.record(0, b.store.addItem(std::move(item)), Work::ItemDrawn, false);
    QVERIFY(!b.mgr.hasBackgroundPicture());

    // Leaving page 0 for a new page.
    QVERIFY(b.mgr.newPage(1));
    QVERIFY(b.mgr.waitForPictures(60000));
    const QString snap0 = b.tmpFile(QStringLiteral("currentpage.0.102030.png"));
    QCOMPARE(strip.snapshotPaths(), QStringList{snap0});
    const QImage background(b.tmpFile(QStringLiteral("background0.png")));
    QCOMPARE(background.size(), QSize(PageBoard::Width, PageBoard::Height));
    QCOMPARE(background.pixelColor(5, 5), QColor(Qt::red));   // the items are not in it
    const QImage view(b.tmpFile(QStringLiteral("backgroundView0.png")));
    QCOMPARE(view.size(), QSize(PageBoard::Width, PageBoard::Height));
    // (5, 5) lies inside the 32 x 24 box and (50, 40) outside it, so green and then red shows the
    // item drawn over the background.
    QCOMPARE(view.pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(view.pixelColor(50, 40), QColor(Qt::red));
    for (const QString &name : {QStringLiteral(".0.png"), QStringLiteral("currentpage.0.102030.png")}) {
        const QImage small(b.tmpFile(name));
        QCOMPARE(small.size(), QSize(100, 100));
        QCOMPARE(small.pixelColor(10, 10), QColor(Qt::green));
        QCOMPARE(small.pixelColor(90, 90), QColor(Qt::red));
    }
    QVERIFY(b.mgr.hasBackgroundPicture());

    // The board window snaps the new page: its background, as it has no edits.
    b.mgr.snapshot(3);
    QVERIFY(b.mgr.waitForPictures(60000));
    const QString snap1 = b.tmpFile(QStringLiteral("currentpage.1.102030.png"));
    QCOMPARE(strip.snapshotPaths(), (QStringList{snap0, snap1}));
    QCOMPARE(QImage(snap1).pixelColor(10, 10), QColor(Qt::red));

    // Leaving the empty page: within the same second its snapshot overwrites the last
    // one, and it gets no background picture.
    QVERIFY(b.mgr.switchPage(0));
    QVERIFY(b.mgr.waitForPictures(60000));
    // The same page and second give the same file name, so the strip keeps two entries and does
    // not gain a third.
    QCOMPARE(strip.snapshotPaths(), (QStringList{snap0, snap1}));
    QVERIFY(QFile::exists(snap1));
    QVERIFY(!QFile::exists(b.tmpFile(QStringLiteral("background1.png"))));
    QVERIFY(!QFile::exists(b.tmpFile(QStringLiteral("backgroundView1.png"))));
    QCOMPARE(b.canvas.background().toImage().pixelColor(5, 5), QColor(Qt::red));

    // Back on the empty page it shows the page colour.
    QVERIFY(b.mgr.switchPage(1));
    // This page showed red in its first snapshot. No background file was written when it was left
    // empty, so the red does not come back.
    QCOMPARE(b.canvas.background().toImage().pixelColor(5, 5), QColor(Qt::yellow));
    QCOMPARE(b.tmpFiles(QStringLiteral("currentpage.*")),
             (QStringList{QStringLiteral("currentpage.0.102030.png"),
                          QStringLiteral("currentpage.1.102030.png")}));

    // A later time of day names a new snapshot, which replaces the old one in the strip.
    b.mgr.setTimeSource([] { return QTime(10, 20, 31); });
    // One second later the name ends in 102031. The entry keeps its place after page 0's, and the
    // file of the older snapshot is deleted as well.
    b.mgr.snapshot(1);
    QVERIFY(b.mgr.waitForPictures(60000));
    const QString later = b.tmpFile(QStringLiteral("currentpage.1.102031.png"));
    QCOMPARE(strip.snapshotPaths(), (QStringList{snap0, later}));
    QVERIFY(QFile::exists(later));
    QVERIFY(!QFile::exists(snap1));
}

// Failed writes must not stop a page change: newPage still succeeds, and one message names the
// files that could not be written.
void tst_pagepictures::unwrittenPicturesAreReported()
{
    PageBoard b;
    ScriptedPrompts prompts;
    MyPageBrowse strip;
    b.mgr.setPageStrip(&strip);
    b.mgr.setTimeSource([] { return QTime(10, 20, 30); });
    b.mgr.setSnapshotPause(60000);
    QPixmap red(PageBoard::Width, PageBoard::Height);
    red.fill(Qt::red);
    b.canvas.setBackground(red, false);
    b.draw(QStringLiteral("a"));
    // A folder in the way fails the write as a full disk does: the temporary file never
    // replaces anything.
    for (const QString &name : {QStringLiteral("backgroundView0.png"), QStringLiteral("currentpage.0.102030.png")})
        QVERIFY(QDir().mkpath(b.tmpFile(name)));

    QVERIFY(b.mgr.newPage(1));
    QVERIFY(b.mgr.waitForPictures(60000));
    // The strip keeps no entry for a snapshot that is not on disk.
    QCOMPARE(strip.snapshotPaths(), QStringList());
    QStringList reported;
    for (const PromptRequest &r : prompts.asked())
        reported << r.text;
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported.first().contains(QStringLiteral("backgroundView0.png"))
                 && reported.first().contains(QStringLiteral("currentpage.0.102030.png")),
             qPrintable(reported.first()));
    // Once reported, the paths are off the saver's list, so the same failure is not reported
    // again.
    QCOMPARE(b.mgr.pictureSaver()->failedPaths(), QStringList());

    // A picture that fails later is reported from the event loop, once.
    for (int i = 0; i < 2; ++i)
        b.mgr.pictureSaver()->enqueue(solid(4, 4, Qt::red), b.tmpFile(QStringLiteral("backgroundView0.png")));
    QVERIFY(b.mgr.pictureSaver()->waitForIdle(60000));
    // QTRY_COMPARE runs the event loop while it waits, which the report needs. Both pictures went
    // to the same blocked path, so the count rises from 1 to 2 and not to 3.
    QTRY_COMPARE(prompts.asked().size(), 2);
    // Gives a second report time to turn up before the count is checked again.
    QTest::qWait(20);
    QCOMPARE(prompts.asked().size(), 2);
    // The folder in the way is still a folder: the failed writes have not removed it.
    QVERIFY(QFileInfo(b.tmpFile(QStringLiteral("backgroundView0.png"))).isDir());
}

void tst_pagepictures::deletedPageLosesItsPictures()
{
    PageBoard b;
    b.mgr.setTimeSource([] { return QTime(8, 0, 0); });
    QPixmap red(PageBoard::Width, PageBoard::Height);
    red.fill(Qt::red);
    b.canvas.setBackground(red, false);
    b.draw(QStringLiteral("a"));
    QVERIFY(b.mgr.newPage(1));
    QVERIFY(b.mgr.waitForPictures(60000));
    QCOMPARE(b.tmpFiles(QStringLiteral("*.png")),
             (QStringList{QStringLiteral(".0.png"), QStringLiteral("background0.png"),
                          QStringLiteral("backgroundView0.png"),
                          QStringLiteral("currentpage.0.080000.png")}));

    b.mgr.deletePage(0);
    // The thumbnail and the background picture are gone without a wait for the saver, while the
    // view and the snapshot are still in the folder.
    QCOMPARE(b.tmpFiles(QStringLiteral("*.png")),
             (QStringList{QStringLiteral("backgroundView0.png"),
                          QStringLiteral("currentpage.0.080000.png")}));
}

// The screen is 200 x 150 here. A page no larger than that keeps its size. A larger one shrinks in
// proportion to a width of 200 - 20 = 180 or a height of 150 - 20 = 130, depending on its shape.
// For 240 x 100 the width decides: 100 * 180 / 240 = 75.
void tst_pagepictures::fittedOfficePageSize_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSizeF>("fitted");
    QTest::newRow("fits") << QSizeF(50, 40) << QSizeF(50, 40);
    QTest::newRow("screen size") << QSizeF(200, 150) << QSizeF(200, 150);
    QTest::newRow("wider") << QSizeF(240, 100) << QSizeF(180, 75);
    QTest::newRow("higher") << QSizeF(100, 300) << QSizeF(100.0 * 130 / 300, 130);
    QTest::newRow("both, wide page") << QSizeF(400, 200) << QSizeF(180, 90);
    QTest::newRow("both, tall page") << QSizeF(300, 600) << QSizeF(65, 130);
    // With the screen's own proportions the width decides: 300 * 180 / 400 = 135. The height then
    // passes 130 but stays within the screen's 150.
    QTest::newRow("both, screen proportions") << QSizeF(400, 300) << QSizeF(180, 135);
}

void tst_pagepictures::fittedOfficePageSize()
{
    QFETCH(QSizeF, page);
    QFETCH(QSizeF, fitted);
    // The leading :: is needed, as the test method of the same name would otherwise hide the
    // function under test.
    QCOMPARE(::fittedOfficePageSize(page, QSizeF(200, 150)), fitted);
}

// The sizes are those of fittedOfficePageSize_data, now with a position: the fitted page is
// centred and fractions are dropped. 240 x 100 becomes 180 x 75, so left is (200 - 180) / 2 = 10
// and top is (150 - 75) / 2 = 37.5, taken as 37.
void tst_pagepictures::importWordPages_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("drawn");   // where the page lands on the 200 x 150 screen

    QTest::newRow("screen size") << QSize(200, 150) << QRect(0, 0, 200, 150);
    QTest::newRow("small") << QSize(50, 40) << QRect(75, 55, 50, 40);
    QTest::newRow("40 wider") << QSize(240, 100) << QRect(10, 37, 180, 75);
    QTest::newRow("higher") << QSize(100, 300) << QRect(78, 10, 43, 130);
    QTest::newRow("both, wide page") << QSize(400, 200) << QRect(10, 30, 180, 90);
    QTest::newRow("both, tall page") << QSize(300, 600) << QRect(67, 10, 65, 130);
}

void tst_pagepictures::importWordPages()
{
    QFETCH(QSize, page);
    QFETCH(QRect, drawn);

    TestAppDir dir;
    // The import fits pages to these globals, so they have to be set before it runs.
    ScreenWidth = 200;
    ScreenHeight = 150;
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("tmp"))));
    QVERIFY(solid(page.width(), page.height(), Qt::blue).save(dir.file(QStringLiteral("tmp/background0.bmp")), "BMP"));

    // The import looks in tmp under the folder given here, so WorkDirPath must already be the
    // folder of dir, where the bitmap was saved.
    BoardFile board(nullptr, WorkDirPath);
    board.setOfficeSuffix(QStringLiteral("docx"));
    QCOMPARE(board.importOfficePages(0), 1);
    QVERIFY(!dir.exists(QStringLiteral("tmp/background0.bmp")));
    const QImage result(dir.file(QStringLiteral("tmp/background0.png")));
    QCOMPARE(result.size(), QSize(200, 150));
    const QColor blue(Qt::blue);
    const QColor white(Qt::white);
    // Two opposite corners and the pixels just outside them pin down the rectangle. right() and
    // bottom() are inclusive: left 75 and width 50 give right 124, so column 125 must be white.
    QCOMPARE(result.pixelColor(drawn.topLeft()), blue);
    QCOMPARE(result.pixelColor(drawn.bottomRight()), blue);
    // A page that reaches the edge of the screen has no pixel beyond it to look at, hence these
    // guards.
    if (drawn.left() > 0)
        QCOMPARE(result.pixelColor(drawn.left() - 1, drawn.top()), white);
    if (drawn.right() < 199)
        QCOMPARE(result.pixelColor(drawn.right() + 1, drawn.bottom()), white);
    if (drawn.top() > 0)
        QCOMPARE(result.pixelColor(drawn.left(), drawn.top() - 1), white);
    if (drawn.bottom() < 149)
        QCOMPARE(result.pixelColor(drawn.right(), drawn.bottom() + 1), white);
    QCOMPARE(QImage(dir.file(QStringLiteral("tmp/.0.png"))).size(), QSize(100, 100));
}

// The import walks up the page numbers and ends at the first one missing. With 0, 1 and 3 present
// it returns 2 and leaves background3.bmp as it is.
void tst_pagepictures::importStopsAtAGap()
{
    TestAppDir dir;
    ScreenWidth = 40;
    ScreenHeight = 30;
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("tmp"))));
    for (int n : {0, 1, 3})
        QVERIFY(solid(20, 20, Qt::blue).save(dir.file(QStringLiteral("tmp/background%1.bmp").arg(n)), "BMP"));

    BoardFile board(nullptr, WorkDirPath);
    board.setOfficeSuffix(QStringLiteral("doc"));
    QCOMPARE(board.importOfficePages(0), 2);
    // The thumbnails' names begin with a dot, so they are listed only with QDir::Hidden, and they
    // sort before the rest.
    const QStringList files = QDir(dir.file(QStringLiteral("tmp")))
                                  .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files, (QStringList{QStringLiteral(".0.png"), QStringLiteral(".1.png"),
                                 QStringLiteral("background0.png"), QStringLiteral("background1.png"),
                                 QStringLiteral("background3.bmp")}));
    // From the page after the gap on, the rest imports.
    QCOMPARE(board.importOfficePages(3), 1);
}

// count is what the import must return. Starting at page 1 leaves pages 1 and 2 of the three, so
// 2. The last two rows expect 0 although the pictures are there, as their suffix is not that of a
// presentation.
void tst_pagepictures::importPowerPointPages_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("ppt") << "ppt" << 0 << 3;
    QTest::newRow("pptx") << "pptx" << 0 << 3;
    QTest::newRow("pps from page 1") << "pps" << 1 << 2;
    QTest::newRow("pot") << "pot" << 0 << 3;
    QTest::newRow("no document") << "" << 0 << 0;
    QTest::newRow("other suffix") << "xls" << 0 << 0;
}

void tst_pagepictures::importPowerPointPages()
{
    QFETCH(QString, suffix);
    QFETCH(int, first);
    QFETCH(int, count);

    TestAppDir dir;
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("tmp"))));
    for (int n = 0; n < 3; ++n)
        QVERIFY(solid(160, 120, Qt::darkCyan).save(dir.file(QStringLiteral("tmp/background%1.png").arg(n)), "PNG"));

    BoardFile board(nullptr, WorkDirPath);
    board.setOfficeSuffix(suffix);
    QCOMPARE(board.importOfficePages(first), count);
    for (int n = 0; n < 3; ++n) {
        const QImage thumbnail(dir.file(QStringLiteral("tmp/.%1.png").arg(n)));
        // The test on count is needed for the rows that import nothing: first is 0 there, yet no
        // thumbnail may appear.
        const bool made = count > 0 && n >= first;
        QCOMPARE(!thumbnail.isNull(), made);
        if (made) {
            QCOMPARE(thumbnail.size(), QSize(100, 100));
            QCOMPARE(thumbnail.pixelColor(50, 50), QColor(Qt::darkCyan));
        }
        // Unlike Word pages, these pictures are not fitted to the screen: they keep their 160 x
        // 120 whether or not they were imported.
        QCOMPARE(QImage(dir.file(QStringLiteral("tmp/background%1.png").arg(n))).size(), QSize(160, 120));
    }
}

// The suffix stored in a note, put in place of the note's own, gives the document's path. A note
// that is missing, cut short or holds an unusable suffix gives an empty path.
void tst_pagepictures::noteDocumentPath_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QByteArray>("bytes");   // null: no file
    QTest::addColumn<QString>("document");

    QTest::newRow("ppt") << "lesson.wbm" << hex("00008889 0400 00000006 0070 0070 0074") << "lesson.ppt";
    // The dot in the folder name must survive, as just the file's suffix is replaced. Bytes that
    // follow the stored suffix are ignored.
    QTest::newRow("docx, dotted folder") << "a.b/lesson.wbm"
                                         << hex("00008889 0400 00000008 0064 006f 0063 0078 ffff")
                                         << "a.b/lesson.docx";
    QTest::newRow("header not checked") << "x.wbm" << hex("00000000 0000 00000004 0070 0070") << "x.pp";
    QTest::newRow("null suffix") << "lesson.wbm" << hex("00008889 0400 ffffffff") << "";
    QTest::newRow("longer than the file") << "lesson.wbm" << hex("00008889 0400 00000064 0070") << "";
    // The suffix is stored as two-byte characters, so a length of 3 bytes cannot be a whole number
    // of them.
    QTest::newRow("odd length") << "lesson.wbm" << hex("00008889 0400 00000003 0070 00") << "";
    QTest::newRow("climbing suffix") << "lesson.wbm"
                                     << hex("00008889 0400 0000000a 002f 002e 002e 002f 0078") << "";
    QTest::newRow("short header") << "lesson.wbm" << hex("000088") << "";
    QTest::newRow("no note file") << "lesson.wbm" << QByteArray() << "";
}

// The document itself is not created here, so its path has to come from the note alone, whether or
// not the document exists.
void tst_pagepictures::noteDocumentPath()
{
    QFETCH(QString, note);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, document);

    TestAppDir dir;
    if (!bytes.isNull())
        QVERIFY(dir.write(note, bytes));
    BoardFile board(nullptr, WorkDirPath);
    QCOMPARE(board.noteDocumentPath(dir.file(note)),
             document.isEmpty() ? QString() : dir.file(document));
}

KOVA_TEST_MAIN(tst_pagepictures)
#include "tst_pagepictures.moc"
