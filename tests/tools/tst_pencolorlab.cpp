/*
 * Checks the palette's layout, its colour signal, its slides and its hiding by firing timers by
 * hand and reading positions after each tick. Coming in runs from slideIn through the window slide
 * and the settling pause to the slide of the checked button; going out runs from the hiding timer
 * to the closing timer. The picture button is tested apart: first its choice of picture as a plain
 * function, then its drawing, its tip and its menu.
 */
#include "tests/support/KovaTest.h"

#include "main/ProgramGlobals.h"
#include "tests/support/SaveShot.h"
#include "tools/QImageButton.h"
#include "tools/QPenColorLab.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>

// The pen colour palette, its slides and hiding with the timers run by the test, and the
// picture button.
class tst_pencolorlab : public QObject
{
    Q_OBJECT
private slots:
    void builtAtRest();
    void choosingRedAnnouncesItOnce();
    void chosenButtonSlides_data();
    void chosenButtonSlides();
    void windowSlidesToItsTarget_data();
    void windowSlidesToItsTarget();
    void hidesAfterThePointerLeft();
    void pressWhileHidingNeverWaits();
    void imageButtonPictureByState_data();
    void imageButtonPictureByState();
    void imageButtonDraws();
    void imageButtonTipAndMenu();
};

namespace {
// Emits timeout by hand for one tick. The timer has to be active first, so a tick that the palette
// would not get by itself fails the test. QVERIFY returns from this helper only; the caller goes
// on after a failure.
void fire(QTimer *timer)
{
    QVERIFY(timer->isActive());
    QMetaObject::invokeMethod(timer, "timeout");
}

// The position is relative to the button's parent, so a sliding window does not change it.
QPoint at(QPenColorLab &lab, int i)
{
    return lab.button(i)->pos();
}
}

void tst_pencolorlab::builtAtRest()
{
    QPenColorLab lab;
    QCOMPARE(lab.size(), QSize(94, 486));
    QVERIFY(lab.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(lab.isHidden());
    QCOMPARE(lab.colour(), QColor(0, 0, 0, 255));
    for (int i = 0; i < 8; ++i) {
        // The buttons are 76 high but only 57 apart, so neighbours overlap by 19 pixels. The last
        // one starts at 6 + 57 * 7 = 405 and ends at 480, inside the height of 486.
        QCOMPARE(lab.button(i)->geometry(), QRect(20, 6 + 57 * i, 54, 76));
        QCOMPARE(lab.button(i)->isChecked(), i == 0);
    }
    QVERIFY(lab.button(2)->styleSheet().contains(":/images/penBtnPic/red_Checked.png"));
    QVERIFY(lab.button(7)->styleSheet().contains(":/images/penBtnPic/purple_chekcked.png"));
    lab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lab));
    saveShot(lab, QStringLiteral("palette.png"));
    // The background picture: the middle of the column is painted.
    QVERIFY(qAlpha(lab.grab().toImage().pixel(10, 240)) > 0);
}

void tst_pencolorlab::choosingRedAnnouncesItOnce()
{
    QPenColorLab lab;
    lab.show();
    QSignalSpy colours(&lab, &QPenColorLab::sigPenColorParams);
    QTest::mouseClick(lab.button(2), Qt::LeftButton);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(colours.at(0).at(0).value<QColor>(), QColor(255, 0, 0, 255));
    QCOMPARE(lab.colour(), PenPalette.at(2));
    QCOMPARE(at(lab, 0), QPoint(20, 6));
    // The click only starts the slide; the button moves in the timer's ticks, 30 ms apart.
    QVERIFY(lab.buttonSlideTimer()->isActive());
    QCOMPARE(lab.buttonSlideTimer()->interval(), 30);

    // The checked button again changes nothing.
    QTest::mouseClick(lab.button(2), Qt::LeftButton);
    QCOMPARE(colours.count(), 1);
    QVERIFY(lab.button(2)->isChecked());

    // The colour announced again on request.
    lab.sltSetPenColor(false);
    // False emits nothing and true emits without any click, so the count goes from 1 to 1 to 2.
    QCOMPARE(colours.count(), 1);
    lab.sltSetPenColor(true);
    QCOMPARE(colours.count(), 2);
}

void tst_pencolorlab::chosenButtonSlides_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QList<int>>("steps");   // the red button's x after each tick
    QTest::addColumn<bool>("stops");
    // Each tick adds 2 times the direction to x, from 20 up to 32 or down to 8. The last value
    // stands twice because the timer stops only on the tick after the button has arrived.
    QTest::newRow("growing x") << 1 << QList<int>{22, 24, 26, 28, 30, 32, 32} << true;
    QTest::newRow("shrinking x") << -1 << QList<int>{18, 16, 14, 12, 10, 8, 8} << true;
    // With direction 0 the ticks move nothing and the timer runs on.
    QTest::newRow("no slide") << 0 << QList<int>{20, 20, 20, 20} << false;
}

void tst_pencolorlab::chosenButtonSlides()
{
    QFETCH(int, direction);
    QFETCH(QList<int>, steps);
    QFETCH(bool, stops);
    QPenColorLab lab;
    lab.move(500, 100);
    // slideIn gives the palette the direction in which its buttons slide. The window already
    // stands at its target, and its timer is stopped so that only the button slide is under test.
    lab.slideIn(QPoint(500, 100), direction);
    lab.windowSlideTimer()->stop();
    QTest::mouseClick(lab.button(2), Qt::LeftButton);
    for (int x : steps) {
        fire(lab.buttonSlideTimer());
        QCOMPARE(at(lab, 2), QPoint(x, 6 + 57 * 2));
    }
    // The seventh tick must be the one that stops a slide: fire() would have failed if the timer
    // had stopped sooner.
    QCOMPARE(!lab.buttonSlideTimer()->isActive(), stops);
    QCOMPARE(at(lab, 0), QPoint(20, 6));

    // Choosing black puts red back in the column.
    QTest::mouseClick(lab.button(0), Qt::LeftButton);
    // The return to 6 + 57 * 2 = 120 and x 20 happens in the click itself, with no tick fired.
    QCOMPARE(at(lab, 2), QPoint(20, 120));
}

void tst_pencolorlab::windowSlidesToItsTarget_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("targetX");
    QTest::addColumn<int>("ticks");
    QTest::newRow("in from the right") << -1 << 600 << 590 << 3;   // 596, 592, then 588 → 590
    // Steps of 4 go 0, 4, 8 and land exactly on the target, so nothing has to be cut back.
    QTest::newRow("in from the left") << 1 << 0 << 8 << 2;
    // Without a direction the first tick stops the timer, and the target is ignored.
    QTest::newRow("no slide") << 0 << 300 << 0 << 1;
}

void tst_pencolorlab::windowSlidesToItsTarget()
{
    QFETCH(int, direction);
    QFETCH(int, startX);
    QFETCH(int, targetX);
    QFETCH(int, ticks);
    QPenColorLab lab;
    lab.move(startX, 50);
    // The target's y differs from the starting 50, so the final check also shows that y comes from
    // the target.
    lab.slideIn(QPoint(targetX, 40), direction);
    QVERIFY(lab.isVisible());
    QCOMPARE(lab.windowSlideTimer()->interval(), 30);
    for (int i = 0; i < ticks; ++i)
        fire(lab.windowSlideTimer());
    // The number of ticks is exact: fire() fails if the slide ended sooner, and this fails if it
    // is still running.
    QVERIFY(!lab.windowSlideTimer()->isActive());
    if (direction == 0) {
        QCOMPARE(lab.pos(), QPoint(startX, 50));
        QVERIFY(!lab.settlingTimer()->isActive());
        return;
    }
    QCOMPARE(lab.pos(), QPoint(targetX, 40));
    // After its pause the checked button slides out.
    QVERIFY(!lab.buttonSlideTimer()->isActive());
    QCOMPARE(lab.settlingTimer()->interval(), 100);
    // The settling timeout starts the button slide. One tick then takes black, checked since
    // construction, from 20 to 22 or 18.
    fire(lab.settlingTimer());
    fire(lab.buttonSlideTimer());
    QCOMPARE(at(lab, 0), QPoint(20 + 2 * direction, 6));
}

// Leaving starts a countdown of 1500 ms and entering cancels it. When it runs out, the buttons go
// back to x 20 and both slides stop, but the window stays visible until the closing timer fires.
// The chosen colour outlives the hiding.
void tst_pencolorlab::hidesAfterThePointerLeft()
{
    QPenColorLab lab;
    lab.slideIn(QPoint(0, 0), 1);
    QTest::mouseClick(lab.button(4), Qt::LeftButton);
    fire(lab.buttonSlideTimer());
    // The button has to be off its rest place here, or the later check for x 20 would prove
    // nothing.
    QCOMPARE(at(lab, 4).x(), 22);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&lab, &leave);
    QCOMPARE(lab.hidingTimer()->interval(), 1500);
    QVERIFY(lab.hidingTimer()->isActive());
    // The pointer back in time keeps it.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&lab, &enter);
    QVERIFY(!lab.hidingTimer()->isActive());
    QApplication::sendEvent(&lab, &leave);
    fire(lab.hidingTimer());
    for (int i = 0; i < 8; ++i)
        QCOMPARE(at(lab, i).x(), 20);
    QVERIFY(!lab.windowSlideTimer()->isActive());
    QVERIFY(!lab.buttonSlideTimer()->isActive());
    QVERIFY(lab.isVisible());
    fire(lab.closingTimer());
    QVERIFY(lab.isHidden());
    QCOMPARE(lab.colour(), PenPalette.at(4));
}

// Hiding must return at once and leave the rest to the closing timer. A slideIn in the meantime
// has to stop that timer, or the palette would vanish just after it was shown again.
void tst_pencolorlab::pressWhileHidingNeverWaits()
{
    QPenColorLab lab;
    lab.slideIn(QPoint(0, 0), -1);
    QElapsedTimer clock;
    clock.start();
    lab.sltHidePenColorLab();
    // Far below the pause: the hiding finishes on the event loop.
    QVERIFY(clock.elapsed() < 50);
    QVERIFY(lab.closingTimer()->isActive());
    // Shown again before it finished, it stays.
    lab.slideIn(QPoint(0, 0), -1);
    QVERIFY(!lab.closingTimer()->isActive());
    QVERIFY(lab.isVisible());
}

void tst_pencolorlab::imageButtonPictureByState_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<int>("picture");
    using P = QImageButton::Picture;
    QTest::newRow("rest") << false << false << true << false << int(P::Normal);
    QTest::newRow("pressed") << true << false << true << false << int(P::Pressed);
    // Checked wins over hover while the button is enabled.
    QTest::newRow("checked") << false << true << true << true << int(P::Pressed);
    QTest::newRow("hover") << false << false << true << true << int(P::Hover);
    QTest::newRow("disabled") << false << false << false << false << int(P::Disabled);
    // On a disabled button hover wins over both checked and disabled, so this row gives another
    // picture than the enabled one above.
    QTest::newRow("disabled checked, hovered") << false << true << false << true << int(P::Hover);
}

void tst_pencolorlab::imageButtonPictureByState()
{
    QFETCH(bool, pressed);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(bool, hovered);
    QFETCH(int, picture);
    // The choice depends on the four flags alone, so no widget is needed.
    QCOMPARE(int(QImageButton::pictureFor(pressed, checked, enabled, hovered)), picture);
}

void tst_pencolorlab::imageButtonDraws()
{
    QWidget host;
    host.resize(120, 60);
    QImageButton plain(&host, QStringLiteral("recognize"), QString(), QString());
    QCOMPARE(plain.size(), QSize(38, 38));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // No picture, icon or text: nothing but the state picture (none at rest).
    QImage shot = plain.grab().toImage();
    // The grab may hold a transparent centre or the host's background; both count as nothing
    // drawn.
    QVERIFY(qAlpha(shot.pixel(19, 19)) == 0 || shot.pixelColor(19, 19) == host.palette().window().color());

    // Hovered: the program's own hover picture.
    QEvent enter(QEvent::Enter);
    // Enter and leave are sent by hand, so the result does not hang on where the real pointer is.
    QApplication::sendEvent(&plain, &enter);
    QVERIFY(plain.isHovered());
    QImage hover = plain.grab().toImage();
    QVERIFY(hover != shot);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plain, &leave);
    QVERIFY(!plain.isHovered());

    // An icon is centred.
    QPixmap square(16, 16);
    square.fill(Qt::red);
    QImageButton withIcon(&host, QString(), QString(), QString());
    withIcon.move(60, 0);
    withIcon.setIcon(QIcon(square));
    withIcon.setIconSize(QSize(16, 16));
    withIcon.show();
    const QImage icon = withIcon.grab().toImage();
    QCOMPARE(icon.pixelColor(19, 19), QColor(Qt::red));
    // A 16 pixel icon in a 38 pixel button starts at (38 - 16) / 2 = 11 and ends at 26, so 11 is
    // red while 10 and 27 are not.
    QCOMPARE(icon.pixelColor(11, 11), QColor(Qt::red));
    QVERIFY(icon.pixelColor(10, 10) != QColor(Qt::red));
    QVERIFY(icon.pixelColor(27, 27) != QColor(Qt::red));
    saveShot(host, QStringLiteral("imagebutton.png"));
}

void tst_pencolorlab::imageButtonTipAndMenu()
{
    QWidget host;
    host.resize(200, 100);
    host.move(100, 100);
    QImageButton button(&host, QStringLiteral("Shapes"), QString(), QStringLiteral("S"), true, true);
    button.move(20, 10);
    button.imageMenu()->addAction(QStringLiteral("one"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(button.isCheckable());
    // Without mouse tracking Qt sends a widget no moves while no button is held, and the tip below
    // depends on such moves.
    QVERIFY(button.hasMouseTracking());

    // Moves over the button show and hide the tip in turn.
    auto moveOver = [&](QPoint p) {
        // Each call delivers exactly one move. Since every move flips the tip, an extra one would
        // upset the turns.
        QMouseEvent move(QEvent::MouseMove, p, button.mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
    };
    moveOver(QPoint(5, 5));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Shapes"));
    moveOver(QPoint(6, 6));
    QTRY_VERIFY(!QToolTip::isVisible());
    moveOver(QPoint(7, 7));
    QTRY_VERIFY(QToolTip::isVisible());
    QToolTip::hideText();

    // The menu opens 31 pixels below the button's top-left corner when it is released.
    QSignalSpy hidden(&button, &QImageButton::abhide);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTRY_VERIFY(button.imageMenu()->isVisible());
    // The menu is a window of its own, so its place is compared in screen coordinates.
    QCOMPARE(button.imageMenu()->pos(), button.mapToGlobal(QPoint(0, 31)));
    button.imageMenu()->hide();
    // Hiding the menu is reported once through abhide.
    QCOMPARE(hidden.count(), 1);

    QSignalSpy texts(&button, &QImageButton::sendButtonText);
    button.sendText();
    QCOMPARE(texts.count(), 1);
}

KOVA_TEST_MAIN(tst_pencolorlab)
#include "tst_pencolorlab.moc"
