// An application deleted on the application desktop leaves the synchronisation lists.
#include "store/Sysnc.h"

#include "desktop/DeskTopWidget.h"

void Sysnc::removeAppFromSyncList(QString id)
{
    if (m_panel) {
        const QList<APPLICATION> waiting = m_panel->syncAppList();
        for (int i = 0; i < waiting.size(); ++i) {
            if (waiting.at(i).application_id == id) {
                m_panel->removeSyncAppListEntry(i);
                break;
            }
        }
    }
    m_pendingApps.remove(id);
    m_downloadList.removeAll(id);
    sltRemoveAppDownList(QString(), false);
}
