// A role-desktop page laid out from the loader's answer: tiles made, their places read
// from the local database and the tiles placed (target: 30 ms each). The cloud's part
// is left out: the children come as the answer, their schools from a table.
#include "BenchMain.h"

#include "cloud/CloudApi.h"
#include "desktop/myDesktop.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

QList<QStringList> benchRoleDeskChildren(int count)
{
    QList<QStringList> children;
    for (int i = 0; i < count; ++i) {
        const QString id = QString::number(20000 + i);
        children << QStringList{id, QStringLiteral("孩子%1").arg(i), QStringLiteral("C%1").arg(i),
                                QStringLiteral("三年级"), QStringLiteral("%1班").arg(i)};
    }
    return children;
}

}

// Arg: the children of the parent; 5 children in 5 schools make 24 tiles, 32 children
// without a school 100.
static void BM_RoleDeskLayout(benchmark::State &state)
{
    QTemporaryDir dir;
    AppDirPath = QFileInfo(dir.path()).canonicalFilePath();
    InstallSettings::setFilePath(AppDirPath + QStringLiteral("/TZDesk.conf"));
    CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:1"));
    PortalBaseUrl = QStringLiteral("http://portal.example");
    const int childCount = int(state.range(0));
    const bool withSchools = childCount <= 5;

    USERINFO parent;
    parent.clear();
    parent.UserID = QStringLiteral("10003");
    parent.UserPwd = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");
    myDesktop page(nullptr);
    page.setSchoolLookup([withSchools](const QString &id) {
        if (!withSchools)
            return QStringList();
        return QStringList{QStringLiteral("S") + id, QStringLiteral("学校") + id, id,
                           QStringLiteral("http://school.example/") + id};
    });
    page.show();
    // The parent's request fails at once on a closed port; the page is then the parent's.
    page.loadDesk(QStringLiteral("3"), parent);
    QElapsedTimer limit;
    limit.start();
    while (page.isLoading() && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    const QList<QStringList> children = benchRoleDeskChildren(childCount);
    // The first layout stores the places; every round after reads them.
    page.sltGetParentOVer(QStringLiteral("3"), children);
    for (auto _ : state) {
        page.sltGetParentOVer(QStringLiteral("3"), children);
        benchmark::DoNotOptimize(page.tiles().size());
    }
    state.counters["tiles"] = page.tiles().size();
    state.counters["height"] = page.height();
    InstallSettings::setFilePath(QString());
    AppDirPath.clear();
}
BENCHMARK(BM_RoleDeskLayout)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(32)->ArgName("children");

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
