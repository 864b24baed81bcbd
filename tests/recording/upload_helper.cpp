// Uploads one recording the way the program does, for tests that end an upload from
// outside: kova-uploadhelper APPFOLDER FILE CLASSID. Runs until it is killed.

#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "recording/UploadManage.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    AppDirPath = args[1];
    WorkDirPath = args[1] + QLatin1Char('/');
    QDir::setCurrent(args[1]);
    InstallSettings::setFilePath(args[1] + QStringLiteral("/TZDesk.conf"));
    UploadManage queue;
    queue.beginUpload(args[2], args[3]);
    return app.exec();
}
