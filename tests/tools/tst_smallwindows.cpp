#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/WindowMouse.h"
#include "tools/QAboutSoftWare.h"
#include "tools/SetupMenuWin.h"
#include "tools/ShowResultWid.h"
#include "tools/pagesWid.h"
#include "tools/topToolButton.h"
#include "tools/waitAppBar.h"

#include <QComboBox>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>

// Stands in for the desktop panel: counts what the small windows ask of their owner.
class FakeOwner : public QWidget
{
    Q_OBJECT
public:
    int shown = 0;
    int screenReads = 0;
    int menuCloses = 0;
    int managementPages = 0;
    // FakeOwner is known only in this test, so the windows can reach its methods only by name
    // through the meta-object. The names and the empty argument lists therefore have to stay as
    // they are.
    Q_INVOKABLE void updateScreenSize() { ++screenReads; }
    // Counting is not enough here: the set-up test expects the pop-up to be hidden after the
    // version button, and this is where it gets closed. It is found as a child of the owner.
    Q_INVOKABLE void closeSetupMenu()
    {
        ++menuCloses;
        if (QWidget *menu = findChild<SetupMenuWin *>())
            menu->close();
    }
public slots:
    void showMainWindow() { ++shown; }
    void sltShowBMsurface() { ++managementPages; }
};

// Takes the mouse events a result box hands on.
class PressTarget : public QWidget
{
public:
    // Type and local position of each event in order of arrival. The screen position stands at the
    // same index in seenScreen, so both lists grow together in note().
    QList<QPair<QEvent::Type, QPoint>> seen;
    QList<QPoint> seenScreen;

protected:
    void mousePressEvent(QMouseEvent *e) override { note(e); }
    void mouseMoveEvent(QMouseEvent *e) override { note(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { note(e); }

private:
    void note(QMouseEvent *e)
    {
        seen.append({e->type(), e->pos()});
        seenScreen.append(e->globalPos());
    }
};

// The floating button, the version box, the set-up pop-up and the small result and
// waiting windows.
class tst_smallwindows : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void floatButtonDragStaysOnScreen_data();
    void floatButtonDragStaysOnScreen();
    void floatButtonClicks();
    void floatButtonOpacity();

    void pageChoices_data();
    void pageChoices();

    void resultFontSize_data();
    void resultFontSize();
    void resultPressReachesTheParent();

    void setupMenu();
    void waitBadge();

    void aboutBoxSize();
    void aboutBoxDrag();
    void aboutBoxCloseAndShowAgain();
    void aboutBoxChineseTexts();
};

// QtTest calls init() before each test function and before each row of a data-driven one, so the
// screen size is the same for all of them.
void tst_smallwindows::init()
{
    ScreenWidth = 1280;
    ScreenHeight = 1024;
}

void tst_smallwindows::floatButtonDragStaysOnScreen_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("place");
    // Grabbed at (10, 10): the button's corner is the pointer less that.
    QTest::newRow("inside") << QPoint(500, 400) << QPoint(490, 390);
    // 1300 - 10 = 1290 lies past 1220, the largest x at which a button 60 wide still fits on the
    // screen.
    QTest::newRow("past the right") << QPoint(1300, 400) << QPoint(1280 - 60, 390);
    // 1230 - 10 = 1220 is the limit itself and must come through unchanged.
    QTest::newRow("just fits right") << QPoint(1230, 400) << QPoint(1220, 390);
    QTest::newRow("past the left") << QPoint(5, 400) << QPoint(0, 390);
    QTest::newRow("past the top") << QPoint(500, 3) << QPoint(490, 0);
    QTest::newRow("past the bottom") << QPoint(500, 1100) << QPoint(490, 1024 - 60);
    // The two axes are limited separately: x goes from -50 to 0 and y from 1990 to 964.
    QTest::newRow("corner") << QPoint(-40, 2000) << QPoint(0, 1024 - 60);
}

void tst_smallwindows::floatButtonDragStaysOnScreen()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, place);
    FakeOwner owner;
    topToolButton button(QPixmap(QStringLiteral(":/images/floatBtn.png")), &owner, &owner);
    QSignalSpy clicks(&button, &topToolButton::showMainwin);
    QCOMPARE(button.size(), QSize(60, 60));
    button.move(300, 300);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    WindowMouse::press(&button, QPoint(10, 10));
    // The helper takes a position inside the button. With the button at (300, 300), a pointer at
    // (500, 400) on the screen becomes (200, 100).
    WindowMouse::move(&button, pointer - button.pos());
    QCOMPARE(button.pos(), place);
    // The drag asks the owner to refresh the screen size; how often is left open.
    QVERIFY(owner.screenReads >= 1);
    // The button has moved, so the local position is worked out again from its new corner. The
    // pointer itself stays at the same place on the screen.
    WindowMouse::release(&button, pointer - button.pos());
    // The release that ends a drag must not count as a click.
    QCOMPARE(clicks.count(), 0);
    // The limiting rule is also tested as a plain function, from the wanted corner and the screen
    // size to the final place.
    QCOMPARE(topToolButtonPlace(pointer - QPoint(10, 10), 1280, 1024), place);
}

void tst_smallwindows::floatButtonClicks()
{
    FakeOwner owner;
    topToolButton button(QPixmap(QStringLiteral(":/images/floatBtn.png")), &owner, &owner);
    QSignalSpy clicks(&button, &topToolButton::showMainwin);
    button.move(300, 300);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(clicks.count(), 1);
    // The click reaches the owner's slot as well as the spy, once each.
    QCOMPARE(owner.shown, 1);
    QCOMPARE(button.pos(), QPoint(300, 300));
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(30, 30));
    QCOMPARE(clicks.count(), 1);
    // A right-button drag moves nothing and is no click either.
    WindowMouse::press(&button, QPoint(30, 30), Qt::RightButton);
    WindowMouse::move(&button, QPoint(80, 80));
    WindowMouse::release(&button, QPoint(80, 80), Qt::RightButton);
    QCOMPARE(button.pos(), QPoint(300, 300));
    QCOMPARE(clicks.count(), 1);
    // After a drag, a plain click counts again.
    WindowMouse::press(&button, QPoint(30, 30));
    // One pixel of movement is enough to make this a drag, so its release gives no click. The next
    // plain click counts only if the drag state has been cleared by then.
    WindowMouse::move(&button, QPoint(31, 30));
    WindowMouse::release(&button, QPoint(31, 30));
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(clicks.count(), 2);
}

void tst_smallwindows::floatButtonOpacity()
{
    // Only two true arguments give full opacity; with either one false it is 0.8.
    QCOMPARE(topToolButtonOpacity(true, true), 1.0);
    QCOMPARE(topToolButtonOpacity(true, false), 0.8);
    QCOMPARE(topToolButtonOpacity(false, true), 0.8);

    // No owner is given, so showing, hovering and painting have to work without one.
    topToolButton button(QPixmap(QStringLiteral(":/images/floatBtn.png")), nullptr, nullptr);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    // repaint() runs the paint event before it returns, so the opacity read below is the one that
    // holds after painting, with no wait for the event loop.
    button.repaint();
    QVERIFY(!button.isNotHovered());
    QCOMPARE(button.windowOpacity(), 1.0);
    button.setEnabled(false);
    button.repaint();
    QCOMPARE(button.windowOpacity(), 0.8);
    button.setEnabled(true);
    button.repaint();
    QCOMPARE(button.windowOpacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    button.repaint();
    QCOMPARE(button.windowOpacity(), 0.8);
}

void tst_smallwindows::pageChoices_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("three") << 3 << QStringList{"Page 1", "Page 2", "Page 3"};
    QTest::newRow("one") << 1 << QStringList{"Page 1"};
    QTest::newRow("none") << 0 << QStringList();
    // A negative count is treated like zero and leaves the list empty.
    QTest::newRow("negative") << -2 << QStringList();
}

void tst_smallwindows::pageChoices()
{
    QFETCH(int, count);
    QFETCH(QStringList, entries);
    pagesWid page(nullptr, count);
    QStringList offered;
    for (int i = 0; i < page.pageCombo->count(); ++i)
        offered << page.pageCombo->itemText(i);
    QCOMPARE(offered, entries);
}

void tst_smallwindows::resultFontSize_data()
{
    QTest::addColumn<QSize>("box");   // invalid: no size before the font
    QTest::addColumn<int>("points");
    // The first two rows fit three quarters of the box height, rounded down: 40 gives 30, and 30
    // gives 22.5 and so 22.
    QTest::newRow("40 high") << QSize(200, 40) << 30;
    QTest::newRow("30 high") << QSize(200, 30) << 22;
    // A default QSize is invalid, which makes the test skip setBoxSize and shows the size used
    // when no box is known yet.
    QTest::newRow("font before size") << QSize() << 45;
}

void tst_smallwindows::resultFontSize()
{
    QFETCH(QSize, box);
    QFETCH(int, points);
    QWidget board;
    ShowResultWid result(&board);
    if (box.isValid())
        result.setBoxSize(box.width(), box.height());
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setBold(true);
    result.setFont(font);
    QCOMPARE(result.drawFont().pointSize(), points);
    // The font passed in was bold. The box takes over neither its weight nor its size.
    QCOMPARE(result.drawFont().weight(), int(QFont::Normal));
    if (box.isValid())
        QCOMPARE(result.size(), box);

    // What is drawn is the word at that size, centred.
    result.setColor(Qt::black);
    result.setText(QStringLiteral("中"));
    if (!box.isValid())
        result.setBoxSize(200, 80);   // room to draw; the font keeps its 45 points
    result.setFont(font);
    const QImage shown = result.grab().toImage();
    // Grows to the bounding box of all pixels more than half opaque. A null rectangle joined with
    // a pixel gives just that pixel, so no special first step is needed. This relies on a
    // transparent background, as an opaque one would count as ink.
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qAlpha(shown.pixel(x, y)) > 128)
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    const QPoint centre = QRect(QPoint(), result.size()).center();
    // Only the horizontal centre is compared, with 3 pixels of play, because a glyph's ink need
    // not sit evenly within its advance.
    QVERIFY(qAbs(ink.center().x() - centre.x()) <= 3);
}

void tst_smallwindows::resultPressReachesTheParent()
{
    PressTarget board;
    board.resize(400, 300);
    board.show();
    ShowResultWid result(&board);
    result.setBoxSize(100, 40);
    result.setPosition(120, 80);
    result.showAtPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&result));
    QCOMPARE(result.pos(), QPoint(120, 80));
    result.setFont(QFont(QStringLiteral("WenQuanYi Zen Hei")));
    result.setColor(QColor(24, 110, 190));
    result.setText(QStringLiteral("中国"));
    saveShot(result, QStringLiteral("showresult.png"));

    WindowMouse::press(&result, QPoint(10, 5));
    const QPoint screen = result.mapToGlobal(QPoint(10, 5));
    QCOMPARE(board.seen.size(), 1);
    QCOMPARE(board.seen.first().first, QEvent::MouseButtonPress);
    // The event handed on carries the screen position as its local position too. A parent that
    // reads pos() therefore gets screen coordinates and not its own.
    QCOMPARE(board.seen.first().second, screen);
    QCOMPARE(board.seenScreen.first(), screen);
    WindowMouse::move(&result, QPoint(20, 6));
    WindowMouse::release(&result, QPoint(20, 6));
    // One press, one move and one release: each is handed on exactly once.
    QCOMPARE(board.seen.size(), 3);
    QCOMPARE(board.seen.last().first, QEvent::MouseButtonRelease);
    QCOMPARE(board.seen.last().second, result.mapToGlobal(QPoint(20, 6)));
}

void tst_smallwindows::setupMenu()
{
    FakeOwner owner;
    owner.resize(224, 667);
    SetupMenuWin menu(&owner);
    QCOMPARE(menu.size(), QSize(91, 93));
    QVERIFY(!menu.isWindow());
    QVERIFY(!menu.pixmap(Qt::ReturnByValue).isNull());
    // The buttons are looked up by object name, so these names are part of what the test relies
    // on.
    auto *version = menu.findChild<QPushButton *>(QStringLiteral("m_versionBtn"));
    auto *backstage = menu.findChild<QPushButton *>(QStringLiteral("m_backstageBtn"));
    QVERIFY(version && backstage);
    QCOMPARE(version->size(), QSize(49, 13));
    QCOMPARE(backstage->size(), QSize(49, 13));
    QCOMPARE(menu.manageButton(), backstage);
    owner.show();
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    saveShot(menu, QStringLiteral("setupmenu.png"));

    QTest::mouseClick(backstage, Qt::LeftButton);
    QCOMPARE(owner.managementPages, 1);

    QAboutSoftWare *box = menu.versionBox();
    // The box exists before the first click and is merely hidden.
    QVERIFY(box->isHidden());
    QTest::mouseClick(version, Qt::LeftButton);
    QVERIFY(box->isVisible());
    // Centred on the screen: (1280 - 528) / 2 = 376 and (1024 - 244) / 2 = 390.
    QCOMPARE(box->pos(), QPoint((1280 - 528) / 2, (1024 - 244) / 2));
    // The version button also asks the owner to close the pop-up. The owner does the closing,
    // which is why the menu is hidden on the next line.
    QCOMPARE(owner.menuCloses, 1);
    QVERIFY(menu.isHidden());
    // The box is the pop-up's for good: shown again, it is the same one.
    menu.show();
    QTest::mouseClick(version, Qt::LeftButton);
    QCOMPARE(menu.versionBox(), box);
    // A second box made by the second click would raise this count to 2.
    QCOMPARE(menu.findChildren<QAboutSoftWare *>().size(), 1);
}

void tst_smallwindows::waitBadge()
{
    QWidget tile;
    // A QPointer turns null when its object is destroyed. The badge is on the heap because the
    // test deletes it by hand.
    QPointer<waitAppBar> badge = new waitAppBar(&tile);
    QCOMPARE(badge->size(), QSize(78, 78));
    QVERIFY(badge->isWindow());
    QVERIFY(badge->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(badge->animationArea()->geometry(), QRect(21, 11, 37, 37));
    QVERIFY(badge->movie()->isValid());
    QCOMPARE(badge->movie()->state(), QMovie::Running);
    QVERIFY(badge->movie()->frameCount() > 1);
    badge->show();
    QVERIFY(QTest::qWaitForWindowExposed(badge));
    saveShot(*badge, QStringLiteral("waitappbar.png"));
    // Taken before the delete, since the badge cannot be asked for its movie afterwards. The movie
    // has to go together with the badge.
    QPointer<QMovie> movie = badge->movie();
    delete badge;
    QVERIFY(!movie);
}

void tst_smallwindows::aboutBoxSize()
{
    QAboutSoftWare box(nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.size(), QSize(528, 244));
    QCOMPARE(box.minimumSize(), QSize(528, 244));
    QCOMPARE(box.maximumSize(), QSize(528, 244));
    // Minimum and maximum size are equal, so Qt cuts any resize back to that size.
    box.resize(700, 400);
    QCOMPARE(box.size(), QSize(528, 244));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!box.isModal());
    // The close button sits at the top right, the texts in the box.
    const QRect close = box.closeButton()->geometry();
    QCOMPARE(close.size(), QSize(22, 22));
    QVERIFY(close.right() > 528 - 60 && close.top() < 30);
    // The label may sit inside another widget, where geometry() would be relative to that widget;
    // mapTo() gives its place in the box itself.
    const QRect release(box.releaseLabel()->mapTo(&box, QPoint()), box.releaseLabel()->size());
    QCOMPARE(release.left(), 54 + 60);
    QVERIFY(release.bottom() < 244);
}

void tst_smallwindows::aboutBoxDrag()
{
    QAboutSoftWare box(nullptr);
    box.move(200, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint grab(100, 150);   // a free spot of the picture

    // The same gesture with the right button must leave the box where it is.
    WindowMouse::press(&box, grab, Qt::RightButton);
    QTest::mouseMove(box.windowHandle(), grab + QPoint(50, 40));
    WindowMouse::release(&box, grab + QPoint(50, 40), Qt::RightButton);
    QCOMPARE(box.pos(), QPoint(200, 200));

    WindowMouse::press(&box, grab);
    // Fixed in screen coordinates before the box moves: the spot at (300, 350) goes to (370, 320),
    // which takes the box from (200, 200) to (270, 170).
    const QPoint target = box.mapToGlobal(grab) + QPoint(70, -30);
    WindowMouse::move(&box, box.mapFromGlobal(target));
    QCOMPARE(box.pos(), QPoint(270, 170));
    QCOMPARE(box.mapToGlobal(grab), target);
    // The box has followed the pointer, so the pointer is over the same local spot as at the
    // press.
    WindowMouse::release(&box, grab);
    // Released: moves no longer drag.
    QTest::mouseMove(box.windowHandle(), grab + QPoint(20, 20));
    QCOMPARE(box.pos(), QPoint(270, 170));
}

// The close button only hides the box. The same object is shown again, and its three texts have to
// be unchanged.
void tst_smallwindows::aboutBoxCloseAndShowAgain()
{
    QAboutSoftWare box(nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QStringList texts = {box.copyrightLabel()->text(), box.versionLabel()->text(),
                               box.releaseLabel()->text()};
    QTest::mouseClick(box.closeButton(), Qt::LeftButton);
    QVERIFY(box.isHidden());
    box.show();
    QCOMPARE(QStringList({box.copyrightLabel()->text(), box.versionLabel()->text(),
                          box.releaseLabel()->text()}),
             texts);
}

void tst_smallwindows::aboutBoxChineseTexts()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    QAboutSoftWare box(nullptr);
    // The box picks up its texts while it is being built, so the translator is needed only until
    // then. Removing it before the checks also means that a failed check cannot leave it installed
    // for the tests that follow.
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(box.versionLabel()->text(), QStringLiteral("版本信息  V4.2"));
    QCOMPARE(box.releaseLabel()->text(), QStringLiteral("发布日期  2013年12月30日"));
    QVERIFY(box.copyrightLabel()->text().startsWith(QStringLiteral("版权所有")));
    QCOMPARE(box.windowTitle(), QStringLiteral("设置"));
    QCOMPARE(box.closeButton()->toolTip(), QStringLiteral("关闭"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    saveShot(box, QStringLiteral("aboutbox.png"));
}

KOVA_TEST_MAIN(tst_smallwindows)
#include "tst_smallwindows.moc"
