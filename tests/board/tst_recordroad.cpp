#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "board/prepareTmpFolder.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "cloud/dataBaseConn.h"
#include "main/ProgramGlobals.h"
#include "platform/DesktopGrab.h"
#include "platform/InstallSettings.h"
#include "platform/SharedSegment.h"
#include "recording/ClassRecordWin.h"
#include "recording/CloudUpLoad.h"
#include "recording/HintDialog.h"
#include "recording/ProgressWindow.h"
#include "recording/ScreenCapWid.h"
#include "recording/UploadManage.h"
#include "recording/recState.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/ScreenPlace.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/ActionBar.h"
#include "tools/LoadFileBar.h"
#include "tools/frmMain.h"
#include "tools/lProcessBar.h"
#include "tools/lProcessBarThread.h"

#include <KZip>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>

// Recording, export and the screen shot as a person reaches them on a real X screen:
// the action bar, the region overlay, the tool panel.
class tst_recordroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportFromTheActionBar();
    void recordARegionAndStop();
    void recordStopAndUploadALesson();
    void screenShotBecomesTheBackground();
    void newWindowsForALook();

private:
    void keepShot(const QString &name);
};

namespace {
struct Place : ScreenPlace
{
    Place()
    {
        // The recorder's microphone: the silent device, whatever the machine has.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("AudioDevice"), QStringLiteral("null"));
        settings.setValue(QStringLiteral("Libraries/mplayer"),
                          qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/libmplayer.so"));
        QDir().mkpath(WorkDirPath + QStringLiteral("Courseware"));
    }
};

struct Board
{
    Board()
        : bar(*window.actionBar())
    {
        window.setQuitAction([] {});
    }
    ScriptedPrompts prompts;
    Widget window;
    ActionBar &bar;
};

void showBoard(Widget &w)
{
    w.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}
}

void tst_recordroad::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run)");
}

void tst_recordroad::keepShot(const QString &name)
{
    const QString dir = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!dir.isEmpty())
        DesktopGrab::grab().save(dir + QLatin1Char('/') + name);
}

void tst_recordroad::exportFromTheActionBar()
{
    Place place;
    Board b;
    showBoard(b.window);
    dragOn(b.window, QPoint(40, 40), QPoint(300, 200));
    QVERIFY(b.bar.isVisible());
    click(b.bar.button(QStringLiteral("ExportFile")));
    QVERIFY(b.bar.exportPopup()->isVisible());
    const QString target = place.dir.file(QStringLiteral("Courseware/Unit 3.final.pptx"));
    b.prompts.queue(target);
    click(b.bar.exportPopup()->exportButton());
    QTRY_VERIFY(b.window.exportThread()->isFinished());
    QTRY_VERIFY(b.window.processBar()->isHidden());
    QCOMPARE(b.window.exportThread()->result(), 0);
    KZip zip(target);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const KArchiveDirectory *slides =
        static_cast<const KArchiveDirectory *>(zip.directory()->entry(QStringLiteral("ppt/slides")));
    QVERIFY(slides);
    QCOMPARE(slides->entries().filter(QStringLiteral(".xml")).size(), 2);
    const auto *title = static_cast<const KArchiveFile *>(slides->entry(QStringLiteral("slide1.xml")));
    QVERIFY(title->data().contains("<a:t>Unit 3</a:t>"));
    for (const PromptRequest &asked : b.prompts.asked())
        QVERIFY2(asked.text != QLatin1String("Export file failed!"), "the export failed");
}

void tst_recordroad::recordARegionAndStop()
{
    Place place;
    Board b;
    Widget &w = b.window;
    showBoard(w);
    qint64 now = 1000000;
    b.bar.setTimeSource([&now] { return now; });

    click(b.bar.button(QStringLiteral("Record")));
    QPushButton *start = b.bar.button(QStringLiteral("StartRecord"));
    QTRY_VERIFY(start->isVisible());
    click(start);

    // The board steps aside and the overlay covers the screen.
    frmMain *overlay = w.upLoad()->regionOverlay;
    QVERIFY(overlay);
    QVERIFY(overlay->isVisible());
    QVERIFY(w.isHidden());
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    keepShot(QStringLiteral("road-overlay.png"));

    const QString file = place.dir.file(QStringLiteral("lesson.flv"));
    b.prompts.queue(file);
    click(overlay->acceptButton());
    QVERIFY(overlay->isHidden());
    QVERIFY(w.upLoad()->recording);
    QCOMPARE(w.upLoad()->recordFile, file);
    // The board stepped aside for the overlay and stays aside: the region is recorded.
    QVERIFY(w.isHidden());

    // The default 4:3 area, accepted as it was: 400 x 300 in the middle.
    const int left = int((ScreenWidth - 400) * 0.5);
    const int top = int((ScreenHeight - 400) * 0.5);
    const QRect area(left, top, 400, 300);
    QCOMPARE(w.captureRect(), area);
    QCOMPARE(w.screenCap()->captureRect(), area);
    for (int side = 0; side < 4; ++side) {
        QVERIFY(w.captureFrame(side));
        QVERIFY(w.captureFrame(side)->isVisible());
    }
    QCOMPARE(w.captureFrame(0)->geometry(), QRect(left - 2, top - 2, 2, 304));
    QCOMPARE(w.captureFrame(3)->geometry(), QRect(left, top + 300, 400, 2));
    QVERIFY(w.recordingState()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w.captureFrame(1)));
    keepShot(QStringLiteral("road-recording.png"));

    // The clock runs every second.
    QVERIFY(b.bar.clockTimer()->isActive());
    QCOMPARE(b.bar.clockTimer()->interval(), 1000);
    now += 3000;
    b.bar.sltUpdateTimerlabel();
    QCOMPARE(b.bar.clockLabelText(), QStringLiteral("00:00:03"));

    QPushButton *stop = b.bar.button(QStringLiteral("StopRecord"));
    click(stop);
    QVERIFY(!w.upLoad()->recording);
    QVERIFY(!w.screenCap()->isCapturing());
    for (int side = 0; side < 4; ++side)
        QVERIFY(w.captureFrame(side)->isHidden());
    QVERIFY(w.recordingState()->isHidden());
    QVERIFY(!b.bar.clockTimer()->isActive());
    QCOMPARE(b.bar.clockLabelText(), QStringLiteral("00:00:00"));

    // The recorder wrote the area into a file that plays.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                                            QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,width,height"),
                                            QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    QVERIFY(probe.waitForFinished(60000));
    QVERIFY2(probe.readAllStandardOutput().contains("h264,400,300"), qPrintable(file));
}

void tst_recordroad::recordStopAndUploadALesson()
{
    Place place;
    LocalCloud cloud;
    QVERIFY2(cloud.isRunning(), qPrintable(cloud.errorText()));
    CloudApi::setDomainName(cloud.url());
    {
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Libraries/Tessaron_NetInterface"),
                          qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/libTessaron_NetInterface.so"));
    }
    // The teacher the desktop panel logged in, as it publishes her.
    QSharedMemory userSegment(SharedSegment::key(QStringLiteral("UserInformation")));
    QVERIFY(SharedSegment::create(userSegment, MonitorThread::UserInfoSize));
    USERINFO teacher;
    teacher.clear();
    teacher.UserID = QStringLiteral("10002");
    teacher.UserType = QStringLiteral("2");
    teacher.UserRealname = QStringLiteral("王芳");
    teacher.WebIp = cloud.host();
    const QByteArray userBytes = MonitorThread::textListBytes(userRecordToList(teacher));
    memcpy(userSegment.data(), userBytes.constData(), size_t(userBytes.size()));
    UploadManage queue;
    GlobalUploadManage = &queue;
    const QString cover = place.dir.file(QStringLiteral("cover.jpg"));
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QVERIFY(picture.save(cover));

    Board b;
    Widget &w = b.window;
    showBoard(w);
    click(b.bar.button(QStringLiteral("Record")));
    QTRY_VERIFY(b.bar.button(QStringLiteral("StartRecord"))->isVisible());
    click(b.bar.button(QStringLiteral("StartRecord")));
    frmMain *overlay = w.upLoad()->regionOverlay;
    QVERIFY(overlay);
    QVERIFY(QTest::qWaitForWindowExposed(overlay));

    // A new 4:3 region dragged from (100, 100) to the right.
    QMouseEvent hover(QEvent::MouseMove, QPointF(100, 100), QPointF(100, 100), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(overlay, &hover);
    dragOn(*overlay, QPoint(100, 100), QPoint(420, 340));
    QTRY_VERIFY(overlay->acceptButton()->isVisible());
    const QString video = place.dir.file(QStringLiteral("Courseware/road lesson.flv"));
    b.prompts.queue(video);
    click(overlay->acceptButton());
    QVERIFY(w.upLoad()->recording);
    QCOMPARE(w.captureRect(), QRect(100, 100, 320, 240));
    QTest::qWait(3000);
    click(b.bar.button(QStringLiteral("StopRecord")));
    QVERIFY(!w.upLoad()->recording);
    QVERIFY(QFileInfo(video).size() > 0);

    // Upload: the details typed into the dialog, its picture chosen, OK.
    ClassRecordWin *details = w.upLoad()->lessonDetails;
    bool filled = false;
    PromptService::setResponder([&](const PromptRequest &r) -> QVariant {
        if (r.className == QLatin1String("QFileDialog"))
            return cover;
        if (r.className != QLatin1String("ClassRecordWin"))
            return QVariant();
        [&] {
            QVERIFY(details->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(details));
            QCOMPARE(details->speaker(), QStringLiteral("王芳"));
            QCOMPARE(details->subjectBox()->count(), 2);
            QTest::mouseClick(details->titleBox(), Qt::LeftButton);
            details->titleBox()->selectAll();
            QTest::keyClicks(details->titleBox(), QStringLiteral("Road lesson"));
            QTest::mouseClick(details->browseThumbnailButton(), Qt::LeftButton);
            QCOMPARE(details->thumbnailPath(), cover);
            QTest::mouseClick(details->okButton(), Qt::LeftButton);
            filled = true;
        }();
        return QVariant();
    });
    QSignalSpy finished(&queue, &UploadManage::sigUploadFinish);
    // The recording panel shows the upload button in the stop button's place.
    if (!b.bar.button(QStringLiteral("CloudUp"))->isVisible())
        click(b.bar.button(QStringLiteral("Record")));
    QTRY_VERIFY(b.bar.button(QStringLiteral("CloudUp"))->isVisible());
    click(b.bar.button(QStringLiteral("CloudUp")));
    QVERIFY(filled);
    QVERIFY(details->accepted);
    QVERIFY(w.upLoad()->recordFile.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    PromptService::setResponder(nullptr);
    // The video as recorded, its picture and two thumbnails, and the registration.
    {
        dataBaseConn conn;
        QSqlQuery row(conn.database());
        row.prepare(QStringLiteral("select TITLE from INTERRUPT_UPLOAD where FILE_NAME=?"));
        row.addBindValue(video);
        QVERIFY(row.exec() && row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("Road lesson"));
    }
    // The video went up first: its chunks name it.
    QString serverName;
    for (const QJsonValue &entry : cloud.log(QStringLiteral("upload"))) {
        const QJsonObject headers = entry.toObject().value(QStringLiteral("headers")).toObject();
        if (serverName.isEmpty() && headers.value(QStringLiteral("operate_type")).toString() == QLatin1String("upload"))
            serverName = headers.value(QStringLiteral("new_filename")).toString();
    }
    QByteArray held;
    QVERIFY(cloud.uploaded(serverName, &held));
    QFile recorded(video);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QVERIFY(held == recorded.readAll());
    QStringList sent;
    for (const QJsonValue &entry : cloud.log(QStringLiteral("upload"))) {
        const QJsonObject headers = entry.toObject().value(QStringLiteral("headers")).toObject();
        if (headers.value(QStringLiteral("operate_type")).toString() == QLatin1String("init"))
            sent << headers.value(QStringLiteral("filename")).toString().right(5);
    }
    QCOMPARE(sent, (QStringList{"n.flv", "r.jpg", "s.jpg", "b.jpg"}));
    const QJsonArray registrations = cloud.log(QStringLiteral("setUploadVideoInfo"));
    QCOMPARE(registrations.size(), 1);
    const QStringList pairs = CloudCalls::named(registrations.at(0).toObject());
    QCOMPARE(pairs.size(), 28);
    QVERIFY(pairs.contains(QStringLiteral("title=Road lesson")));
    GlobalUploadManage = nullptr;
}

void tst_recordroad::screenShotBecomesTheBackground()
{
    Place place;
    // Something on the desktop behind the board.
    QWidget marker(nullptr, Qt::Window | Qt::FramelessWindowHint);
    marker.setGeometry(60, 80, 300, 200);
    marker.setStyleSheet(QStringLiteral("background: rgb(230, 0, 200);"));
    marker.setAutoFillBackground(true);
    QPalette magenta = marker.palette();
    magenta.setColor(QPalette::Window, QColor(230, 0, 200));
    marker.setPalette(magenta);
    marker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&marker));

    Board b;
    showBoard(b.window);
    QPanel *panel = b.window.toolPanel();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QPixmap white(ScreenWidth, ScreenHeight);
    white.fill(Qt::white);
    b.window.board()->setBackgroundPicture(white);
    click(panel->button(QStringLiteral("screencap")));
    QVERIFY(b.window.isVisible());
    const QImage background = b.window.board()->canvas()->background().toImage();
    QCOMPARE(background.size(), QSize(ScreenWidth, ScreenHeight));
    QCOMPARE(background.pixelColor(200, 180), QColor(230, 0, 200));
    QCOMPARE(background.pixelColor(20, 20), QColor(Qt::black));   // Xvfb's bare root
}

void tst_recordroad::newWindowsForALook()
{
    Place place;
    lProcessBar bar;
    bar.setText(QStringLiteral("Exporting"));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    saveShot(bar, QStringLiteral("road-processbar.png"));
    HintDialog hint;
    hint.showWarning(QStringLiteral("Export file failed!"));
    hint.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hint));
    keepShot(QStringLiteral("road-hint.png"));
    hint.hide();

    UploadUser.clear();
    UploadUser.UserRealname = QStringLiteral("王芳");
    UploadUser.UserType = QStringLiteral("2");
    ClassRecordWin details;
    details.setSubjectList({{QStringLiteral("GS001"), QStringLiteral("语文")}});
    details.setGradeList({{QStringLiteral("G0003"), QStringLiteral("一年级")}});
    details.prepare(place.dir.file(QStringLiteral("Unit 3.flv")));
    details.move(100, 100);
    details.show();
    QVERIFY(QTest::qWaitForWindowExposed(&details));
    keepShot(QStringLiteral("road-classrecordwin.png"));
    details.hide();
    ProgressWindow progress(nullptr);
    progress.progressBar()->setValue(40);
    progress.move(100, 100);
    progress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    keepShot(QStringLiteral("road-progresswindow.png"));
    UploadUser.clear();
}

KOVA_TEST_MAIN(tst_recordroad)
#include "tst_recordroad.moc"
