/*
 * Checks that pictures from LargeImage::make() behave like plain QImages, and that desktop grabs
 * keep their pixels when later ones are taken. The first test holds each picture against a
 * reference QImage, then writes to a copy. The second covers a corner of the screen with a window,
 * grabs it in red and then in blue, and looks at the earlier pictures again; it runs only on the
 * xcb platform.
 */
#include "platform/DesktopGrab.h"
#include "platform/LargeImage.h"
#include "tests/support/KovaTest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Desktop grabs through the grabber the program keeps, and the large pictures they land in.
class tst_desktopgrab : public QObject
{
    Q_OBJECT
private slots:
    void largeImageIsAnOrdinaryPicture_data();
    void largeImageIsAnOrdinaryPicture();
    void laterGrabsLeaveEarlierPicturesAlone();
};

void tst_desktopgrab::largeImageIsAnOrdinaryPicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::newRow("screen") << QSize(1920, 1080) << int(QImage::Format_RGB32);
    // Three bytes a pixel make 3999 bytes a row, which QImage pads to 4000 to stay on a 4-byte
    // boundary.
    QTest::newRow("padded rows") << QSize(1333, 2001) << int(QImage::Format_RGB888);
    QTest::newRow("small") << QSize(40, 30) << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("empty") << QSize(0, 10) << int(QImage::Format_RGB32);
}

void tst_desktopgrab::largeImageIsAnOrdinaryPicture()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    QImage image = LargeImage::make(size, QImage::Format(format));
    const QImage reference(size, QImage::Format(format));
    QCOMPARE(image.size(), reference.size());
    QCOMPARE(image.format(), reference.format());
    // Code that steps through rows by this length needs it to match.
    QCOMPARE(image.bytesPerLine(), reference.bytesPerLine());
    // A QImage without width or height is null and has no pixels to fill or read.
    if (size.isEmpty()) {
        QVERIFY(image.isNull());
        return;
    }
    image.fill(Qt::red);
    // The far corner is the last pixel of the last row, so the fill must have reached the end.
    QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::red));
    // Shared until written, like any picture.
    QImage copy = image;
    copy.setPixelColor(0, 0, Qt::blue);
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(copy.pixelColor(0, 0), QColor(Qt::blue));
}

// The grabber and its buffer live on between grabs: a picture handed out earlier must
// keep what the screen showed then.
void tst_desktopgrab::laterGrabsLeaveEarlierPicturesAlone()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    // Without a window manager to move or frame it, the window stays where it is put, and the
    // point (150, 100) is its middle.
    QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover.setGeometry(0, 0, 300, 200);
    cover.setAutoFillBackground(true);
    auto paint = [&cover](const QColor &colour) {
        QPalette palette = cover.palette();
        palette.setColor(QPalette::Window, colour);
        cover.setPalette(palette);
        cover.repaint();
        QCoreApplication::processEvents();
    };
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    paint(Qt::red);
    QImage first;
    // Each try takes a new grab, so the picture kept is the one that passed.
    QTRY_VERIFY((first = DesktopGrab::grab().toImage()).pixelColor(150, 100) == QColor(Qt::red));
    QCOMPARE(first.size(), QGuiApplication::primaryScreen()->geometry().size());

    paint(Qt::blue);
    QImage second;
    QTRY_VERIFY((second = DesktopGrab::grab().toImage()).pixelColor(150, 100) == QColor(Qt::blue));
    QCOMPARE(first.pixelColor(150, 100), QColor(Qt::red));

    // Another area remaps the grabber; the whole screen after it still comes whole.
    const QImage part = DesktopGrab::grab(QRect(100, 50, 64, 32)).toImage();
    QCOMPARE(part.size(), QSize(64, 32));
    // This is (110, 60) on the screen, inside the blue window.
    QCOMPARE(part.pixelColor(10, 10), QColor(Qt::blue));
    QCOMPARE(DesktopGrab::grab().size(), first.size());
    QCOMPARE(second.pixelColor(150, 100), QColor(Qt::blue));
}

KOVA_TEST_MAIN(tst_desktopgrab)
#include "tst_desktopgrab.moc"
