/*
 * Builds the control at the end of a row and switches it between two looks: the action button, and
 * a label, cancel button and bar for a transfer. Giving the row an item through setApplication or
 * setResource asks the download engine whether that item already runs or waits; if so, the row
 * goes straight to the transfer look. Later changes come from the engine's signals, which the
 * constructor connects to the row's slots. m_state records what the button stands for and
 * m_transfer which look shows, and the two change independently.
 */
#include "store/SysncDownloadManageWidget.h"

#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"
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

    // The kind fixes the state a click starts from: 0 gives Install, 1 gives Download, and 2 or
    // any other number gives Delete. The handlers compare m_state, not the caption, so both must
    // be set here.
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
    // Matches m_transfer, which starts as None: the button shows and the transfer widgets wait for
    // showTransferState.
    m_downLabel->hide();
    m_cancleBtn->hide();
    m_downProgress->hide();

    connect(m_downBtn, &QPushButton::clicked, this, &SysncDownloadManageWidget::beginDownload);
    connect(m_cancleBtn, &QPushButton::clicked, this, &SysncDownloadManageWidget::stopDownload);
    // Without an engine the row is still drawn but gets no reports. An engine signal reaches every
    // row connected to it, which is why the slots compare the reported id with their own.
    if (DownloadManage *engine = GlobalDownloadManage) {
        connect(engine, &DownloadManage::sigDownloadAppOver, this, &SysncDownloadManageWidget::sltOverDownloadApp);
        connect(engine, &DownloadManage::sigInstallAppError, this, &SysncDownloadManageWidget::sltAppInstallError);
        connect(engine, &DownloadManage::sigDownloadResOver, this,
                &SysncDownloadManageWidget::sltOverDownloadResource);
        connect(engine, &DownloadManage::sigStopCurDownload, this, &SysncDownloadManageWidget::sltDownloadError);
        connect(engine, &DownloadManage::sigBeginDownload, this, &SysncDownloadManageWidget::sltShowDownloadPlan);
        connect(engine, &DownloadManage::sigBeginDownloadRes, this,
                &SysncDownloadManageWidget::sltShowDownloadResPlan);
        connect(engine, &DownloadManage::sigBeginExtract, this, &SysncDownloadManageWidget::sltBeginExtract);
        connect(engine, &DownloadManage::sigChangeAppState, this, &SysncDownloadManageWidget::sltChangeAppState);
    }
    if (window) {
        connect(this, &SysncDownloadManageWidget::sigInsertResSysnc, window, &Sysnc::sltGetResSysnc);
        connect(this, &SysncDownloadManageWidget::sigmoveResMap, window, &Sysnc::sltmoveResMap);
        if (DeskTopWidget *panel = window->panel())
            connect(this, &SysncDownloadManageWidget::hint_user_login, panel, &DeskTopWidget::hint_and_show_login);
    }
}

void SysncDownloadManageWidget::setApplication(const APPLICATION &app)
{
    m_application = app;
    DownloadManage *engine = GlobalDownloadManage;
    const QString id = app.application_id;
    if (!engine || id.isEmpty())
        return;
    // An item may be running, waiting or unknown to the engine. Unknown leaves the button as it
    // was; waiting with running false ends in Transfer::Queued and the caption "waiting..".
    const bool running = engine->isDownloading(id);
    if (!running && !engine->isWaiting(id))
        return;
    if (m_window) {
        m_window->addAppRecord(app);
        m_window->addPendingApp(app);
    }
    // Finds a downloader only for a running item. For a queued one it connects nothing, and
    // sltShowDownloadPlan tries again when the engine reports the start.
    connectAppTransfer();
    showTransferState(running);
}

void SysncDownloadManageWidget::setResource(const RESOURCES_INFO &res)
{
    // A refused resource is not stored, so a row that held none before keeps an empty id:
    // beginDownload stops at its id check and engine reports do not match.
    if (res.is_download == QLatin1String("0")) {
        m_downBtn->setEnabled(false);
        m_state = State::Refused;
        return;
    }
    m_resource = res;
    DownloadManage *engine = GlobalDownloadManage;
    if (m_kind != Download || !engine || res.id.isEmpty())
        return;
    const bool running = engine->isDownloading(res.id);
    if (!running && !engine->isWaiting(res.id))
        return;
    // Skipped when the window already lists this id as running, so that binding a row again does
    // not announce the same resource twice.
    if (!m_window || !m_window->runResMap().contains(res.id))
        emit sigInsertResSysnc(res);
    connectResTransfer();
    showTransferState(running);
}

// Leaves m_transfer and the transfer widgets alone; a caller that must also bring the button back
// calls showButtonState first, because that call enables the button again.
void SysncDownloadManageWidget::showFinal(State state, const QString &caption, bool enabled)
{
    setState(state, caption);
    m_downBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/openAppBtn.png)"));
    m_downBtn->setEnabled(enabled);
}

void SysncDownloadManageWidget::showDone(State state, const QString &caption)
{
    setState(state, caption);
    m_downBtn->setEnabled(false);
}

void SysncDownloadManageWidget::setState(State state, const QString &caption)
{
    m_state = state;
    m_downBtn->setText(caption);
}

// m_state stays as it was, so after a cancelled download it is still Download with Transfer::None,
// and the next click is accepted.
void SysncDownloadManageWidget::showButtonState()
{
    m_transfer = Transfer::None;
    m_downLabel->hide();
    m_cancleBtn->hide();
    m_downProgress->hide();
    m_downBtn->show();
    m_downBtn->setEnabled(true);
}

void SysncDownloadManageWidget::showTransferState(bool started)
{
    m_transfer = started ? Transfer::Started : Transfer::Queued;
    m_downBtn->hide();
    m_downLabel->setText(started ? tr("downloading") : tr("waiting.."));
    m_downLabel->show();
    m_cancleBtn->show();
    m_downProgress->show();
}

// Receives sigUpdateProgress from the downloader connected in connectTransfer. The bar ignores a
// value outside its range of 0 to 100, so 101 would leave the last value standing.
void SysncDownloadManageWidget::setProgressBar(float percent)
{
    // Whole percent, truncated: 99.9 is not yet 100.
    m_downProgress->setValue(static_cast<int>(percent));
}
