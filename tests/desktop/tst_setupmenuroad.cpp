#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/TitleBar.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/QAboutSoftWare.h"
#include "tools/SetupMenuWin.h"
#include "tools/topToolButton.h"

#include <QPushButton>
#include <QScreen>
#include <QToolButton>

// A teacher opens the set-up pop-up of the real program's desktop panel, looks at the
// version box and closes it; then tucks the panel away and brings it back by the
// floating button.
class tst_setupmenuroad : public QObject
{
    Q_OBJECT
private slots:
    void versionBoxAndFloatingButton();
};

void tst_setupmenuroad::versionBoxAndFloatingButton()
{
    TestAppDir dir;
    const QSize screen = QGuiApplication::primaryScreen()->virtualGeometry().size();
    ScreenWidth = screen.width();
    ScreenHeight = screen.height();
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    DeskTopWidget *desk = window.deskTopWidget();
    QTRY_VERIFY(desk->isVisible());
    QToolButton *setupBtn = desk->titleBar()->setupButton();
    SetupMenuWin *menu = desk->setupMenu();
    QAboutSoftWare *box = menu->versionBox();
    QVERIFY(menu->isHidden());
    QVERIFY(box->isHidden());

    QTest::mouseClick(setupBtn, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    QVERIFY(setupBtn->isChecked());
    saveShot(*desk, QStringLiteral("desk-setupmenu.png"));

    QTest::mouseClick(menu->versionBtn(), Qt::LeftButton);
    QVERIFY(box->isVisible());
    QVERIFY(box->isWindow());
    QCOMPARE(box->geometry(), QRect((ScreenWidth - 528) / 2, (ScreenHeight - 244) / 2, 528, 244));
    QVERIFY(menu->isHidden());
    QVERIFY(!setupBtn->isChecked());
    QVERIFY(QTest::qWaitForWindowExposed(box));
    saveShot(*box, QStringLiteral("desk-aboutbox.png"));

    QTest::mouseClick(box->closeButton(), Qt::LeftButton);
    QVERIFY(box->isHidden());
    QVERIFY(desk->isVisible());

    // Opened again, the pop-up shows the same box.
    QTest::mouseClick(setupBtn, Qt::LeftButton);
    QTest::mouseClick(menu->versionBtn(), Qt::LeftButton);
    QVERIFY(box->isVisible());
    QCOMPARE(menu->versionBox(), box);
    QTest::mouseClick(box->closeButton(), Qt::LeftButton);
    QVERIFY(box->isHidden());

    // Tucked away, the panel leaves its floating button; a click on it brings it back.
    topToolButton *floatBtn = desk->floatButton();
    QTest::mouseClick(desk->titleBar()->minimizeButton(), Qt::LeftButton);
    QVERIFY(desk->isHidden());
    QVERIFY(floatBtn->isVisible());
    QCOMPARE(floatBtn->size(), QSize(60, 60));
    QVERIFY(QTest::qWaitForWindowExposed(floatBtn));
    saveShot(*floatBtn, QStringLiteral("desk-floatbutton.png"));
    QTest::mouseClick(floatBtn, Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(desk->isVisible());
    QVERIFY(floatBtn->isHidden());
}

KOVA_TEST_MAIN(tst_setupmenuroad)
#include "tst_setupmenuroad.moc"
