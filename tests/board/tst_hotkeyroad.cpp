#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/HotKey.h"
#include "tools/MyLineEdit.h"
#include "tools/QPenColorLab.h"
#include "tools/jhGui.h"

#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

// A teacher on the board's tool panel: gives "clone" a shortcut in the shortcut window,
// then takes red from the pen palette and draws.
class tst_hotkeyroad : public QObject
{
    Q_OBJECT
private slots:
    void aTeacherSetsAShortcutAndAPenColour();
};

namespace {
void runOut(QTimer *timer)
{
    for (int i = 0; i < 200 && timer->isActive(); ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY(!timer->isActive());
}

bool nearlyRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
}

void tst_hotkeyroad::aTeacherSetsAShortcutAndAPenColour()
{
    const int W = 800;
    const int H = 600;
    TestAppDir dir;
    ScreenWidth = W;
    ScreenHeight = H;
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    window.show();
    QVERIFY(window.isVisible());
    QPanel *panel = window.toolPanel();
    QVERIFY(panel->isVisible());
    saveShot(*panel, QStringLiteral("panel.png"));

    // The shortcut window from the panel; clone's row takes Ctrl+Q.
    HotKey *keys = window.hotKey();
    // The desktop panel, shown first at start, has taken the focus before the teacher starts.
    QTRY_VERIFY(window.deskTopWidget()->isActiveWindow());
    click(panel->button(QStringLiteral("shortcut")));
    QVERIFY(keys->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(keys));
    MyLineEdit *clone = keys->rowEdit(5);
    QVERIFY(clone->isVisible());
    QTest::mouseClick(clone, Qt::LeftButton);
    QCOMPARE(keys->list()->currentRow(), 5);
    QVERIFY(clone->hasFocus());
    QTest::keyClick(clone, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(clone->text(), QStringLiteral("Ctrl+Q"));
    saveShot(*keys, QStringLiteral("shortcut-road.png"));
    QVERIFY(prompts.asked().isEmpty());
    click(keys->closeBtn());
    QVERIFY(keys->isHidden());
    const QString list = QSettings(QStringLiteral("info.ini"), QSettings::IniFormat)
                             .value(QStringLiteral("list")).toString();
    QCOMPARE(list.split(QLatin1Char('@')).value(5), QStringLiteral("Ctrl+Q"));
    QCOMPARE(list, QStringLiteral("Ctrl+C@Ctrl+V@@@Ctrl+X@Ctrl+Q@@Ctrl+B@@@@@@@@@@@@Ctrl+T@@@@@@"));

    // The palette slides out beside the panel.
    QPenColorLab *palette = window.penColorLab();
    click(panel->button(QStringLiteral("palette")));
    QVERIFY(palette->isVisible());
    QVERIFY(palette->windowSlideTimer()->isActive());
    runOut(palette->windowSlideTimer());
    QCOMPARE(palette->pos().x(), panel->x() - palette->width());
    QVERIFY(palette->pos().y() >= 0 && palette->pos().y() + palette->height() <= H);
    QMetaObject::invokeMethod(palette->settlingTimer(), "timeout");
    saveShot(*palette, QStringLiteral("palette-road.png"));

    // Red; the chosen button slides out of the column, away from the panel.
    click(palette->button(2));
    runOut(palette->buttonSlideTimer());
    QCOMPARE(palette->button(2)->x(), 8);
    QCOMPARE(window.board()->penStyle().colour, QColor(255, 0, 0));
    if (jhGui *compass = window.board()->compass())
        QCOMPARE(compass->penParams().colour, QColor(255, 0, 0));

    // The next stroke on the board is red; the press on the board puts the palette away.
    click(panel->button(QStringLiteral("pen")));
    const int before = window.board()->store()->items().size();
    dragOn(window, QPoint(100, 300), QPoint(400, 300));
    QVERIFY(palette->closingTimer()->isActive());
    QMetaObject::invokeMethod(palette->closingTimer(), "timeout");
    QVERIFY(palette->isHidden());
    QCOMPARE(window.board()->store()->items().size(), before + 1);
    const QImage shown = window.grab().toImage();
    saveShot(window, QStringLiteral("red-stroke.png"));
    int red = 0;
    for (int x = 150; x <= 350; x += 10) {
        for (int y = 297; y <= 303; ++y) {
            if (nearlyRed(shown.pixelColor(x, y))) {
                ++red;
                break;
            }
        }
    }
    QCOMPARE(red, 21);
}

KOVA_TEST_MAIN(tst_hotkeyroad)
#include "tst_hotkeyroad.moc"
