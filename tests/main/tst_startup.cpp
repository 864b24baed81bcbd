/*
 * Checks the steps the program takes between launch and its first window, and the order in which
 * it lets go of its objects at the end, each called directly without starting the program. Most
 * tests make a TestAppDir first and put files into it, since the functions under test find their
 * input there: language and portal files, the updater, a pending archive, the tmp folder. They
 * then compare return values with what is left on disk. The later tests work on live widgets, the
 * application style sheet, the pixmap cache and the warm-up threads, which are shared by the whole
 * process and so are put back or waited for.
 */
#include "board/prepareTmpFolder.h"
#include "cloud/NetInterfaceLibrary.h"
#include "cloud/dataBaseConn.h"
#include "main/ProgramGlobals.h"
#include "main/Startup.h"
#include "main/StartupWarmUp.h"
#include "platform/RegistryStore.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QFontDatabase>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThreadPool>

namespace {
// Counts the style changes a widget is told of.
class StyleChangeCounter : public QObject
{
public:
    // The count belongs to the caller and must outlive this filter, which keeps just the pointer.
    explicit StyleChangeCounter(int *count) : m_count(count) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Other events pass uncounted, so showing or painting the widget does not disturb the
        // number.
        if (event->type() == QEvent::StyleChange)
            ++*m_count;
        // False lets the event go on to the widget, so watching does not change how it is styled.
        return false;
    }

private:
    int *m_count;
};
}

class tst_startup : public QObject
{
    Q_OBJECT
private slots:
    void workDir_data();
    void workDir();
    void languageFile();
    void portalAddress_data();
    void portalAddress();
    void portalFileCases();
    void portalTemplates();
    void updateDecision_data();
    void updateDecision();
    void updateGateWithRegistryMarker();
    void updateGateStartsUpdater();
    void updateGateWaitsForInterruptedDownload();
    void updateGateSurvivesBrokenDatabase();
    void pendingArchiveUnpacked();
    void pendingArchiveKeptWhenExtractionFails();
    void pendingArchiveNameMustBePlain_data();
    void pendingArchiveNameMustBePlain();
    void tmpFolderEmptiedKeepingSubfolders();
    void releaseOrder();
    void styleSheetApplied();
    void hiddenWidgetsPolishedWhenShown();
    void warmUpRacesTheGuiThreadAndCleansUp();
    void sheetPicturesFoundByLoadingThem();
};

void tst_startup::workDir_data()
{
    // In the expected column "@" stands for the current folder, which workDir() fills in.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // The path is cut after its last backslash and the rest turned to forward slashes:
    // C:\Apps\TZDesk.exe gives C:/Apps/.
    QTest::newRow("windows program path") << QStringList{"C:\\Apps\\TZDesk.exe"} << "C:/Apps/";
    QTest::newRow("no backslash, second argument used")
        << QStringList{"TZDesk", "D:\\Class\\Board\\TZDesk.exe"} << "D:/Class/Board/";
    // Only backslashes count as folder separators here, so /usr/bin/TZDesk has no folder to offer
    // and the current one is used.
    QTest::newRow("no backslash, no second argument") << QStringList{"/usr/bin/TZDesk"} << "@/";
    QTest::newRow("second argument without folder") << QStringList{"TZDesk", "TZDesk.exe"} << "@/";
    QTest::newRow("backslash in first wins over second")
        << QStringList{"E:\\x\\TZDesk.exe", "F:\\y\\z"} << "E:/x/";
    QTest::newRow("empty command line") << QStringList{} << "@/";
}

void tst_startup::workDir()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    expected.replace(QStringLiteral("@"), QStringLiteral("/current"));
    QCOMPARE(workDirFromArguments(arguments, QStringLiteral("/current")), expected);
    // A current folder given with its closing slash must not end up with two: both calls give
    // /current/.
    QCOMPARE(workDirFromArguments(arguments, QStringLiteral("/current/")), expected);
}

void tst_startup::languageFile()
{
    TestAppDir dir;
    // Missing: 1, and the file is written with it.
    QCOMPARE(readLanguageSetting(), 1);
    QVERIFY(dir.read(QStringLiteral("languageConf.ini")).contains("LANGUAGESET=1"));
    // This second read finds the file the first one wrote and must agree with it.
    QCOMPARE(readLanguageSetting(), 1);

    const struct { const char *content; int expected; } cases[] = {
        {"[General]\nLANGUAGESET=0\n", 0},
        {"[General]\nLANGUAGESET=2\n", 2},
        {"[General]\nOTHER=5\n", 0},           // key missing: 0, file not rewritten
        {"[General]\nLANGUAGESET=abc\n", 0},   // not a number
        {"", 0},
    };
    // One folder per case: QSettings caches a file by its size and time.
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("case%1/languageConf.ini").arg(n++);
        QVERIFY(dir.write(name, c.content));
        QCOMPARE(readLanguageSetting(dir.file(name)), c.expected);
        // Reading must leave an existing file byte for byte as it was, even when its value is
        // missing or unusable.
        QCOMPARE(dir.read(name), QByteArray(c.content));
    }
}

void tst_startup::portalAddress_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("host and folder with backslash") << "portal.example.cn\\edu" << "http://portal.example.cn/edu";
    // The scheme is recognised in capitals but kept as typed, so no second one is put in front.
    QTest::newRow("scheme in capitals") << "HTTP://Portal.example" << "HTTP://Portal.example";
    QTest::newRow("https kept") << "https://portal.example" << "https://portal.example";
    QTest::newRow("plain http") << "http://portal.example/x" << "http://portal.example/x";
    QTest::newRow("empty word") << "" << "http://";
}

void tst_startup::portalAddress()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(portalAddressFromWord(word), expected);
}

void tst_startup::portalFileCases()
{
    TestAppDir dir;
    // With no DOMAINNAME.ini in the new folder both addresses fall back to the built-in one.
    loadPortalBaseUrl();
    QCOMPARE(PortalBaseUrl.toString(), builtInPortalUrl());
    QCOMPARE(DefaultPortalUrl.toString(), builtInPortalUrl());

    // Leading blanks are skipped and the first word alone is used: "portal.example\school" is
    // taken, "other words" ignored.
    QVERIFY(dir.write(QStringLiteral("DOMAINNAME.ini"), "  portal.example\\school other words\n"));
    loadPortalBaseUrl();
    QCOMPARE(PortalBaseUrl.toString(), QStringLiteral("http://portal.example/school"));
    QCOMPARE(DefaultPortalUrl.toString(), QStringLiteral("http://portal.example/school"));

    QVERIFY(dir.write(QStringLiteral("DOMAINNAME.ini"), ""));
    loadPortalBaseUrl();
    QCOMPARE(PortalBaseUrl.toString(), QStringLiteral("http://"));

    // The built-in default is a setting and is taken as written.
    QVERIFY(QFile::remove(dir.file(QStringLiteral("DOMAINNAME.ini"))));
    QVERIFY(dir.write(QStringLiteral("TZDesk.conf"), "DefaultPortalUrl=portal.local/x\n"));
    loadPortalBaseUrl();
    QCOMPARE(PortalBaseUrl.toString(), QStringLiteral("portal.local/x"));
}

void tst_startup::portalTemplates()
{
    // All four values go in with one arg() call, so a percent sign with a digit inside one value
    // cannot be taken for a place of the next.
    const QString url = PortalUrlHome.arg(QStringLiteral("http://p.example"), QStringLiteral("u7"),
                                          QStringLiteral("pw"), QStringLiteral("h9"));
    QVERIFY(url.startsWith(QStringLiteral("http://p.example/user/login/cloud_login.php?action=soft_login&user_id=")));
    QVERIFY(url.endsWith(QStringLiteral("&type=home&version=2&home_id=h9")));
    QCOMPARE(PortalUrlRegister.arg(QStringLiteral("http://p")), QStringLiteral("http://p/user/register/reg_type.php"));
    QCOMPARE(AppVersion, QStringLiteral("4.2.0"));
}

void tst_startup::updateDecision_data()
{
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("updater");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expected");
    // The enum values travel through the table as int, which QFETCH can read without registering
    // the enums as metatypes.
    const int none = int(InterruptRows::None), present = int(InterruptRows::Present),
              failed = int(InterruptRows::QueryFailed);
    const int clear = int(ClientUpdateStep::ClearMarker), goOn = int(ClientUpdateStep::GoOn),
              start = int(ClientUpdateStep::StartUpdater);
    QTest::newRow("marker, updater") << true << true << none << clear;
    // The marker decides by itself: with or without an updater the step is to clear it.
    QTest::newRow("marker, no updater") << true << false << none << clear;
    QTest::newRow("no marker, no updater") << false << false << none << goOn;
    QTest::newRow("updater, no interrupted row") << false << true << none << start;
    QTest::newRow("updater, interrupted row") << false << true << present << goOn;
    // A failed query counts like an interrupted download: the updater is started just when the
    // table is known to hold no such row.
    QTest::newRow("updater, query failed") << false << true << failed << goOn;
}

void tst_startup::updateDecision()
{
    QFETCH(bool, marker);
    QFETCH(bool, updater);
    QFETCH(int, rows);
    QFETCH(int, expected);
    QCOMPARE(int(clientUpdateDecision(marker, updater, InterruptRows(rows))), expected);
}

static void writeUpdater(const TestAppDir &dir)
{
    QVERIFY(dir.write(QStringLiteral("updateTZClient"), "#!/bin/sh\necho started > \"$(dirname \"$0\")/updater-ran\"\n"));
    // Without the owner's execute permission the script could not be started.
    QFile::setPermissions(dir.file(QStringLiteral("updateTZClient")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void tst_startup::updateGateWithRegistryMarker()
{
    TestAppDir dir;
    writeUpdater(dir);
    RegistryStore key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TZDesk"));
    key.setValue(QStringLiteral("UPDATE"), 1);
    key.setValue(QStringLiteral("Other"), 2);
    // True means the start goes on. The marker leads to the updater being deleted instead of run.
    QVERIFY(checkClientUpdate());
    QVERIFY(!dir.exists(QStringLiteral("updateTZClient")));
    // Just UPDATE is removed from the key; a value beside it must survive.
    QCOMPARE(key.childKeys(), QStringList{QStringLiteral("Other")});
    QVERIFY(!dir.exists(QStringLiteral("updater-ran")));
}

void tst_startup::updateGateStartsUpdater()
{
    TestAppDir dir;
    QVERIFY(checkClientUpdate());   // nothing there
    writeUpdater(dir);
    // False means the updater has taken over and this start should end.
    QVERIFY(!checkClientUpdate());
    // The script runs as a process of its own and may write its file after the call has returned,
    // so the check is repeated for a while.
    QTRY_VERIFY(dir.exists(QStringLiteral("updater-ran")));
}

void tst_startup::updateGateWaitsForInterruptedDownload()
{
    TestAppDir dir;
    writeUpdater(dir);
    {
        // The block ends the query and connection before checkClientUpdate looks at the same
        // table. The row carries ClientAppId, the id that marks the client's own download.
        dataBaseConn conn;
        QSqlQuery q(conn.database());
        q.prepare(QStringLiteral("INSERT INTO INTERRUPT_FILE (FILE_ID) VALUES (?)"));
        q.addBindValue(ClientAppId);
        QVERIFY(q.exec());
    }
    QVERIFY(checkClientUpdate());
    // Something that must not happen cannot be polled for, so the test gives a wrongly started
    // script 200 ms to leave its file.
    QTest::qWait(200);
    QVERIFY(!dir.exists(QStringLiteral("updater-ran")));
}

void tst_startup::updateGateSurvivesBrokenDatabase()
{
    TestAppDir dir;
    writeUpdater(dir);
    // A folder where the database file should be: it cannot be opened.
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("database/KOVA_DESKTOP.mdb"))));
    // QTest fails if this warning does not come, so the failed query must be logged as well as
    // survived.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("checkClientUpdate.*query failed")));
    QVERIFY(checkClientUpdate());
    QTest::qWait(200);
    QVERIFY(!dir.exists(QStringLiteral("updater-ran")));
}

// Running 7z inside the folder stores relative names such as lib/new.txt, which then unpack under
// the program's folder. False covers a 7z that cannot be started, one that takes over 30 seconds
// and one that reports an error.
static bool make7z(const QString &archive, const QString &folder, const QStringList &files)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("7z"), QStringList{QStringLiteral("a"), archive} + files);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

void tst_startup::pendingArchiveUnpacked()
{
    TestAppDir dir;
    QTemporaryDir src;
    QVERIFY(QDir().mkpath(src.path() + QStringLiteral("/lib")));
    QFile f(src.path() + QStringLiteral("/lib/new.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("new program file");
    // Closing flushes the text to disk before 7z reads the file.
    f.close();
    QVERIFY(make7z(dir.file(QStringLiteral("update.7z")), src.path(), {QStringLiteral("lib")}));
    // The first word of the note names the archive; what follows it is ignored.
    QVERIFY(dir.write(QStringLiteral("extract.ini"), "update.7z trailing\n"));

    unpackPendingArchive();
    QCOMPARE(dir.read(QStringLiteral("lib/new.txt")), QByteArray("new program file"));
    // Archive and note both go once unpacking has worked, so the next start does not unpack again.
    QVERIFY(!dir.exists(QStringLiteral("update.7z")));
    QVERIFY(!dir.exists(QStringLiteral("extract.ini")));
}

void tst_startup::pendingArchiveKeptWhenExtractionFails()
{
    TestAppDir dir;
    QVERIFY(dir.write(QStringLiteral("update.7z"), "this is no archive"));
    QVERIFY(dir.write(QStringLiteral("extract.ini"), "update.7z\n"));
    // One ignoreMessage covers one message, so each failing call in this test has its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\[extract\\].*failed")));
    unpackPendingArchive();
    // Both files stay after a failure, so a later call finds the same work still waiting.
    QVERIFY(dir.exists(QStringLiteral("update.7z")));
    QVERIFY(dir.exists(QStringLiteral("extract.ini")));

    // A named archive that is missing fails the same way and keeps the note.
    QVERIFY(dir.write(QStringLiteral("extract.ini"), "gone.7z\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\[extract\\].*failed")));
    unpackPendingArchive();
    QVERIFY(dir.exists(QStringLiteral("extract.ini")));
}

void tst_startup::pendingArchiveNameMustBePlain_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "update.7z" << "update.7z";
    QTest::newRow("empty") << "" << "";
    // A name that is not a plain file name gives an empty result: the parent folder, a path with a
    // slash or one with a backslash. An archive is thus taken from the program's folder alone.
    QTest::newRow("parent") << ".." << "";
    QTest::newRow("climbs") << "../x.7z" << "";
    QTest::newRow("absolute") << "/etc/passwd" << "";
    QTest::newRow("windows folder") << "sub\\x.7z" << "";
}

void tst_startup::pendingArchiveNameMustBePlain()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(pendingArchiveName(word), expected);
}

void tst_startup::tmpFolderEmptiedKeepingSubfolders()
{
    TestAppDir dir;
    // The first call finds no tmp folder and has to create it.
    prepareTmpFolder(WorkDirPath);
    QVERIFY(QDir(dir.file(QStringLiteral("tmp"))).exists());

    // A leading dot makes this file hidden, so the listing below asks for QDir::Hidden; without it
    // a leftover would go unseen.
    QVERIFY(dir.write(QStringLiteral("tmp/.0.tpg"), "page"));
    QVERIFY(dir.write(QStringLiteral("tmp/background0.png"), "png"));
    QVERIFY(dir.write(QStringLiteral("tmp/keep/inner.txt"), "inner"));
    // The write permission is taken away because a read-only file has to be cleared as well.
    QFile::setPermissions(dir.file(QStringLiteral("tmp/background0.png")), QFile::ReadOwner);
    prepareTmpFolder(WorkDirPath);
    QCOMPARE(QDir(dir.file(QStringLiteral("tmp"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(dir.exists(QStringLiteral("tmp/keep/inner.txt")));

    // The old files are freed in the background, and so are those a program that ended
    // before freeing them left beside "tmp".
    QVERIFY(dir.write(QStringLiteral(".tmp-discarded-1-0/.3.tpg"), "left over"));
    prepareTmpFolder(WorkDirPath);
    // The freeing runs on the global thread pool, so the listing below is settled only once the
    // pool has finished.
    QThreadPool::globalInstance()->waitForDone();
    const QStringList left = QDir(WorkDirPath).entryList(
        {QStringLiteral(".tmp-discarded-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList());
    QVERIFY(dir.exists(QStringLiteral("tmp/keep/inner.txt")));
}

void tst_startup::releaseOrder()
{
    QStringList destroyed;
    // Each object notes its name as it is destroyed. The name is captured by copy, because the
    // parameter is gone by then, and the list by reference.
    auto make = [&](const QString &name) {
        auto *o = new QObject;
        QObject::connect(o, &QObject::destroyed, [&destroyed, name] { destroyed << name; });
        return o;
    };
    ProgramObjects objects;
    // The fields are filled in the reverse of the expected release order, so an order that merely
    // followed assignment would fail.
    objects.keeperLabel = make(QStringLiteral("label"));
    objects.boardWindow = make(QStringLiteral("board"));
    objects.monitorThread = make(QStringLiteral("monitor"));
    objects.uploadManage = make(QStringLiteral("upload"));
    objects.installProcessManage = make(QStringLiteral("install"));
    objects.processManage = make(QStringLiteral("process"));
    releaseProgramObjects(objects);
    // No event loop runs here, so deletions put off with deleteLater are carried out by this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(destroyed, QStringList({"process", "install", "upload", "monitor", "board", "label"}));

    // The updater hand-over has no board window: the rest keep their order.
    QObject a, b;
    ProgramObjects partial;
    partial.processManage = &a;
    partial.keeperLabel = &b;
    // Just the order is asked for, since a and b live on the stack and must not be deleted.
    // Members left null do not appear in the list.
    QCOMPARE(programReleaseOrder(partial), (QList<QObject *>{&a, &b}));
}

void tst_startup::styleSheetApplied()
{
    // Starts from an empty sheet, so the text found below must come from this call.
    qApp->setStyleSheet(QString());
    applyAppStyleSheet();
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("QPushButton")));

    // The board window and the panel both ask for the sheet at start; asking again for
    // the sheet in force must not polish every widget a second time.
    QPushButton shown;
    shown.show();
    // The widget's first polish is done before the filter is installed, so it cannot be mistaken
    // for a second one.
    shown.ensurePolished();
    int styleChanges = 0;
    StyleChangeCounter counter(&styleChanges);
    shown.installEventFilter(&counter);
    applyAppStyleSheet();
    QCOMPARE(styleChanges, 0);
    qApp->setStyleSheet(QString());
    // Clearing the sheet does change the style, and the counter must see it; this gives the 0
    // above its meaning.
    QVERIFY(styleChanges > 0);
}

void tst_startup::hiddenWidgetsPolishedWhenShown()
{
    const auto polished = [](const QWidget *widget) { return widget->testAttribute(Qt::WA_WState_Polished); };
    // The first pass is the comparison: without deferral all of these widgets are polished by the
    // posted events. The second must leave the hidden ones alone.
    for (const bool deferred : {false, true}) {
        QWidget board;
        auto *boardButton = new QPushButton(&board);
        // Qt::Window makes this a window of its own despite its parent, so showing bar or board
        // would not show it.
        auto *popup = new QWidget(&board, Qt::Window);
        auto *popupButton = new QPushButton(popup);
        auto *bar = new QWidget(&board, Qt::Window);
        auto *barButton = new QPushButton(bar);
        QWidget loose;
        bar->show();
        if (deferred)
            deferPolishOfHiddenWidgets();
        // Qt posts a polish request for each new widget; this delivers those requests as the first
        // turn of the event loop would.
        QCoreApplication::sendPostedEvents();

        // bar was shown, so it and its button must be polished in both passes.
        QVERIFY(polished(bar) && polished(barButton));
        for (QWidget *widget : QList<QWidget *>{&board, boardButton, popup, popupButton, &loose})
            QVERIFY2(polished(widget) == !deferred, widget->metaObject()->className());
        // Showing a window polishes it and what it holds, as a size hint asked for does.
        popup->show();
        QVERIFY(polished(popup) && polished(popupButton));
        (void)boardButton->sizeHint();
        // Asking for a size hint polishes a button that was never shown, because the hint depends
        // on its style.
        QVERIFY(polished(boardButton));
    }
}

void tst_startup::warmUpRacesTheGuiThreadAndCleansUp()
{
    // Both jobs are started before this thread asks for fonts and database drivers, so the
    // requests overlap on purpose.
    StartupWarmUp warmUp;
    warmUp.startWithApplication();
    warmUp.startCloudLibrary();
    // The GUI thread asks for the same things meanwhile: each finds them done or waits.
    QVERIFY(!QFontDatabase().families().isEmpty());
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
    warmUp.wait();
    // A second wait, with nothing left to wait for, must simply return.
    warmUp.wait();
    // The warm-up's database connection must be removed by the time wait returns, not left
    // registered under its name.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("kova-startup-warm-up")));
    QVERIFY2(NetInterface::available(), qPrintable(NetInterface::failure()));
}

void tst_startup::sheetPicturesFoundByLoadingThem()
{
    // A picture file and a sheet naming it in each way a sheet may, and once more.
    QTemporaryDir dir;
    const QString picturePath = dir.filePath(QStringLiteral("dot.png"));
    QImage dot(3, 2, QImage::Format_ARGB32);
    // The half-transparent fill gives the picture an alpha channel to carry through saving and
    // decoding.
    dot.fill(QColor(10, 20, 30, 128));
    QVERIFY(dot.save(picturePath));
    QFile sheet(dir.filePath(QStringLiteral("main.qss")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    // The sheet names pictures unquoted, in double quotes with blanks around them, and in single
    // quotes. %1 appears twice and must be listed once.
    sheet.write(QStringLiteral("A { border-image: url(%1) } B { image: url( \"%1\" ) } C { background: url('%2') }"
                               " D { background: url(missing.png) }")
                    .arg(picturePath, QStringLiteral(":/images/background.png"))
                    .toUtf8());
    sheet.close();

    const QStringList names = StartupWarmUp::sheetPictureNames(sheet.fileName());
    // Names come in the order they first appear, and one without a file is still listed, as no
    // file is opened at this stage.
    QCOMPARE(names, QStringList({picturePath, QStringLiteral(":/images/background.png"), QStringLiteral("missing.png")}));
    const QList<StartupWarmUp::Picture> pictures = StartupWarmUp::decodePictures(names);
    // Decoding drops what cannot be loaded: three names go in, missing.png falls out and two
    // pictures remain in order.
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures.at(0).fileName, picturePath);
    QCOMPARE(pictures.at(0).image.size(), QSize(3, 2));

    // Every picture the start decodes is there: a renamed one would only slow the start.
    const QStringList startup = StartupWarmUp::startupPictureNames();
    // The lower bound keeps the next comparison from passing on an empty list, where 0 would equal
    // 0.
    QVERIFY(startup.size() > 20);
    QCOMPARE(StartupWarmUp::decodePictures(startup).size(), startup.size());

    // What loading the file by name finds is the very pixmap installed under the key.
    QPixmapCache::clear();
    for (const StartupWarmUp::Picture &picture : pictures) {
        const QPixmap installed = QPixmap::fromImage(picture.image);
        QCOMPARE(picture.cacheKey, StartupWarmUp::pixmapCacheKey(picture.fileName));
        QVERIFY(QPixmapCache::insert(picture.cacheKey, installed));
        // QPixmap looks in the cache before it reads a file. Equal cache keys mean it returned the
        // inserted pixmap; one loaded from disk would have a key of its own.
        QCOMPARE(QPixmap(picture.fileName).cacheKey(), installed.cacheKey());
    }
    // The cache is shared by the process, so the test's pixmaps are taken out again.
    QPixmapCache::clear();
}

KOVA_TEST_MAIN(tst_startup)
#include "tst_startup.moc"
