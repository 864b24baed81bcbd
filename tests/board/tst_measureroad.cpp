#include "board/BoardManage.h"
#include "board/PageMgr.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "platform/DesktopGrab.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/ScreenPlace.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/Liangjiaoqi.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

// The ruler, the protractor and the set square as a teacher reaches them on a real X
// screen: the tool panel's buttons, then the pointer through the X server (XTest), so
// the window shapes decide who gets each click.
class tst_measureroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ruler();
    void protractor();
    void setSquare();
    void instrumentsComeBackAfterASave();

private:
    void keepShot(const QString &name);
};

namespace {
using Place = ScreenPlace;

struct Board
{
    Board()
    {
        window.setQuitAction([] {});
        window.showFullScreen();
        panel = window.toolPanel();
        panel->show();
    }
    ScriptedPrompts prompts;
    Widget window;
    QPanel *panel = nullptr;
};

bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

QString at(int v)
{
    return QString::number(v);
}

// The pointer hovers at `from`, presses, goes to `to` in steps and lets go. Each step
// is its own X event the program sees: motions queued together reach it as one.
bool pointerDrag(QPoint from, QPoint to, int steps = 6)
{
    // A tool tip left by the last hover may stand over the next grip.
    QToolTip::hideText();
    if (!xdotool({"mousemove", at(from.x()), at(from.y()), "sleep", "0.05", "mousedown", "1"}))
        return false;
    QTest::qWait(30);
    for (int k = 1; k <= steps; ++k) {
        const QPoint p = from + (to - from) * k / steps;
        if (!xdotool({"mousemove", at(p.x()), at(p.y())}))
            return false;
        QTest::qWait(30);
    }
    return xdotool({"mouseup", "1"});
}

bool pointerClick(QPoint p)
{
    return xdotool({"mousemove", at(p.x()), at(p.y()), "sleep", "0.05", "click", "1"});
}

// The X window that gets the pointer at a screen point.
WId windowUnder(QPoint p)
{
    QProcess x;
    x.start(QStringLiteral("xdotool"), {"mousemove", at(p.x()), at(p.y()), "getmouselocation",
                                        "--shell"});
    x.waitForFinished();
    for (const QByteArray &line : x.readAllStandardOutput().split('\n'))
        if (line.startsWith("WINDOW="))
            return WId(line.mid(7).toULongLong());
    return 0;
}

QColor screenPixel(QPoint p)
{
    return DesktopGrab::grab(QRect(p, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// Opens the teaching tools and presses one instrument's button.
QAbstractButton *instrumentButton(Board &b, const char *name)
{
    QAbstractButton *teach = b.panel->button(QStringLiteral("teach"));
    if (!teach->isChecked())
        click(teach);
    return b.panel->button(QString::fromLatin1(name));
}

// The board up, then the teaching tools and one instrument's button clicked: true once
// the instrument shows and its button is on.
bool showByButton(Board &b, const char *name, QWidget *tool)
{
    if (!QTest::qWaitForWindowExposed(&b.window))
        return false;
    QAbstractButton *button = instrumentButton(b, name);
    if (!button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return button->isChecked() && QTest::qWaitForWindowExposed(tool);
}

// While a menu is open, a click on its entry with this text.
void chooseFromMenuWhenOpen(const QString &text)
{
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        for (QAction *a : menu->actions())
            if (a->text() == text) {
                poll->stop();
                pointerClick(menu->mapToGlobal(menu->actionGeometry(a).center()));
                poll->deleteLater();
            }
    });
    poll->start();
}
}

void tst_measureroad::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "runs under xvfb-run");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void tst_measureroad::keepShot(const QString &name)
{
    const QString dir = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!dir.isEmpty())
        DesktopGrab::grab().save(dir + QLatin1Char('/') + name);
}

void tst_measureroad::ruler()
{
    Place place;
    Board b;
    Zhichi *ruler = b.window.ruler();
    QVERIFY(showByButton(b, "instrument_ruler", ruler));
    QAbstractButton *button = b.panel->button(QStringLiteral("instrument_ruler"));

    // The bar starts in the middle of the screen, from the centre to the right.
    auto global = [ruler](QPoint p) { return ruler->mapToGlobal(p); };
    const QPoint middle(ScreenWidth / 2, ScreenHeight / 2);
    QCOMPARE(global(ruler->pivotPoint()), middle - QPoint(0, 5));
    QTRY_COMPARE(screenPixel(middle + QPoint(60, 15)), QColor(87, 124, 208));
    QCOMPARE(windowUnder(middle + QPoint(60, 15)), ruler->winId());
    QVERIFY(windowUnder(middle + QPoint(60, 40)) != ruler->winId());   // below the bar
    keepShot(QStringLiteral("measure-ruler.png"));

    // Drag it by its body.
    const QPoint start = ruler->pos();
    QVERIFY(pointerDrag(middle + QPoint(60, 15), middle + QPoint(-40, -75)));
    QTRY_COMPARE(ruler->pos(), start + QPoint(-100, -90));

    // Turn it by its rotate zone: the bar follows the pointer straight down.
    const QPoint pivot = global(ruler->pivotPoint());
    QVERIFY(pointerDrag(global(ruler->turnedCentre(ruler->rotateArea())), pivot + QPoint(0, 250)));
    QTRY_VERIFY(qAbs(ruler->currentAngle() - 90) < 1e-4);
    QTRY_COMPARE(windowUnder(pivot + QPoint(-5, 200)), ruler->winId());
    QVERIFY(windowUnder(pivot + QPoint(150, 10)) != ruler->winId());

    // Lengthen it by its resize zone, along the turned bar.
    const QPoint grip = global(ruler->turnedCentre(ruler->resizeArea()));
    QVERIFY(pointerDrag(grip, grip + QPoint(0, 200)));
    QTRY_VERIFY(ruler->length() > 400);
    QTRY_COMPARE(windowUnder(pivot + QPoint(-5, ruler->length() - 5)), ruler->winId());
    keepShot(QStringLiteral("measure-ruler-turned.png"));

    // Its menu's Exit: the board hides it and the button goes off.
    chooseFromMenuWhenOpen(QStringLiteral("Exit_mtool"));
    QVERIFY(pointerClick(global(ruler->turnedCentre(ruler->menuArea()))));
    QTRY_VERIFY(!ruler->isVisible());
    QVERIFY(!button->isChecked());
    QVERIFY(b.window.isVisible());
}

void tst_measureroad::protractor()
{
    Place place;
    Board b;
    Liangjiaoqi *protractor = b.window.protractor();
    QVERIFY(showByButton(b, "instrument_protractor", protractor));
    QAbstractButton *button = b.panel->button(QStringLiteral("instrument_protractor"));
    auto global = [protractor](QPoint p) { return protractor->mapToGlobal(p); };

    // The upper half disc is the protractor's, the lower half belongs to the board.
    QTRY_COMPARE(windowUnder(global(QPoint(197, 150))), protractor->winId());
    QCOMPARE(windowUnder(global(QPoint(197, 300))), b.window.winId());
    keepShot(QStringLiteral("measure-protractor.png"));

    // Turn it: the 90 mark to the pointer on the right, the half disc opens there.
    const QPoint centre = global(protractor->centrePoint());
    QVERIFY(pointerDrag(global(protractor->turnedCentre(protractor->rotateArea())),
                        centre + QPoint(170, 0)));
    QTRY_VERIFY(qAbs(protractor->currentAngle() - 90) < 1e-4);
    QTRY_COMPARE(windowUnder(centre + QPoint(100, 0)), protractor->winId());
    QCOMPARE(windowUnder(centre + QPoint(-100, 0)), b.window.winId());
    keepShot(QStringLiteral("measure-protractor-turned.png"));

    // Drag it by its body.
    const QPoint start = protractor->pos();
    QVERIFY(pointerDrag(centre + QPoint(100, 30), centre + QPoint(-20, 90)));
    QTRY_COMPARE(protractor->pos(), start + QPoint(-120, 60));

    // The panel's button takes it away again.
    click(button);
    QTRY_VERIFY(!protractor->isVisible());
}

void tst_measureroad::setSquare()
{
    Place place;
    Board b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    Sanjiaochi *square = b.window.setSquare();
    const QPolygon hole = square->inner();
    const QPoint holeMiddle = (hole.at(0) + hole.at(1) + hole.at(2)) / 3;
    // What the board shows where the hole will be.
    const QPoint holeOnScreen = holeMiddle + QPoint((ScreenWidth - square->width()) / 2,
                                                    (ScreenHeight - square->height()) / 2);
    QTRY_VERIFY(screenPixel(holeOnScreen) != QColor(Qt::black));   // the board is up
    const QColor board = screenPixel(holeOnScreen);

    QVERIFY(showByButton(b, "instrument_setsquare", square));
    QAbstractButton *button = b.panel->button(QStringLiteral("instrument_setsquare"));
    auto global = [square](QPoint p) { return square->mapToGlobal(p); };
    QCOMPARE(global(holeMiddle), holeOnScreen);
    const QPoint body = global(square->boundRect().center() + QPoint(-120, -70));
    QTRY_COMPARE(screenPixel(body), QColor(87, 124, 208));
    QCOMPARE(screenPixel(holeOnScreen), board);
    QCOMPARE(windowUnder(holeOnScreen), b.window.winId());
    QCOMPARE(windowUnder(body), square->winId());
    keepShot(QStringLiteral("measure-setsquare.png"));

    // Drag, turn, lengthen.
    const QPoint start = square->pos();
    QVERIFY(pointerDrag(body, body + QPoint(-60, -40)));
    QTRY_COMPARE(square->pos(), start + QPoint(-60, -40));
    const QPoint pivot = global(square->pivotPoint());
    QVERIFY(pointerDrag(global(square->turnedCentre(square->rotateArea())),
                        pivot + QPoint(200, 200)));
    QTRY_VERIFY(qAbs(square->currentAngle() - 45) < 1);
    const QPoint grip = global(square->turnedCentre(square->resizeArea()));
    QVERIFY(pointerDrag(grip, grip + QPoint(60, 60)));
    QTRY_VERIFY(square->length() > 355);
    keepShot(QStringLiteral("measure-setsquare-turned.png"));

    chooseFromMenuWhenOpen(QStringLiteral("Exit_mtool"));
    QVERIFY(pointerClick(global(square->turnedCentre(square->menuArea()))));
    QTRY_VERIFY(!square->isVisible());
    QVERIFY(!button->isChecked());
}

void tst_measureroad::instrumentsComeBackAfterASave()
{
    Place place;
    QTemporaryDir base;
    Board b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    click(b.panel->button(QStringLiteral("pen")));
    dragOn(b.window, QPoint(40, 40), QPoint(300, 200));
    QVERIFY(b.window.board()->pageManager()->isModified());

    QVERIFY(showByButton(b, "instrument_ruler", b.window.ruler()));
    QAbstractButton *rulerButton = b.panel->button(QStringLiteral("instrument_ruler"));
    b.window.setSquare()->show();   // shown without its button
    QAbstractButton *squareButton = b.panel->button(QStringLiteral("instrument_setsquare"));
    QVERIFY(!squareButton->isChecked());

    b.prompts.queue(1);               // the lesson-save question: save
    b.prompts.queue(base.path());     // the base folder
    b.prompts.queue(0);               // "saved"
    QVERIFY(b.window.SaveFile());
    QVERIFY(b.window.ruler()->isVisible());
    QVERIFY(rulerButton->isChecked());
    QVERIFY(b.window.setSquare()->isVisible());
    QVERIFY(squareButton->isChecked());
    QVERIFY(b.window.protractor()->isHidden());
    QVERIFY(!b.panel->button(QStringLiteral("instrument_protractor"))->isChecked());
}

KOVA_TEST_MAIN(tst_measureroad)
#include "tst_measureroad.moc"
