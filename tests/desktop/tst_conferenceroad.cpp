#include "cloud/dataBaseConn.h"
#include "desktop/BubbleTip.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "recording/ScreenCapWid.h"
#include "recording/UploadManage.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

#include <memory>

// A conference recording as a teacher meets it on a real X display: another program
// arms it through the mailbox, a conference window opens, the teacher clicks "sure" in
// the question, and closing the conference ends the recording and hands it to the
// upload. The recorder's encoder only notes its file.
class tst_conferenceroad : public QObject
{
    Q_OBJECT
private slots:
    void startRecCommandRecordsTheConference();
};

void tst_conferenceroad::startRecCommandRecordsTheConference()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    UploadManage queue;
    GlobalUploadManage = &queue;
    place.openDesk();
    // The teacher answers the boxes by hand here.
    PromptService::setResponder(nullptr);
    DeskTopWidget *desk = place.desk();
    USERINFO teacher;
    teacher.clear();
    teacher.UserID = QStringLiteral("10002");
    teacher.UserName = QStringLiteral("teacher");
    place.monitor.publishUserInfo(teacher);
    desk->setCurrentUser(teacher);
    ScreenCapWid recorder;
    QStringList started;
    recorder.setEngineStarter([&started](const QByteArray &file, int, int) {
        started << QString::fromUtf8(file);
        QFile out(QString::fromUtf8(file));
        return out.open(QIODevice::WriteOnly) && out.write("FLV") == 3;
    });
    desk->setConferenceRecorder(&recorder);
    desk->setMailboxPollMs(50);
    desk->setWebexPollMs(50, 50);

    QProcess sender;
    sender.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-mailbox"),
                 {QStringLiteral("CALLSTARTREC(#)0(#)42(#)0(#)(#)")});
    QTRY_VERIFY_WITH_TIMEOUT(sender.state() == QProcess::NotRunning, 20000);
    QCOMPARE(sender.exitCode(), 0);
    QTRY_VERIFY(desk->webexBeginTimer()->isActive());

    // The question comes when the conference window opens; the teacher reads and clicks.
    QString question;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<deskMsgBar *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        watch.stop();
        question = box->text();
        grabScreenShot(box->frameGeometry(), QStringLiteral("conference-question"));
        QTest::mouseClick(box->sureButton(), Qt::LeftButton);
    });
    watch.start(20);
    QWidget conference;
    conference.setWindowTitle(QStringLiteral("Lesson 42 - Cisco WebEx Meeting Center"));
    conference.resize(400, 300);
    conference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&conference));
    QTRY_VERIFY_WITH_TIMEOUT(desk->isWebexRecording(), 10000);
    QCOMPARE(question, QStringLiteral("\nWhether or not this course were recorded?"));
    QCOMPARE(started.size(), 1);
    QVERIFY(started.at(0).startsWith(AppDirPath + QStringLiteral("/kovaRecFiles/42_C")));
    QCOMPARE(desk->bubbleTip()->tipText(), QStringLiteral("Are automatically recorded course for you"));

    // The conference ends: the recording stops and goes to the upload.
    conference.close();
    QTRY_VERIFY_WITH_TIMEOUT(!desk->isWebexRecording(), 10000);
    QVERIFY(!recorder.isCapturing());
    QCOMPARE(desk->uploadFilePath(), started.at(0));
    const auto queuedClassId = [] {
        dataBaseConn conn;
        QSqlQuery rows(conn.database());
        return rows.exec(QStringLiteral("select FILE_CLASSID from INTERRUPT_UPLOAD")) && rows.next()
            ? rows.value(0).toString()
            : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(queuedClassId(), QStringLiteral("42"), 10000);
    queue.deleteUpload(started.at(0));
    GlobalUploadManage = nullptr;
}

KOVA_TEST_MAIN(tst_conferenceroad)
#include "tst_conferenceroad.moc"
