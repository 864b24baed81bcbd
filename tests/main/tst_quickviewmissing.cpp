/*
 * Points the Libraries/QuickEntry setting at a file that does not exist, then opens the two places
 * that would show QML views and checks that each holds a QLabel with the reason instead. The
 * setting is written in init, before a test builds its widgets, because it has to be in place when
 * a view is first asked for. Each test then drives the data behind the label, and the process's
 * memory map confirms before each test and after the last that Qt Quick was not loaded.
 */
#include "board/MyPageBrowse.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MyResWin.h"
#include "main/ProgramGlobals.h"
#include "main/QuickViewLibrary.h"
#include "platform/InstallSettings.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Text of this process's memory map, searched for library names; empty if it cannot be read.
QByteArray quickViewMissingMaps()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The label standing in for a view of the given size: shown, the reason in words.
void quickViewMissingCheckLabel(QWidget *view, const QSize &size)
{
    QVERIFY(view);
    QVERIFY(!QuickViewLibrary::isView(view));
    auto *label = qobject_cast<QLabel *>(view);
    QVERIFY(label);
    // isVisible is true just when the ancestors are shown as well, so callers must show the window
    // before calling this.
    QVERIFY(label->isVisible());
    QCOMPARE(label->size(), size);
    // The same wording goes into tooltip and text, so it can still be read in full where the label
    // is too small for it.
    QCOMPARE(label->toolTip(), QuickViewLibrary::missingText());
    QCOMPARE(label->text(), QuickViewLibrary::missingText());
}

}

// An installation without the Qt Quick module: the panel still shows, and the resource
// list and the board's page strip show why they are empty in their places; the lists
// behind them go on working.
class tst_quickviewmissing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void resourceListSaysWhyItIsEmpty();
    void pageStripSaysWhyItIsEmpty();
    void cleanupTestCase();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void tst_quickviewmissing::init()
{
    m_dir = std::make_unique<TestAppDir>();
    // The setting names a module that is not there; nothing else finds one by its name.
    QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
    // The path lies inside the new TestAppDir, where no such file is created, so loading from it
    // must fail.
    settings.setValue(QStringLiteral("Libraries/QuickEntry"), m_dir->file(QStringLiteral("libQuickEntry.so")));
    // Writes the setting to disk now, so that another QSettings or a plain reader of the file sees
    // it.
    settings.sync();
    QVERIFY(!quickViewMissingMaps().contains("libQt5Quick"));
}

void tst_quickviewmissing::cleanup()
{
    m_dir.reset();
}

void tst_quickviewmissing::resourceListSaysWhyItIsEmpty()
{
    ScriptedPrompts prompts;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    DeskTopWidget desk;
    USERINFO teacher;
    teacher.clear();
    teacher.UserID = QStringLiteral("10002");
    teacher.UserType = QStringLiteral("2");
    desk.setCurrentUser(teacher);
    {
        // The inner block closes the query and then the connection before the page reads the
        // table. The row's user_name is the teacher's UserID, 10002, and the page then lists one
        // entry.
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        QVERIFY(query.exec(QStringLiteral("insert into LOCAL_RESOURCES(resource_id, resource_title, user_name, "
                                          "resource_type) values('r1', 'Fractions', '10002', 'video')")));
    }
    MyResWin *page = desk.resWin();
    // The entries are filled before the panel is shown, so their count does not depend on a view.
    page->selectLocalResourceList(QStringLiteral("allRes"), QString());
    QCOMPARE(page->entries().size(), 1);
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));

    // Must stand before the tab switch, which brings up the list. QTest fails the test if the
    // message does not come, so this also checks that the warning is given and names the file.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no QML lists: .*libQuickEntry.so"));
    desk.tabWidget()->setTabEnabled(1, true);
    desk.tabWidget()->setCurrentIndex(1);
    QVERIFY(page->isVisible());
    QWidget *list = page->listView();
    quickViewMissingCheckLabel(list, QSize(186, 460));
    // The label carries the view's object name, so a lookup or style rule by that name still finds
    // it.
    QCOMPARE(list->objectName(), QStringLiteral("l_qmlView"));

    // The list behind it still pages, searches and switches delete mode.
    page->delRes();
    QCOMPARE(page->removeFlag(), QStringLiteral("remove"));
    // "Frac" is part of the title "Fractions" and gives one match; "none" gives no match and
    // brings up the empty tip.
    page->selectLocalResourceList(QStringLiteral("allRes"), QStringLiteral("Frac"));
    QCOMPARE(page->matchCount(), 1);
    page->selectLocalResourceList(QStringLiteral("allRes"), QStringLiteral("none"));
    QCOMPARE(page->matchCount(), 0);
    QVERIFY(page->emptyTip()->isVisible());
    // The missing module is reported by label and warning alone; no prompt interrupts the teacher.
    QVERIFY(prompts.asked().isEmpty());
    QVERIFY(!QuickViewLibrary::available());
}

void tst_quickviewmissing::pageStripSaysWhyItIsEmpty()
{
    QTemporaryDir snapshots;
    MyPageBrowse strip;
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::gray);
    const QString snapshot = snapshots.filePath(QStringLiteral("page.png"));
    QVERIFY(page.save(snapshot));
    strip.SetModel(snapshot, 0, 0);
    strip.updateModel();
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    quickViewMissingCheckLabel(strip.view(), QSize(478, 66));
    QCOMPARE(strip.view()->pos(), QPoint(7, 7));
    QCOMPARE(strip.snapshotPaths(), QStringList{snapshot});
    // Removing entry 0 drops its path from the strip and deletes the picture from disk too.
    strip.mDelModel(0);
    QVERIFY(strip.snapshotPaths().isEmpty());
    QVERIFY(!QFile::exists(snapshot));
    // With an interval of 0 the timer fires on the next pass of the event loop, which QTRY_VERIFY
    // runs until the strip has hidden itself.
    strip.hideTimer()->start(0);
    QTRY_VERIFY(!strip.isVisible());
}

void tst_quickviewmissing::cleanupTestCase()
{
    // Checked once more after both tests, since a library loaded by the last one would escape the
    // check in init.
    QVERIFY(!quickViewMissingMaps().contains("libQt5Quick"));
}

KOVA_TEST_MAIN(tst_quickviewmissing)
#include "tst_quickviewmissing.moc"
