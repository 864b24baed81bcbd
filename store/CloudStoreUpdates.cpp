// The application store's update list.
#include "store/CloudStore.h"

#include "cloud/dataBaseConn.h"
#include "main/ProgramGlobals.h"
#include "store/LoadThread.h"

#include <QPixmap>
#include <QTableWidget>
#include <QTimer>

// Row counter, records and table rows are emptied together, so that the next answer starts at row
// 0, and the installed versions are read afresh for the current user.
void CloudStore::loadInstalledIds()
{
    m_updateRow = 0;
    m_updateRecords.clear();
    clearRows(m_updateAppTable);
    m_installedApps.clear();
    dataBaseConn conn;
    m_installedApps = conn.installedAppVersions(m_userId);
}

void CloudStore::sltUpdateAppPage()
{
    // Abandoning comes first: a result still queued from the earlier run could otherwise fill the
    // table that is emptied next.
    if (m_loadThread)
        m_loadThread->abandon();
    loadInstalledIds();
    loadListPage(QStringLiteral("updateApp"));
}

void CloudStore::sltReadUpdateXml(QList<APPLICATION> apps)
{
    m_timeoutTimer->stop();
    m_firstLoadKind.clear();
    m_updateMovieLabel->hide();
    // One database object serves all the rows of this answer.
    dataBaseConn conn;
    m_updateRecords = apps;
    if (apps.isEmpty()) {
        m_updateResultLabel->setPixmap(
            QPixmap(QStringLiteral(":/images/noNeedUpdate.png")).scaled(m_updateResultLabel->size()));
        m_updateResultLabel->show();
    }
    for (const APPLICATION &app : apps)
        addUpdateAppRow(&conn, app);
    // The movie was hidden above; it comes back if this same list is still marked as pending.
    if (m_pendingListKey == QLatin1String("updateApp"))
        m_updateMovieLabel->show();
}

// Drops the first record with this id and returns at once, as the later indexes have shifted. An
// unknown id changes nothing.
void CloudStore::sltGetAppUpdateInfo(QString appId)
{
    for (int i = 0; i < m_updateRecords.size(); ++i) {
        if (m_updateRecords.at(i).application_id == appId) {
            m_updateRecords.removeAt(i);
            return;
        }
    }
}

void CloudStore::sltDeleteCurItem(QString appId, QString, QString, QList<QStringList>)
{
    if (appId == ClientAppId)
        return;
    for (int row = 0; m_updateAppTable && row < m_updateAppTable->rowCount(); ++row) {
        // Column 5 holds the application's id.
        const QTableWidgetItem *idItem = m_updateAppTable->item(row, 5);
        if (!idItem || idItem->text() != appId)
            continue;
        // takeItem() hands the item to the caller, hence the delete.
        for (int c = 0; c < m_updateAppTable->columnCount(); ++c)
            delete m_updateAppTable->takeItem(row, c);
        m_updateAppTable->removeRow(row);
        // The rows below moved up; the counter follows so a later row lands at the end.
        m_updateRow = qMax(0, m_updateRow - 1);
        if (m_updateAppTable->rowCount() == 0)
            m_updateResultLabel->show();
        break;
    }
    // The record goes even if the table had no such row.
    sltGetAppUpdateInfo(appId);
}
