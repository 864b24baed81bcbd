#include "store/Sysnc.h"

#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

Sysnc::Sysnc(DeskTopWidget *panel, QWidget *parent)
    : QLabel(parent)
    , m_panel(panel)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_QuitOnClose, false);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->addTab(new QLabel, QString());
    m_tabWidget->addTab(new QLabel, QString());
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabWidget);

    if (m_panel) {
        connect(this, &Sysnc::sigCloseDownload, m_panel, &DeskTopWidget::sltCloseDownload);
        connect(m_panel, &DeskTopWidget::exitMainWin, this, &QWidget::close);
    }
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::sigRemoveAppDownList, this, &Sysnc::sltRemoveAppDownList,
                Qt::DirectConnection);
}

void Sysnc::closeEvent(QCloseEvent *event)
{
    deleteLater();
    emit sigCloseDownload(QStringLiteral("sync"));
    event->accept();
}

void Sysnc::addAppRecord(const APPLICATION &app)
{
    if (!m_appRecords.contains(app.application_id))
        m_appRecords.insert(app.application_id, app);
}

void Sysnc::sltGetResSysnc(RESOURCES_INFO res)
{
    m_pendingRes.insert(res.id, res);
    m_selectedRes.insert(res.id, res);
}

void Sysnc::resSyncFinished(QString id, bool done)
{
    Q_UNUSED(done)
    m_pendingRes.remove(id);
    m_selectedRes.remove(id);
}

void Sysnc::sltRemoveAppDownList(QString id, bool done)
{
    Q_UNUSED(done)
    m_downloadList.removeAll(id);
}

void Sysnc::setResChecked(const RESOURCES_INFO &res, bool checked)
{
    if (checked)
        m_checkedRes.insert(res.id, res);
    else
        m_checkedRes.remove(res.id);
}

void Sysnc::addPendingApp(const APPLICATION &app)
{
    if (!m_pendingApps.contains(app.application_id))
        m_pendingApps.insert(app.application_id, app);
}
