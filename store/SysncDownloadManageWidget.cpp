#include "store/SysncDownloadManageWidget.h"

#include "store/Sysnc.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

SysncDownloadManageWidget::SysncDownloadManageWidget(int kind, Sysnc *window)
    : QLabel(window)
    , m_window(window)
    , m_kind(kind)
{
    m_application.clear();
    m_resource.clear();
    m_downBtn = new QPushButton(this);
    m_downBtn->setObjectName(QStringLiteral("downBtn"));
    m_downBtn->setFixedSize(82, 23);
    m_downBtn->setFocusPolicy(Qt::NoFocus);
    m_downBtn->setCursor(Qt::PointingHandCursor);
    m_downLabel = new QLabel(tr("downloading"), this);
    m_downLabel->setObjectName(QStringLiteral("downLabel"));
    m_downLabel->setFixedSize(50, 15);
    m_downProgress = new QProgressBar(this);
    m_downProgress->setObjectName(QStringLiteral("downProgress"));
    m_downProgress->setFixedSize(82, 10);
    m_downProgress->setRange(0, 100);
    m_downProgress->setValue(0);
    m_cancleBtn = new QPushButton(this);
    m_cancleBtn->setObjectName(QStringLiteral("cancleBtn"));
    m_cancleBtn->setFixedSize(15, 15);
    m_cancleBtn->setFocusPolicy(Qt::NoFocus);
    m_cancleBtn->setToolTip(tr("cancel"));

    switch (kind) {
    case Application:
        m_downBtn->setText(tr("Installation"));
        m_downBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/addApp.png)"));
        m_state = State::Install;
        break;
    case Download:
        m_downBtn->setText(tr("download"));
        m_downBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/addApp.png)"));
        m_state = State::Download;
        break;
    default:
        m_downBtn->setText(tr("delete"));
        m_downBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/openAppBtn.png)"));
        m_state = State::Delete;
        break;
    }

    auto *upper = new QHBoxLayout;
    upper->addWidget(m_downBtn);
    upper->addWidget(m_downProgress);
    auto *lower = new QHBoxLayout;
    lower->addStretch(5);
    lower->addSpacing(2);
    lower->addWidget(m_downLabel);
    lower->setSpacing(5);
    lower->addWidget(m_cancleBtn);
    lower->addStretch(5);
    lower->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout(this);
    column->addLayout(upper);
    column->addLayout(lower);
    column->setContentsMargins(0, 0, 0, 0);
    m_downLabel->hide();
    m_cancleBtn->hide();
    m_downProgress->hide();
}

QString SysncDownloadManageWidget::itemId() const
{
    return m_kind == Application ? m_application.application_id : m_resource.id;
}

void SysncDownloadManageWidget::setApplication(const APPLICATION &app)
{
    m_application = app;
}

void SysncDownloadManageWidget::setResource(const RESOURCES_INFO &res)
{
    if (res.is_download == QLatin1String("0")) {
        m_downBtn->setEnabled(false);
        m_state = State::Refused;
        return;
    }
    m_resource = res;
}

void SysncDownloadManageWidget::showFinal(State state, const QString &caption, bool enabled)
{
    m_state = state;
    m_downBtn->setText(caption);
    m_downBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/openAppBtn.png)"));
    m_downBtn->setEnabled(enabled);
}
