// A program that fetches one resource through the download engine and ends when it is
// recorded: the walk kills it half-way and runs it again.
// Arguments: application folder, resource id, title, address, and "hold" to print
// "recorded" once the resource is recorded and wait there to be killed.
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "tests/support/FakeDownloadPanel.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 && args.size() != 6)
        return 2;
    const bool hold = args.value(5) == QLatin1String("hold");
    AppDirPath = args.at(1);
    WorkDirPath = AppDirPath + QLatin1Char('/');
    FakeDownloadPanel panel;
    DownloadManage engine(&panel);
    GlobalDownloadManage = &engine;
    RESOURCES_INFO res;
    res.clear();
    res.id = args.at(2);
    res.main_title = args.at(3);
    res.main_url = args.at(4);
    res.main_size = QStringLiteral("0");
    int code = 1;
    QObject::connect(&engine, &DownloadManage::sigDownloadResOver, [&](QString) {
        code = 0;
        if (hold) {
            std::printf("recorded\n");
            std::fflush(stdout);
            return;
        }
        QTimer::singleShot(0, &app, &QApplication::quit);
    });
    QObject::connect(&engine, &DownloadManage::sigDownload_Stop, [&](QString) {
        QTimer::singleShot(0, &app, &QApplication::quit);
    });
    if (!engine.beginResourceDownload(res, DownloadManage::resourceKind(res)))
        return 3;
    std::printf("started\n");
    std::fflush(stdout);
    app.exec();
    return code;
}
