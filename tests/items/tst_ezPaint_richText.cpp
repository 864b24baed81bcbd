/*
 * Builds rich-text items from short pieces of HTML and checks them from outside, through their
 * getters, the bytes they write and the pixels they paint. Sizes are made predictable by using a
 * picture of fixed width and height as content, so the expected numbers do not hang on font
 * metrics. The record tests put the expected bytes together by hand, read them into a fresh item
 * and compare the boxes. Shared state is program-wide: init() sets the screen size before each
 * test run, and the resource test sets WorkDirPath before it builds a document and clears it
 * afterwards.
 */
#include "items/ezPaint_richText.h"

#include "board/ItemClassTable.h"
#include "items/BoardTextDocument.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemProbe.h"
#include "tests/items/ItemRecordBytes.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

// The rich-text item: its laid-out box against the maxima, its record in both formats,
// moving, resizing and turning, its picture made only when it changed and never larger
// than the screen, and the pictures a board text may show.
class tst_ezPaint_richText : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void layoutAgainstMaxima_data();
    void layoutAgainstMaxima();
    void recordFormats();
    void oldRecordKeepsItsBox();
    void movesButNeitherResizesNorCentres();
    void rotationTurnsTheRendering();
    void rendersOnlyWhatChanged();
    void hugeStoredBoxIsBoundedByTheScreen();
    void outsideResources_data();
    void outsideResources();
    void editorSizeAndFit();
};

namespace {
// Content of a fixed size: a program picture drawn at that size.
QString fixedHtml(int width, int height)
{
    return QStringLiteral("<img src=\":/images/link.png\" width=%1 height=%2>")
        .arg(width)
        .arg(height);
}

// Content whose laid-out size is exactly that.
QString htmlOfSize(const QSize &size)
{
    // The layout adds its own room around the content, so that extra is measured once on a 100 x
    // 100 picture and taken off the wanted size. If 100 x 100 measured 108 x 108, a wanted 300 x
    // 80 would ask for a 292 x 72 picture. This works only while the extra is the same for each
    // picture size; layoutAgainstMaxima() checks the result before using it.
    const QSize extra = richTextSize(fixedHtml(100, 100)) - QSize(100, 100);
    return fixedHtml(size.width() - extra.width(), size.height() - extra.height());
}

QByteArray htmlBytes(const QString &html)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    // The stream version is fixed because it decides how a QString is laid out in bytes; with the
    // default, the expected record would change with the Qt in use.
    s.setVersion(QDataStream::Qt_4_4);
    s << html;
    return b;
}

// Counts the pixels in the area that are both mostly opaque and dark, so transparent ones do not
// pass as black. The area must lie inside the picture, and its bottom and right edges are
// included, as QRect defines them.
int inkCount(const QImage &picture, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qAlpha(picture.pixel(x, y)) > 128 && qGray(picture.pixel(x, y)) < 128;
    return dark;
}
}

// Qt Test calls this before each test function and each data row, so a test can rely on a screen
// of 1024 x 768 whatever ran before it.
void tst_ezPaint_richText::init()
{
    ScreenWidth = 1024;
    ScreenHeight = 768;
}

void tst_ezPaint_richText::layoutAgainstMaxima_data()
{
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<QSize>("size");
    QTest::newRow("fits") << 460 << 320 << QSize(300, 80);
    // The content is 300 x 80. Going over one maximum gives up the measured size in both
    // directions, so the expected height is the full 320 and not 80.
    QTest::newRow("too wide takes both maxima") << 200 << 320 << QSize(200, 320);
    QTest::newRow("too high takes both maxima") << 460 << 50 << QSize(460, 50);
    // The limit itself still counts as fitting: only content larger than a maximum is replaced by
    // the maxima.
    QTest::newRow("exactly the maxima") << 300 << 80 << QSize(300, 80);
}

void tst_ezPaint_richText::layoutAgainstMaxima()
{
    QFETCH(int, maxWidth);
    QFETCH(int, maxHeight);
    QFETCH(QSize, size);
    const QString html = htmlOfSize(QSize(300, 80));
    // Checks the helper first, so that a wrong content size is not mistaken for a wrong item size
    // below.
    QCOMPARE(richTextSize(html), QSize(300, 80));
    ezPaint_richText item(maxWidth, maxHeight, 100, 50, html);
    QCOMPARE(item.typeCode(), 432);
    QCOMPARE(QSize(item.width(), item.height()), size);
    QCOMPARE(item.topLeft(), QPoint(100, 50));
    // The lower right corner is the top left plus the full size, with no pixel taken off: (100,
    // 50) and 300 x 80 give (400, 130).
    QCOMPARE(item.bottomRight(), QPoint(100, 50) + QPoint(size.width(), size.height()));
    QCOMPARE(item.rotationCentre(), roundedMidpoint(item.topLeft(), item.bottomRight()));
    QVERIFY(item.canReplay());
}

void tst_ezPaint_richText::recordFormats()
{
    ezPaint_richText item(460, 320, 10, 20, QStringLiteral("<b>bold</b> text"));
    RecordBytes expected;
    // The order is part of the format: HTML, width, height, then the base part.
    expected.raw(htmlBytes(item.html())).i32(item.width()).i32(item.height()).base(item);
    QCOMPARE(writtenRecord(item), expected.b);

    ezPaint_richText back;
    // Starts at -1 so that the zero below has to come from the read itself: the record must be
    // used up to its last byte.
    qint64 left = -1;
    QCOMPARE(readRecord(back, expected.b, 1024, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(back.html(), item.html());
    QCOMPARE(QSize(back.width(), back.height()), QSize(item.width(), item.height()));
    QCOMPARE(back.box(), item.box());
}

void tst_ezPaint_richText::oldRecordKeepsItsBox()
{
    ezPaint_richText item(460, 320, 10, 20, QStringLiteral("old text"));
    RecordBytes old;
    // The older record has no width and height between the HTML and the base part. Reading it as
    // 768 instead of 1024 is what keeps the first bytes of the base part from being taken for a
    // size.
    old.raw(htmlBytes(item.html())).base(item);
    ezPaint_richText back;
    qint64 left = -1;
    QCOMPARE(readRecord(back, old.b, 768, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    // With no size in the record, -1 marks the item as unmeasured, while its box still comes from
    // the base part.
    QCOMPARE(back.width(), -1);
    QCOMPARE(back.height(), -1);
    QCOMPARE(back.box(), item.box());
    // Saved again, it is a current record: the page it goes to is read as current.
    ezPaint_richText saved;
    QCOMPARE(readRecord(saved, writtenRecord(back), 1024, &left), QDataStream::Ok);
    QCOMPARE(left, 0);
    QCOMPARE(saved.box(), item.box());
    // Unmeasured, it draws without wrapping into its stored box.
    QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    back.paint(&painter, 0, 0);
    QCOMPARE(back.renderedPicture()->size(), back.box().size());
    // Measuring happens only on request. With the same maxima as the first item it arrives at the
    // same width.
    back.fitToDocument(460, 320);
    QCOMPARE(back.width(), item.width());
}

void tst_ezPaint_richText::movesButNeitherResizesNorCentres()
{
    ezPaint_richText item(460, 320, 100, 100, QStringLiteral("text"));
    const QRect box = item.box();
    item.moveTo(300, 200);
    QCOMPARE(item.topLeft(), QPoint(300, 200));
    QCOMPARE(item.box().size(), box.size());
    // Moving leaves the start point where the item was created, so the two must not be used for
    // one another.
    QCOMPARE(item.startPoint(), QPoint(100, 100));
    const QRect moved = item.box();
    item.setCentre(10, 10);
    QCOMPARE(item.box(), moved);

    // A corner drag is booked but changes nothing.
    item.updateFrame();
    // The corner is asked for after the move and updateFrame(), so the press lands on the frame of
    // the item at its new place.
    const QPoint corner = item.framePoint(ezPaint::FrameBottomRight);
    QMouseEvent press = mouse(QEvent::MouseButtonPress, corner.x(), corner.y());
    QMouseEvent move = mouse(QEvent::MouseMove, corner.x() + 80, corner.y() + 60);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, corner.x() + 80, corner.y() + 60);
    // A whole drag of 80 by 60 pixels is played through, so a resize at the press, the move or the
    // release would show in the box.
    item.cornerResizeEvent(&press, 2);
    item.cornerResizeEvent(&move, 2);
    item.cornerResizeEvent(&release, 2);
    QCOMPARE(item.box(), moved);
}

void tst_ezPaint_richText::rotationTurnsTheRendering()
{
    // A wide black bar of text drawn across, then turned a quarter about its centre.
    const QString html = QStringLiteral("<span style='font-size:40pt;background:black'>"
                                        "MMMMMMMM</span>");
    ezPaint_richText item(2000, 2000, 100, 200, html);
    const QPoint centre = item.rotationCentre();
    QImage flat(800, 800, QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::white);
    QPainter p1(&flat);
    item.paint(&p1, 0, 0);
    p1.end();
    // Both areas hold 200 pixels and start 100 pixels from the centre, one to its right and one
    // below it. The flat bar reaches the first and not the second; after a quarter turn it is the
    // other way round. Asking for more than 150 dark pixels leaves room for uneven edges, while
    // the empty area must have none.
    const QRect across(centre.x() + 100, centre.y() - 5, 20, 10);
    const QRect along(centre.x() - 5, centre.y() + 100, 10, 20);
    QVERIFY(inkCount(flat, across) > 150);
    QCOMPARE(inkCount(flat, along), 0);

    item.setAngleOnly(90);
    QImage turned(800, 800, QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::white);
    QPainter p2(&turned);
    item.paint(&p2, 0, 0);
    p2.end();
    QCOMPARE(inkCount(turned, across), 0);
    QVERIFY(inkCount(turned, along) > 150);
}

void tst_ezPaint_richText::rendersOnlyWhatChanged()
{
    ezPaint_richText item(460, 320, 10, 10, QStringLiteral("same"));
    QImage target(600, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    item.paint(&painter, 0, 0);
    item.paint(&painter, 5, 5);
    item.moveTo(100, 100);
    item.paint(&painter, 0, 0);
    // Three paints, one with another offset and one after a move, share a single rendering: the
    // picture does not depend on where it is drawn.
    QCOMPARE(item.renderCount(), 1);
    item.setHtml(QStringLiteral("other"));
    item.paint(&painter, 0, 0);
    QCOMPARE(item.renderCount(), 2);
    QFont font = item.font();
    font.setPointSize(font.pointSize() + 3);
    item.setFont(font);
    item.paint(&painter, 0, 0);
    QCOMPARE(item.renderCount(), 3);
    item.setTopLeft(100, 100);
    // Maxima of 30 x 30 change the item's size, which must make the kept picture stale just as new
    // text or a new font does.
    item.fitToDocument(30, 30);
    item.paint(&painter, 0, 0);
    QCOMPARE(item.renderCount(), 4);
}

void tst_ezPaint_richText::hugeStoredBoxIsBoundedByTheScreen()
{
    ezPaint_richText item(460, 320, 10, 10, QStringLiteral("text"));
    RecordBytes bytes;
    {
        QByteArray html;
        QDataStream s(&html, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_4_4);
        s << QStringLiteral("text");
        bytes.raw(html).i32(900000).i32(900000);
    }
    ezPaint_richText huge;
    huge.moveTo(0, 0);
    QByteArray base;
    {
        // The base part of a box 900000 pixels wide.
        ezPaint_richText wide(1000000, 1000000, 0, 0, fixedHtml(5000, 5000));
        QDataStream s(&base, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_4_4);
        // The qualified call skips the item's own writeTo(), so only the base part is written and
        // can be joined to the HTML and sizes made above.
        wide.ezPaint::writeTo(s);
    }
    bytes.raw(base);
    QCOMPARE(readRecord(huge, bytes.b), QDataStream::Ok);
    // The extra pixel comes from QRect counting both corners: a box from 0 to 1024 is 1025 wide.
    // The rendered picture below has no such extra.
    QVERIFY(huge.box().width() <= 1024 + 1);
    QVERIFY(huge.box().height() <= 768 + 1);
    QImage target(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    huge.paint(&painter, 0, 0);
    QVERIFY(huge.renderedPicture()->width() <= 1024);
    QVERIFY(huge.renderedPicture()->height() <= 768);
}

void tst_ezPaint_richText::outsideResources_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    // A plain name is taken relative to the work folder. A leading @ stands for that folder's
    // absolute path, which is not known before the test has made it.
    QTest::newRow("picture in tmp") << "tmp/pic.png" << true;
    QTest::newRow("absolute path into tmp") << "@tmp/pic.png" << true;
    QTest::newRow("file beside tmp") << "secret.png" << false;
    QTest::newRow("climbing out of tmp") << "tmp/../secret.png" << false;
    QTest::newRow("link in tmp to outside") << "tmp/link.png" << false;
    QTest::newRow("device") << "/dev/zero" << false;
    QTest::newRow("system file") << "/etc/passwd" << false;
    QTest::newRow("address") << "http://127.0.0.1:1/x.png" << false;
    QTest::newRow("program resource") << ":/images/link.png" << true;
}

void tst_ezPaint_richText::outsideResources()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QTemporaryDir work;
    const QString dir = work.path() + QLatin1Char('/');
    QDir().mkpath(dir + QStringLiteral("tmp"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir + QStringLiteral("tmp/pic.png")));
    // A valid picture just like the one in tmp, so a refusal can only come from where it lies and
    // not from its content.
    QVERIFY(picture.save(dir + QStringLiteral("secret.png")));
    QFile::link(dir + QStringLiteral("secret.png"), dir + QStringLiteral("tmp/link.png"));
    if (name.startsWith(QLatin1Char('@')))
        name = dir + name.mid(1);
    const QVariant found = boardTextResource(QTextDocument::ImageResource,
                                             QUrl::fromUserInput(name, dir), dir);
    // The type of the result tells the outcome: raw bytes for a picture that may be shown, a 1 x 1
    // image for a refused one.
    QCOMPARE(found.userType() == QMetaType::QByteArray, shown);
    if (!shown)
        QCOMPARE(found.value<QImage>().size(), QSize(1, 1));

    // Laid out in a document, a refused picture takes no room.
    WorkDirPath = dir;
    const QString html = QStringLiteral("<img src=\"%1\">").arg(name);
    BoardTextDocument document(html);
    // The limit lies between the two outcomes: the allowed test picture adds 8 pixels to the
    // margins, the refused one only 1.
    QCOMPARE(document.size().width() > 2 * document.documentMargin() + 4, shown);
    // Only the device and system file rows get here; the absolute path into tmp also starts with a
    // slash by now, but is shown.
    if (!shown && name.startsWith(QLatin1Char('/'))) {
        // Not even Qt's own fallback reads it: nothing of the file reaches the cache.
        QVERIFY(document.resource(QTextDocument::ImageResource, QUrl(name))
                    .value<QImage>().size() == QSize(1, 1));
    }
    WorkDirPath.clear();
}

void tst_ezPaint_richText::editorSizeAndFit()
{
    ezPaint_richText item(460, 320, 10, 10, QStringLiteral("a few words"));
    // The editor is as wide as the item and 80 pixels higher.
    QCOMPARE(item.editorSize(), QSize(item.width(), item.height() + 80));
    QCOMPARE(item.plainText(), QStringLiteral("a few words"));
    item.setTopLeft(200, 300);
    item.setHtml(QStringLiteral("a longer text than before"));
    item.fitToDocument(460, 320);
    QCOMPARE(item.topLeft(), QPoint(200, 300));
    QCOMPARE(item.width(), richTextSize(item.html()).width());
    // Fitting keeps the top left corner and leaves the rotation centre where it was, so
    // updateCentre() has to follow before the centre matches the new box.
    const QPoint centre = item.rotationCentre();
    item.updateCentre();
    QVERIFY(item.rotationCentre() != centre);
    QCOMPARE(item.rotationCentre(), roundedMidpoint(item.topLeft(), item.bottomRight()));
    std::unique_ptr<ezPaint> copy = ItemClassTable::clone(item, ItemClassTable::StoreClones);
    QVERIFY(copy);
    QCOMPARE(static_cast<ezPaint_richText *>(copy.get())->html(), item.html());
}

KOVA_TEST_MAIN(tst_ezPaint_richText)
#include "tst_ezPaint_richText.moc"
