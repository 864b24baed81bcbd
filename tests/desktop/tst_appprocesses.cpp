/*
 * Checks who owns the QProcess objects of applications and installers, and when they end. A
 * registry maps an id to its current process and is the parent of the objects it creates, so one
 * that leaves the map lives on until the registry is destroyed, while killAll() destroys the
 * mapped ones at once. The tests hold QPointers, which turn null on deletion, to tell the two
 * apart. Two tests use an AppPageDesk, where loading the page registers a process for a tile.
 */
#include "desktop/InstallProcessManage.h"
#include "tests/desktop/AppPageDesk.h"
#include "tests/support/KovaTest.h"

#include <QPointer>
#include <QToolButton>

// The two registries of application and installer processes.
class tst_appprocesses : public QObject
{
    Q_OBJECT
private slots:
    void replacedProcessStaysWithTheRegistry();
    void killAllOnEmptyRegistry();
    void killAllEndsRunningPrograms();
    void deleteBadgeWithoutProcessDoesNothing();
    void installerBookkeeping();
};

namespace {

// clear() has to come first, since it would wipe the two fields set after it.
APPLICATION appRecord(const QString &id, const QString &name)
{
    APPLICATION app;
    app.clear();
    app.application_id = id;
    app.application_name = name;
    return app;
}

QStringList installingIds(const InstallProcessManage &registry)
{
    // Id and name are joined so that one comparison covers order, duplicates and which record was
    // kept.
    QStringList ids;
    for (const APPLICATION &app : registry.installingApps)
        ids << app.application_id + QLatin1Char(':') + app.application_name;
    return ids;
}

// Whether a process of that id still exists, asked the portable way.
bool processAlive(qint64 pid)
{
    // kill -0 sends no signal and only reports through its exit code whether the process exists. A
    // child that has ended but was not yet waited for still counts as existing.
    return QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-0"), QString::number(pid)}) == 0;
}

}

void tst_appprocesses::replacedProcessStaysWithTheRegistry()
{
    QPointer<QProcess> first;
    QPointer<QProcess> second;
    {
        // The inner block ends the registry's life before the last check, which expects both
        // processes to go with it.
        ProcessManage registry;
        first = registry.addProcess(QStringLiteral("a"));
        second = registry.addProcess(QStringLiteral("a"));
        QVERIFY(first && second && first != second);
        QCOMPARE(registry.processes.size(), 1);
        QCOMPARE(registry.processes.value(QStringLiteral("a")), second.data());
        QCOMPARE(registry.lastProcess(), second.data());
        // The replaced process has no id any more, yet it is still a child of the registry and not
        // deleted.
        QCOMPARE(first->parent(), &registry);
        // Lookups go by the exact id.
        QVERIFY(!registry.process(QStringLiteral("A")));
        QCOMPARE(registry.idOf(second), QStringLiteral("a"));
        QVERIFY(registry.idOf(first).isEmpty());
    }
    QVERIFY(!first && !second);
}

void tst_appprocesses::killAllOnEmptyRegistry()
{
    InstallProcessManage registry;
    registry.killAll();
    QVERIFY(registry.processes.isEmpty());
    // An entry holding no object is skipped.
    registry.processes.insert(QStringLiteral("none"), nullptr);
    const QPointer<QProcess> kept = registry.addProcess(QStringLiteral("b"));
    registry.killAll();
    QVERIFY(registry.processes.isEmpty());
    // No event loop runs in between, so the object has to be deleted inside killAll() and not
    // later.
    QVERIFY(!kept);
    QVERIFY(!registry.lastProcess());
}

void tst_appprocesses::killAllEndsRunningPrograms()
{
    AppPageDesk place;
    // The records have to be seeded before reload() builds the tiles from them.
    AppPageDesk::seedInstalled(1, 2);
    place.reload();
    // Started through the tile's own process object, as a launch does.
    QList<qint64> pids;
    for (const char *id : {"app1", "app2"}) {
        QProcess *process = place.processes.process(QLatin1String(id));
        QVERIFY(process);
        // Thirty seconds outlast the test, so an early end comes from killAll().
        process->start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(process->waitForStarted());
        // The ids are noted now because the process objects are gone after killAll().
        pids << process->processId();
    }
    const QPointer<QProcess> watched = place.processes.process(QStringLiteral("app1"));
    place.processes.killAll();
    QVERIFY(!watched);
    QVERIFY(place.processes.processes.isEmpty());
    for (qint64 pid : pids)
        QVERIFY2(!processAlive(pid), qPrintable(QString::number(pid)));
}

void tst_appprocesses::deleteBadgeWithoutProcessDoesNothing()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 1);
    place.reload();
    // This empties the registry but leaves the tile on the page, so the badge has no process to
    // find.
    place.processes.killAll();
    QTest::mouseClick(place.page()->findChild<QPushButton *>(QStringLiteral("m_delButton")), Qt::LeftButton);
    QToolButton *badge = place.tile(QStringLiteral("app1"))->delButton();
    QVERIFY(badge->isVisible());
    QTest::mouseClick(badge, Qt::LeftButton);
    QVERIFY(place.tile(QStringLiteral("app1")));
    QVERIFY(place.page()->appIds().contains(QStringLiteral("app1")));
    // Until the page is reloaded, which registers the tile's process again.
    place.reload();
    QVERIFY(place.processes.process(QStringLiteral("app1")));
}

void tst_appprocesses::installerBookkeeping()
{
    InstallProcessManage registry;
    const QPointer<QProcess> installer = registry.addProcess(QStringLiteral("i1"));
    registry.addProcess(QStringLiteral("i2"));
    registry.addInstallingApp(appRecord(QStringLiteral("i1"), QStringLiteral("first")));
    registry.addInstallingApp(appRecord(QStringLiteral("i2"), QStringLiteral("other")));
    registry.addInstallingApp(appRecord(QStringLiteral("i1"), QStringLiteral("second")));
    // The second record for i1 is dropped: the first keeps its name and its place in the list.
    QCOMPARE(installingIds(registry), (QStringList{"i1:first", "i2:other"}));

    // An id that is not listed changes nothing.
    registry.sltInstallAppOver(QStringLiteral("nobody"));
    QCOMPARE(registry.processes.size(), 2);
    QCOMPARE(installingIds(registry), (QStringList{"i1:first", "i2:other"}));

    // A confirmed installation leaves map and list; its object stays with the registry.
    registry.sltInstallAppOver(QStringLiteral("i1"));
    QCOMPARE(QStringList(registry.processes.keys()), QStringList{QStringLiteral("i2")});
    QCOMPARE(installingIds(registry), QStringList{QStringLiteral("i2:other")});
    QVERIFY(installer);
    // Only the bookkeeping forgets the installer. The object is not deleted, so pointers to it
    // held elsewhere stay valid while the registry lives.
    QCOMPARE(installer->parent(), &registry);
}

KOVA_TEST_MAIN(tst_appprocesses)
#include "tst_appprocesses.moc"
