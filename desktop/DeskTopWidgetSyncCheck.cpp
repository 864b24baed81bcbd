// The synchronisation check after a login and the pending items the panel keeps for
// the synchronisation window and the download engine.
#include "desktop/DeskTopWidget.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskPageSpy.h"
#include "store/SysncLoadThread.h"

#include <QSqlQuery>

// Reads the user's installed apps and stored resources from the local database and hands both to
// the synchronisation loader, which does the comparing. The ids collected since the last check are
// dropped first. The resource map kept beside this is replaced as a whole by each update, not
// merged.
void DeskTopWidget::requestSyncCheck()
{
    DeskPageSpy::note(QStringLiteral("requestSyncCheck"));
    m_syncIds.clear();
    QStringList installed;
    QMap<QString, QString> stored;
    {
        // The block ends the queries and then the connection object before the loader starts. The
        // queries are declared after conn and are therefore destroyed before it.
        dataBaseConn conn;
        QSqlQuery apps(conn.database());
        apps.setForwardOnly(true);
        apps.prepare(QStringLiteral("select APP_ID from MNG_APPS_LIST where USER_NAME=? and REC_FLAG='1' order by ID"));
        apps.addBindValue(m_userInfo.UserID);
        // A failed query leaves its list empty and the check still goes out.
        if (apps.exec()) {
            while (apps.next())
                installed << apps.value(0).toString();
        }
        QSqlQuery resources(conn.database());
        resources.setForwardOnly(true);
        resources.prepare(QStringLiteral("select resource_id,resource_type from LOCAL_RESOURCES where user_name=? "
                                         "order by ID"));
        resources.addBindValue(m_userInfo.UserID);
        if (resources.exec()) {
            // For a resource_id found twice the later row's type wins.
            while (resources.next())
                stored.insert(resources.value(0).toString(), resources.value(1).toString());
        }
    }
    m_syncLoader->setSyncRequest(m_userInfo.UserID, installed, stored, SysncLoadThread::Check);
    m_syncLoader->startRequest();
}

void DeskTopWidget::updateSyncMap(const QMap<QString, RESOURCES_INFO> &resources)
{
    m_syncResMap.clear();
    for (auto it = resources.cbegin(); it != resources.cend(); ++it)
        m_syncResMap.insert(it.key(), it.value());
}

void DeskTopWidget::setSyncCheckDelayMs(int ms)
{
    m_syncLoader->setStartDelayMs(ms);
}
