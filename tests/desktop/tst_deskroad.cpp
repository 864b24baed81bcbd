#include "board/BoardManage.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/prepareTmpFolder.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/TitleBar.h"
#include "main/ProgramGlobals.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/SetupMenuWin.h"
#include "tools/topToolButton.h"

#include <QScreen>
#include <QSettings>
#include <QToolButton>

// A teacher moves the desktop panel of the real board window out of the way and back,
// opens its set-up pop-up and ends the program from its title bar.
class tst_deskroad : public QObject
{
    Q_OBJECT
private slots:
    void dockRestoreAndClose();
};

void tst_deskroad::dockRestoreAndClose()
{
    TestAppDir dir;
    const QSize screen = QGuiApplication::primaryScreen()->virtualGeometry().size();
    ScreenWidth = screen.width();
    ScreenHeight = screen.height();
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    int quits = 0;
    {
        Widget window;
        window.setQuitAction([&quits] { ++quits; });
        DeskTopWidget *desk = window.deskTopWidget();
        QTRY_VERIFY(desk->isVisible());
        topToolButton *floatBtn = desk->floatButton();
        QVERIFY(floatBtn->isHidden());

        // Drag the panel by a free spot of its body to the left edge: it docks.
        const QPoint spot(8, 200);
        QWidget *under = desk->childAt(spot);
        QVERIFY(under && !qobject_cast<QAbstractButton *>(under));
        QTest::mousePress(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(desk, spot));
        dragTo(under, QPoint(40, 300), Qt::LeftButton);
        QVERIFY(desk->isVisible());
        QCOMPARE(desk->pos(), QPoint(40, 300) - spot);
        dragTo(under, QPoint(2, 300), Qt::LeftButton);
        QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(desk, spot));
        QVERIFY(desk->isHidden());
        QVERIFY(floatBtn->isVisible());
        QCOMPARE(floatBtn->pos(), QPoint(2, 300));

        // A click on the floating button brings the panel back where the button was.
        QTest::mouseClick(floatBtn, Qt::LeftButton);
        QVERIFY(desk->isVisible());
        QVERIFY(floatBtn->isHidden());
        QCOMPARE(desk->pos(), panelPlaceAtButton(QPoint(2, 300), ScreenWidth, ScreenHeight, 224, 667));

        // Minimise, then the tray icon.
        QTest::mouseClick(desk->titleBar()->minimizeButton(), Qt::LeftButton);
        QVERIFY(desk->isHidden());
        QVERIFY(floatBtn->isVisible());
        emit desk->trayIcon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(desk->isVisible());
        QVERIFY(floatBtn->isHidden());

        // The set button toggles the pop-up.
        QTest::mouseClick(desk->titleBar()->setupButton(), Qt::LeftButton);
        QVERIFY(desk->setupMenu()->isVisible());
        QTest::mouseClick(desk->titleBar()->setupButton(), Qt::LeftButton);
        QVERIFY(desk->setupMenu()->isHidden());

        // A press after the screen changed lays the board out again, once.
        ScreenWidth = screen.width() + 100;
        window.resize(10, 10);
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(ScreenWidth, screen.width());
        QCOMPARE(window.size(), screen);
        window.resize(10, 10);
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(window.size(), QSize(10, 10));

        // The title bar's close ends the program through the board, after its question.
        // The lesson has changed since it was opened.
        window.board()->history().record(window.board()->currentPageId(), 0, Work::ItemDrawn, false);
        prompts.queue(2);   // do not save
        QTest::mouseClick(desk->titleBar()->closeButton(), Qt::LeftButton);
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().className, QStringLiteral("FileOperateManger"));
        QCOMPARE(quits, 1);
        QVERIFY(desk->isHidden());
    }
    QSettings config(dir.file(QStringLiteral("DESKTOPCONFIG.ini")), QSettings::IniFormat);
    QCOMPARE(config.value(QStringLiteral("DESKSURFACE")).toString(), QStringLiteral(":/images/background.png"));
    QCOMPARE(config.value(QStringLiteral("APPSURFACE")).toString(), QStringLiteral(":/images/download.png"));
}

KOVA_TEST_MAIN(tst_deskroad)
#include "tst_deskroad.moc"
