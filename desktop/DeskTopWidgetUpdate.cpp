// The update lists: the decision on the client's own update at start-up, the badge
// after a login, and the bookkeeping of pending updates and synchronisation.
#include "desktop/DeskTopWidget.h"

#include "board/Widget.h"
#include "cloud/LoginDialog.h"
#include "cloud/dataBaseConn.h"
#include "desktop/ClickedLabel.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/deskMsgBar.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "store/LoadThread.h"
#include "tools/ActionBar.h"
#include "tools/topToolButton.h"

#include <QCheckBox>
#include <QSqlQuery>

// Turns each update list into a decision on the client's own upgrade or into a badge for the user.
// sltReadUpdateXml stores the list and, while nobody is logged in, lets decideClientUpdate carry
// out the step chosen here for each row. A false from there means an upgrade has been started, and
// the badge is left as it was. m_hiddenForClientUpdate remembers that the panel was hidden for an
// upgrade, so that a failed one can bring it back. Finished updates leave the pending list one at
// a time, while synchronisation results replace the earlier ones.
StartupUpdateStep startupUpdateStep(const APPLICATION &app, const QString &updateFlag)
{
    // Tested before everything else: with the flag at "1" even a compulsory row of the client only
    // shows the panel.
    if (updateFlag == QLatin1String("1"))
        return StartupUpdateStep::ShowPanel;
    if (app.application_id != ClientAppId)
        return StartupUpdateStep::PassOver;
    if (app.application_must_update == QLatin1String("1"))
        return StartupUpdateStep::Compulsory;
    return StartupUpdateStep::Ask;
}

// With several rows the one with the highest ID wins. No row or a failed query gives an empty
// flag, which startupUpdateStep treats as not set.
QString DeskTopWidget::clientUpdateFlag()
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral("select UPDATE_FLAG from MNG_APPS_LIST where APP_ID=? order by ID"));
    query.addBindValue(ClientAppId);
    QString flag;
    if (query.exec()) {
        while (query.next())
            flag = query.value(0).toString();
    }
    return flag;
}

void DeskTopWidget::sltReadUpdateXml(QList<APPLICATION> apps)
{
    pendingUpdates.clear();
    m_installedVersions.chop(1);
    pendingUpdates = apps;
    // Handled before the returns below, so that none of them loses the waiting check. The queued
    // call starts it only after this list has been dealt with.
    if (m_updateCheckAgain) {
        m_updateCheckAgain = false;
        QMetaObject::invokeMethod(this, &DeskTopWidget::startUserUpdateCheck, Qt::QueuedConnection);
    }
    // The list is stored by now, but a login asked for through the mailbox gets no prompt or badge
    // from it.
    if (mailboxLogin)
        return;
    if (firstUpdateCheck) {
        firstUpdateCheck = false;
        // Nothing to upgrade at start-up: the automatic login is tried and the panel appears.
        if (apps.isEmpty()) {
            m_loginDialog->autoLogin();
            show();
            return;
        }
    }
    // A logged-in user skips the client decision and goes straight to the badge.
    if (!m_loggedIn && !decideClientUpdate(apps))
        return;
    m_updateCount = apps.size();
    if (m_updateCount > 0 && !m_userInfo.UserID.isEmpty()) {
        const BadgeLook look = badgeLook(m_updateCount);
        m_infoUpdateAppLabel->setToolTip(tr("You have %1 update news, please click to view").arg(m_updateCount));
        m_infoUpdateAppLabel->setStyleSheet(look.styleSheet);
        if (look.showsCount)
            m_infoUpdateAppLabel->setText(QString::number(m_updateCount));
        m_infoUpdateAppLabel->show();
        // This slot runs for every list; without the unique connection each one would add a
        // handler and a click would open the tab several times.
        connect(m_infoUpdateAppLabel, &ClickedLabel::Clicked, this, &DeskTopWidget::sltopenUpdatetab,
                Qt::UniqueConnection);
    } else {
        m_infoUpdateAppLabel->hide();
    }
}

bool DeskTopWidget::decideClientUpdate(const QList<APPLICATION> &apps)
{
    // Read once before the loop, so one flag holds for all rows of the list.
    const QString flag = clientUpdateFlag();
    for (const APPLICATION &app : apps) {
        switch (startupUpdateStep(app, flag)) {
        case StartupUpdateStep::ShowPanel:
            show();
            break;
        case StartupUpdateStep::PassOver:
            break;
        case StartupUpdateStep::Compulsory:
            // The panel goes before the upgrade starts. The last argument below is 1 for a
            // compulsory upgrade and 0 for one the user agreed to.
            hideForClientUpdate();
            GlobalDownloadManage->checkAppUpdate(app, 1, 1);
            return false;
        case StartupUpdateStep::Ask:
            if (askClientUpdate(app))
                return false;
            break;
        }
    }
    // A list without the client's own row would otherwise leave the program invisible.
    if (isHidden() && m_floatBtn->isHidden() && !m_hiddenForClientUpdate)
        show();
    return true;
}

bool DeskTopWidget::askClientUpdate(const APPLICATION &app)
{
    auto *box = new deskMsgBar(this, 1, m_msgBarPicture,
                               tr("\n\nDuvidudoz avovo detection to new version, whether to upgrade now?\n"), true);
    box->move((ScreenWidth - 320) / 2, (ScreenHeight - 210) / 2);
    PromptService::exec(box, box->text());
    // Result 0 is the answer that starts the upgrade. It and the tick are read before the box is
    // given up.
    const bool sure = box->result == 0;
    const bool remind = box->checkBox->isChecked();
    box->deleteLater();
    if (sure) {
        GlobalDownloadManage->checkAppUpdate(app, 1, 0);
        show();
        return true;
    }
    // The tick counts only when the upgrade was declined; agreeing returns before this.
    if (remind)
        dataBaseConn().markAppUpdate(app.application_id, m_userInfo.UserID);
    show();
    return false;
}

void DeskTopWidget::hideForClientUpdate()
{
    // Besides allowing the way back, the flag stops decideClientUpdate from showing the hidden
    // panel when a later list has no row of the client.
    m_hiddenForClientUpdate = true;
    if (m_board && m_board->actionBar())
        m_board->actionBar()->hide();
    hide();
    if (m_trayIcon)
        m_trayIcon->hide();
}

void DeskTopWidget::showAfterFailedClientUpdate()
{
    // Only a panel hidden by hideForClientUpdate is brought back; the flag is then cleared, so a
    // second report of failure changes nothing.
    if (!m_hiddenForClientUpdate)
        return;
    m_hiddenForClientUpdate = false;
    if (m_board && m_board->actionBar())
        m_board->actionBar()->show();
    if (m_trayIcon && QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
    show();
    raise();
}

void DeskTopWidget::sltGetUpdateInfo(QString appId)
{
    for (int i = 0; i < pendingUpdates.size(); ++i) {
        if (pendingUpdates.at(i).application_id == appId) {
            // Removing a row shifts those behind it, so the loop ends here; only the first match
            // goes, and an unknown id leaves the list as it is.
            pendingUpdates.removeAt(i);
            return;
        }
    }
}

void DeskTopWidget::sltUpdateVersion(QString appId, QString version, QString iconPath, QList<QStringList> files)
{
    // The database is brought up to date first, then the app leaves the pending list.
    dataBaseConn().resetUpdatedApp(appId, version, iconPath, files);
    sltGetUpdateInfo(appId);
}

void DeskTopWidget::sltJudgeSyncInfo(QList<RESOURCES_INFO> resources, QList<APPLICATION> apps)
{
    m_pendingSyncRes = resources;
    pendingSyncApps = apps;
    // Ready means that the answer has come, even with both lists empty; it lets the
    // synchronisation window open. Whether there is anything to do is kept apart in m_syncPending.
    m_syncInfoReady = true;
    m_syncPending = !resources.isEmpty() || !apps.isEmpty();
}

// Each id is kept once, in order of arrival, until requestSyncCheck empties the list.
void DeskTopWidget::sltSetSyncInfo(QString fileId)
{
    if (!m_syncIds.contains(fileId))
        m_syncIds.append(fileId);
}

void DeskTopWidget::updateSyncMapOnClose(const QMap<QString, APPLICATION> &apps)
{
    // Cleared first, so entries missing from the new map do not survive from the old one.
    pendingSyncAppMap.clear();
    for (auto it = apps.cbegin(); it != apps.cend(); ++it)
        pendingSyncAppMap.insert(it.key(), it.value());
}
