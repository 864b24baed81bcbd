// The controller's upload steps: the teacher and network checks, the lesson details and
// the hand-over to the upload queue.
#include "recording/CloudUpLoad.h"

#include "cloud/CloudApiUser.h"
#include "cloud/dataBaseConn.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "recording/ClassRecordWin.h"
#include "recording/HintDialog.h"
#include "recording/ModalBoxScope.h"
#include "recording/RecordingBoard.h"
#include "recording/UploadManage.h"
#include "tools/ActionBar.h"

#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QWhatsThis>

namespace {
// The dialog lives only inside this call, so the text shown is read back from it as message() for
// PromptService::exec while it still exists.
void cloudUpLoadWarn(const QString &text)
{
    ModalBoxScope modal;
    HintDialog hint;
    hint.showWarning(text);
    PromptService::exec(&hint, hint.message());
}
}

void CloudUpLoad::uploadRecording()
{
    // Taken before the checks, because they can open message boxes and the mouse may move
    // meanwhile; the tip is to appear where the upload was pressed.
    const QPoint mouse = QCursor::pos();
    {
        ModalBoxScope modal;
        // The teacher check comes first: it also fills the subject and grade lists the dialog
        // needs, and a refusal there skips the network warning.
        if (!checkTeacherLogin() || !checkNetwork())
            return;
        if (recordFile.isEmpty() || recording) {
            QWhatsThis::showText(mouse, tr("Tips \n  make sure you had recorded and you havenot uploaded just now!"));
            return;
        }
        showLessonDetails(recordFile);
    }
    // Both flags are needed. showLessonDetails lowers accepted before the dialog runs, so a dialog
    // that ends without raising it stops here, and recordFile stays for another try.
    if (!lessonDetails->accepted || !pendingUpload)
        return;
    queueUpload();
    if (ActionBar *bar = boardWindow->recordingBar())
        bar->sltCloudUpLoad();
    // The same recording is not offered twice.
    recordFile.clear();
}

// Reads the shared user afresh on each call, so a change of login counts at the next upload.
// UploadUser then keeps the id that queueUpload writes and hands over.
bool CloudUpLoad::checkTeacherLogin()
{
    UploadUser = readSharedUserInfo();
    lessonDetails->setSubjectList(CloudApi::getUserSubject(UploadUser.UserID));
    lessonDetails->setGradeList(CloudApi::getUserGrade(UploadUser.UserID));
    // The type is tested before the id, so the login warning below is reached only with type "2"
    // and an empty UserID.
    if (UploadUser.UserType != QLatin1String("2")) {
        ModalBoxScope modal;
        PromptService::message(nullptr, QMessageBox::Information, tr("Tips"),
                               tr("sorry,only the teacher account can use this function."), QMessageBox::Ok);
        return false;
    }
    if (!UploadUser.UserID.isEmpty())
        return true;
    cloudUpLoadWarn(tr("Please login first , and upload!!!"));
    return false;
}

// A non-empty upload address is taken as proof of a working network; nothing else is tested here.
bool CloudUpLoad::checkNetwork()
{
    if (!CloudApi::getHttpAddr().isEmpty())
        return true;
    cloudUpLoadWarn(tr("Please detect network status!"));
    return false;
}

void CloudUpLoad::showLessonDetails(const QString &file)
{
    ModalBoxScope modal;
    lessonDetails->accepted = false;
    lessonDetails->prepare(file);
    // Centred across by the dialog's real width, but down by a fixed height of 430: on a 1920 x
    // 1080 screen a width of 600 gives x 660 and y 325.
    lessonDetails->move((ScreenWidth - lessonDetails->width()) / 2, (ScreenHeight - 430) / 2);
    lessonDetails->show();
    PromptService::exec(lessonDetails, lessonDetails->windowTitle());
    lessonDetails->hide();
}

UploadTask CloudUpLoad::takeLessonDetails()
{
    // Lowered as soon as the details are taken, so one request leads to one hand-over even when
    // queueUpload then stops at an empty title.
    pendingUpload = false;
    UploadTask task;
    task.clear();
    task.title = lessonDetails->title();
    task.speaker = lessonDetails->speaker();
    task.subjectId = lessonDetails->subjectId();
    task.gradeId = lessonDetails->gradeId();
    // Forward slashes only, and this one spelling is used for the database row, addTask and
    // beginUpload alike.
    task.videoFile = lessonDetails->savePath().replace(QLatin1Char('\\'), QLatin1Char('/'));
    task.sourcePicture.localPath = lessonDetails->thumbnailPath().replace(QLatin1Char('\\'), QLatin1Char('/'));
    task.uploadKind = 1;
    return task;
}

void CloudUpLoad::queueUpload()
{
    const UploadTask task = takeLessonDetails();
    if (task.title.isEmpty())
        return;
    uploadStarted = true;
    // The local time to the second, so 14:07:09 on 5 March 2024 gives 240305140709. The row and
    // beginUpload must carry the same id.
    const QString classId = QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
    {
        // The block ends the query and then the connection object before the queue is started.
        dataBaseConn conn;
        QSqlQuery row(conn.database());
        row.prepare(QStringLiteral("insert into INTERRUPT_UPLOAD (USER_NAME,SPEAKER,FILE_NAME,FILE_CLASSID,"
                                   "TITLE,SUBJECT_ID,GRADE_ID)VALUES (?,?,?,?,?,?,?)"));
        row.addBindValue(UploadUser.UserID);
        row.addBindValue(task.speaker);
        row.addBindValue(task.videoFile);
        row.addBindValue(classId);
        row.addBindValue(task.title);
        row.addBindValue(task.subjectId);
        row.addBindValue(task.gradeId);
        // The lesson goes up all the same; only a resume after a restart needs the row.
        if (!row.exec())
            qWarning() << "[upload] the lesson's row could not be written:" << row.lastError().text();
    }
    if (!GlobalUploadManage) {
        qWarning() << "[upload] no upload queue to take" << task.videoFile;
        return;
    }
    // The task is added before beginUpload, which refers to it by its video path and passes on the
    // class id.
    GlobalUploadManage->addTask(task, UploadUser.UserID);
    GlobalUploadManage->beginUpload(task.videoFile, classId);
}
