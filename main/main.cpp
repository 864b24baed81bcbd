#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "cloud/registerCloudRecords.h"
#include "desktop/InstallProcessManage.h"
#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "main/Startup.h"
#include "main/StartupWarmUp.h"
#include "recording/UploadManage.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTextCodec>
#include <QTranslator>

#include <memory>

namespace {
// Nothing the program shows needs OpenGL: the page strip's Qt Quick view renders in
// software, and without a GL integration the X11 platform does not load the GL stack at
// start. Either choice is left to the environment when it makes one.
void preferSoftwareRendering()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

// Without TZ, the C library looks at the zone file again for every local time it makes,
// and every picture loaded by name makes one (its file's date): a few hundred at start.
// Naming the system's zone file reads it once; Qt takes that name for the system zone.
void readTimeZoneOnce()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", "/etc/localtime");
}
}

int main(int argc, char *argv[])
{
    preferSoftwareRendering();
    readTimeZoneOnce();
    auto warmUp = std::make_unique<StartupWarmUp>();
    auto app = std::make_unique<QApplication>(argc, argv);
    warmUp->startWithApplication();
    QObject::connect(app.get(), SIGNAL(lastWindowClosed()), app.get(), SLOT(quit()));
    registerProgramResources();
    registerCloudRecords();

    auto translator = std::make_unique<QTranslator>();
    translator->load(QStringLiteral(":/images/deskTop_eng_ch.qm"));
    app->installTranslator(translator.get());

    if (ensureSingleInstance() == 1) {
        warmUp.reset();
        return 0;
    }

    // Qt 5 reads 8-bit texts with the locale codec; UTF-8 is the code page here.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    WorkDirPath = workDirFromArguments(arguments, QDir::currentPath());
    QDir::setCurrent(WorkDirPath);
    AppDirPath = QApplication::applicationDirPath().replace(QLatin1Char('\\'), QLatin1Char('/'));

    unpackPendingArchive();
    LanguageSet = readLanguageSetting();
    prepareTmpFolder(WorkDirPath);

    auto qtTranslator = std::make_unique<QTranslator>();
    qtTranslator->load(QStringLiteral(":/images/qt_zh_CN.qm"));
    app->installTranslator(qtTranslator.get());

    QScreen *screen = QGuiApplication::primaryScreen();
    ScreenWidth = screen->virtualGeometry().width();
    ScreenHeight = screen->virtualGeometry().height();
    ScreenAvailableHeight = screen->availableGeometry().height();
    app->setWindowIcon(QIcon(QStringLiteral(":/images/taskbar.ico")));

    loadPortalBaseUrl();
    CloudApi::setDomainName(PortalBaseUrl);
    if (!QString(PortalBaseUrl).isEmpty())
        warmUp->startCloudLibrary();

    GlobalMonitorThread = new MonitorThread;
    GlobalMonitorThread->start(QThread::InheritPriority);

    // Keeps the event loop alive while the board window and the panel are hidden.
    auto *keeper = new QLabel;
    keeper->setGeometry(0, 0, 0, 0);
    keeper->show();

    GlobalUploadManage = new UploadManage;
    GlobalProcessManage = new ProcessManage;
    GlobalInstallProcessManage = new InstallProcessManage;

    ProgramObjects objects;
    objects.processManage = GlobalProcessManage;
    objects.installProcessManage = GlobalInstallProcessManage;
    objects.uploadManage = GlobalUploadManage;
    objects.monitorThread = GlobalMonitorThread;
    objects.keeperLabel = keeper;

    if (checkClientUpdate()) {
        warmUp->installPictures();
        // Before the first widget, so each is polished once under the sheet.
        applyAppStyleSheet();
        auto *board = new Widget;
        objects.boardWindow = board;
        deferPolishOfHiddenWidgets();
        qDebug() << "[startup] ready";
        app->exec();
    }
    warmUp.reset();
    releaseProgramObjects(objects);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    qtTranslator.reset();
    translator.reset();
    app.reset();
    return 0;
}
