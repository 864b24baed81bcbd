// The synchronisation window's page fills, their rows, the selection of resource rows,
// the restore of a run's buttons and Return in a page box.
#include "store/Sysnc.h"

#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/manageInfoWin.h"
#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"
#include "store/CkLabel.h"
#include "store/SysncDownloadManageWidget.h"
#include "store/clearTable.h"
#include "store/elideToWidth.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Only switches buttons off, so the caller enables the whole pager first. Passing true leaves a
// button as it is, which lets the resource fill treat the two backward and the two forward buttons
// at different moments.
void sysncPagesApplySteps(const SyncPagerSteps &steps, QPushButton *first, QPushButton *previous, QPushButton *next,
                          QPushButton *last)
{
    if (!steps.first)
        first->setEnabled(false);
    if (!steps.previous)
        previous->setEnabled(false);
    if (!steps.next)
        next->setEnabled(false);
    if (!steps.last)
        last->setEnabled(false);
}

}

QWidget *sysncThumbnailView(QWidget *parent, const QString &url)
{
    QWidget *view = WebViewLibrary::create(parent, WebEntryNoScrollBars);
    view->setFixedSize(48, 48);
    view->setObjectName(QStringLiteral("webView"));
    // Disabled and without focus, the picture takes no mouse or keyboard input inside its row.
    view->setEnabled(false);
    view->setFocusPolicy(Qt::NoFocus);
    view->setProperty("zoomFactor", 1.0);
    WebViewLibrary::load(view, QUrl(url));
    return view;
}

void Sysnc::queueThumbnail(QLabel *holder, const QString &url)
{
    // Views are made one at a time by createNextThumbnail(), so filling a page does not wait for a
    // web view per row. The zero interval lets the event loop handle other events between two of
    // them.
    m_pendingThumbnails.append({holder, url});
    if (!m_thumbnailTimer->isActive())
        m_thumbnailTimer->start(0);
}

void Sysnc::createNextThumbnail()
{
    // Makes at most one view per call, but skips dead holders in the same call: with two gone and
    // one alive, a single call empties the queue, makes one view and stops the timer.
    while (!m_pendingThumbnails.isEmpty()) {
        const PendingThumbnail next = m_pendingThumbnails.takeFirst();
        if (!next.holder)
            continue;   // its page went meanwhile
        QWidget *view = sysncThumbnailView(next.holder, next.url);
        if (auto *box = qobject_cast<QBoxLayout *>(next.holder->layout()))
            box->addWidget(view, 0, Qt::AlignCenter);
        break;
    }
    if (m_pendingThumbnails.isEmpty())
        m_thumbnailTimer->stop();
}

void Sysnc::sltReadResSysncXml(QList<RESOURCES_INFO> page)
{
    // The box and the count start over because addResourceRow() counts the checked rows of the new
    // page again.
    m_resMainCheckBox->setChecked(false);
    m_resCheckedCount = 0;
    // turnResPage() disabled the pager when it asked for this page. First and previous get their
    // final state here, next and last only once the rows are in.
    setResPagerEnabled(true);
    const SyncPagerSteps steps = syncPagerSteps(m_resCurPage, m_resPageCount, true);
    sysncPagesApplySteps({steps.first, steps.previous, true, true}, m_resPager.first, m_resPager.previous,
                         m_resPager.next, m_resPager.last);
    m_resSysncMovieLabel->hide();
    clearTable(m_ResSysncTable);
    m_resRowCount = 0;
    m_resPageList = page;
    // Both maps hold pointers to widgets of the previous rows, so they must be emptied before the
    // new rows enter themselves.
    m_resCheckBoxMap.clear();
    m_resRowWidgetMap.clear();
    // Nothing is left to synchronise or to page through, so the buttons and the whole pager go
    // off, including the steps enabled above.
    if (page.isEmpty()) {
        m_resEmptyLabel->show();
        resoneKeySysncBtn->setEnabled(false);
        m_resSysncBottomBtn->setEnabled(false);
        setResPagerEnabled(false);
        return;
    }
    m_resEmptyLabel->hide();
    for (const RESOURCES_INFO &res : page)
        addResourceRow(res);
    // A page on which each row was already checked, say 20 of 20, shows the main box checked as
    // well.
    if (m_ResSysncTable->rowCount() == m_resCheckedCount)
        m_resMainCheckBox->setChecked(true);
    sysncPagesApplySteps({true, true, steps.next, steps.last}, m_resPager.first, m_resPager.previous,
                         m_resPager.next, m_resPager.last);
    m_resSysncpageNumSpin->setValue(m_resCurPage);
    // A disabled one-button synchronisation means a run holds the selection, so the freshly made
    // boxes must not accept changes either.
    if (!resoneKeySysncBtn->isEnabled()) {
        for (QCheckBox *box : qAsConst(m_resCheckBoxMap))
            box->setEnabled(false);
    }
    // Each flag serves one fill and is then used up. A page turned with the pager keeps the
    // buttons as they are, the reload after a finished run skips the restore, and other fills take
    // the buttons from the run's state.
    if (m_pageTurned)
        m_pageTurned = false;
    else if (m_skipRestoreAfterRun)
        m_skipRestoreAfterRun = false;
    else
        applyResRunState();
}

void Sysnc::addResourceRow(const RESOURCES_INFO &res)
{
    m_ResSysncTable->insertRow(m_resRowCount);
    auto *row = new CkLabel(this, res);
    row->setFixedSize(755, 70);
    // Keyed by id so that a finishing transfer or deletion can find its row. An id missing from
    // the maps means the resource is not on the page shown.
    m_resRowWidgetMap.insert(res.id, row->rowControl());
    m_resCheckBoxMap.insert(res.id, row->checkBox());
    if (m_resLocalStateMap.contains(res.id))
        row->rowControl()->showFinal(SysncDownloadManageWidget::State::Deleted, tr("Deleted"), false);
    // m_checkedResMap keeps the selection by id across pages, whereas m_resCheckedCount covers the
    // page shown. A row that comes back is checked and counted again.
    if (m_checkedResMap.contains(res.id)) {
        ++m_resCheckedCount;
        row->checkBox()->setChecked(true);
    }
    m_ResSysncTable->setCellWidget(m_resRowCount, 0, row);
    m_ResSysncTable->setRowHeight(m_resRowCount, 70);
    m_ResSysncTable->setItem(m_resRowCount, 1, new QTableWidgetItem(QString()));
    ++m_resRowCount;
}

void Sysnc::sltReadAppSysncXml(QList<APPLICATION> page)
{
    setAppPagerEnabled(true);
    m_appRowWidgetMap.clear();
    // All four steps are settled before the rows are added. An empty list has page count 1, so on
    // page 1 all four buttons end up disabled.
    sysncPagesApplySteps(syncPagerSteps(m_appCurPage, m_appPageCount, false), m_appPager.first,
                         m_appPager.previous, m_appPager.next, m_appPager.last);
    m_appSysncMovieLabel->hide();
    clearTable(m_AppSysncTable);
    m_appRowCount = 0;
    m_appPageList = page;
    if (page.isEmpty()) {
        m_appEmptyLabel->show();
        m_appOneKeySysncBtn->setEnabled(false);
        return;
    }
    m_appEmptyLabel->hide();
    for (const APPLICATION &app : page)
        addApplicationRow(app);
    m_appSysncpageNumSpin->setValue(m_appCurPage);
    // The desktop keeps this state because an application run can outlive the window that began
    // it.
    m_appOneKeySysncBtn->setEnabled(m_deskTop ? m_deskTop->appOneKeyEnabled() : true);
    if (!m_deskTop)
        return;
    // Applications still running when a window closed join this window's run.
    const QMap<QString, APPLICATION> kept = m_deskTop->syncAppMap();
    // The loop walks its own copy of the map, so taking entries off the desktop inside it does not
    // disturb the iterator. In m_pendingAppMap the entries hold the run open; in m_runAppMap they
    // mark what leaves the waiting list at its end.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        m_runAppMap.insert(it.key(), it.value());
        m_pendingAppMap.insert(it.key(), it.value());
        m_deskTop->removeSyncApp(it.key());
    }
}

bool Sysnc::isInstalledHere(const QString &id) const
{
    MyAppWin *apps = m_deskTop ? m_deskTop->appWin() : nullptr;
    if (!apps)
        return false;
    // An unknown id yields a null tile, which counts as not installed.
    const MenuButton *tile = apps->appEntryMap().value(id);
    return tile && tile->isInstalled();
}

void Sysnc::addApplicationRow(const APPLICATION &app)
{
    // Returns before a row is inserted and before the row counter moves, so the table has no gap;
    // such a page shows one row fewer than its list has entries.
    if (app.application_id == ClientAppId)
        return;
    m_AppSysncTable->insertRow(m_appRowCount);
    const bool installed = isInstalledHere(app.application_id);

    auto *iconCell = new QLabel(this);
    iconCell->setFixedSize(70, 70);
    auto *iconLayout = new QVBoxLayout(iconCell);
    // Margins of 11 on both sides of the 48 pixel thumbnail fill the 70 pixel cell exactly. The
    // cell stays empty until the queue reaches it.
    iconLayout->setContentsMargins(11, 11, 11, 11);
    queueThumbnail(iconCell, app.application_picUrl + app.application_pic1);
    m_AppSysncTable->setCellWidget(m_appRowCount, 0, iconCell);

    const QString title = QStringLiteral("<b><font color=\"#004e98\">") + elideToWidth(app.application_name, 25) +
                          QStringLiteral("</font></b>");
    // The escape is the full-width colon, written this way so that it does not depend on the
    // encoding of the source file.
    const QString info = QStringLiteral("<b><font color=\"#000000\">") + app.application_name +
                         QStringLiteral("\uFF1A</font></b><br/><br/>") + app.application_info;
    const QString stage = app.application_stage.isEmpty() ? tr("All the study period") : app.application_stage;
    const QString subject = app.subject.isEmpty() ? tr("All the subjects") : app.subject;
    const QString tag = QStringLiteral("<font color=\"#000000\">[") + stage + QStringLiteral("][") + subject +
                        QStringLiteral("]</font>");
    auto *card = new manageInfoWin(this, app.application_id, QStringLiteral("subjectApp"), QString(), title,
                                   tag, info, this);
    m_AppSysncTable->setCellWidget(m_appRowCount, 1, card);
    m_AppSysncTable->setItem(m_appRowCount, 2, new QTableWidgetItem(app.size));

    auto *control = new SysncDownloadManageWidget(SysncDownloadManageWidget::Application, this);
    control->setObjectName(QStringLiteral("btnWidget"));
    control->setApplication(app);
    m_AppSysncTable->setCellWidget(m_appRowCount, 3, control);
    m_appRowWidgetMap.insert(app.application_id, control);
    using State = SysncDownloadManageWidget::State;
    // m_doneAppMap records that an application was handled, not whether it was installed or
    // removed, so the present state picks the text. An application neither handled nor installed
    // keeps what setApplication() gave its control.
    if (m_doneAppMap.contains(app.application_id)) {
        if (installed)
            control->showFinal(State::Installed, tr("Has been installed"), false);
        else
            control->showFinal(State::Uninstalled, tr("Has been uninstalled"), false);
    } else if (installed) {
        control->showFinal(State::Unloading, tr("Unloading"), true);
    }

    m_AppSysncTable->setRowHeight(m_appRowCount, 70);
    m_AppSysncTable->setItem(m_appRowCount, 4, new QTableWidgetItem(app.application_id));
    ++m_appRowCount;
}

void Sysnc::sltMainckState(bool checked)
{
    // sltMapCkInfo() adds one for each row it is told is checked, so the count must begin at zero.
    // For unchecking it stays, since that slot lowers it row by row.
    if (checked)
        m_resCheckedCount = 0;
    for (int row = 0; row < m_ResSysncTable->rowCount(); ++row) {
        auto *line = qobject_cast<CkLabel *>(m_ResSysncTable->cellWidget(row, 0));
        if (!line)
            continue;
        const RESOURCES_INFO res = line->resource();
        // Rows that sltmoveResMap() took out of the map are still in the table but no longer take
        // part in the selection.
        if (m_resCheckBoxMap.contains(res.id))
            emit sigMainCkState(res, checked);
    }
}

void Sysnc::sltMapCkInfo(RESOURCES_INFO res, bool checked)
{
    if (checked) {
        m_checkedResMap.insert(res.id, res);
        ++m_resCheckedCount;
    } else {
        m_checkedResMap.remove(res.id);
        --m_resCheckedCount;
        m_resMainCheckBox->setChecked(false);
    }
    // Compared after both branches: with 20 rows the main box goes on at the twentieth checked
    // one, and unchecking a single row clears it.
    if (m_ResSysncTable->rowCount() == m_resCheckedCount)
        m_resMainCheckBox->setChecked(true);
}

void Sysnc::sltmoveResMap(QString id)
{
    // The row itself stays in the table until the next fill; from here on a lookup by id no longer
    // reaches its widgets.
    m_resCheckBoxMap.remove(id);
    m_resRowWidgetMap.remove(id);
}

bool Sysnc::hasResourceRow(const QString &id) const
{
    // Searches the table itself, not the maps, so the answer tells what is really shown.
    for (int row = 0; row < m_ResSysncTable->rowCount(); ++row) {
        auto *line = qobject_cast<CkLabel *>(m_ResSysncTable->cellWidget(row, 0));
        if (line && line->resource().id == id)
            return true;
    }
    return false;
}

void Sysnc::restoreResSyncButtons()
{
    m_resSysncBottomBtn->setEnabled(true);
    m_resSysncBottomBtn->setText(tr("synchronization"));
    // The flag has to change together with the text, because sltSysncRes() decides by the flag
    // whether a click starts or cancels. The row boxes are left to the page reload, which makes
    // new ones.
    m_resSyncBtnCancels = false;
    m_resRun = ResRun::Idle;
    resoneKeySysncBtn->setEnabled(true);
    m_resMainCheckBox->setEnabled(true);
    m_resMainCheckBox->setChecked(false);
}

void Sysnc::applyResRunState()
{
    // Without pending items there is no run to show, and the buttons stay as the fill left them.
    if (m_pendingResMap.isEmpty())
        return;
    ResRun run = m_resRun;
    // A run that outlived its window: the desktop remembered its buttons.
    if (run == ResRun::Idle && m_deskTop && !m_deskTop->resOneKeyEnabled()) {
        // While the one-button synchronisation is off, an enabled lower button can only belong to
        // a checked run, which needs it for cancelling; with both off it was a one-button run.
        run = m_deskTop->resSyncBtnEnabled() ? ResRun::Checked : ResRun::OneKey;
        m_resSyncBtnCancels = run == ResRun::Checked;
    }
    if (run == ResRun::Idle)
        return;
    m_resRun = run;
    if (run == ResRun::Checked) {
        // A checked run's button cancels it, unless it was cancelled already.
        m_resSysncBottomBtn->setEnabled(true);
        m_resSysncBottomBtn->setText(m_resSyncBtnCancels ? tr("cancel") : tr("synchronization"));
    } else {
        m_resSysncBottomBtn->setEnabled(false);
        m_resSysncBottomBtn->setText(tr("synchronization"));
        m_resSyncBtnCancels = false;
    }
    // Both kinds of run lock the selection, since it must not change while items are being
    // transferred.
    resoneKeySysncBtn->setEnabled(false);
    m_resMainCheckBox->setEnabled(false);
    for (QCheckBox *box : qAsConst(m_resCheckBoxMap))
        box->setEnabled(false);
}

bool Sysnc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QLabel::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Return and the keypad's Enter arrive as different keys, and both turn the page. They are
    // swallowed even when neither page box has the focus; other events go on to QLabel.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QLabel::eventFilter(watched, event);
    if (m_appSysncpageNumSpin->hasFocus() || m_resSysncpageNumSpin->hasFocus())
        sltGotoPage();
    return true;
}
