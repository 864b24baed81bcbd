#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "store/HelpDialog.h"
#include "store/Sysnc.h"
#include "store/SysncLoadThread.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>

// The synchronisation window as the X server shows it: both tabs and a help dialog,
// kept as pictures for a person to look at.
class tst_sysncshots : public QObject
{
    Q_OBJECT
private slots:
    void tabsAndHelp();
};

namespace {

QList<RESOURCES_INFO> shotResources()
{
    QList<RESOURCES_INFO> list;
    for (int i = 0; i < 23; ++i) {
        RESOURCES_INFO r;
        r.clear();
        r.id = QStringLiteral("s%1").arg(i);
        r.main_title = QStringLiteral("三年级数学第%1课 课件").arg(i + 1);
        r.property = QStringLiteral("课件 · 数学 · 三年级");
        r.main_size = QString::number(1536 * 1024 * (i + 1));
        r.syncMark = i % 4 == 3 ? QStringLiteral("1") : QString();
        list << r;
    }
    return list;
}

QList<APPLICATION> shotApps()
{
    QList<APPLICATION> list;
    for (int i = 0; i < 6; ++i) {
        APPLICATION a;
        a.clear();
        a.application_id = QStringLiteral("p%1").arg(i);
        a.application_name = QStringLiteral("数学工具 %1").arg(i + 1);
        a.application_info = QStringLiteral("课堂上使用的数学小工具。");
        a.application_stage = i % 2 ? QStringLiteral("小学") : QString();
        a.subject = i % 2 ? QStringLiteral("数学") : QString();
        a.size = QStringLiteral("%1.2M").arg(i + 1);
        list << a;
    }
    return list;
}

}

void tst_sysncshots::tabsAndHelp()
{
    SysncLoadThread::setDefaultStartDelayMs(0);
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ScreenWidth = screen.width();
    ScreenHeight = screen.height();
    ScreenAvailableHeight = screen.height();
    // The program's own translation, as a teacher sees the window.
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    desk->hide();
    desk->setAppOneKeyEnabled(true);
    desk->sltJudgeSyncInfo(shotResources(), shotApps());
    QPointer<Sysnc> window = new Sysnc(desk);
    window->setPixmap(QPixmap(QStringLiteral(":/images/background.png")).scaled(805, 600));
    window->setFixedSize(805, 600);
    window->move(240, 20);
    window->show();
    QTRY_VERIFY(!window->loadThread()->isRunning() && window->appTable()->rowCount() == 6 &&
                window->resTable()->rowCount() == 20);

    const QImage apps = grabScreenShot(window->frameGeometry(), QStringLiteral("sysnc_apps"));
    QVERIFY(!apps.isNull());
    window->tabWidget()->setCurrentIndex(1);
    const QImage res = grabScreenShot(window->frameGeometry(), QStringLiteral("sysnc_resources"));
    QVERIFY(res != apps);

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("reshelpBtn")), Qt::LeftButton);
    QVERIFY(window->resHelpDialog());
    const QImage help = grabScreenShot(window->resHelpDialog()->frameGeometry(), QStringLiteral("sysnc_help"));
    QVERIFY(!help.isNull());
    window->resHelpDialog()->close();
    window->close();
    QTRY_VERIFY(window.isNull());
    QCoreApplication::removeTranslator(&chinese);
}

KOVA_TEST_MAIN(tst_sysncshots)
#include "tst_sysncshots.moc"
