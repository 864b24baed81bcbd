/*
 * Shows the percentage of one transfer in a small bar. The constructor picks the source of the
 * progress by kind: the NetDLFiles object working on the key or, for uploads, the shared signal of
 * GlobalUploadManage. A download not yet running has no such object, so sltSetDownProgressBar can
 * make the connection later, when called with the row's id.
 */
#include "download/commProgress.h"

#include "download/DownloadManage.h"
#include "download/NetDLFiles.h"
#include "main/ProgramGlobals.h"
#include "recording/UploadManage.h"

#include <QProgressBar>
#include <QVBoxLayout>

commProgress::commProgress(const QString &key, const QString &kind, const QString &uploadFile, QWidget *parent)
    : QLabel(parent)
    , m_key(key)
{
    m_inner = new QLabel(this);
    m_inner->setFixedSize(110, 50);
    m_progress = new QProgressBar(m_inner);
    m_progress->setObjectName(QStringLiteral("m_progress"));
    m_progress->setFixedSize(90, 12);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto *layout = new QVBoxLayout(m_inner);
    layout->addStretch();
    layout->addWidget(m_progress);
    layout->addStretch();
    m_progress->show();

    if (kind == QLatin1String("DOWNLOAD") || kind == QLatin1String("UPDATE")) {
        NetDLFiles *files = nullptr;
        if (GlobalDownloadManage) {
            files = kind == QLatin1String("DOWNLOAD") ? GlobalDownloadManage->runningDownloader(key)
                                                       : GlobalDownloadManage->updatingDownloader(key);
        }
        if (files)
            connect(files, &NetDLFiles::sigUpdateProgress, this, &commProgress::sltSetProgressBar);
    } else {
        m_uploadFile = uploadFile;
        if (GlobalUploadManage)
            connect(GlobalUploadManage, &UploadManage::sigUpdateFloat, this, &commProgress::sltSetUploadProgressBar);
    }
}

void commProgress::sltSetProgressBar(float percent)
{
    m_progress->setValue(int(percent));
}

void commProgress::sltSetUploadProgressBar(QString file, float percent)
{
    // The upload signal reaches each upload row, so the file name picks the right one:
    // "/tmp/a.mp4" matches a row for "a.mp4".
    if (file.mid(file.lastIndexOf(QLatin1Char('/')) + 1) == m_uploadFile)
        sltSetProgressBar(percent);
}

void commProgress::sltSetDownProgressBar(QString id)
{
    if (id != m_key || !GlobalDownloadManage)
        return;
    // UniqueConnection keeps a repeated call, or one after the constructor's own connection, from
    // connecting twice.
    if (NetDLFiles *files = GlobalDownloadManage->runningDownloader(id))
        connect(files, &NetDLFiles::sigUpdateProgress, this, &commProgress::sltSetProgressBar, Qt::UniqueConnection);
}
