/*
 * Shows which file of an update is being fetched, and steps that number whenever the engine's
 * signal names this row's id.
 */
#include "download/updateAppPage.h"

#include "download/DownloadManage.h"

updateAppPage::updateAppPage(const QString &id, int files, QWidget *parent)
    : QLabel(parent)
    , m_id(id)
    , m_files(files)
{
    m_inner = new QLabel(this);
    m_inner->setFixedSize(260, 50);
    m_inner->setAlignment(Qt::AlignCenter);
    m_inner->setText(counterText());
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::sigUpdateAppPage, this, &updateAppPage::sltSetUpdateAppNum);
}

QString updateAppPage::counterText() const
{
    return tr("The current in the update first") + QString::number(m_current) + tr("need to update ")
        + QString::number(m_files) + tr("file");
}

void updateAppPage::sltSetUpdateAppNum(QString id)
{
    // The signal reaches every update row, so others' ids are ignored.
    if (id != m_id)
        return;
    // Counting starts at 1, so the first signal shows 2.
    ++m_current;
    m_inner->clear();
    m_inner->setText(counterText());
}
