/*
 * Runs the upload queue against a local cloud server and follows an upload through its three
 * records: the INTERRUPT_UPLOAD row, the state shown by the owner window and the requests the
 * server logged. beginUpload sends the video, then a lesson's picture and thumbnails, then its
 * registration; pauseUpload and resumeUpload hand over through the row's server name and stored
 * share. Faults set on the server slow down or refuse a chosen request, so that a pause, a delete
 * or a kill lands at a known point. The cloud lives for the whole run, while folder, queue and
 * owner are renewed for each test.
 */
#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/BubbleTip.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "recording/HttpUploadFunc.h"
#include "recording/UploadManage.h"
#include "recording/UploadOwner.h"
#include "tests/recording/UploadPlace.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>

#include <memory>

namespace {
// The panel's side as the queue sees it.
class FakeOwner : public UploadOwner
{
public:
    bool isUploadIdle() const override { return idle; }
    bool isUploading() const override { return uploading; }
    // Both flags change together. The tests read them separately, because a queue that is not
    // uploading must also be back to idle.
    void setUploadState(bool i, bool u) override
    {
        idle = i;
        uploading = u;
    }
    void showUploadTip() override { ++tips; }
    QStringList uploadingFiles() const override { return files; }
    void addUploadingFile(const QString &path) override
    {
        // Keeps a file listed once even when it is added again.
        if (!files.contains(path))
            files << path;
    }

    bool idle = true;
    bool uploading = false;
    int tips = 0;
    QStringList files;
};

const QString LessonClass = QStringLiteral("201612171400");   // a board lesson's time stamp
// Takes three chunks of 262144 bytes at most: two full ones and 75712 bytes. Tests that interrupt
// after the first chunk depend on there being more to send.
const qint64 LessonBytes = 600000;

QImage solid(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// The rectangle of the canvas that is not white.
QRect pictureArea(const QImage &canvas)
{
    QRect area;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixelColor(x, y) != QColor(Qt::white))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

QString value(const QStringList &pairs, const QString &name)
{
    for (const QString &pair : pairs) {
        if (pair.startsWith(name + QLatin1Char('=')))
            return pair.mid(name.size() + 1);
    }
    return QStringLiteral("<none>");
}
}

// The upload queue: rows of INTERRUPT_UPLOAD, the panel's upload state, pause, resume,
// delete, errors, a lesson's pictures and its registration.
class tst_uploadmanage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sizeTexts_data();
    void sizeTexts();
    void lessonWithPicture();
    void lessonWithoutPicture();
    void automaticRecordingEndsWithUploadInfo();
    void pauseStoresTheShareAndResumeContinues();
    void resumeWithoutServerNameStartsOver();
    void deleteWithAndWithoutUploader();
    void errorsKeepTheRowForResume();
    void pictureFailureFailsTheLesson();
    void twoLessonsFinishingTogetherBothRegister();
    void thumbnails_data();
    void thumbnails();
    void registrationPairsInOrder();
    void killedUploadResumedByANewProcess();
    void desktopPanelFollowsTheUpload();

private:
    void insertRow(const QString &path, const QString &classId, const QString &httpName = QString(),
                   float percent = 0);
    QVariant column(const QString &path, const char *name);
    bool rowExists(const QString &path);
    UploadTask lessonTask(const QString &video, const QString &picture, const QString &title);
    QList<QJsonObject> registrations() const;

    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<UploadPlace> m_place;
    std::unique_ptr<UploadManage> m_queue;
    FakeOwner m_owner;
};

void tst_uploadmanage::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

void tst_uploadmanage::init()
{
    m_place = std::make_unique<UploadPlace>(m_cloud.get());
    CloudApi::setDomainName(m_cloud->url());
    // Fixed numbers, because the registration sends the screen size as the video's width and
    // height; see 1366 and 768 in registrationPairsInOrder.
    ScreenWidth = 1366;
    ScreenHeight = 768;
    m_owner = FakeOwner();
    m_queue = std::make_unique<UploadManage>();
    // The queue is given the address of the fixture's owner, so the owner is assigned a fresh
    // value and not recreated.
    m_queue->setOwnerWindow(&m_owner);
}

void tst_uploadmanage::cleanup()
{
    // The queue goes first, while the folder and the files its uploads use are still there.
    m_queue.reset();
    // Uploaders released with deferred deletion go before the folder does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_place.reset();
}

// Puts in the row that the queue expects to find for a recording. The percent argument is a share
// from 0 to 1, so 0.5 is half. A failed insert ends only this helper, but the test is marked as
// failed.
void tst_uploadmanage::insertRow(const QString &path, const QString &classId, const QString &httpName,
                                 float percent)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral(
        "insert into INTERRUPT_UPLOAD(USER_NAME,FILE_NAME,HTTP_NAME,PER_CENT,FILE_CLASSID) values(?,?,?,?,?)"));
    query.addBindValue(QStringLiteral("t1001"));
    query.addBindValue(path);
    query.addBindValue(httpName);
    query.addBindValue(double(percent));
    query.addBindValue(classId);
    QVERIFY(query.exec());
}

// Reads one field of the row for a file. A missing row and a failed query both give an invalid
// QVariant, which is what rowExists goes by.
QVariant tst_uploadmanage::column(const QString &path, const char *name)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    // A column name cannot be bound as a value, so it is put into the text, while the path is
    // bound.
    query.prepare(QStringLiteral("select %1 from INTERRUPT_UPLOAD where FILE_NAME=?").arg(QLatin1String(name)));
    query.addBindValue(path);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

bool tst_uploadmanage::rowExists(const QString &path)
{
    return column(path, "ID").isValid();
}

// Starts from a cleared task and fills in what the user would enter for a lesson. An empty picture
// path means a lesson without pictures. The server's name and id are left unset, as they are known
// only after an upload.
UploadTask tst_uploadmanage::lessonTask(const QString &video, const QString &picture, const QString &title)
{
    UploadTask task;
    task.clear();
    task.title = title;
    task.speaker = QStringLiteral("Ms Lin");
    task.subjectId = QStringLiteral("3");
    task.gradeId = QStringLiteral("7");
    task.videoFile = video;
    task.sourcePicture.localPath = picture;
    task.uploadKind = 1;
    return task;
}

// The registration calls the server has logged, in order of arrival.
QList<QJsonObject> tst_uploadmanage::registrations() const
{
    QList<QJsonObject> calls;
    for (const QJsonValue &call : m_cloud->log(QStringLiteral("setUploadVideoInfo")))
        calls << call.toObject();
    return calls;
}

void tst_uploadmanage::sizeTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1023") << qint64(1023) << "1023B";
    QTest::newRow("1024") << qint64(1024) << "1KB";
    QTest::newRow("1536") << qint64(1536) << "1.5KB";
    // 2047 / 1024 is 1.999, and the text keeps two decimals without rounding up. In the same way
    // 5000000 bytes are 4.768 MB and read 4.76MB.
    QTest::newRow("2047 is cut, not rounded") << qint64(2047) << "1.99KB";
    QTest::newRow("1048576") << qint64(1048576) << "1MB";
    QTest::newRow("5000000") << qint64(5000000) << "4.76MB";
    // MB is the largest unit, so 5 GiB reads as 5 * 1024.
    QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << "5120MB";
}

void tst_uploadmanage::sizeTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(uploadSizeText(bytes), text);
}

void tst_uploadmanage::lessonWithPicture()
{
    const QString video = m_place->makeFile(QStringLiteral("kovaRecFiles/lesson.flv"), LessonBytes);
    const QString picture = m_place->dir().file(QStringLiteral("cover.png"));
    QVERIFY(solid(300, 200).save(picture));
    insertRow(video, LessonClass);
    m_queue->addTask(lessonTask(video, picture, QStringLiteral("Fractions")), QStringLiteral("t1001"));
    QCOMPARE(m_owner.files, QStringList{video});

    QSignalSpy inform(m_queue.get(), &UploadManage::sigUploadInform);
    QSignalSpy enabled(m_queue.get(), &UploadManage::sigSetUploadBtnEna);
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    QSignalSpy finished(m_queue.get(), &UploadManage::sigUploadFinished);
    // HTTP_NAME is written once per started upload: a value put in after the first
    // write stays.
    bool replaced = false;
    // The first progress above 0 means that a chunk has been accepted. The flag keeps this to one
    // go, as the signal is sent for each later step too.
    connect(m_queue.get(), &UploadManage::sigUpdateFloat, this, [&](const QString &, float percent) {
        if (percent > 0 && !replaced) {
            replaced = true;
            // Queued, so the database is looked at from the event loop after the slots of this
            // signal have returned, and not in the middle of the queue's own work. The captured
            // locals are still alive then, because the wait below runs that event loop.
            QMetaObject::invokeMethod(this, [&] {
                QVERIFY(column(video, "HTTP_NAME").toString().endsWith(QLatin1String(".flv")));
                dataBaseConn conn;
                QSqlQuery(conn.database()).exec(QStringLiteral("update INTERRUPT_UPLOAD set HTTP_NAME='kept'"));
            }, Qt::QueuedConnection);
        }
    });
    m_queue->beginUpload(video, LessonClass);
    // State, tip and size text are checked without waiting: they have to be set by the time
    // beginUpload returns.
    QCOMPARE(m_owner.uploading, true);
    QCOMPARE(m_owner.idle, false);
    QCOMPARE(m_owner.tips, 1);
    QCOMPARE(inform.size(), 1);
    // 600000 / 1024 is 585.9375, cut to 585.93.
    QCOMPARE(inform.at(0), (QList<QVariant>{LessonClass, video, QStringLiteral("585.93KB")}));
    QCOMPARE(column(video, "FILE_SIZE").toString(), QStringLiteral("585.93KB"));

    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 1, 20000);
    QCOMPARE(finish.at(0), (QList<QVariant>{video, true}));
    QCOMPARE(finished.at(0).at(0).toString(), video);
    QCOMPARE(enabled.at(0).at(0).toString(), QStringLiteral("lesson.flv"));
    // The later chunks did not overwrite the replaced value, so the name was written once only.
    QCOMPARE(column(video, "HTTP_NAME").toString(), QStringLiteral("kept"));
    QCOMPARE(m_owner.idle, true);
    QCOMPARE(m_owner.uploading, false);
    QVERIFY(m_queue->activeUploads().isEmpty());
    QVERIFY(!m_queue->videoUploader(video));
    // The row is the panel's to delete.
    QVERIFY(rowExists(video));

    // The video, then the picture, the small and the big thumbnail, then the registration.
    QStringList kinds;
    // Each file sent begins with one "init" request, so these show the order of the files. An
    // entry is made of the last five characters of the file name, is_trans and dfs_type:
    // lesson.flv becomes n.flv/true/ with nothing after the last slash.
    for (const QJsonValue &entry : m_place->uploads()) {
        if (UploadPlace::operation(entry) == QLatin1String("init"))
            kinds << UploadPlace::header(entry, "filename").right(5) + QLatin1Char('/')
                         + UploadPlace::header(entry, "is_trans") + QLatin1Char('/')
                         + UploadPlace::header(entry, "dfs_type");
    }
    QCOMPARE(kinds, (QStringList{"n.flv/true/", "r.png/false/video", "s.jpg/false/video", "b.jpg/false/video"}));
    const QList<QJsonObject> calls = registrations();
    QCOMPARE(calls.size(), 1);
    const QStringList pairs = CloudCalls::named(calls.at(0));
    QCOMPARE(value(pairs, QStringLiteral("title")), QStringLiteral("Fractions"));
    QVERIFY(value(pairs, QStringLiteral("newimage1")).endsWith(QLatin1String(".png")));
    QVERIFY(value(pairs, QStringLiteral("newimage2")).endsWith(QLatin1String(".jpg")));
    // The original names are those of the local thumbnails, whose endings s.jpg and b.jpg tell
    // small from big; the new names are the ones the server gave.
    QVERIFY(value(pairs, QStringLiteral("originalimage2")).endsWith(QLatin1String("s.jpg")));
    QVERIFY(value(pairs, QStringLiteral("originalimage3")).endsWith(QLatin1String("b.jpg")));
    QVERIFY(value(pairs, QStringLiteral("size2")).toLongLong() > 0);
    QCOMPARE(value(pairs, QStringLiteral("video_size")), QStringLiteral("600001"));
    // Thumbnails gone, the picture kept.
    QVERIFY(QDir(m_place->dir().file(QStringLiteral("TmpThumnails"))).entryList(QDir::Files).isEmpty());
    QVERIFY(QFile::exists(picture));
}

void tst_uploadmanage::lessonWithoutPicture()
{
    const QString video = m_place->makeFile(QStringLiteral("lesson.flv"), 1000);
    insertRow(video, LessonClass);
    m_queue->addTask(lessonTask(video, QString(), QStringLiteral("Plain")), QStringLiteral("t1001"));
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    QSignalSpy info(m_queue.get(), &UploadManage::sigUploadInfo);
    m_queue->beginUpload(video, LessonClass);
    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 1, 20000);
    QCOMPARE(finish.at(0).at(1).toBool(), true);
    QVERIFY(info.isEmpty());
    // 1000 bytes fit into one chunk, and without a picture nothing follows the video.
    QCOMPARE(m_place->operations(), (QStringList{"init", "upload"}));
    const QStringList pairs = CloudCalls::named(registrations().value(0));
    for (const char *name : {"originalimage1", "newimage1", "originalimage2", "newimage2", "originalimage3",
                             "newimage3"})
        QCOMPARE(value(pairs, QLatin1String(name)), QString());
    for (const char *name : {"size1", "size2", "size3"})
        QCOMPARE(value(pairs, QLatin1String(name)), QStringLiteral("0"));
    QVERIFY(value(pairs, QStringLiteral("video_url")).endsWith(QLatin1String(".flv")));
}

void tst_uploadmanage::automaticRecordingEndsWithUploadInfo()
{
    const QString video = m_place->makeFile(QStringLiteral("kovaRecFiles/CAS_17_14_00_00.flv"), 300000);
    // The class id is CAS and not a time stamp, and no task is added. Such a recording ends with
    // sigUploadInfo, which carries the server's file name, instead of with sigUploadFinish and a
    // registration.
    insertRow(video, QStringLiteral("CAS"));
    QSignalSpy info(m_queue.get(), &UploadManage::sigUploadInfo);
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    QSignalSpy finished(m_queue.get(), &UploadManage::sigUploadFinished);
    m_queue->beginUpload(video, QStringLiteral("CAS"));
    // No tip and no lesson state from the queue for a conference recording.
    QCOMPARE(m_owner.tips, 0);
    QCOMPARE(m_owner.uploading, false);
    QTRY_COMPARE_WITH_TIMEOUT(info.size(), 1, 20000);
    QCOMPARE(info.at(0).at(0).toString(), video);
    QVERIFY(info.at(0).at(1).toString().endsWith(QLatin1String(".flv")));
    QCOMPARE(info.at(0).at(2).toString(), QStringLiteral("1"));
    QCOMPARE(finished.size(), 1);
    QVERIFY(finish.isEmpty());
    QVERIFY(registrations().isEmpty());
    QVERIFY(m_queue->activeUploads().isEmpty());

    // The same recording resumed after a restart, listed with a cleared task, ends the
    // same way instead of hanging as "uploading".
    const QString again = m_place->makeFile(QStringLiteral("kovaRecFiles/CAS_17_15_00_00.flv"), 1000);
    insertRow(again, QStringLiteral("CAS"));
    UploadTask cleared;
    cleared.clear();
    m_queue->addTask(cleared, QStringLiteral("t1001"));
    m_queue->resumeUpload(again);
    // The spy counts on from the first recording, so the second ending makes two.
    QTRY_COMPARE_WITH_TIMEOUT(info.size(), 2, 20000);
    QVERIFY(registrations().isEmpty());
}

void tst_uploadmanage::pauseStoresTheShareAndResumeContinues()
{
    const QString video = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    insertRow(video, LessonClass);
    m_queue->addTask(lessonTask(video, QString(), QStringLiteral("Paused")), QStringLiteral("t1001"));
    // The second chunk is slow: the pause comes while it is in flight.
    QVERIFY(m_place->fault(QStringLiteral("late"), {{"op", "upload"}, {"skip", "1"}, {"interval", "300"}}));
    QSignalSpy progress(m_queue.get(), &UploadManage::sigUpdateFloat);
    QSignalSpy enabled(m_queue.get(), &UploadManage::sigSetUploadBtnEna);
    m_queue->beginUpload(video, LessonClass);
    // Three requests are the init, the first chunk and the second chunk, which has arrived but is
    // not answered yet.
    QTRY_COMPARE_WITH_TIMEOUT(m_place->operations().size(), 3, 20000);
    // A QPointer turns null when the object is destroyed, which lets the test see that the
    // uploader goes away by itself after the pause.
    QPointer<HttpUploadFunc> uploader = m_queue->videoUploader(video);
    QVERIFY(uploader);
    m_queue->pauseUpload(video);
    // A pause counts from the moment it is asked for.
    QCOMPARE(m_owner.idle, true);
    QCOMPARE(m_owner.uploading, false);
    QVERIFY(!m_queue->activeUploads().contains(video));
    QTRY_VERIFY_WITH_TIMEOUT(uploader.isNull(), 20000);
    const float stored = column(video, "PER_CENT").toFloat();
    // Only the answered first chunk counts: 262144 of 600000 is about 0.437. The chunk in flight
    // is not included.
    QCOMPARE(stored, float(262144.0 / 600000.0));
    QCOMPARE(enabled.size(), 2);
    QVERIFY(!m_queue->videoUploader(video));
    // Still three requests, so the third chunk was not sent after the pause.
    QCOMPARE(m_place->operations().size(), 3);

    m_cloud->clearFault(QStringLiteral("upload"));
    progress.clear();
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    m_queue->resumeUpload(video);
    // The stored share shows at once.
    QCOMPARE(progress.size(), 1);
    // The row holds a share from 0 to 1 while the signal carries percent, here about 43.7.
    QCOMPARE(progress.at(0).at(1).toFloat(), stored * 100);
    QCOMPARE(m_owner.uploading, false);
    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 1, 20000);
    QCOMPARE(finish.at(0).at(1).toBool(), true);
    const QStringList ops = m_place->operations();
    // The server is asked how much it holds. The delayed second chunk was stored after all, so it
    // has 524288 bytes, and the remaining 75712 go up in a single request.
    QCOMPARE(ops.mid(3), (QStringList{"get_offset", "upload"}));
    QByteArray held;
    QVERIFY(m_cloud->uploaded(column(video, "HTTP_NAME").toString(), &held));
    // Comparing the content shows that no chunk was doubled or left out where the two parts meet.
    QCOMPARE(held, m_place->content(QStringLiteral("lesson.flv")));
}

void tst_uploadmanage::resumeWithoutServerNameStartsOver()
{
    const QString video = m_place->makeFile(QStringLiteral("lesson.flv"), 1000);
    // The row claims half of the file but has no server name, as if the upload had stopped before
    // the name was stored.
    insertRow(video, LessonClass, QString(), 0.5f);
    QSignalSpy progress(m_queue.get(), &UploadManage::sigUpdateFloat);
    // No task was added for this file, so it ends with sigUploadInfo although its class id is that
    // of a lesson.
    QSignalSpy info(m_queue.get(), &UploadManage::sigUploadInfo);
    m_queue->resumeUpload(video);
    QCOMPARE(progress.at(0).at(1).toFloat(), 50.0f);
    QTRY_COMPARE_WITH_TIMEOUT(info.size(), 1, 20000);
    // There is no get_offset, since without a name nothing can be asked for. The stored 50 percent
    // is only shown, and the file goes up from the beginning.
    QCOMPARE(m_place->operations(), (QStringList{"init", "upload"}));
}

void tst_uploadmanage::deleteWithAndWithoutUploader()
{
    // Without an uploader: the row and the transfer row go, nothing is sent.
    const QString idle = m_place->makeFile(QStringLiteral("idle.flv"), 1000);
    insertRow(idle, LessonClass, QStringLiteral("M00/00/09/u000009.flv"));
    QSignalSpy finished(m_queue.get(), &UploadManage::sigUploadFinished);
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    m_queue->deleteUpload(idle);
    QVERIFY(!rowExists(idle));
    QCOMPARE(finished.size(), 1);
    QVERIFY(m_place->uploads().isEmpty());

    // With one: the cancel goes out with the stored name and the uploader goes after it.
    const QString video = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    insertRow(video, LessonClass);
    QVERIFY(m_place->fault(QStringLiteral("late"), {{"op", "upload"}, {"skip", "1"}, {"interval", "300"}}));
    m_queue->beginUpload(video, LessonClass);
    // Waits until the server's name is in the row, because the cancel request needs it.
    QTRY_VERIFY_WITH_TIMEOUT(column(video, "HTTP_NAME").toString().endsWith(QLatin1String(".flv")), 20000);
    // Read before the delete, which removes the row and the name with it.
    const QString serverName = column(video, "HTTP_NAME").toString();
    QPointer<HttpUploadFunc> uploader = m_queue->videoUploader(video);
    m_queue->deleteUpload(video);
    QVERIFY(!rowExists(video));
    QCOMPARE(finished.size(), 2);
    // The queue forgets the uploader at once, while the object lives on until the cancel has gone
    // out; the QPointer follows that.
    QVERIFY(!m_queue->videoUploader(video));
    QCOMPARE(m_owner.idle, true);
    QTRY_VERIFY_WITH_TIMEOUT(uploader.isNull(), 20000);
    QJsonValue cancel;
    for (const QJsonValue &entry : m_place->uploads()) {
        if (UploadPlace::operation(entry) == QLatin1String("cancel"))
            cancel = entry;
    }
    QCOMPARE(UploadPlace::header(cancel, "new_filename"), serverName);
    // A deleted upload is not reported as failed.
    QTest::qWait(400);
    QVERIFY(finish.isEmpty());
}

void tst_uploadmanage::errorsKeepTheRowForResume()
{
    const QString video = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    insertRow(video, LessonClass);
    // The first chunk passes and the second is answered with an error, so the upload fails after
    // it has made progress.
    QVERIFY(m_place->fault(QStringLiteral("server-error"), {{"op", "upload"}, {"skip", "1"}, {"code", "3002"}}));
    QSignalSpy button(m_queue.get(), &UploadManage::setUploadBtn);
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    m_queue->beginUpload(video, LessonClass);
    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 1, 20000);
    QCOMPARE(finish.at(0), (QList<QVariant>{video, false}));
    QCOMPARE(button.at(0).at(0).toString(), QStringLiteral("lesson.flv"));
    QVERIFY(rowExists(video));
    QCOMPARE(m_owner.idle, true);
    QVERIFY(!m_queue->videoUploader(video));

    // A start that fails is an error too: nothing stays "uploading".
    QSettings settings(m_place->dir().file(QStringLiteral("TZDesk.conf")), QSettings::IniFormat);
    settings.remove(QStringLiteral("Libraries/Tessaron_NetInterface"));
    // Written out now, so the next start reads settings in which the network library is no longer
    // named.
    settings.sync();
    m_queue->beginUpload(video, LessonClass);
    // Checked without waiting: a start that fails reports its end before beginUpload returns.
    QCOMPARE(finish.size(), 2);
    QCOMPARE(finish.at(1).at(1).toBool(), false);
    QVERIFY(m_queue->activeUploads().isEmpty());
    QCOMPARE(m_owner.uploading, false);
}

void tst_uploadmanage::pictureFailureFailsTheLesson()
{
    const QString video = m_place->makeFile(QStringLiteral("lesson.flv"), 1000);
    const QString picture = m_place->dir().file(QStringLiteral("cover.png"));
    QVERIFY(solid(100, 80).save(picture));
    insertRow(video, LessonClass);
    m_queue->addTask(lessonTask(video, picture, QStringLiteral("Pictures")), QStringLiteral("t1001"));
    // The small thumbnail is refused.
    QVERIFY(m_place->fault(QStringLiteral("server-error"),
                           {{"op", "init"}, {"skip", "2"}, {"times", "1"}, {"code", "3006"}}));
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    m_queue->beginUpload(video, LessonClass);
    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 1, 20000);
    QCOMPARE(finish.at(0), (QList<QVariant>{video, false}));
    QCOMPARE(m_owner.uploading, false);
    QVERIFY(rowExists(video));
    QVERIFY(registrations().isEmpty());
    // The thumbnails are removed on failure as well; the resume makes them anew from the picture.
    QVERIFY(QDir(m_place->dir().file(QStringLiteral("TmpThumnails"))).entryList(QDir::Files).isEmpty());

    // Resumed, the video is found complete and the pictures go up again.
    m_queue->resumeUpload(video);
    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 2, 20000);
    QCOMPARE(finish.at(1).at(1).toBool(), true);
    QCOMPARE(registrations().size(), 1);
}

void tst_uploadmanage::twoLessonsFinishingTogetherBothRegister()
{
    const QString picture = m_place->dir().file(QStringLiteral("cover.png"));
    QVERIFY(solid(1024, 768).save(picture));
    // Both files have the same name in different folders, so anything kept by file name alone
    // would mix up the two lessons.
    const QString first = m_place->makeFile(QStringLiteral("a/lesson.flv"), 1000);
    const QString second = m_place->makeFile(QStringLiteral("b/lesson.flv"), 1000);
    for (const QString &video : {first, second}) {
        insertRow(video, LessonClass);
        // Takes the last folder of the path as the title: .../a/lesson.flv gives "a".
        m_queue->addTask(lessonTask(video, picture, video.section(QLatin1Char('/'), -2, -2)),
                         QStringLiteral("t1001"));
    }
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    m_queue->beginUpload(first, LessonClass);
    m_queue->beginUpload(second, LessonClass);
    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 2, 20000);
    QCOMPARE(finish.at(0).at(1).toBool(), true);
    QCOMPARE(finish.at(1).at(1).toBool(), true);
    QStringList titles;
    for (const QJsonObject &call : registrations()) {
        const QStringList pairs = CloudCalls::named(call);
        titles << value(pairs, QStringLiteral("title"));
        // Each lesson got its own three pictures.
        QVERIFY(!value(pairs, QStringLiteral("newimage1")).isEmpty());
        QVERIFY(!value(pairs, QStringLiteral("newimage2")).isEmpty());
        QVERIFY(!value(pairs, QStringLiteral("newimage3")).isEmpty());
    }
    // Which upload finishes first is not fixed, so the titles are sorted before they are compared.
    titles.sort();
    QCOMPARE(titles, (QStringList{"a", "b"}));
}

void tst_uploadmanage::thumbnails_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("small");
    QTest::addColumn<QRect>("big");
    // The small canvas is 121x91 and the big one 601x379, and the picture is centred with halves
    // dropped: (121 - 100) / 2 is 10, (91 - 80) / 2 is 5, (601 - 100) / 2 is 250 and (379 - 80) /
    // 2 is 149.
    QTest::newRow("100x80 unscaled") << QSize(100, 80) << QRect(10, 5, 100, 80) << QRect(250, 149, 100, 80);
    // Fitted to a width of 121 the height is 200 * 121 / 300, cut to 80. The big canvas takes the
    // picture as it is.
    QTest::newRow("300x200 small scaled") << QSize(300, 200) << QRect(0, 5, 121, 80) << QRect(150, 89, 300, 200);
    // The height is the limit here: 1024 * 379 / 768 is 505, which leaves (601 - 505) / 2 = 48 on
    // the left.
    QTest::newRow("1024x768 both scaled") << QSize(1024, 768) << QRect(0, 0, 121, 91) << QRect(48, 0, 505, 379);
    // Scaling enlarges as well: the big picture becomes 229x379, as 121 * 379 / 200 is 229.
    QTest::newRow("121x200 both scaled") << QSize(121, 200) << QRect(33, 0, 55, 91) << QRect(186, 0, 229, 379);
}

void tst_uploadmanage::thumbnails()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, small);
    QFETCH(QRect, big);
    bool smallScaled = false;
    bool bigScaled = false;
    // Decides for both canvases at once whether the picture is scaled; thumbnailCanvas only
    // carries the answer out.
    thumbnailScaling(picture.width(), picture.height(), &smallScaled, &bigScaled);
    const QImage image = solid(picture.width(), picture.height());
    const QImage smallCanvas = thumbnailCanvas(image, QSize(121, 91), smallScaled);
    const QImage bigCanvas = thumbnailCanvas(image, QSize(601, 379), bigScaled);
    QCOMPARE(smallCanvas.size(), QSize(121, 91));
    QCOMPARE(bigCanvas.size(), QSize(601, 379));
    QCOMPARE(pictureArea(smallCanvas), small);
    QCOMPARE(pictureArea(bigCanvas), big);

    // The files: JPG of those sizes in "TmpThumnails", queued picture, small, big.
    const QString source = m_place->dir().file(QStringLiteral("cover.png"));
    QVERIFY(image.save(source));
    UploadTask task;
    task.sourcePicture.localPath = source;
    task.videoFile = m_place->dir().file(QStringLiteral("lesson.flv"));
    // The call also fills in the thumbnail paths of the task. The returned list is the order in
    // which the files are sent.
    const QStringList queue = m_queue->makeThumbnails(task);
    QCOMPARE(queue.size(), 3);
    QCOMPARE(queue.at(0), source);
    QCOMPARE(queue.at(1), task.smallThumbnail.localPath);
    QCOMPARE(queue.at(2), task.bigThumbnail.localPath);
    QVERIFY(task.smallThumbnail.localPath.startsWith(m_place->dir().file(QStringLiteral("TmpThumnails/"))));
    QVERIFY(task.smallThumbnail.localPath.endsWith(QLatin1String("s.jpg")));
    QVERIFY(task.bigThumbnail.localPath.endsWith(QLatin1String("b.jpg")));
    QCOMPARE(QImage(task.smallThumbnail.localPath).size(), QSize(121, 91));
    QCOMPARE(QImage(task.bigThumbnail.localPath).size(), QSize(601, 379));
    // Called here for its clearing up: the two thumbnails are deleted, the user's own picture is
    // kept.
    m_queue->registerUploadedVideo(task);
    QVERIFY(!QFile::exists(task.smallThumbnail.localPath));
    QVERIFY(!QFile::exists(task.bigThumbnail.localPath));
    QVERIFY(QFile::exists(source));

    // A picture that is no picture gives no thumbnails.
    m_place->dir().write(QStringLiteral("broken.png"), "not a picture");
    UploadTask broken;
    broken.sourcePicture.localPath = m_place->dir().file(QStringLiteral("broken.png"));
    // The list is empty as a whole, so an unreadable picture is not queued either.
    QVERIFY(m_queue->makeThumbnails(broken).isEmpty());
}

void tst_uploadmanage::registrationPairsInOrder()
{
    UploadTask task = lessonTask(m_place->makeFile(QStringLiteral("rec/lesson.flv"), 2048),
                                 m_place->makeFile(QStringLiteral("cover.png"), 1500), QStringLiteral("T"));
    // Set by hand, as no upload runs here. The thumbnails stay unset, which gives the empty names
    // and the size 0 in the expected values.
    task.serverFileName = QStringLiteral("M00/00/01/u000001.flv");
    task.serverId = QStringLiteral("9");
    task.sourcePicture.serverName = QStringLiteral("M00/00/02/u000002.png");
    QStringList names;
    QStringList values;
    // Fills two parallel lists, so a name and its value share an index and both orders have to
    // match.
    registrationPairs(task, QStringLiteral("t1001"), &names, &values);
    QCOMPARE(names, (QStringList{"title", "type_id", "subject_id", "grade_id", "user_id", "upload_userid",
                                 "video_speaker", "upload_original_filename", "upload_new_fliename", "video_size",
                                 "video_extension", "video_url", "flv_url", "dfs_host", "dfs_port", "video_width",
                                 "video_height", "originalimage1", "newimage1", "size1", "originalimage2",
                                 "newimage2", "size2", "originalimage3", "newimage3", "size3", "server_id",
                                 "uploadType"}));
    // The new file name is the last part of the server's path, u000001.flv, while both url entries
    // keep the whole path.
    QCOMPARE(values, (QStringList{"T", "34", "3", "7", "t1001", "t1001", "Ms Lin", "lesson.flv", "u000001.flv",
                                  "2048", "flv", "M00/00/01/u000001.flv", "M00/00/01/u000001.flv", "", "", "1366",
                                  "768", "cover.png", "M00/00/02/u000002.png", "1501", "", "", "0", "", "", "0",
                                  "9", "WhiteBoard"}));
}

void tst_uploadmanage::killedUploadResumedByANewProcess()
{
    // A large recording, its chunks answered slowly enough that the kill lands mid-way.
    const qint64 size = 40 * HttpUploadFunc::UploadChunkSize + 12345;
    const QString video = m_place->makeFile(QStringLiteral("kovaRecFiles/lesson.flv"), size);
    insertRow(video, LessonClass);
    QVERIFY(m_place->fault(QStringLiteral("late"), {{"op", "upload"}, {"interval", "30"}}));
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-uploadhelper"),
                 {m_place->dir().path(), video, LessonClass});
    QVERIFY(helper.waitForStarted(10000));
    // With 8 of the 41 chunks sent, enough is stored to resume from and most of the file is still
    // missing when the kill comes.
    QTRY_VERIFY_WITH_TIMEOUT(m_place->operations().count(QStringLiteral("upload")) >= 8, 30000);
    helper.kill();
    QVERIFY(helper.waitForFinished(10000));
    m_cloud->clearFault(QStringLiteral("upload"));
    // A chunk the server had wholly received before the kill is still being stored.
    QTest::qWait(200);

    // Written by the helper, a separate process, before it died. The row in the database is all
    // that this process has to go on.
    const QString serverName = column(video, "HTTP_NAME").toString();
    QVERIFY(serverName.endsWith(QLatin1String(".flv")));
    QByteArray partial;
    QVERIFY(m_cloud->uploaded(serverName, &partial));
    QVERIFY(partial.size() > 0 && partial.size() < size);

    // The number of requests so far is the index of the first one that the resume will send.
    const int before = m_place->uploads().size();
    QSignalSpy info(m_queue.get(), &UploadManage::sigUploadInfo);
    m_queue->resumeUpload(video);
    QTRY_COMPARE_WITH_TIMEOUT(info.size(), 1, 60000);
    // Asking for the offset first shows that the upload continues the old file and does not begin
    // a new one.
    QCOMPARE(UploadPlace::operation(m_place->uploads().at(before)), QStringLiteral("get_offset"));
    QByteArray held;
    QVERIFY(m_cloud->uploaded(serverName, &held));
    QCOMPARE(held.size(), int(size));
    // A plain check, as a comparison that prints both sides is of little use for contents of this
    // size.
    QVERIFY(held == m_place->content(QStringLiteral("kovaRecFiles/lesson.flv")));
}

void tst_uploadmanage::desktopPanelFollowsTheUpload()
{
    DeskTopWidget desk;
    QVERIFY(desk.isUploadIdle());
    QVERIFY(!desk.isUploading());
    // The real desktop window takes the place of the fake owner, so its own flags, file list and
    // bubble tip are what is checked.
    m_queue->setOwnerWindow(&desk);
    const QString video = m_place->makeFile(QStringLiteral("lesson.flv"), LessonBytes);
    insertRow(video, LessonClass);
    m_queue->addTask(lessonTask(video, QString(), QStringLiteral("Panel")), QStringLiteral("t1001"));
    m_queue->addTask(lessonTask(video, QString(), QStringLiteral("Panel")), QStringLiteral("t1001"));
    // The same lesson was added twice and is listed once.
    QCOMPARE(desk.uploadingFiles(), QStringList{video});
    // The slow second chunk keeps the upload going while the logout is tried.
    QVERIFY(m_place->fault(QStringLiteral("late"), {{"op", "upload"}, {"skip", "1"}, {"interval", "300"}}));
    QSignalSpy finish(m_queue.get(), &UploadManage::sigUploadFinish);
    m_queue->beginUpload(video, LessonClass);
    QVERIFY(desk.isUploading());
    QVERIFY(!desk.isUploadIdle());
    QCOMPARE(desk.bubbleTip()->tipText(), QStringLiteral("Are uploading courseware, click to view details."));

    // Logging out now would leave the lesson half up: refused, with the reason.
    {
        ScriptedPrompts prompts;
        desk.UserLogout();
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(prompts.asked().at(0).text.contains(QLatin1String("Courseware are uploaded")));
    }
    QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 1, 20000);
    QVERIFY(desk.isUploadIdle());
    QVERIFY(!desk.isUploading());
    // The window is a local object and is destroyed before the queue, so the queue has to drop its
    // pointer first.
    m_queue->setOwnerWindow(nullptr);
}

KOVA_TEST_MAIN(tst_uploadmanage)
#include "tst_uploadmanage.moc"
