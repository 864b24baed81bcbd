/*
 * Offers stop, upload and delete for one row of the upload list and passes the clicks to
 * GlobalUploadManage by local path. The first button's label is its state: "stop" means a click
 * pauses, "upload" means a click resumes. Each click disables it until the manager answers with a
 * signal carrying this row's key.
 */
#include "download/myButton.h"

#include "main/ProgramGlobals.h"
#include "recording/UploadManage.h"
#include "recording/UploadOwner.h"

#include <QPushButton>

myButton::myButton(UploadOwner *owner, const QString &key, const QString &localPath, QWidget *parent)
    : QLabel(parent)
    , m_owner(owner)
    , m_key(key)
    , m_localPath(localPath)
{
    m_uploadBtn = new QPushButton(tr("stop"), this);
    m_uploadBtn->setObjectName(QStringLiteral("m_uploadBtn"));
    m_uploadBtn->setGeometry(0, 14, 57, 23);
    // Nothing can be stopped until the manager enables the button through sltSetUploadBtnEna or
    // sltSetUploadBtn.
    m_uploadBtn->setEnabled(false);
    m_deleteBtn = new QPushButton(tr("delete"), this);
    m_deleteBtn->setObjectName(QStringLiteral("m_deleteBtn"));
    m_deleteBtn->setGeometry(62, 14, 57, 23);
    for (QPushButton *button : {m_uploadBtn, m_deleteBtn}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(m_uploadBtn, &QPushButton::clicked, this, &myButton::sltStopUpload);
    connect(m_deleteBtn, &QPushButton::clicked, this, &myButton::sltDeleteUploadFile);
    if (GlobalUploadManage) {
        connect(GlobalUploadManage, &UploadManage::setUploadBtn, this, &myButton::sltSetUploadBtn);
        connect(GlobalUploadManage, &UploadManage::sigSetUploadBtnEna, this, &myButton::sltSetUploadBtnEna);
    }
}

void myButton::sltStopUpload()
{
    m_uploadBtn->setEnabled(false);
    // The comparison needs the same translated text that was set, so the labels must keep using
    // these tr() strings.
    if (m_uploadBtn->text() == tr("stop")) {
        m_uploadBtn->setText(tr("upload"));
        if (GlobalUploadManage)
            GlobalUploadManage->pauseUpload(m_localPath);
        return;
    }
    m_uploadBtn->setText(tr("stop"));
    if (m_owner)
        m_owner->setUploadState(false, true);
    if (GlobalUploadManage)
        GlobalUploadManage->resumeUpload(m_localPath);
}

void myButton::sltSetUploadBtn(QString key)
{
    // The signal goes to each connected row; only the one with the key reacts.
    if (key != m_key)
        return;
    m_uploadBtn->setText(tr("upload"));
    m_uploadBtn->setEnabled(true);
}

void myButton::sltDeleteUploadFile()
{
    if (GlobalUploadManage)
        GlobalUploadManage->deleteUpload(m_localPath);
}

void myButton::sltSetUploadBtnEna(QString key)
{
    if (key == m_key)
        m_uploadBtn->setEnabled(true);
}
