// The panel as the download engine sees it: synchronisation state, the synchronisation
// window, the local resource list and the board window.
#include "desktop/DeskTopWidget.h"

#include "board/Widget.h"
#include "desktop/MyResWin.h"
#include "store/Sysnc.h"

void DeskTopWidget::removeSyncAppListEntry(int index)
{
    if (index >= 0 && index < pendingSyncApps.size())
        pendingSyncApps.removeAt(index);
}

void DeskTopWidget::removeSyncApp(const QString &id)
{
    pendingSyncAppMap.remove(id);
}

void DeskTopWidget::sltmoveOneResSysnc(int index)
{
    if (index >= 0 && index < m_pendingSyncRes.size())
        m_pendingSyncRes.removeAt(index);
}

void DeskTopWidget::sltRemoveRes(QString id)
{
    m_syncResMap.remove(id);
}

QMap<QString, APPLICATION> DeskTopWidget::syncWindowAppRecords() const
{
    return m_syncWin ? m_syncWin->appRecordMap() : QMap<QString, APPLICATION>();
}

void DeskTopWidget::syncWindowAddAppRecord(const APPLICATION &app)
{
    if (m_syncWin)
        m_syncWin->addAppRecord(app);
}

bool DeskTopWidget::syncWindowIsSyncingRes(const QString &id) const
{
    return m_syncWin && m_syncWin->isSyncingRes(id);
}

void DeskTopWidget::syncWindowTakeResource(const RESOURCES_INFO &res)
{
    if (m_syncWin)
        m_syncWin->sltGetResSysnc(res);
}

void DeskTopWidget::syncWindowResFinished(const QString &id, bool done)
{
    if (m_syncWin)
        m_syncWin->resSyncFinished(id, done);
}

QString DeskTopWidget::currentResourceListKind() const
{
    return m_resWin ? m_resWin->currentListKind() : QString();
}

void DeskTopWidget::refreshResourceList(const QString &kind)
{
    if (m_resWin)
        m_resWin->refreshResourceList(kind);
}

void DeskTopWidget::closeBoardWindow()
{
    if (m_board)
        m_board->mClose();
}

void DeskTopWidget::handwritingPackageSettled()
{
    // The board's stroke-order command keeps its own mark of a package on its way.
}
