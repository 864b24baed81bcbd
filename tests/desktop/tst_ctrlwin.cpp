/*
 * Drives the media control bar with mouse events and checks what arrives at the player above it.
 * FakePlayer is the bar's parent and records button calls, volumes and seeks; it also points back
 * to the bar, because the bar's held flag decides whether a progress value counts as a seek. A
 * fresh pair is built and shown before every test row and removed after it, so the records start
 * empty. The slider tests follow one press, its moves and its release through these records.
 */
#include "desktop/CtrlWin.h"
#include "desktop/MySlider.h"
#include "tests/support/KovaTest.h"
#include "tests/support/WindowMouse.h"

#include <QLabel>
#include <QPushButton>

// The media control bar driven by real mouse events, under a player that records what
// reaches it and, like the real one, ignores progress changes while the handle is held.
class FakePlayer : public QWidget
{
    Q_OBJECT
public:
    // Must be set before the progress slider changes, because slotPlaySlider reads the held flag
    // through it.
    CtrlWin *bar = nullptr;
    QStringList calls;
    QList<int> seeks;
    QList<int> ignored;
    QList<int> volumes;
    int mousePresses = 0;

public slots:
    // CtrlWin cannot know this test class, so it has to find these slots by name at run time.
    // Their names and parameters must stay as they are; the compiler would not notice a change.
    void SlotPauseContinueBtn() { calls << "pause"; }
    void SlotStopBtn() { calls << "stop"; }
    void SlotOpenBtn() { calls << "open"; }
    void SlotHideBtn() { calls << "hide"; }
    void SlotFullScreenBtn() { calls << "fullscreen"; }
    void SlotScreenShotBtn() { calls << "screenshot"; }
    void slotVolumeSlider(int value) { volumes << value; }
    // Sorts by the state at the moment of the change: the jump at a press arrives before the flag
    // is set and is a seek, while changes during a drag are put in "ignored".
    void slotPlaySlider(int value) { (bar->m_sliderHeld == 1 ? ignored : seeks) << value; }

protected:
    // Qt hands a mouse press that a child does not accept to its parent, so this counts the clicks
    // that fell through the bar.
    void mousePressEvent(QMouseEvent *) override { ++mousePresses; }
};

class tst_ctrlwin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWithRangesValuesAndTips();
    void rowKeepsOrderWithoutHideButton();
    void buttonPicturesLoad_data();
    void buttonPicturesLoad();
    void buttonsCallPlayer_data();
    void buttonsCallPlayer();
    void volumeReachesPlayer();
    void grooveJumpsAndHandleFollowsPointer();
    void dragSeeksOnceAtRelease();
    void noJump_data();
    void noJump();
    void freePartsKeepClicks();

private:
    std::unique_ptr<FakePlayer> m_player;
    // Belongs to m_player as its child, so it is never deleted through this pointer.
    CtrlWin *m_bar = nullptr;
};

namespace {

// Shared by two tests: one reads the picture column, the other the call column, and both find
// their button by its name.
void addButtonRows()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("call");
    QTest::newRow("pause") << "m_pauseBtn" << "PauseBtn" << "pause";
    QTest::newRow("stop") << "m_stopBtn" << "StopBtn" << "stop";
    QTest::newRow("open") << "m_openBtn" << "OpenFileBtn" << "open";
    QTest::newRow("hide") << "m_hideBtn" << "HideBtn" << "hide";
    QTest::newRow("full screen") << "m_fullScreenBtn" << "FullScreen" << "fullscreen";
    QTest::newRow("screenshot") << "m_screenShotBtn" << "PrintScreen" << "screenshot";
}

// Turns a row's name into the button of the current bar. Rows cannot hold the pointers themselves,
// because Qt Test builds them before init has made the bar. An unknown name gives a null pointer.
QPushButton *buttonNamed(CtrlWin *bar, const QString &name)
{
    const QMap<QString, QPushButton *> buttons{
        {"m_pauseBtn", bar->m_pauseBtn},           {"m_stopBtn", bar->m_stopBtn},
        {"m_openBtn", bar->m_openBtn},             {"m_hideBtn", bar->m_hideBtn},
        {"m_fullScreenBtn", bar->m_fullScreenBtn}, {"m_screenShotBtn", bar->m_screenShotBtn}};
    return buttons.value(name);
}

// A point at the given share of the slider's width and at half its height, with fractions cut:
// half of a width of 501 gives 250.
QPoint grooveAt(QSlider *slider, double share)
{
    return QPoint(int(slider->width() * share), slider->height() / 2);
}

}

void tst_ctrlwin::init()
{
    // The bar is created before the player is shown, so it appears together with its parent and
    // the wait below covers both.
    m_player = std::make_unique<FakePlayer>();
    m_bar = new CtrlWin(m_player.get());
    m_player->bar = m_bar;
    m_player->resize(640, 60);
    m_player->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_player.get()));
}

void tst_ctrlwin::cleanup()
{
    // Deleting the player deletes the bar with it, so the pointer is only cleared.
    m_player.reset();
    m_bar = nullptr;
}

void tst_ctrlwin::startsWithRangesValuesAndTips()
{
    QCOMPARE(m_bar->size(), QSize(640, 60));
    QCOMPARE(m_bar->m_sliderPos, 0);
    QCOMPARE(m_bar->m_sliderHeld, 0);
    QCOMPARE(m_bar->m_playSlider->orientation(), Qt::Horizontal);
    QCOMPARE(m_bar->m_playSlider->minimum(), 0);
    QCOMPARE(m_bar->m_playSlider->maximum(), 1000);
    QCOMPARE(m_bar->m_playSlider->value(), 0);
    QCOMPARE(m_bar->m_volumeSlider->minimum(), 0);
    QCOMPARE(m_bar->m_volumeSlider->maximum(), 100);
    QCOMPARE(m_bar->m_volumeSlider->value(), 50);
    QCOMPARE(m_bar->m_volumeSlider->parent(), m_bar);
    QCOMPARE(m_bar->m_timeLabel->text(), QStringLiteral("00:00:00"));
    QCOMPARE(m_bar->m_totalLabel->text(), QStringLiteral("/00:00:00"));
    QCOMPARE(m_bar->m_timeLabel->maximumWidth(), 55);
    QCOMPARE(m_bar->m_totalLabel->maximumWidth(), 55);
    QCOMPARE(m_bar->m_playSlider->toolTip(), QStringLiteral("AdjustProgress"));
    QCOMPARE(m_bar->m_volumeSlider->toolTip(), QStringLiteral("AdjustSound"));
    QCOMPARE(m_bar->m_pauseBtn->toolTip(), QStringLiteral("Pause"));
    QCOMPARE(m_bar->m_background.size(), QSize(640, 60));
    QVERIFY(m_bar->isVisible());
    QVERIFY(!m_bar->m_hideBtn->isVisible());

    // The tooltips follow the installed translation.
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // A second bar is built while the translation is installed. Its tips are compared after the
    // translator has been removed, so they must have been fixed during construction.
    CtrlWin translated(m_player.get());
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(translated.m_pauseBtn->toolTip(), QStringLiteral("暂停"));
    QCOMPARE(translated.m_volumeSlider->toolTip(), QStringLiteral("调节音量"));
}

void tst_ctrlwin::rowKeepsOrderWithoutHideButton()
{
    // The expected order from left to right; each widget must end before the next one begins.
    const QList<QWidget *> row{m_bar->m_timeLabel, m_bar->m_totalLabel, m_bar->m_pauseBtn,
                               m_bar->m_stopBtn, m_bar->m_openBtn, m_bar->m_screenShotBtn,
                               m_bar->m_fullScreenBtn};
    for (int i = 1; i < row.size(); ++i)
        QVERIFY2(row.at(i - 1)->geometry().right() < row.at(i)->geometry().left(), qPrintable(QString::number(i)));
    // Index 2 is the pause button and 3 the stop button, and the distance between them is the
    // measure for the buttons that follow.
    for (int i = 3; i < row.size(); ++i) {
        QCOMPARE(row.at(i)->size(), QSize(20, 20));
        // Equal gaps: no room is kept where the hidden button would sit.
        QCOMPARE(row.at(i)->x() - row.at(i - 1)->x(), row.at(3)->x() - row.at(2)->x());
    }
    // The stretch pushes the row to the right; the sliders share the second row 4 to 1.
    QVERIFY(m_bar->m_timeLabel->x() > m_bar->width() / 2);
    // The progress slider starts below the buttons, in the second row.
    QVERIFY(m_bar->m_playSlider->y() > m_bar->m_pauseBtn->geometry().bottom());
    QVERIFY(m_bar->m_playSlider->width() > 3 * m_bar->m_volumeSlider->width());
}

void tst_ctrlwin::buttonPicturesLoad_data()
{
    addButtonRows();
}

void tst_ctrlwin::buttonPicturesLoad()
{
    QFETCH(QString, button);
    QFETCH(QString, picture);
    const QString style = buttonNamed(m_bar, button)->styleSheet();
    const QString normal = QStringLiteral(":/images/%1.png").arg(picture);
    const QString hover = QStringLiteral(":images/%1Hover.png").arg(picture);
    // The normal picture applies to the enabled state and must come first in the style sheet; the
    // hover rule may stand anywhere in it.
    QVERIFY(style.startsWith(QStringLiteral("QPushButton:enabled{border-image: url(%1);").arg(normal)));
    QVERIFY(style.contains(QStringLiteral("QPushButton:Hover{border-image: url(%1);}").arg(hover)));
    // The hover path without a slash names the same resource.
    QCOMPARE(QPixmap(normal).size(), QSize(20, 20));
    // A picture that cannot be found gives a null pixmap of 0 by 0, so the size also proves that
    // the path leads to a picture.
    QCOMPARE(QPixmap(hover).size(), QSize(20, 20));
}

void tst_ctrlwin::buttonsCallPlayer_data()
{
    addButtonRows();
}

void tst_ctrlwin::buttonsCallPlayer()
{
    QFETCH(QString, button);
    QFETCH(QString, call);
    QPushButton *target = buttonNamed(m_bar, button);
    // The hide button is hidden from the start; shown, it calls its slot like the others.
    target->show();
    // Lets the events posted by show() run, so that the row is laid out again and the button has
    // its place before the click.
    QTest::qWait(0);
    WindowMouse::click(target, target->rect().center());
    QCOMPARE(m_player->calls, QStringList{call});
    // The button keeps its click: the player gets the slot call, but no mouse press of its own.
    QCOMPARE(m_player->mousePresses, 0);
}

void tst_ctrlwin::volumeReachesPlayer()
{
    // Volume changes take their own way to the player and must not be mistaken for a seek.
    m_bar->m_volumeSlider->setValue(70);
    QCOMPARE(m_player->volumes, QList<int>{70});
    QVERIFY(m_player->seeks.isEmpty());
}

void tst_ctrlwin::grooveJumpsAndHandleFollowsPointer()
{
    MySlider *slider = m_bar->m_playSlider;
    QSignalSpy playtime(m_bar, &CtrlWin::signal_Playtime);
    // Half the width on a range of 0 to 1000 gives 500. The player counts it as a seek because the
    // handle is not yet held when the value jumps.
    WindowMouse::press(slider, grooveAt(slider, 0.5));
    QCOMPARE(slider->value(), 500);
    QCOMPARE(m_player->seeks, QList<int>{500});
    // The jump put the handle under the pointer, so the same press holds it.
    QVERIFY(slider->isSliderDown());
    QCOMPARE(m_bar->m_sliderHeld, 1);
    WindowMouse::release(slider, grooveAt(slider, 0.5));
    QCOMPARE(m_bar->m_sliderHeld, 0);
    QCOMPARE(playtime.count(), 1);
    QCOMPARE(playtime.at(0).at(0).toInt(), 500);
    // The release sends the position once more, after the held flag is cleared, so a simple click
    // gives two seeks to the same place. The pointer did not move in between, so nothing was
    // ignored.
    QCOMPARE(m_player->seeks, (QList<int>{500, 500}));
    QVERIFY(m_player->ignored.isEmpty());
}

void tst_ctrlwin::dragSeeksOnceAtRelease()
{
    MySlider *slider = m_bar->m_playSlider;
    QSignalSpy playtime(m_bar, &CtrlWin::signal_Playtime);
    WindowMouse::press(slider, grooveAt(slider, 0.5));
    for (double share : {0.6, 0.7, 0.8})
        WindowMouse::move(slider, grooveAt(slider, share));
    WindowMouse::release(slider, grooveAt(slider, 0.8));

    // Each of the three moves changes the value while the handle is held, so at least three values
    // are ignored by the player.
    QVERIFY2(m_player->ignored.size() >= 3, qPrintable(QString::number(m_player->ignored.size())));
    const int last = m_player->ignored.last();
    QCOMPARE(slider->value(), last);
    // A pointer at 0.8 of the width gives a value near 800, not necessarily that number. The range
    // allows for this, and the exact checks compare with the last value the player saw.
    QVERIFY2(last > 700 && last < 900, qPrintable(QString::number(last)));
    QCOMPARE(playtime.count(), 1);
    QCOMPARE(playtime.at(0).at(0).toInt(), last);
    QCOMPARE(m_bar->m_sliderPos, last);
    QCOMPARE(m_bar->m_sliderHeld, 0);
    // The jump at the press and the one seek at the release; nothing while dragging.
    QCOMPARE(m_player->seeks, (QList<int>{500, last}));
}

// The mouse button travels as an int and is turned back into a Qt::MouseButton in the test.
void tst_ctrlwin::noJump_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("right button") << int(Qt::RightButton) << true;
    QTest::newRow("disabled slider") << int(Qt::LeftButton) << false;
}

void tst_ctrlwin::noJump()
{
    QFETCH(int, button);
    QFETCH(bool, enabled);
    MySlider *slider = m_bar->m_playSlider;
    slider->setEnabled(enabled);
    WindowMouse::click(slider, grooveAt(slider, 0.5), Qt::MouseButton(button));
    QCOMPARE(slider->value(), 0);
    QVERIFY(m_player->seeks.isEmpty());
    QCOMPARE(m_bar->m_sliderHeld, 0);
    // Even a click that the slider does not use must stop at the bar and not reach the player.
    QCOMPARE(m_player->mousePresses, 0);
}

void tst_ctrlwin::freePartsKeepClicks()
{
    // Left of the labels (the stretch), between the rows and where the hidden button is.
    const QPoint points[] = {QPoint(10, 10), QPoint(m_bar->width() / 4, m_bar->m_pauseBtn->y() + 5),
                             m_bar->m_hideBtn->geometry().center()};
    for (const QPoint &point : points) {
        // Makes sure that the point is free: childAt may find nothing or the hidden button. On a
        // visible control the click would say nothing about the bar itself.
        QVERIFY(m_bar->childAt(point) == nullptr || m_bar->childAt(point) == m_bar->m_hideBtn);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
            WindowMouse::click(m_bar, point, button);
    }
    // Three points with two buttons make six clicks, and the bar has to keep all of them without
    // calling a slot or seeking.
    QCOMPARE(m_player->mousePresses, 0);
    QVERIFY(m_player->calls.isEmpty());
    QVERIFY(m_player->seeks.isEmpty());
}

KOVA_TEST_MAIN(tst_ctrlwin)
#include "tst_ctrlwin.moc"
