/*
 * Drives the region overlay with synthetic mouse and key events and checks the selection, the
 * rectangle signalled on accept and the stored ratio. Tests that need the window store a ratio
 * first and build a fresh overlay from it; hit areas, rounding and dimming are also checked
 * through free functions without one. A drag changes the selection, the release evens its size,
 * and the accept button rounds it before emitting. Selection corners are one past the last pixel
 * while the emitted QRect is inclusive, so the same right edge reads 1920 in one and 1919 in the
 * other.
 */
#include "main/ProgramGlobals.h"
#include "recording/RecordSettingDialog.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/CaptureSelection.h"
#include "tools/frmMain.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <memory>
#include <random>

// The region overlay on a 1920 x 1080 screen, driven with the pointer as a person does.
class tst_frmMain : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultRectangleFollowsTheStoredRatio_data();
    void defaultRectangleFollowsTheStoredRatio();
    void newRectangleHeightFollowsTheWidth_data();
    void newRectangleHeightFollowsTheWidth();
    void releaseEvensTheSize();
    void clickOutsideKeepsTheRectangle();
    void moveStopsAtTheScreenEdge();
    void resizeFromACornerKeepsTheProportion();
    void hitAreas_data();
    void hitAreas();
    void acceptedRectangle_data();
    void acceptedRectangle();
    void doneEmitsTheRoundedRectangle();
    void tooSmallWarnsAndStays();
    void wholeScreenWinsOverADrag();
    void sameRatioWritesNothing();
    void ratioSwitchKeepsOneSide();
    void abandonWays_data();
    void abandonWays();
    void acceptedRectangleIsClippedToTheScreen();
    void veilEqualsAFillOverACopy();

private:
    std::unique_ptr<frmMain> overlay(int storedRatio);
    void drag(frmMain &f, QPoint from, QPoint to, bool release = true);

    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

// QtTest calls this before each test function and each data row, so every one gets its own
// TestAppDir and ScriptedPrompts. The screen size is set again as well, because the expected
// coordinates are worked out from it.
void tst_frmMain::init()
{
    m_dir = std::make_unique<TestAppDir>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    ScreenWidth = 1920;
    ScreenHeight = 1080;
}

// Lets go in the reverse order of init(), so the prompts are gone before the directory object is.
void tst_frmMain::cleanup()
{
    m_prompts.reset();
    m_dir.reset();
}

// The ratio has to be stored before the overlay is built, since the first rectangle follows it.
// The tests then find the window visible without calling show().
std::unique_ptr<frmMain> tst_frmMain::overlay(int storedRatio)
{
    RecordSettingDialog::writeRatio(storedRatio);
    auto f = std::make_unique<frmMain>();
    return f;
}

// With release set to false the button stays down, so the caller can look at the selection in
// mid-drag and has to send the release itself.
void tst_frmMain::drag(frmMain &f, QPoint from, QPoint to, bool release)
{
    // The pointer goes to the start point first, so the overlay sees a hover there before the
    // press, as with a real mouse.
    QTest::mouseMove(&f, from);
    QTest::mousePress(&f, Qt::LeftButton, {}, from);
    for (int k = 1; k <= 4; ++k) {
        // Multiplying before dividing makes the fourth step land exactly on the target, whatever
        // rounding the first three had.
        const QPoint at = from + (to - from) * k / 4;
        // Built by hand so that buttons() reports the left button as held, which marks the move as
        // part of a drag.
        QMouseEvent move(QEvent::MouseMove, at, f.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&f, &move);
    }
    if (release)
        QTest::mouseRelease(&f, Qt::LeftButton, {}, to);
}

// Both proportions start 400 wide at (760, 340). The height follows: 400 * 3 / 4 = 300 ends at
// 640, and 400 * 9 / 16 = 225 ends at 565.
void tst_frmMain::defaultRectangleFollowsTheStoredRatio_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QRect>("rect");   // left, top, right, bottom (one past)
    QTest::addColumn<int>("checked");
    QTest::newRow("4:3") << 1 << QRect(QPoint(760, 340), QPoint(1160, 640)) << int(frmMain::Ratio43);
    QTest::newRow("16:9") << 2 << QRect(QPoint(760, 340), QPoint(1160, 565)) << int(frmMain::Ratio169);
    QTest::newRow("whole screen") << 3 << QRect(QPoint(0, 0), QPoint(1920, 1080)) << int(frmMain::Ratio169);
}

void tst_frmMain::defaultRectangleFollowsTheStoredRatio()
{
    QFETCH(int, ratio);
    QFETCH(QRect, rect);
    QFETCH(int, checked);
    auto f = overlay(ratio);
    QVERIFY(f->isVisible());
    QCOMPARE(f->geometry(), QRect(0, 0, 1920, 1080));
    const CaptureSelection &s = f->selectionRect();
    // The QRect serves here as a holder for two corners. Its own width() would say 401, as QRect
    // counts both corners in, while the selection's width() is 400.
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), rect);
    QVERIFY(f->sizeButton(checked)->isChecked());
    // A stored ratio of 3 makes the selection as large as the screen but does not turn on the
    // whole-screen mode; the size button does that.
    QVERIFY(!f->isWholeScreen());
    QVERIFY(f->sizeBar()->isVisible());
    if (ratio == 1) {
        // The bar hangs from the bottom-right corner of the selection, 228 to the left and 12
        // below, here at (932, 652).
        QCOMPARE(f->sizeBar()->pos(), QPoint(1160 - 228, 640 + 12));
        saveShot(*f, QStringLiteral("frmMain.png"));
    }
}

// The pointer's x sets the width and its y gives just the direction. Going to (300, 500) is 200
// wide, so the height is 150 and the end lies at y = 250, not 500. Up to (20, 20) is 80 wide and
// 60 high, which ends at y = 40.
void tst_frmMain::newRectangleHeightFollowsTheWidth_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("end");
    QTest::newRow("down right") << QPoint(300, 500) << QPoint(300, 250);
    QTest::newRow("left, pointer down") << QPoint(30, 400) << QPoint(30, 151);
    QTest::newRow("up left") << QPoint(20, 20) << QPoint(20, 40);
}

void tst_frmMain::newRectangleHeightFollowsTheWidth()
{
    QFETCH(QPoint, to);
    QFETCH(QPoint, end);
    auto f = overlay(1);
    drag(*f, QPoint(100, 100), to, false);
    QCOMPARE(f->selectionRect().endPoint(), end);
    // The start point stays where the press was, even when the drag goes up and left and it
    // becomes the bottom-right corner.
    QCOMPARE(f->selectionRect().startPoint(), QPoint(100, 100));
    QVERIFY(f->sizeBar()->isHidden());
    QTest::mouseRelease(f.get(), Qt::LeftButton, {}, to);
    QVERIFY(f->sizeBar()->isVisible());
}

void tst_frmMain::releaseEvensTheSize()
{
    auto f = overlay(1);
    // From the bottom-right corner: 401 x 301.
    drag(*f, QPoint(1160, 640), QPoint(1161, 641));
    const CaptureSelection &s = f->selectionRect();
    // The release takes the odd pixel off each side and leaves the top-left corner where it was.
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), QRect(QPoint(760, 340), QPoint(1160, 640)));
    QCOMPARE(s.width(), 400);
    QCOMPARE(s.height(), 300);
}

void tst_frmMain::clickOutsideKeepsTheRectangle()
{
    auto f = overlay(1);
    QTest::mouseMove(f.get(), QPoint(200, 900));
    QTest::mouseClick(f.get(), Qt::LeftButton, {}, QPoint(200, 900));
    const CaptureSelection &s = f->selectionRect();
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), QRect(QPoint(760, 340), QPoint(1160, 640)));
    // The start point is checked as well as the corners, because a press that left it at (200,
    // 900) would spoil the next change to the rectangle.
    QCOMPARE(s.startPoint(), QPoint(760, 340));
    // A drag outside replaces it.
    drag(*f, QPoint(100, 100), QPoint(500, 500));
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), QRect(QPoint(100, 100), QPoint(500, 400)));
}

void tst_frmMain::moveStopsAtTheScreenEdge()
{
    auto f = overlay(1);
    // The press is inside the rectangle, so the whole of it moves. The pointer travels 1100
    // pixels, but the right edge stops at 1920 and the width is kept, so no part is cut off.
    drag(*f, QPoint(900, 500), QPoint(2000, 500));
    const CaptureSelection &s = f->selectionRect();
    QCOMPARE(s.right(), 1920);
    QCOMPARE(s.width(), 400);
    QCOMPARE(s.top(), 340);

    CaptureSelection plain;
    plain.init(100, 100);
    plain.setStartPoint(10, 10);
    plain.setEndPoint(30, 40);
    // The bounds are 100 x 100 and the rectangle is 20 x 30. Moving by -50 would put the left at
    // -40, so it stops at 0; moving by 200 would put the bottom at 240, so it stops at 100 and the
    // top at 70.
    plain.moveBy(-50, 200);
    QCOMPARE(QRect(plain.topLeft(), plain.bottomRight()), QRect(QPoint(0, 70), QPoint(20, 100)));
    QCOMPARE(plain.startPoint(), plain.topLeft());
    QCOMPARE(plain.endPoint(), plain.bottomRight());
}

void tst_frmMain::resizeFromACornerKeepsTheProportion()
{
    auto f = overlay(1);
    // Bottom-right corner 160 pixels further right: 560 wide, 420 high.
    drag(*f, QPoint(1160, 640), QPoint(1320, 700));
    const CaptureSelection &s = f->selectionRect();
    // The new height is 560 * 3 / 4 = 420, giving a bottom of 760; the pointer's y of 700 is not
    // used.
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), QRect(QPoint(760, 340), QPoint(1320, 760)));
    // The right edge alone: the height follows the width from the top.
    drag(*f, QPoint(1320, 500), QPoint(1160, 900));
    // This drag starts from the right edge that the first one left at 1320, so the two cannot be
    // swapped. The width returns to 400 and the height to 300, although the pointer ended at y =
    // 900.
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), QRect(QPoint(760, 340), QPoint(1160, 640)));
}

// The grown area includes 95 on the low sides and excludes 255 at the bottom, so 94 and 255 are
// already outside. Within 5 pixels of two edges a corner wins over an edge. The top-right area
// also reaches past the grown rectangle, to the close square at (315, 83).
void tst_frmMain::hitAreas_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("area");
    // Selection (100, 100) - (300, 250), tolerance 5.
    QTest::newRow("left edge") << QPoint(97, 180) << int(frmMain::LeftEdge);
    QTest::newRow("right edge") << QPoint(304, 180) << int(frmMain::RightEdge);
    QTest::newRow("top edge") << QPoint(200, 96) << int(frmMain::TopEdge);
    QTest::newRow("bottom edge") << QPoint(200, 254) << int(frmMain::BottomEdge);
    QTest::newRow("top left") << QPoint(102, 103) << int(frmMain::TopLeft);
    QTest::newRow("close square") << QPoint(304 + 11, 95 - 12) << int(frmMain::TopRight);
    QTest::newRow("bottom left") << QPoint(95, 254) << int(frmMain::BottomLeft);
    QTest::newRow("bottom right") << QPoint(304, 254) << int(frmMain::BottomRight);
    QTest::newRow("inside") << QPoint(200, 180) << int(frmMain::Inside);
    QTest::newRow("outside") << QPoint(94, 180) << int(frmMain::Outside);
    QTest::newRow("past the grown corner") << QPoint(200, 255) << int(frmMain::Outside);
}

void tst_frmMain::hitAreas()
{
    QFETCH(QPoint, at);
    QFETCH(int, area);
    QCOMPARE(frmMainHoverArea(at.x(), at.y(), 100, 100, 300, 250, 5), area);
}

// For the stored ratios 1 and 2 the width goes to the nearest multiple of 8: 405 becomes 408, 403
// becomes 400, and 404, exactly half way, goes up to 408. The height is then made to suit, as 303
// becoming 306 = 408 * 3 / 4 shows. With 3 stored, even the odd height of 199 is kept.
void tst_frmMain::acceptedRectangle_data()
{
    QTest::addColumn<QRect>("selection");   // left, top, right, bottom (one past)
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("ratioW");
    QTest::addColumn<int>("ratioH");
    QTest::addColumn<QSize>("size");
    QTest::newRow("16:9, 405 wide rounds up") << QRect(QPoint(10, 20), QPoint(415, 248)) << 2 << 16 << 9 << QSize(408, 226);
    QTest::newRow("16:9, 403 wide rounds down") << QRect(QPoint(10, 20), QPoint(413, 248)) << 2 << 16 << 9 << QSize(400, 226);
    QTest::newRow("4:3, 404 wide") << QRect(QPoint(0, 0), QPoint(404, 303)) << 1 << 4 << 3 << QSize(408, 306);
    QTest::newRow("other setting takes the selection") << QRect(QPoint(5, 5), QPoint(305, 204)) << 3 << 4 << 3 << QSize(300, 199);
}

void tst_frmMain::acceptedRectangle()
{
    QFETCH(QRect, selection);
    QFETCH(int, stored);
    QFETCH(int, ratioW);
    QFETCH(int, ratioH);
    QFETCH(QSize, size);
    const QRect r = frmMainAcceptedRect(selection.left(), selection.top(), selection.right(),
                                        selection.bottom(), stored, ratioW, ratioH);
    // Rounding changes the size alone and leaves the top-left corner in place, so a rectangle that
    // grows does so to the right and downwards.
    QCOMPARE(r.topLeft(), selection.topLeft());
    QCOMPARE(r.size(), size);
}

void tst_frmMain::doneEmitsTheRoundedRectangle()
{
    auto f = overlay(2);
    QSignalSpy chosen(f.get(), &frmMain::sigSetRect);
    // 404 wide; the height follows at 16:9.
    drag(*f, QPoint(100, 100), QPoint(504, 600));
    QCOMPARE(f->selectionRect().width(), 404);
    QTest::mouseClick(f->acceptButton(), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    // The selection is 404 wide, half way between 400 and 408, so the signal carries 408.
    QCOMPARE(chosen.at(0).at(0).toRect(), QRect(100, 100, 408, 226));
    QVERIFY(f->isHidden());
    QVERIFY(m_prompts->asked().isEmpty());
}

void tst_frmMain::tooSmallWarnsAndStays()
{
    auto f = overlay(1);
    QSignalSpy chosen(f.get(), &frmMain::sigSetRect);
    // 264 wide gives 198 high at 4:3.
    drag(*f, QPoint(100, 100), QPoint(364, 600));
    QCOMPARE(f->selectionRect().height(), 198);
    QTest::mouseClick(f->acceptButton(), Qt::LeftButton);
    QCOMPARE(chosen.size(), 0);
    // A refused accept keeps the overlay open with the same selection, so the user can enlarge it
    // and try again.
    QVERIFY(f->isVisible());
    QCOMPARE(f->selectionRect().height(), 198);
    QCOMPARE(m_prompts->asked().size(), 1);
    QCOMPARE(m_prompts->asked().at(0).text,
             QStringLiteral("Too small region! Please select a region bigger than 200x200!"));
    QCOMPARE(m_prompts->asked().at(0).title, QStringLiteral("warning"));
}

void tst_frmMain::wholeScreenWinsOverADrag()
{
    auto f = overlay(1);
    QSignalSpy chosen(f.get(), &frmMain::sigSetRect);
    QTest::mouseClick(f->sizeButton(frmMain::FullScreen), Qt::LeftButton);
    QVERIFY(f->isWholeScreen());
    QTest::mouseClick(f->acceptButton(), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    // These are inclusive corners, so the rectangle is the full 1920 x 1080.
    QCOMPARE(chosen.at(0).at(0).toRect(), QRect(QPoint(0, 0), QPoint(1919, 1079)));

    // Accepting hid the overlay, so it has to be shown again before it can take more input. The
    // whole-screen choice outlives this hide and show.
    f->show();
    drag(*f, QPoint(100, 100), QPoint(500, 500));
    QTest::mouseClick(f->acceptButton(), Qt::LeftButton);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(1).at(0).toRect(), QRect(QPoint(0, 0), QPoint(1919, 1079)));

    // A proportion returns to the centred default.
    f->show();
    QTest::mouseClick(f->sizeButton(frmMain::Ratio169), Qt::LeftButton);
    // Leaving the whole-screen mode also drops what was dragged meanwhile: the rectangle is the
    // 16:9 default, not one fitted to (100, 100).
    QVERIFY(!f->isWholeScreen());
    const CaptureSelection &s = f->selectionRect();
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), QRect(QPoint(760, 340), QPoint(1160, 565)));
}

void tst_frmMain::sameRatioWritesNothing()
{
    auto f = overlay(1);
    // overlay() has just written this file, so the removal must succeed; after that, its existence
    // shows whether a click wrote to it. Pressing the ratio already in use does not bring it back.
    QVERIFY(QFile::remove(RecordSettingFile));
    QTest::mouseClick(f->sizeButton(frmMain::Ratio43), Qt::LeftButton);
    QVERIFY(!QFile::exists(RecordSettingFile));
    QTest::mouseClick(f->sizeButton(frmMain::Ratio169), Qt::LeftButton);
    QCOMPARE(RecordSettingDialog::readRatio(), 2);
}

void tst_frmMain::ratioSwitchKeepsOneSide()
{
    auto f = overlay(1);
    const CaptureSelection &s = f->selectionRect();
    // First to 16:9 keeps the width, back to 4:3 grows the height again.
    QTest::mouseClick(f->sizeButton(frmMain::Ratio169), Qt::LeftButton);
    // The width stays 400 and the height drops from 300 to 225, with the top-left corner fixed.
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), QRect(QPoint(760, 340), QPoint(1160, 565)));
    QCOMPARE(RecordSettingDialog::readRatio(), 2);
    QTest::mouseClick(f->sizeButton(frmMain::Ratio43), Qt::LeftButton);
    QCOMPARE(QRect(s.topLeft(), s.bottomRight()), QRect(QPoint(760, 340), QPoint(1160, 640)));
    QCOMPARE(RecordSettingDialog::readRatio(), 1);
}

void tst_frmMain::abandonWays_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("right click") << QStringLiteral("right");
    QTest::newRow("close mark") << QStringLiteral("close");
}

void tst_frmMain::abandonWays()
{
    QFETCH(QString, way);
    auto f = overlay(1);
    QSignalSpy chosen(f.get(), &frmMain::sigSetRect);
    if (way == QLatin1String("escape")) {
        QTest::keyClick(f.get(), Qt::Key_Escape);
    } else if (way == QLatin1String("right")) {
        QTest::mouseClick(f.get(), Qt::RightButton, {}, QPoint(900, 500));
    } else {
        // Four right of and five above the selection's top-right corner, which still counts as the
        // close area.
        const QPoint mark(1160 + 4, 340 - 5);
        // The hover comes before the click because it sets the hit area that is checked next. No
        // button is held in it, so it cannot pass for a drag.
        QMouseEvent hover(QEvent::MouseMove, mark, f->mapToGlobal(mark), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(f.get(), &hover);
        QCOMPARE(f->hitArea(), int(frmMain::TopRight));
        QTest::mouseClick(f.get(), Qt::LeftButton, {}, mark);
    }
    QVERIFY(f->isHidden());
    QVERIFY(f->sizeBar()->isHidden());
    // None of the three ways may emit a rectangle, since a receiver would take it for an accepted
    // region.
    QCOMPARE(chosen.size(), 0);
}

void tst_frmMain::acceptedRectangleIsClippedToTheScreen()
{
    auto f = overlay(1);
    QSignalSpy chosen(f.get(), &frmMain::sigSetRect);
    // 1436 wide against the right edge: rounding to 1440 would pass it.
    drag(*f, QPoint(484, 0), QPoint(1920, 1077));
    QCOMPARE(f->selectionRect().right(), 1920);
    QTest::mouseClick(f->acceptButton(), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    const QRect r = chosen.at(0).at(0).toRect();
    QCOMPARE(r.right(), 1919);
    QVERIFY(QRect(0, 0, 1920, 1080).contains(r));
}

// The dimmed desktop is made in bands in one pass; it must be what the whole copy with
// the veil painted over it was, pixel for pixel, and leave the grab undimmed.
void tst_frmMain::veilEqualsAFillOverACopy()
{
    // Besides a full screen, the sizes cover an odd width and height and a single pixel, where an
    // even split into bands is not possible.
    for (const QSize size : {QSize(1920, 1080), QSize(333, 47), QSize(1, 1)}) {
        QImage desktop(size, QImage::Format_RGB32);
        // Seeding with the width gives the same pixels on every run, so a failure can be repeated.
        std::mt19937 random(size.width());
        for (int y = 0; y < desktop.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(desktop.scanLine(y));
            for (int x = 0; x < desktop.width(); ++x)
                row[x] = 0xff000000u | (random() & 0xffffffu);
        }
        const QPixmap shot = QPixmap::fromImage(desktop);
        QImage expected = desktop.copy();
        {
            QPainter p(&expected);
            p.fillRect(expected.rect(), QColor(0, 0, 0, 100));
        }
        const QPixmap veiled = frmMainVeiled(shot, QColor(0, 0, 0, 100));
        // QImage comparison takes the format into account, and a pixmap may hand back another one,
        // so the result is converted to that of the expected image first.
        QCOMPARE(veiled.toImage().convertToFormat(QImage::Format_RGB32), expected);
        QCOMPARE(shot.toImage(), desktop);
        // Veiled twice, as a second toggle does.
        {
            // Painted over the already dimmed picture, since a second veil works on the rounded
            // result of the first and not on the desktop.
            QPainter p(&expected);
            p.fillRect(expected.rect(), QColor(0, 0, 0, 100));
        }
        QCOMPARE(frmMainVeiled(veiled, QColor(0, 0, 0, 100)).toImage().convertToFormat(QImage::Format_RGB32),
                 expected);
    }
}

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included at the end;
// without it the meta-object would be undefined at link time.
KOVA_TEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
