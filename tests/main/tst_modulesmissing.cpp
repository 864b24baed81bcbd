/*
 * Takes the cloud, download, equation, print and export features through a first use while their
 * modules' settings name files that do not exist. Before each test a fresh folder is made and the
 * settings are pointed into it; tests that build a whole window do so again for the window's own
 * folder. They then check the result the caller sees, the message put to the user where there is
 * one, and the process's memory map. Scripted prompts stand in for the user and record what was
 * asked.
 */
#include "board/MessageBoxCount.h"
#include "cloud/CloudApi.h"
#include "cloud/CloudApiSync.h"
#include "cloud/NetInterfaceLibrary.h"
#include "download/CurlLibrary.h"
#include "download/CurlReply.h"
#include "items/EquationWidget.h"
#include "main/MathMLLibrary.h"
#include "main/PrintLibrary.h"
#include "main/ProgramGlobals.h"
#include "main/ZipLibrary.h"
#include "platform/InstallSettings.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/WidgetFixture.h"
#include "tests/recognition/EquationWriting.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/PageExport.h"
#include "tools/PptxWriter.h"
#include "tools/lProcessBarThread.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace {

QByteArray modulesMissingMaps()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Every module's setting in the current settings file names a file that is not there.
void pointModulesAtMissingFiles(const TestAppDir &dir)
{
    // The path is looked up at each call, so the function changes whichever settings file is
    // current and has to run after the folder's owner is built.
    QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
    for (const char *name : {"Tessaron_NetInterface", "curl", "MathEntry", "PrintEntry", "ZipEntry"})
        settings.setValue(QStringLiteral("Libraries/") + QLatin1String(name),
                          dir.file(QStringLiteral("lib%1.so").arg(QLatin1String(name))));
    settings.sync();
}

}

// An installation whose libraries loaded on first use are not there: the web-service
// library, libcurl, the equation, print and zip modules. Each first use fails the way its
// callers already handle (no answer, a refused transfer, no formula, no print, no
// export), says why, and nothing else finds a library by its name instead.
class tst_modulesmissing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cloudCallsAnswerAsUnanswered();
    void transfersAreRefused();
    void equationsSayWhyThereIsNoFormula();
    void printSaysWhyNothingIsPrinted();
    void exportSaysWhyNoPresentationIsWritten();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void tst_modulesmissing::init()
{
    // The folder is made before its paths go into the settings, and anew for each test, so no test
    // sees another's settings.
    m_dir = std::make_unique<TestAppDir>();
    pointModulesAtMissingFiles(*m_dir);
}

void tst_modulesmissing::cleanup()
{
    m_dir.reset();
}

void tst_modulesmissing::cloudCallsAnswerAsUnanswered()
{
    // A real server is listening at the address set below, so a missing answer cannot be blamed on
    // the network and a request sent anyway would be logged.
    LocalCloud cloud;
    QVERIFY2(cloud.isRunning(), qPrintable(cloud.errorText()));
    CloudApi::setDomainName(cloud.url());
    const char *names[] = {"appId"};
    const char *values[] = {"1"};
    // A null pointer and an empty string both compare equal to an empty QByteArray, so either
    // passes as no answer.
    QCOMPARE(QByteArray(NetInterface::wsapi_checkUpdate(1, names, values)), QByteArray());
    QCOMPARE(QByteArray(NetInterface::wsapi_userLogin("teacher", "secret")), QByteArray());
    QVERIFY(!NetInterface::wsapi_refreshToken());
    QCOMPARE(NetInterface::wsapi_tokenPeriod(), 0);
    QVERIFY(CloudApi::getWebLinks(QStringLiteral("1")).isEmpty());
    // Calls whose answer is only that they were made report that none was.
    QVERIFY(!CloudApi::webexUploadInfo(QStringLiteral("L1"), QStringLiteral("/v/1.mp4"), QStringLiteral("10"),
                                       QStringLiteral("2")));
    QVERIFY(!CloudApi::uploadLesson({QStringLiteral("lessonID")}, {QStringLiteral("L1")}));
    QVERIFY(CloudApi::selectChapter({QStringLiteral("grade")}, {QStringLiteral("1")}).isNull());
    QVERIFY(!NetInterface::available());
    QVERIFY2(NetInterface::failure().contains(QStringLiteral("libTessaron_NetInterface.so")),
             qPrintable(NetInterface::failure()));
    // No request reached the server: the calls failed before anything was sent.
    QCOMPARE(cloud.log().size(), 0);
    QVERIFY(!modulesMissingMaps().contains("libTessaron_NetInterface"));
}

void tst_modulesmissing::transfersAreRefused()
{
    CurlReply reply;
    // Connected before start(), because the refusal signals finished while start() is still
    // running and a later spy would miss it.
    QSignalSpy finished(&reply, &CurlReply::finished);
    QVERIFY(!reply.start(QUrl(QStringLiteral("http://127.0.0.1:1/file.zip")), {}));
    QCOMPARE(reply.error(), CurlReply::UnknownNetworkError);
    QVERIFY(reply.isFinished());
    // Counted without running an event loop: a caller waiting for finished gets it once even when
    // no transfer begins.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!CurlLibrary::entries());
    QVERIFY2(CurlLibrary::failure().contains(QStringLiteral("libcurl.so")), qPrintable(CurlLibrary::failure()));
    QVERIFY(!modulesMissingMaps().contains("libcurl"));
}

void tst_modulesmissing::equationsSayWhyThereIsNoFormula()
{
    ScreenWidth = 800;
    ScreenHeight = 600;
    // The recognition engine is not among the modules pointed away, so the message expected below
    // is the one about the MathML module.
    QVERIFY(EquationWriting::copyRecogniserResources());
    QVERIFY(EquationWidget::renderMathML(QString::fromLatin1(EquationWriting::cases()[0].mathML), Qt::red).isNull());

    // The teacher writes "1+2=3" and asks for it: a message, and no formula.
    ScriptedPrompts prompts;
    EquationWidget w(nullptr);
    eqink::Hand hand;
    drawStrokes(w, EquationWriting::points(EquationWriting::cases()[0].write(hand)));
    w.RecogSlot();
    QVERIFY(w.pictures().isEmpty());
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().text, MathMLLibrary::missingText());
    QVERIFY(!modulesMissingMaps().contains("libqwt"));
}

void tst_modulesmissing::printSaysWhyNothingIsPrinted()
{
    WindowFixture f;
    // The window fixture has a folder of its own, so the settings are changed again once it exists
    // and before printing is asked for.
    pointModulesAtMissingFiles(f.dir);
    resetMessageBoxCount();
    bool printerMade = false;
    // The preset is handed the printer, so the flag staying false shows that printing stopped
    // before there was one.
    f.window.setPrinterPreset([&printerMade](QPrinter *) { printerMade = true; });
    f.window.slotprint();
    QVERIFY(!printerMade);
    QCOMPARE(f.prompts.asked().size(), 1);
    QCOMPARE(f.prompts.asked().first().kind, PromptRequest::Message);
    QCOMPARE(f.prompts.asked().first().text, PrintLibrary::missingText());
    // The count was reset above and must be 0 again once the message is gone.
    QCOMPARE(MessageBoxCount, 0);
    // The dialog callback answers 1, accepted, so the refusal cannot come from a cancelled dialog.
    QVERIFY(!PrintLibrary::print({QImage(4, 4, QImage::Format_RGB32)}, nullptr, {}, [](QDialog *) { return 1; }));
    QVERIFY(!modulesMissingMaps().contains("libQt5PrintSupport"));
}

void tst_modulesmissing::exportSaysWhyNoPresentationIsWritten()
{
    WindowFixture f;
    pointModulesAtMissingFiles(f.dir);
    resetMessageBoxCount();
    const QString target = f.dir.file(QStringLiteral("Lesson.pptx"));
    // Saved as a file, then for mail: each says why, and no export starts.
    f.prompts.queue(target);
    // Saving first asks for a file name and takes the queued target; the mail export asks for
    // none.
    f.window.sltSaveAsPowerPoint();
    f.window.sltSaveAsPowerPointAndWxportEmail();
    // Prompt 0 is the file name question, and prompts 1 and 2 are the messages of the two exports.
    QCOMPARE(f.prompts.asked().size(), 3);
    for (int i : {1, 2}) {
        QCOMPARE(f.prompts.asked().at(i).kind, PromptRequest::Message);
        QCOMPARE(f.prompts.asked().at(i).text, ZipLibrary::missingText());
    }
    QVERIFY(!f.window.exportThread()->isRunning());
    // A thread that had run to its end would be finished, so false in both checks means that it
    // was not started.
    QVERIFY(!f.window.exportThread()->isFinished());
    QCOMPARE(MessageBoxCount, 0);

    // The writer reached all the same writes nothing and says why.
    setExportFileName(target);
    // The export function takes no arguments and works from these values, so they are set first.
    // With 0 pages, drawing a page cannot be what fails.
    setExportPageCount(0);
    // Here 1 reports failure, while write() below returns false and fills in the error text.
    QCOMPARE(exportPagesToPowerPoint(), 1);
    QString error;
    QVERIFY(!PptxWriter().write(target, &error));
    QCOMPARE(error, ZipLibrary::missingText());
    QVERIFY(!QFile::exists(target));
    QVERIFY(!modulesMissingMaps().contains("libKF5Archive"));
}

KOVA_TEST_MAIN(tst_modulesmissing)
#include "tst_modulesmissing.moc"
