// A tile's delete badge: the cloud is told, the user's row goes, the application leaves
// the computer when no other user has it, and the later tiles close the gap.
#include "desktop/MyAppWin.h"

#include "cloud/CloudApiCounting.h"
#include "cloud/dataBaseConn.h"
#include "desktop/AppFolders.h"
#include "desktop/AppGrid.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/ProcessManage.h"
#include "download/DownloadRules.h"
#include "main/ProgramGlobals.h"
#include "platform/RegistryStore.h"
#include "store/Sysnc.h"

#include <QSqlQuery>
#include <QVariant>
#include <QVector>

void MyAppWin::uninstallApp(const QString &name)
{
    // The name becomes part of a registry path and of a folder to remove, so one that fails this
    // check leaves both untouched.
    if (!DownloadRules::isPlainName(name))
        return;
    // The registry first: the download engine takes the key's entry as "installed".
    RegistryStore key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\") + name);
    key.remove(name);
    const QStringList others = key.childKeys();
    for (const QString &entry : others)
        key.remove(entry);
    removeAppFolder(AppDirPath, name);
}

// The open sync window takes the removal if there is one; otherwise the entry goes from the
// panel's waiting list.
void MyAppWin::dropFromSyncLists(const QString &id)
{
    if (!m_owner)
        return;
    if (Sysnc *window = m_owner->syncWindow()) {
        window->removeAppFromSyncList(id);
        return;
    }
    const QList<APPLICATION> waiting = m_owner->syncAppList();
    for (int i = 0; i < waiting.size(); ++i) {
        if (waiting.at(i).application_id == id) {
            m_owner->removeSyncAppListEntry(i);
            // Stops at the first match, since the removal shifts the panel's list against the
            // indexes of this copy.
            return;
        }
    }
}

// Works on places held in the same order as m_appIds, so an index means the same tile in both. The
// id list may therefore shrink only after the last use of those indexes.
void MyAppWin::closeRemovedGap(const QString &id, int page, const QPoint &pos)
{
    QVector<AppGrid::TilePlace> places;
    places.reserve(m_appIds.size());
    for (const QString &tileId : qAsConst(m_appIds)) {
        const MenuButton *tile = m_tiles.value(tileId);
        // An id without a tile still gets an entry, on page 0, to keep the indexes aligned.
        places.append(tile ? AppGrid::TilePlace{tile->page(), tile->pos(), tile->appNum()} : AppGrid::TilePlace{0, {}, 0});
    }
    const AppGrid::GapClosed gap = AppGrid::closeGap(places, page, pos);
    for (int index : gap.moved) {
        if (MenuButton *tile = m_tiles.value(m_appIds.at(index)))
            tile->setPlace(places.at(index).page, places.at(index).pos, places.at(index).appNum);
    }
    // Moving a tile can change its page: one that slides from the first cell of page 2 to the last
    // of page 1 has to appear if page 1 is shown.
    for (int i = 0; i < m_appIds.size(); ++i) {
        if (MenuButton *tile = m_tiles.value(m_appIds.at(i)))
            tile->setVisible(i != gap.removed && tile->page() == m_curPage);
    }

    --m_tileCount;
    MenuButton *removed = m_tiles.take(id);
    if (removed) {
        removed->hide();
        // Deletion waits for the event loop, so a handler of this tile that is still running can
        // finish first.
        removed->deleteLater();
    }
    if (gap.removed >= 0 && m_appIds.at(gap.removed) == id)
        m_appIds.removeAt(gap.removed);
    else
        m_appIds.removeAll(id);
}

void MyAppWin::disableAppInList(QString id, QPoint position)
{
    DeskPageSpy::note(QStringLiteral("MyAppWin::disableAppInList ") + id);
    if (m_appIds.isEmpty() || id == MenuButton::AddTileId)
        return;
    const QString user = userId();
    QString name;
    bool usedByOthers = false;
    {
        // The resource kind is asked for and the other users are looked up before the user's row
        // is deleted.
        dataBaseConn conn;
        CloudApi::updateSyncRes(user, id, conn.localResourceKind(user, id));
        QSqlDatabase db = conn.database();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select APP_NAME, FLAG, USER_NAME from MNG_APPS_LIST where APP_ID = ? order by ID"));
        query.addBindValue(id);
        if (query.exec()) {
            while (query.next()) {
                name = query.value(0).toString();
                const bool installedFlag = query.value(1).toString() == QLatin1String("1");
                // Only a row with FLAG 1 under another user name keeps the application on the
                // computer; names that differ just in case count as the same user.
                if (installedFlag && query.value(2).toString().compare(user, Qt::CaseInsensitive) != 0)
                    usedByOthers = true;
            }
        }
        // Ends the select before the delete runs on the same connection.
        query.finish();
        QSqlQuery remove(db);
        remove.prepare(QStringLiteral("delete from MNG_APPS_LIST where APP_ID = ? and USER_NAME = ?"));
        remove.addBindValue(id);
        remove.addBindValue(user);
        remove.exec();
    }
    if (!usedByOthers)
        uninstallApp(name);
    dropFromSyncLists(id);

    if (GlobalProcessManage)
        GlobalProcessManage->processes.remove(id);
    // The page is taken from the tile itself: a row that went missing must not make every
    // tile of every page slide back.
    MenuButton *tile = m_tiles.value(id);
    // Without a tile there is no gap to close, but the row and the sync entry are already gone.
    if (!tile)
        return;
    closeRemovedGap(id, tile->page(), position);
    // The add tile counts among the ids. With 18 cells a page and page 2 shown, 18 ids left give
    // 36 - 18 = 18: the page is empty, so the one before is shown. With page 1 shown, 18 ids give
    // 0 and 36 give -18: a later page has emptied, so only the count drops.
    const int gap = AppGrid::TilesPerPage * m_curPage - m_appIds.size();
    if (gap % AppGrid::TilesPerPage == 0) {
        if (gap == AppGrid::TilesPerPage) {
            pageUp();
        } else {
            m_pageCount = qMax(1, m_pageCount - 1);
            refreshPageLabel();
        }
    }
    // The new places are written at once, as after a drag.
    writeToDatabase();
}
