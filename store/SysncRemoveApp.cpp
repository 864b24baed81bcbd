// An application deleted on the application desktop leaves the synchronisation lists,
// unless the window is synchronising it right now.
#include "store/Sysnc.h"

#include "desktop/DeskTopWidget.h"

void Sysnc::removeAppFromSyncList(QString id)
{
    if (m_runAppMap.contains(id))
        return;
    if (m_deskTop) {
        const QList<APPLICATION> waiting = m_deskTop->syncAppList();
        for (int i = 0; i < waiting.size(); ++i) {
            if (waiting.at(i).application_id == id) {
                m_deskTop->removeSyncAppListEntry(i);
                break;
            }
        }
    }
    sltRemoveAppDownList(QString(), false);
}
