// The store tile: its widgets, views, binding and reactions to the download engine.
#include "download/DownloadManageWidget.h"

#include "cloud/dataBaseConn.h"
#include "download/DownloadManage.h"
#include "download/NetDLFiles.h"
#include "download/StoreTilePanel.h"
#include "tools/waitAppBar.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shows one store item as a tile with a main button that gives way to a status text, a progress
// bar and a cancel button while a transfer runs or waits. Binding an item asks the download engine
// for its present state; from then on the engine's signals drive the tile. Those signals reach
// every tile, so each slot first compares the id with its own item. Clicks go the other way, to
// the engine, and the engine's answering signals change the look. The engine and the store window
// may be absent, and the tile then stays without their connections.
const QString TileAddPicture = QStringLiteral("border-image:url(:/images/addApp.png)");
const QString TileOpenAppPicture = QStringLiteral("border-image:url(:/images/openAppBtn.png)");
const QString TileOpenResPicture = QStringLiteral("border-image:url(:/images/openBtnright.png)");
// The main button's first looks, as main.qss names them.
const QString TileLookAdd = QStringLiteral("add");
const QString TileLookDownload = QStringLiteral("download");
}

// The kind decides how the tile behaves: 0 downloads an application, 1 updates one, and 2 or more
// stands for a resource. It is fixed here and picks the record, the engine map and the signals
// that count.
DownloadManageWidget::DownloadManageWidget(int row, int kind, const QString &chargeAction,
                                           const QString &checkAction, const QString &userId,
                                           StoreTileWindow *store, QWidget *parent)
    : QLabel(parent)
    , m_row(row)
    , m_store(store)
    , m_kind(kind)
    , m_chargeAction(chargeAction)
    , m_checkAction(checkAction)
    , m_userId(userId)
{
    m_app.clear();
    m_res.clear();
    m_downBtn = new QPushButton(this);
    m_downBtn->setObjectName(QStringLiteral("downBtn"));
    m_downBtn->setFixedSize(82, 23);
    m_downBtn->setCursor(Qt::PointingHandCursor);
    m_downBtn->setFocusPolicy(Qt::NoFocus);
    // The wait bar (and its animation) is made when a start is waited for, not for every row.
    m_pollTimer = new QTimer(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_topRow = new QHBoxLayout;
    m_topRow->addWidget(m_downBtn);
    layout->addLayout(m_topRow);
    m_bottomRow = new QHBoxLayout;
    m_bottomRow->setContentsMargins(0, 0, 0, 0);
    // These are items 0 to 3 of the row. ensureTransferParts inserts by index, so a change here
    // must be matched there.
    m_bottomRow->addStretch(5);
    m_bottomRow->addSpacing(2);
    m_bottomRow->addSpacing(5);
    m_bottomRow->addStretch(5);
    layout->addLayout(m_bottomRow);

    // The first look comes from the application's style sheet through a property: a sheet
    // of the button's own would cost every row a style of its own.
    m_downBtn->setText(kind == 0 ? tr("add") : kind == 1 ? tr("update") : tr("download"));
    m_downBtn->setProperty("tileLook", kind < 2 ? TileLookAdd : TileLookDownload);

    connect(m_downBtn, &QPushButton::clicked, this, &DownloadManageWidget::beginDownload);
    connect(m_pollTimer, &QTimer::timeout, this, &DownloadManageWidget::sltCheckWaitAppState);
    if (m_store) {
        connect(this, &DownloadManageWidget::sigUpdateVersion, this, [this](QString id) {
            m_store->sltGetAppUpdateInfo(id);
            if (StoreTilePanel *panel = m_store->tilePanel())
                panel->sltGetUpdateInfo(id);
        });
        connect(this, &DownloadManageWidget::hint_user_login, this, [this] {
            if (StoreTilePanel *panel = m_store->tilePanel())
                panel->hint_and_show_login();
        });
        // Queued, so the resource is opened only after the code that emitted the signal has
        // returned.
        connect(this, &DownloadManageWidget::sigOpenRes, this, [this](QString path) {
            if (StoreTilePanel *panel = m_store->tilePanel())
                panel->openLocalResource(path);
        }, Qt::QueuedConnection);
    }
    if (DownloadManage *engine = GlobalDownloadManage) {
        connect(engine, &DownloadManage::sigDownloadAppOver, this, &DownloadManageWidget::sltOverDownloadApp);
        connect(engine, &DownloadManage::sigInstallAppError, this, &DownloadManageWidget::sltAppInstallError);
        connect(engine, &DownloadManage::sigDownloadResOver, this, &DownloadManageWidget::sltOverDownloadResource);
        // A stop and a failure share one slot, because both just bring the main button back.
        connect(engine, &DownloadManage::sigStopCurDownload, this, &DownloadManageWidget::sltDownloadError);
        connect(engine, &DownloadManage::sigBeginDownload, this, &DownloadManageWidget::sltShowDownloadPlan);
        connect(engine, &DownloadManage::sigBeginDownloadRes, this, &DownloadManageWidget::sltShowDownloadResPlan);
        connect(engine, &DownloadManage::sigBeginUpdate, this, &DownloadManageWidget::sltShowUpdatePlan);
        connect(engine, &DownloadManage::sigBeginExtract, this, &DownloadManageWidget::sltBeginExtract);
        connect(engine, &DownloadManage::sigChangeAppState, this, &DownloadManageWidget::sltChangeAppState);
    }
}

// The status label, the bar and the cancel button stand in for the main button only while
// a transfer runs or waits: most rows never show them, so they are made when first needed.
void DownloadManageWidget::ensureTransferParts()
{
    if (m_downLabel)
        return;
    m_downLabel = new QLabel(tr("downloading"), this);
    m_downLabel->setObjectName(QStringLiteral("downLabel"));
    m_downLabel->setFixedSize(50, 15);
    m_downLabel->hide();
    m_downProgress = new QProgressBar(this);
    m_downProgress->setObjectName(QStringLiteral("downProgress"));
    m_downProgress->setFixedSize(70, 10);
    m_downProgress->setRange(0, 100);
    m_downProgress->setValue(0);
    m_downProgress->hide();
    m_cancleBtn = new QPushButton(this);
    m_cancleBtn->setObjectName(QStringLiteral("cancleBtn"));
    m_cancleBtn->setFixedSize(15, 15);
    m_cancleBtn->setToolTip(tr("cancel"));
    m_cancleBtn->setFocusPolicy(Qt::NoFocus);
    m_cancleBtn->hide();
    m_topRow->addWidget(m_downProgress);
    // Between the two spacings, then after them: the places they were built in.
    m_bottomRow->insertWidget(2, m_downLabel);
    // With the label in, the row is stretch, spacing, label, spacing, stretch, so index 4 puts the
    // button just before the last stretch.
    m_bottomRow->insertWidget(4, m_cancleBtn);
    connect(m_cancleBtn, &QPushButton::clicked, this, &DownloadManageWidget::stopDownload);
}

QPushButton *DownloadManageWidget::cancelButton()
{
    ensureTransferParts();
    return m_cancleBtn;
}

QLabel *DownloadManageWidget::statusLabel()
{
    ensureTransferParts();
    return m_downLabel;
}

QProgressBar *DownloadManageWidget::progressBar()
{
    ensureTransferParts();
    return m_downProgress;
}

// Gives the button a style sheet of its own, which replaces the look from the tileLook property.
// setResourceTile tells the two cases apart by whether that sheet is empty.
void DownloadManageWidget::setLook(const QString &text, const QString &picture)
{
    m_downBtn->setText(text);
    m_downBtn->setStyleSheet(picture);
}

bool DownloadManageWidget::isSimulationLab() const
{
    return m_res.LabType == tr("The simulation");
}

// Swaps the main button for the transfer parts. With started false the item is only queued and the
// label says so.
void DownloadManageWidget::showTransferState(bool started)
{
    ensureTransferParts();
    m_downBtn->hide();
    m_downLabel->setText(started ? tr("downloading") : tr("waiting.."));
    m_downLabel->show();
    m_cancleBtn->show();
    m_downProgress->show();
}

// Undoes showTransferState and also enables the button. A caller that wants it disabled must do
// that afterwards, as sltBeginExtract does.
void DownloadManageWidget::resetButtons()
{
    m_downBtn->show();
    if (m_downLabel) {
        m_downLabel->hide();
        m_cancleBtn->hide();
        m_downProgress->hide();
    }
    m_downBtn->setEnabled(true);
}

void DownloadManageWidget::setProgressBar(float percentage)
{
    ensureTransferParts();
    // The fraction is cut off, not rounded: 99.9 shows as 99, so the bar is full only at 100.
    // QProgressBar ignores values outside its range of 0 to 100.
    m_downProgress->setValue(int(percentage));
}

// Connects this tile to the downloader now working on its application, from the running ones for
// kind 0 and the updating ones for kind 1.
void DownloadManageWidget::connectAppProgress()
{
    if (!GlobalDownloadManage || (m_kind != 0 && m_kind != 1))
        return;
    NetDLFiles *files = m_kind == 0 ? GlobalDownloadManage->runningDownloader(m_app.application_id)
                                    : GlobalDownloadManage->updatingDownloader(m_app.application_id);
    // Without a downloader there is nothing to follow yet; the begin signals lead back here when
    // the transfer starts.
    if (!files)
        return;
    connect(files, &NetDLFiles::sigUpdateProgress, this, &DownloadManageWidget::setProgressBar);
    connect(files, &NetDLFiles::sigDownloadError, this, &DownloadManageWidget::sltDownloadError);
}

void DownloadManageWidget::connectResourceProgress()
{
    if (!GlobalDownloadManage)
        return;
    if (NetDLFiles *files = GlobalDownloadManage->runningDownloader(m_res.id)) {
        connect(files, &NetDLFiles::sigUpdateProgress, this, &DownloadManageWidget::setProgressBar);
        connect(files, &NetDLFiles::sigDownloadError, this, &DownloadManageWidget::sltDownloadError);
    }
}

// Binds an application and takes over a transfer already under way, so a tile built in the middle
// of a download shows it at once.
void DownloadManageWidget::setAppTile(const APPLICATION &app)
{
    m_app = app;
    if (!GlobalDownloadManage)
        return;
    const QString id = app.application_id;
    // Updates are asked about in their own place and have no waiting state; m_waiting is left as
    // it was.
    if (m_kind == 1) {
        m_downloading = GlobalDownloadManage->isUpdating(id);
    } else {
        m_downloading = GlobalDownloadManage->isDownloading(id);
        m_waiting = GlobalDownloadManage->isWaiting(id);
    }
    if (m_downloading || m_waiting) {
        connectAppProgress();
        showTransferState(m_downloading);
    }
}

void DownloadManageWidget::setResourceTile(const RESOURCES_INFO &res)
{
    // A resource marked "0" cannot be fetched: the button is disabled and m_res is left unchanged,
    // so the tile is not bound to it.
    if (res.is_download == QLatin1String("0")) {
        m_downBtn->setEnabled(false);
        return;
    }
    m_res = res;
    if (m_kind < 2 || !GlobalDownloadManage)
        return;
    if (isSimulationLab()) {
        // An empty sheet means the button still has its first look, which is changed through the
        // property. Once it has its own sheet the property would no longer show, so the sheet is
        // replaced instead.
        if (m_downBtn->styleSheet().isEmpty()) {
            m_downBtn->setProperty("tileLook", TileLookAdd);
            // Already polished, it must be polished again to see the property.
            if (m_downBtn->testAttribute(Qt::WA_WState_Polished)) {
                // Selectors on a property are evaluated when a widget is polished, so setting the
                // property alone would not change the picture.
                m_downBtn->style()->unpolish(m_downBtn);
                m_downBtn->style()->polish(m_downBtn);
            }
        } else {
            m_downBtn->setStyleSheet(TileAddPicture);
        }
    }
    m_downloading = GlobalDownloadManage->isDownloading(res.id);
    m_waiting = GlobalDownloadManage->isWaiting(res.id);
    if (m_downloading || m_waiting) {
        connectResourceProgress();
        showTransferState(m_downloading);
    }
}

void DownloadManageWidget::sltShowDownloadPlan(QString id, bool started)
{
    if (m_kind != 0 || id != m_app.application_id)
        return;
    // Connected on this signal because the downloader may not have existed when the tile was
    // bound.
    connectAppProgress();
    showTransferState(started);
}

void DownloadManageWidget::sltShowDownloadResPlan(QString id, bool started)
{
    if (m_kind < 2 || id != m_res.id)
        return;
    connectResourceProgress();
    showTransferState(started);
}

void DownloadManageWidget::sltShowUpdatePlan(QString id)
{
    if (m_kind != 1 || id != m_app.application_id)
        return;
    connectAppProgress();
    showTransferState(true);
}

void DownloadManageWidget::sltDownloadError(QString id, QString text)
{
    Q_UNUSED(text)
    const bool mine = isAppTile() ? id == m_app.application_id : id == m_res.id;
    // An empty id is refused because it could equal the id of a tile that holds no item.
    if (mine && !id.isEmpty())
        resetButtons();
}

void DownloadManageWidget::sltBeginExtract(QString id)
{
    if (id.isEmpty() || id != m_app.application_id)
        return;
    // Must come before the next two lines, since it shows and enables the button that is then
    // disabled for the installation.
    resetButtons();
    m_downBtn->setText(tr("installing"));
    m_downBtn->setEnabled(false);
}

void DownloadManageWidget::sltOverDownloadApp(QString id)
{
    if (id.isEmpty() || id != m_app.application_id)
        return;
    // sltBeginExtract disabled the button for the installation; here it becomes usable again, to
    // open the application.
    m_downBtn->setEnabled(true);
    setLook(tr("Open the application"), TileOpenAppPicture);
}

void DownloadManageWidget::sltAppInstallError(QString id)
{
    if (id.isEmpty() || id != m_app.application_id)
        return;
    m_downBtn->setEnabled(true);
    // Only the text is put back, as sltBeginExtract changed the text and not the picture.
    m_downBtn->setText(tr("add"));
}

void DownloadManageWidget::sltOverDownloadResource(QString id)
{
    if (id.isEmpty() || id != m_res.id)
        return;
    resetButtons();
    // A simulation gets the same picture as an application, other resources their own.
    setLook(tr("Open the resource"), isSimulationLab() ? TileOpenAppPicture : TileOpenResPicture);
}

// The flag is not used. Whether the application counts as installed is read from the database for
// the current user, and without a record the tile stays as it is.
void DownloadManageWidget::sltChangeAppState(APPLICATION app, bool flag)
{
    Q_UNUSED(flag)
    if (app.application_id.isEmpty() || app.application_id != m_app.application_id || !m_store || !m_store->tilePanel())
        return;
    if (!dataBaseConn().findAppRecord(app.application_id, m_store->tilePanel()->currentUserInfo().UserID))
        return;
    resetButtons();
    setLook(tr("Open the application"), TileOpenAppPicture);
}

// Only passes the wish to the engine and leaves the widgets alone. For an update, sltStopCurUpdate
// answers with sigStopCurDownload, which brings the main button back through sltDownloadError.
void DownloadManageWidget::stopDownload()
{
    if (!GlobalDownloadManage)
        return;
    if (m_kind == 0)
        GlobalDownloadManage->sltStopCurDownload(m_app.application_id);
    else if (m_kind == 1)
        GlobalDownloadManage->sltStopCurUpdate(m_app.application_id);
    else
        GlobalDownloadManage->sltStopCurDownload(m_res.id);
}
