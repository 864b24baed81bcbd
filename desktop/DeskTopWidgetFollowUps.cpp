// What a login brings along: the first login of a user on this computer, the
// installations an earlier run left unfinished and the interrupted uploads.
#include "desktop/DeskTopWidget.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/InstallProcessManage.h"
#include "main/ProgramGlobals.h"
#include "recording/UploadManage.h"
#include "recording/UploadTask.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Prepares local data for the user who has just logged in, in three steps that checkLogonState
// runs in the order they stand here. Each step finds its rows in the local database by
// m_userInfo.UserID, so the user must be set first. A user not yet in the history gets copies of
// the default applications, failed installations go back to the install manager, and interrupted
// uploads refill the upload queue together with m_autoRecFiles and m_autoRecClassIds. Without an
// install manager its step does nothing, while the upload step still fills the two lists when
// there is no upload manager.
void DeskTopWidget::setUpNewUser()
{
    DeskPageSpy::note(QStringLiteral("setUpNewUser"));
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    QSqlQuery known(db);
    known.prepare(QStringLiteral("select UserID from USERSHISTORY where UserID=?"));
    known.addBindValue(m_userInfo.UserID);
    // A failed lookup ends here as well, so that a read error is not taken for a new user and the
    // defaults are not copied a second time.
    if (!known.exec() || known.next())
        return;
    makeAppSubPath(QStringLiteral("/kovaResource/"), QString());
    QSqlQuery defaults(db);
    defaults.setForwardOnly(true);
    if (!defaults.exec(QStringLiteral("select APP_ID,APP_NAME,APP_DESC,VERSION,ICON_PATH,HICON_PATH,CUR_PAGE,POS_X,"
                                      "POS_Y,DLL_NAME,DLL_FUNC,FLAG,ISCODE from MNG_APPS_LIST "
                                      "where USER_NAME='default' order by ID"))) {
        qWarning() << "[login] the default applications could not be read:" << defaults.lastError().text();
        // The user is not yet in USERSHISTORY at this point, so the next login tries the copy
        // again.
        return;
    }
    // One transaction: a hundred rows would otherwise each wait for the disk.
    db.transaction();
    QSqlQuery copy(db);
    copy.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,APP_DESC,VERSION,ICON_PATH,"
                                "HICON_PATH,CUR_PAGE,POS_X,POS_Y,DLL_NAME,DLL_FUNC,FLAG,ISCODE) "
                                "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Positions in the select above, counted from 0: CUR_PAGE, POS_X, POS_Y, FLAG and ISCODE. They
    // must be adjusted whenever its column list changes.
    const QList<int> integers = {6, 7, 8, 11, 12};
    while (defaults.next()) {
        for (int i = 0; i < 13; ++i) {
            // USER_NAME is the second column of the insert but is not among the 13 selected ones.
            // The user's ID is therefore bound just before value 1, which makes 14 bindings for
            // the 14 placeholders.
            if (i == 1)
                copy.addBindValue(m_userInfo.UserID);
            const QVariant value = defaults.value(i);
            copy.addBindValue(integers.contains(i) ? QVariant(value.toInt()) : QVariant(value.toString()));
        }
        // A row that fails is logged and the loop goes on; after exec the next addBindValue starts
        // again at the first placeholder.
        if (!copy.exec())
            qWarning() << "[login] a default application could not be copied:" << copy.lastError().text();
    }
    // The user's mark shares the transaction with the copies: if the program ends before the
    // commit, neither stays and the next login starts over.
    QSqlQuery add(db);
    add.prepare(QStringLiteral("insert into USERSHISTORY(UserID) values(?)"));
    add.addBindValue(m_userInfo.UserID);
    if (!add.exec())
        qWarning() << "[login] the user's first login could not be recorded:" << add.lastError().text();
    db.commit();
}

void DeskTopWidget::restoreFailedInstalls()
{
    DeskPageSpy::note(QStringLiteral("restoreFailedInstalls"));
    if (!GlobalInstallProcessManage)
        return;
    for (const QString &id : dataBaseConn().failedInstallIds(m_userInfo.UserID)) {
        GlobalInstallProcessManage->addProcess(id);
        // The record of the failed installation itself, known by its id.
        APPLICATION app;
        // Cleared first, because clearing after the assignment would lose the id, the one field
        // set here.
        app.clear();
        app.application_id = id;
        GlobalInstallProcessManage->addInstallingApp(app);
    }
}

void DeskTopWidget::resumeInterruptedUploads()
{
    DeskPageSpy::note(QStringLiteral("resumeInterruptedUploads"));
    if (GlobalUploadManage)
        GlobalUploadManage->setOwnerWindow(this);
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    // Only a table of the old form is made again; a statement that fails drops nothing.
    const QSqlRecord columns = db.record(QStringLiteral("INTERRUPT_UPLOAD"));
    // An empty record means that the table was not found, which is left to the select below to
    // report. A table without TITLE is the old form and is dropped with its rows.
    if (!columns.isEmpty() && !columns.contains(QStringLiteral("TITLE"))) {
        QSqlQuery drop(db);
        if (drop.exec(QStringLiteral("drop table INTERRUPT_UPLOAD")))
            conn.createInterruptUploadTable();
        // Nothing can be resumed on this path: the table was either just made anew or still lacks
        // a column that the select needs.
        return;
    }
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    rows.prepare(QStringLiteral("select FILE_CLASSID,FILE_NAME,FILE_SIZE,PER_CENT,TITLE,SPEAKER,SUBJECT_ID,GRADE_ID,"
                                "HTTP_NAME from INTERRUPT_UPLOAD where USER_NAME=? order by ID"));
    rows.addBindValue(m_userInfo.UserID);
    if (!rows.exec()) {
        qWarning() << "[login] the interrupted uploads could not be read:" << rows.lastError().text();
        return;
    }
    // The queue and both lists are rebuilt from the table, so entries of an earlier login do not
    // mix with this user's. A failed select has already returned and leaves them as they were.
    if (GlobalUploadManage)
        GlobalUploadManage->clearActiveUploads();
    m_autoRecFiles.clear();
    m_autoRecClassIds.clear();
    while (rows.next()) {
        const QString classId = rows.value(0).toString();
        const QString file = rows.value(1).toString();
        const QString sizeText = rows.value(2).toString();
        const float fraction = rows.value(3).toFloat();
        UploadTask task;
        // The queue keys every task by its file; a task with nothing else is an
        // upload without lesson details.
        task.videoFile = file;
        // The length of the class id decides whether lesson details are read: with 10 characters
        // the task keeps only its file, with 11 it gets title, speaker, subject, grade, server
        // name and upload kind 1.
        if (classId.size() > 10) {
            task.title = rows.value(4).toString();
            task.speaker = rows.value(5).toString();
            task.subjectId = rows.value(6).toString();
            task.gradeId = rows.value(7).toString();
            task.serverFileName = rows.value(8).toString();
            task.uploadKind = 1;
        }
        // Two rows for the same file give one list entry, and the class id of the row with the
        // higher ID wins. The task is handed to the upload manager for each row all the same.
        if (!m_autoRecFiles.contains(file))
            m_autoRecFiles.append(file);
        m_autoRecClassIds.insert(file, classId);
        if (GlobalUploadManage) {
            GlobalUploadManage->addTask(task, m_userInfo.UserID);
            GlobalUploadManage->showInterruptedUpload(file, fraction, sizeText, classId);
        }
    }
}
