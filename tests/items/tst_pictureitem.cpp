/*
 * Builds picture items from files written to a temporary source folder and reads the results back
 * as boxes, page folder copies, record bytes and drawn pixels. init() gives each test a new
 * application folder and fixes the screen size that limits resizing, so numbered file names and
 * size limits start from the same state. The record tests spell out only the picture's own fields
 * by hand and append the base part taken from a live item. A slot whose name ends in _data
 * supplies the rows for the test slot named before it.
 */
#include "items/PageFolderFiles.h"
#include "items/ezPaint_image.h"
#include "main/ProgramGlobals.h"
#include "tests/items/MediaItemKit.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFileInfo>

// The picture item: its copy in the page folder, its box, its record, its resizing
// limits and its opacity.
class tst_pictureitem : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertedPictureTakesItsBoxAndACopy();
    void copiesNeverOverwriteAndSnapshotsAreNamed();
    void aPictureItsFormatCannotWriteIsCopiedOrReported();
    void recordBytes_data();
    void recordBytes();
    void readingTakesThePageFolderCopyAndRefusesOtherNames_data();
    void readingTakesThePageFolderCopyAndRefusesOtherNames();
    void oversizedPicturesAreNotDecoded();
    void cornerResizeRefusesUnder21Pixels();
    void proportionalResizeKeepsWithinLimits_data();
    void proportionalResizeKeepsWithinLimits();
    void opacityDrawsAtItsAlpha_data();
    void opacityDrawsAtItsAlpha();
    void creationRecordRestoresPositionHalvesAndOpacity();

private:
    // Owns the temporary application folder. Replacing it for each test keeps the numbered copies
    // of one test from shifting the names the next one expects.
    std::unique_ptr<TestAppDir> m_dir;
    QString source(const QString &name) const { return m_dir->file(QStringLiteral("src/") + name); }
    QString tmp(const QString &name) const { return WorkDirPath + QStringLiteral("tmp/") + name; }
};

// Qt Test runs this before each test function and each data row. The width of 1024 matters to the
// proportional resize row that reaches exactly that size.
void tst_pictureitem::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(QDir().mkpath(m_dir->file(QStringLiteral("src"))));
    QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("tmp")));
    ScreenWidth = 1024;
    ScreenHeight = 768;
}

void tst_pictureitem::cleanup()
{
    m_dir.reset();
}

void tst_pictureitem::insertedPictureTakesItsBoxAndACopy()
{
    QVERIFY(writePicture(source(QStringLiteral("a.png")), 200, 100));
    ezPaint_image item(source(QStringLiteral("a.png")), 50, 60);
    QCOMPARE(item.typeCode(), 420);
    QCOMPARE(item.topLeft(), QPoint(50, 60));
    // The corners are position plus size, 50 + 200 and 60 + 100, not the inclusive last pixel of a
    // QRect, which would be 249 and 159.
    QCOMPARE(item.bottomRight(), QPoint(250, 160));
    QCOMPARE(item.rotationCentre(), QPoint(150, 110));
    QCOMPARE(item.halfWidth(), 100.0f);
    QCOMPARE(item.halfHeight(), 50.0f);
    QCOMPARE(item.opacity, 255);
    QCOMPARE(item.fileName, tmp(QStringLiteral("0a.png")));
    QCOMPARE(QImage(item.fileName).size(), QSize(200, 100));
    QCOMPARE(recordKindsOf(item), QVector<int>({ezOpRecord::Drawn}));
}

void tst_pictureitem::copiesNeverOverwriteAndSnapshotsAreNamed()
{
    QVERIFY(writePicture(source(QStringLiteral("a.png")), 20, 10));
    ezPaint_image first(source(QStringLiteral("a.png")), 0, 0);
    ezPaint_image second(source(QStringLiteral("a.png")), 0, 0);
    QCOMPARE(first.fileName, tmp(QStringLiteral("0a.png")));
    QCOMPARE(second.fileName, tmp(QStringLiteral("1a.png")));

    // With 0a.png gone two pictures are counted, but the name 2a.png is taken.
    QVERIFY(writeFile(tmp(QStringLiteral("2a.png")), "not counted: kept"));
    QVERIFY(QFile::remove(tmp(QStringLiteral("0a.png"))));
    ezPaint_image third(source(QStringLiteral("a.png")), 0, 0);
    // The count of two suggests 2a.png; since that file must not be overwritten, the number moves
    // on to 3.
    QCOMPARE(third.fileName, tmp(QStringLiteral("3a.png")));
    QFile kept(tmp(QStringLiteral("2a.png")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not counted: kept"));

    QImage camera(64, 48, QImage::Format_RGB32);
    camera.fill(Qt::blue);
    ezPaint_image snapshot(camera, 5, 6);
    const QString name = QFileInfo(snapshot.fileName).fileName();
    QVERIFY2(name.endsWith(QLatin1String("CamImg.png")), qPrintable(name));
    // The folder now holds 1a.png, 2a.png and 3a.png, so the snapshot's name starts with the count
    // 3, followed by fourteen digits.
    QVERIFY(QRegularExpression(QStringLiteral("^3\\d{14}CamImg\\.png$")).match(name).hasMatch());
    QCOMPARE(QImage(snapshot.fileName).pixelColor(3, 3), QColor(Qt::blue));
    QCOMPARE(snapshot.bottomRight(), QPoint(69, 54));
}

void tst_pictureitem::aPictureItsFormatCannotWriteIsCopiedOrReported()
{
    // A PNG under a name no writer knows: the picture reads, cannot be written as
    // ".pic", and is copied as it is.
    QVERIFY(writePicture(source(QStringLiteral("plain.png")), 30, 20));
    QVERIFY(QFile::copy(source(QStringLiteral("plain.png")), source(QStringLiteral("odd.pic"))));
    ScriptedPrompts prompts;
    ezPaint_image copied(source(QStringLiteral("odd.pic")), 0, 0);
    QCOMPARE(copied.fileName, tmp(QStringLiteral("0odd.pic")));
    QCOMPARE(QImage(copied.fileName).size(), QSize(30, 20));
    QVERIFY(prompts.asked().isEmpty());

    // Where nothing can be written at all (the page folder is a file), the user is told
    // that the picture will be missing.
    QVERIFY(QDir(WorkDirPath + QStringLiteral("tmp")).removeRecursively());
    QVERIFY(writeFile(WorkDirPath + QStringLiteral("tmp"), "a file where the folder was"));
    ezPaint_image lost(source(QStringLiteral("odd.pic")), 0, 0);
    // The item still holds the decoded picture: only storing the copy failed, and that gives
    // exactly one message.
    QCOMPARE(lost.image.size(), QSize(30, 20));
    QCOMPARE(prompts.asked().size(), 1);
    QVERIFY(prompts.asked().first().text.contains(QLatin1String("missing when the page is opened")));
}

void tst_pictureitem::recordBytes_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("withOpacity");
    QTest::newRow("current") << 1024 << true;
    QTest::newRow("512 has no opacity") << 512 << false;
}

// Checks the written bytes first, then reads back a record laid out as the row's format has it.
// The picture's own part is the file name without its folder, the position, the two halves as
// floats and the opacity as an integer; the base record follows.
void tst_pictureitem::recordBytes()
{
    QFETCH(int, format);
    QFETCH(bool, withOpacity);
    QVERIFY(writePicture(source(QStringLiteral("a.png")), 200, 100));
    ezPaint_image item(source(QStringLiteral("a.png")), 50, 60);
    item.opacity = 153;
    item.setRecordFormat(format);

    Bytes own;
    text(own, QStringLiteral("0a.png")).point(50, 60).f32(100).f32(50);
    // Written always in the current form, whatever page the item was read from.
    Bytes written = own;
    written.i32(153);
    QCOMPARE(recordOf(item), written.b + baseRecordOf(item));
    if (withOpacity)
        own.i32(153);

    // The base record as a page of that format holds it: before 640 without the link's
    // kind and page, 12 bytes before the history.
    QByteArray base = baseRecordOf(item);
    if (format == 512) {
        // The history ends the base record, so its serialised length locates the 12 bytes in front
        // of it. The stream version counts here: a length other than the one in the record would
        // remove the wrong bytes.
        QByteArray history;
        QDataStream h(&history, QIODevice::WriteOnly);
        h.setVersion(QDataStream::Qt_4_4);
        item.history().writeTo(h);
        base.remove(base.size() - history.size() - 12, 12);
    }
    std::unique_ptr<ezPaint> read = ItemClassTable::create(420, ItemClassTable::StoreCreates);
    qint64 left = -1;
    QCOMPARE(readRecord(*read, own.b + base, format, &left), QDataStream::Ok);
    // Nothing may be left unread, which shows that the reader took exactly the fields this format
    // holds.
    QCOMPARE(left, 0);
    auto *picture = dynamic_cast<ezPaint_image *>(read.get());
    QVERIFY(picture);
    QCOMPARE(picture->opacity, withOpacity ? 153 : 255);
    QCOMPARE(picture->picturePosition(), QPoint(50, 60));
    QCOMPARE(picture->image.size(), QSize(200, 100));
    QCOMPARE(picture->fileName, tmp(QStringLiteral("0a.png")));
}

void tst_pictureitem::readingTakesThePageFolderCopyAndRefusesOtherNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "0a.png" << true;
    QTest::newRow("missing copy") << "7gone.png" << true;
    QTest::newRow("folder") << "../a.png" << false;
    QTest::newRow("absolute") << "/etc/a.png" << false;
    QTest::newRow("backslash") << "..\\a.png" << false;
    QTest::newRow("dots") << ".." << false;
    QTest::newRow("empty") << "" << false;
}

// The reader joins the recorded name to the current page folder. A name with a folder part, a
// backslash, only dots or nothing at all spoils the stream status, while a plain name whose file
// is gone is accepted and gives an item with a null image.
void tst_pictureitem::readingTakesThePageFolderCopyAndRefusesOtherNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QVERIFY(writePicture(source(QStringLiteral("a.png")), 40, 30));
    ezPaint_image item(source(QStringLiteral("a.png")), 10, 10);
    Bytes bytes;
    text(bytes, name).point(10, 10).f32(20).f32(15).i32(255).raw(baseRecordOf(item));

    // The working folder moved since the page was written: only the name counts.
    TestAppDir elsewhere;
    QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("tmp")));
    // Painted green so that the pixel check can tell that the copy in the new folder was loaded.
    QVERIFY(writePicture(WorkDirPath + QStringLiteral("tmp/0a.png"), 40, 30, Qt::green));
    QDataStream::Status status = QDataStream::Ok;
    std::unique_ptr<ezPaint> read = readItem(420, bytes.b, &status);
    QCOMPARE(status == QDataStream::Ok, accepted);
    if (!accepted)
        return;
    auto *picture = static_cast<ezPaint_image *>(read.get());
    QCOMPARE(picture->fileName, WorkDirPath + QStringLiteral("tmp/") + name);
    if (name == QLatin1String("0a.png"))
        QCOMPARE(picture->image.pixelColor(5, 5), QColor(Qt::green));
    else
        QVERIFY(picture->image.isNull());
}

void tst_pictureitem::oversizedPicturesAreNotDecoded()
{
    // A 20000 x 4 PNG: a side beyond 16384 is refused before decoding.
    QVERIFY(writePicture(source(QStringLiteral("wide.png")), 20000, 4));
    ezPaint_image item(source(QStringLiteral("wide.png")), 7, 8);
    QVERIFY(item.image.isNull());
    // Without a picture the box shrinks to the insertion point, and no copy is made.
    QCOMPARE(item.box(), QRect(QPoint(7, 8), QPoint(7, 8)));
    QVERIFY(!QFileInfo::exists(item.fileName));
    QVERIFY(readBoundedPicture(source(QStringLiteral("wide.png"))).isNull());
    // The area is limited as well as the side: 8193 x 8192 is 67,117,056 pixels and refused, while
    // 8192 x 8192 and 16384 x 4096 are both 67,108,864 and allowed.
    QVERIFY(!pictureSizeAllowed(QSize(8193, 8192)));
    QVERIFY(pictureSizeAllowed(QSize(8192, 8192)));
    QVERIFY(pictureSizeAllowed(QSize(16384, 4096)));
}

// Drags the bottom right corner (2), then the top left one (0), towards the opposite edges. The
// box starts as (50, 60)-(250, 160), so x = 70 or y = 80 leaves 20 px and is refused, while (71,
// 81) leaves 21 px each way and is taken.
void tst_pictureitem::cornerResizeRefusesUnder21Pixels()
{
    QVERIFY(writePicture(source(QStringLiteral("a.png")), 200, 100));
    ezPaint_image item(source(QStringLiteral("a.png")), 50, 60);
    pressHandle(item, true, 2);
    QVERIFY(!moveHandle(item, true, 2, QPoint(70, 150)));   // 20 from the left edge
    QCOMPARE(item.bottomRight(), QPoint(250, 160));
    QVERIFY(!moveHandle(item, true, 2, QPoint(150, 80)));   // 20 from the top edge
    QCOMPARE(item.bottomRight(), QPoint(250, 160));
    moveHandle(item, true, 2, QPoint(71, 81));
    QCOMPARE(item.bottomRight(), QPoint(71, 81));
    // While dragging the picture keeps its size; the release scales it to the box.
    QCOMPARE(item.image.size(), QSize(200, 100));
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 71, 81);
    item.cornerResizeEvent(&release, 2);
    QCOMPARE(item.image.size(), QSize(21, 21));
    // Half of 21 is 10.5, which the item holds as the whole number 11.
    QCOMPARE(item.halfWidth(), 11.0f);

    pressHandle(item, true, 0);
    QVERIFY(!moveHandle(item, true, 0, QPoint(51, 61)));    // 20 from the right edge
    QCOMPARE(item.topLeft(), QPoint(50, 60));
}

// The box scales round its centre (150, 110). Doubling the grabbed corner's distance from 100 x 50
// to 200 x 100 gives (-50, 10)-(350, 210). At a quarter the half height is 12.5 and loses its
// fraction, so y runs from 98 to 122.
void tst_pictureitem::proportionalResizeKeepsWithinLimits_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("box");
    QTest::newRow("doubled") << QPoint(350, 210) << QRect(QPoint(-50, 10), QPoint(350, 210));
    QTest::newRow("10 wide refused") << QPoint(155, 112) << QRect(QPoint(50, 60), QPoint(250, 160));
    QTest::newRow("a quarter") << QPoint(175, 123) << QRect(QPoint(125, 98), QPoint(175, 122));
    // 662 - 150 = 512 is half of 1024, so a box exactly as wide as the screen is already refused.
    QTest::newRow("screen wide refused") << QPoint(662, 366) << QRect(QPoint(50, 60), QPoint(250, 160));
}

void tst_pictureitem::proportionalResizeKeepsWithinLimits()
{
    QFETCH(QPoint, to);
    QFETCH(QRect, box);
    QVERIFY(writePicture(source(QStringLiteral("a.png")), 200, 100));
    ezPaint_image item(source(QStringLiteral("a.png")), 50, 60);
    resizeBy(item, false, 2, {to});
    QCOMPARE(item.box(), box);
    // QRect counts both end pixels, so its width and height are one more than the picture's.
    QCOMPARE(item.image.size(), QSize(box.width() - 1, box.height() - 1));
    QCOMPARE(item.picturePosition(), box.topLeft());
}

void tst_pictureitem::opacityDrawsAtItsAlpha_data()
{
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("alpha");
    QTest::newRow("opaque") << 255 << 255;
    QTest::newRow("60 %") << 153 << 153;
    QTest::newRow("invisible") << 0 << 0;
}

void tst_pictureitem::opacityDrawsAtItsAlpha()
{
    QFETCH(int, opacity);
    QFETCH(int, alpha);
    QVERIFY(writePicture(source(QStringLiteral("a.png")), 40, 30, QColor(0, 0, 255)));
    ezPaint_image item(source(QStringLiteral("a.png")), 10, 20);
    item.opacity = opacity;
    // On a fully transparent page the alpha left behind by painting is the picture's own, so it
    // can be compared directly.
    QImage page(100, 100, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    QPainter p(&page);
    item.paint(&p, 0, 0);
    p.end();
    QCOMPARE(qAlpha(page.pixel(30, 35)), alpha);
    QCOMPARE(qAlpha(page.pixel(5, 5)), 0);
    QVERIFY(qAbs(item.translucentImage().pixelColor(0, 0).alpha() - alpha) <= 1);
    // The item store's steps keep it on the multiples of 51.
    const ItemClass *c = ItemClassTable::joined(420);
    QVERIFY(c && c->pictureAlpha && c->setPictureAlpha);
    // 999 is out of range and has to end at the upper limit, 255, which is 5 * 51.
    c->setPictureAlpha(item, 999);
    QCOMPARE(c->pictureAlpha(item), 255);
}

void tst_pictureitem::creationRecordRestoresPositionHalvesAndOpacity()
{
    QVERIFY(writePicture(source(QStringLiteral("a.png")), 60, 40));
    ezPaint_image item(source(QStringLiteral("a.png")), 100, 100);
    // Clearing the history leaves the creation record as the only one that applyRecord() can take.
    // The opacity is set before recording and changed after it, so 102 can only come back from the
    // record.
    item.history().clear();
    item.opacity = 102;
    item.recordCreation();
    item.moveTo(300, 300);
    item.opacity = 255;
    QVERIFY(item.applyRecord() > 0);
    QCOMPARE(item.picturePosition(), QPoint(100, 100));
    QCOMPARE(item.halfWidth(), 30.0f);
    QCOMPARE(item.halfHeight(), 20.0f);
    QCOMPARE(item.opacity, 102);
    QCOMPARE(item.image.size(), QSize(60, 40));
}

// The class is declared in a source file, so the code moc generates for it has to be included
// below the class.
KOVA_TEST_MAIN(tst_pictureitem)
#include "tst_pictureitem.moc"
