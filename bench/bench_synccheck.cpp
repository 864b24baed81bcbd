// The synchronisation check after a login, as its loader runs it against localcloud for
// a computer with 500 installed applications and 500 stored resources; and the work a
// login's follow-ups do on the GUI thread for 100 rows each (first login's copy of the
// default applications, the interrupted uploads, the check's request).
#include "bench/BenchCloud.h"
#include "bench/BenchDeskFolder.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/InstallProcessManage.h"
#include "download/netManager.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/RegistryStore.h"
#include "recording/UploadManage.h"
#include "store/SysncLoadThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

// Measures two parts of the work after a login. The loader's checks are called directly, without
// its thread, against a local cloud with made-up ids. The GUI-thread part builds a FollowUpPlace,
// a filled database with the global managers and a desktop on top, and times the desktop's
// follow-ups in three stages on one clock. Before each round the user's first-login state is
// restored, and after it the loader and transfers are cleared, both outside the timing. Setting
// KOVA_BENCH_TINY to 1 shrinks the row counts and rounds.
bool tiny()
{
    return qEnvironmentVariable("KOVA_BENCH_TINY") == QLatin1String("1");
}

int itemCount()
{
    return tiny() ? 10 : 500;
}

int rowCount()
{
    return tiny() ? 5 : 100;
}

void BM_SyncCheckOnLoader(benchmark::State &state)
{
    BenchCloud cloud;
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    CloudApi::setDomainName(cloud.url());
    QStringList installed;
    QMap<QString, QString> stored;
    for (int i = 0; i < itemCount(); ++i) {
        installed << QStringLiteral("installed%1").arg(i, 4, 10, QLatin1Char('0'));
        // Every third resource is a video, starting with the first: 500 ids give 167 videos and
        // 333 of the other type.
        stored.insert(QStringLiteral("stored%1").arg(i, 4, 10, QLatin1Char('0')),
                      i % 3 ? QStringLiteral("res") : QStringLiteral("video"));
    }
    int reported = 0;
    // Counts calls over all rounds, so the total is divided by the rounds at the end.
    const auto count = [&reported](const QString &) { ++reported; };
    int found = 0;
    for (auto _ : state) {
        // The synchronising teacher: 70 items to fetch, the rest asked about as removals.
        const QList<APPLICATION> apps = SysncLoadThread::checkApplications(QStringLiteral("10011"), installed, count);
        const QList<RESOURCES_INFO> res = SysncLoadThread::checkResources(QStringLiteral("10011"), stored, count);
        found = apps.size() + res.size();
    }
    state.counters["found"] = found;
    // 5000 calls in 5 rounds are shown as 1000. The lower bound of 1 keeps the division valid when
    // no round ran.
    state.counters["ids"] = reported / qMax<int>(1, int(state.iterations()));
}

// A fresh application folder with a panel, its database filled with `rows` rows of each
// kind the follow-ups read.
class FollowUpPlace
{
public:
    // The folder comes first because the database filled below lives in it, and the globals are
    // set before the desktop that works with them is made. The address is a local port where no
    // server is expected, so requests fail instead of reaching a cloud.
    FollowUpPlace()
    {
        benchDeskFolder(m_dir, "127.0.0.1:1");
        CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:1"));
        GlobalMonitorThread = &m_monitor;
        GlobalUploadManage = &m_queue;
        GlobalInstallProcessManage = &m_installers;
        fill();
        desk = std::make_unique<DeskTopWidget>();
        USERINFO user;
        user.clear();
        user.UserID = QStringLiteral("10002");
        desk->setCurrentUser(user);
    }
    ~FollowUpPlace()
    {
        // The desktop is declared before the managers and would otherwise be destroyed after them.
        // It goes first here, while the globals still point to live objects.
        desk.reset();
        GlobalMonitorThread = nullptr;
        GlobalUploadManage = nullptr;
        GlobalInstallProcessManage = nullptr;
    }
    // The user's first login again.
    void forgetUser()
    {
        dataBaseConn conn;
        QSqlQuery sql(conn.database());
        sql.exec(QStringLiteral("delete from USERSHISTORY"));
        // The user's rows from fill() carry a REC_FLAG of 1 and stay. Those without a flag go, so
        // the copy of the default applications has its full work again each round.
        sql.exec(QStringLiteral("delete from MNG_APPS_LIST where USER_NAME='10002' and REC_FLAG is null"));
    }

    std::unique_ptr<DeskTopWidget> desk;

private:
    void fill()
    {
        dataBaseConn conn;
        QSqlDatabase db = conn.database();
        // One transaction around all the inserts costs a single commit instead of one for each
        // row.
        db.transaction();
        QSqlQuery app(db);
        app.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,APP_DESC,VERSION,ICON_PATH,"
                                   "CUR_PAGE,POS_X,POS_Y,FLAG,ISCODE,REC_FLAG) values(?,?,?,?,?,?,?,?,?,?,?,?)"));
        QSqlQuery upload(db);
        upload.prepare(QStringLiteral("insert into INTERRUPT_UPLOAD(USER_NAME,FILE_NAME,FILE_CLASSID,FILE_SIZE,"
                                      "PER_CENT,TITLE) values(?,?,?,?,?,?)"));
        QSqlQuery res(db);
        res.prepare(QStringLiteral("insert into LOCAL_RESOURCES(resource_id,resource_title,user_name,resource_type) "
                                   "values(?,?,?,?)"));
        for (int i = 0; i < rowCount(); ++i) {
            for (const QString &owner : {QStringLiteral("default"), QStringLiteral("10002")}) {
                // The values follow the column order of the insert. Twelve applications fill a
                // page of 4 by 3 places without a clash: i = 17 lands on page 1 at x 1, y 2. The
                // default owner's REC_FLAG is bound as null, which forgetUser() relies on to tell
                // rows apart.
                const QVariantList values = {QStringLiteral("app%1").arg(i), owner, QStringLiteral("应用 %1").arg(i),
                                             QStringLiteral("说明"), QStringLiteral("1.0"), QStringLiteral("/i.png"),
                                             i / 12, i % 4, i % 3, 1, 0,
                                             owner == QLatin1String("default") ? QVariant() : QVariant(QStringLiteral("1"))};
                // Values bind by position, and each exec() starts the positions again, so exactly
                // twelve must be added per row.
                for (const QVariant &v : values)
                    app.addBindValue(v);
                app.exec();
            }
            // Odd rows share one numeric class id while even rows get their own with a prefix, so
            // both forms are in the table.
            const QString classId = i % 2 ? QStringLiteral("201612171500") : QStringLiteral("CAS%1").arg(i);
            for (const QVariant &v : QVariantList{QStringLiteral("10002"), WorkDirPath + QStringLiteral("rec%1.flv").arg(i),
                                                  classId, QStringLiteral("1MB"), 0.5, QStringLiteral("课")})
                upload.addBindValue(v);
            upload.exec();
            for (const QVariant &v : QVariantList{QStringLiteral("r%1").arg(i), QStringLiteral("资源"),
                                                  QStringLiteral("10002"), QStringLiteral("res")})
                res.addBindValue(v);
            res.exec();
        }
        db.commit();
    }

    // Declared ahead of the managers, so the folder is removed only after they are destroyed.
    QTemporaryDir m_dir;
    MonitorThread m_monitor;
    UploadManage m_queue;
    InstallProcessManage m_installers;
};

void BM_LoginFollowUpsOnGuiThread(benchmark::State &state)
{
    FollowUpPlace place;
    DeskTopWidget *desk = place.desk.get();
    // A minute is meant to outlast a round, so the check itself stays out of the figures and only
    // its request is timed.
    desk->setSyncCheckDelayMs(60000);
    for (auto _ : state) {
        state.PauseTiming();
        place.forgetUser();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        desk->setUpNewUser();
        // The clock is never restarted, so each stage is a difference: readings of 4, 9 and 10 ms
        // give 4, 5 and 1. The counters are overwritten each round and show the last one.
        const qint64 copy = clock.nsecsElapsed();
        desk->restoreFailedInstalls();
        desk->resumeInterruptedUploads();
        const qint64 uploads = clock.nsecsElapsed();
        desk->requestSyncCheck();
        const qint64 all = clock.nsecsElapsed();
        state.counters["copy_ms"] = copy / 1e6;
        state.counters["uploads_ms"] = (uploads - copy) / 1e6;
        state.counters["check_ms"] = (all - uploads) / 1e6;
        state.PauseTiming();
        // Drops the check just requested, so it cannot run into a later round.
        desk->syncLoader()->abandon();
        // As a logout does: the transfer window's rows go, and with them their connections.
        desk->transferWindow()->sltCheckOutClear();
        // Deferred deletions wait for an event loop, which does not run between rounds. Without
        // this call the closed rows would pile up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = rowCount();
}

}

BENCHMARK(BM_SyncCheckOnLoader)->Unit(benchmark::kMillisecond)->Iterations(tiny() ? 1 : 5);
BENCHMARK(BM_LoginFollowUpsOnGuiThread)->Unit(benchmark::kMillisecond)->Iterations(tiny() ? 1 : 20);

int main(int argc, char *argv[])
{
    // The desktop is a widget, so a full QApplication is needed.
    return runGuiBenchmarks<QApplication>(argc, argv);
}
