#include "store/Sysnc.h"

#include "desktop/DeskTopWidget.h"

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
}

void Sysnc::closeEvent(QCloseEvent *event)
{
    deleteLater();
    emit sigCloseDownload(QStringLiteral("sync"));
    event->accept();
}
