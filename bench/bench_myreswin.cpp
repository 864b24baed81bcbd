// The local resource page over 2,000 of the user's downloaded resources (and as many of
// another user's): one page for a kind and a search text, from the statements to the
// entries handed to the QML list (target: 30 ms).
#include "BenchDeskFolder.h"
#include "BenchMain.h"

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MyResWin.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

// Both benchmarks fill LOCAL_RESOURCES with equal sets for two owners, make the first one the
// current user and time selectLocalResourceList on the desk's MyResWin. The rows differ in kind,
// keyword and number by simple rules, so the number of rows holding a text can be worked out by
// hand. processEvents is inside the timed part, so queued work caused by a selection counts too.
int benchMyResWinRows()
{
    return qEnvironmentVariableIsSet("KOVA_BENCH_TINY") ? 50 : 2000;
}

// The rows are committed before the desk is created, and the user is set last. dir is declared
// before desk, so the folder outlives it.
struct BenchMyResWinPlace
{
    QTemporaryDir dir;
    std::unique_ptr<DeskTopWidget> desk;

    BenchMyResWinPlace()
    {
        benchDeskFolder(dir, QByteArrayLiteral("127.0.0.1:1"));
        CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:1"));
        ScreenWidth = 1280;
        ScreenHeight = 1024;
        dataBaseConn conn;
        QSqlDatabase db = conn.database();
        db.transaction();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into LOCAL_RESOURCES(resource_id, resource_title, image_path, resource_path,"
                                     " introduction, user_name, keyword, resource_size, resource_type)"
                                     " values(?, ?, ?, ?, ?, ?, ?, '12.5M', ?)"));
        static const char *const kinds[] = {"resource", "video", "lab"};
        // Both owners get the same ids and titles, so only user_name tells their rows apart.
        for (const QString owner : {QStringLiteral("10002"), QStringLiteral("20003")}) {
            for (int n = 1; n <= benchMyResWinRows(); ++n) {
                const QString title = QStringLiteral("一年级语文 第%1课 Lesson %1 春天来了").arg(n);
                // The remainder of n ties kind to keyword: n = 1 is a video, 2 a lab and 3 a
                // resource, the one kind whose keyword holds 春天.
                const QVariantList values = {
                    QStringLiteral("res%1").arg(n), title,
                    AppDirPath + QStringLiteral("/kovaResource/%1.png").arg(n),
                    AppDirPath + QStringLiteral("/kovaResource/%1.mp4").arg(n),
                    title + QStringLiteral(" 课文朗读与生字"), owner,
                    n % 3 == 0 ? QStringLiteral("spring 春天") : QStringLiteral("autumn"),
                    QLatin1String(kinds[n % 3])};
                for (int i = 0; i < values.size(); ++i)
                    query.bindValue(i, values.at(i));
                query.exec();
            }
        }
        db.commit();
        desk = std::make_unique<DeskTopWidget>();
        USERINFO user;
        user.clear();
        user.UserID = QStringLiteral("10002");
        desk->setCurrentUser(user);
    }
    ~BenchMyResWinPlace() { desk.reset(); }
};

}

// Every kind, a text in most titles: page 2 of the matches.
static void BM_MyResWinSelectWithText(benchmark::State &state)
{
    BenchMyResWinPlace place;
    MyResWin &page = *place.desk->resWin();
    page.show();
    // Of the 2,000 titles per owner, those whose number starts with 1 contain this text: 1 + 10 +
    // 100 + 1,000 = 1,111.
    page.selectLocalResourceList(QStringLiteral("allRes"), QStringLiteral("Lesson 1"));
    page.pageDown();
    int matches = 0;
    for (auto _ : state) {
        // The same kind and text keep page 2.
        page.selectLocalResourceList(QStringLiteral("allRes"), QStringLiteral("Lesson 1"));
        QCoreApplication::processEvents();
        matches = page.matchCount();
    }
    state.counters["matches"] = matches;
    state.counters["entries"] = page.entries().size();
}
BENCHMARK(BM_MyResWinSelectWithText)->Unit(benchmark::kMillisecond);

// One kind and a text in the keywords only.
static void BM_MyResWinSelectKindKeyword(benchmark::State &state)
{
    BenchMyResWinPlace place;
    MyResWin &page = *place.desk->resWin();
    page.show();
    int matches = 0;
    for (auto _ : state) {
        // The title of every row holds 春天 too, so the kind does the narrowing: n = 3, 6 and so on
        // up to 1,998 gives 666 rows for this user.
        page.selectLocalResourceList(QStringLiteral("resource"), QStringLiteral("春天"));
        QCoreApplication::processEvents();
        matches = page.matchCount();
    }
    state.counters["matches"] = matches;
}
BENCHMARK(BM_MyResWinSelectKindKeyword)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
