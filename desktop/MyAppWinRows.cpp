/*
 * Fills the application page from MNG_APPS_LIST and writes the tiles' places back to it. A reload
 * throws the old tiles away, then reads the first page's rows and after them the rows of the later
 * pages. Both loads count into the same m_tileCount, which gives the page count and the cell of
 * the closing add tile, so their order matters. Tiles are entered through enterTile, which keeps
 * the id list and the tile map in step; writeToDatabase later walks that list to save places and
 * page numbers.
 */
#include "desktop/MyAppWin.h"

#include "cloud/CloudApiSync.h"
#include "cloud/dataBaseConn.h"
#include "cloud/isNetworkReachable.h"
#include "desktop/AppGrid.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>


namespace {

// Stored picture paths are relative to the program folder.
QPixmap myAppWinRowsPicture(const QString &path)
{
    // Without this test an empty path would be joined into the program folder's own path.
    if (path.isEmpty())
        return QPixmap();
    // A Qt resource such as ":/images/a.png" and an absolute path stay as they are; "icons/a.png"
    // becomes AppDirPath + "/icons/a.png".
    return QPixmap(QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char(':'))
                       ? path
                       : AppDirPath + QLatin1Char('/') + path);
}

}

QString MyAppWin::userId() const
{
    // Without an owner the id is a null text. Bound to USER_NAME = ? it matches no row, so the
    // page then holds just the add tile.
    return m_owner ? m_owner->currentUserInfo().UserID : QString();
}

// The text is put straight into the SQL by loadAppRows, so it must stay built from constants. Rows
// with page 0 fall outside both conditions.
QString MyAppWin::rowCondition(int mode)
{
    // An empty page is NULL or an empty text; neither load takes it.
    return mode == FirstPageRows ? QStringLiteral("CUR_PAGE = 1") : QStringLiteral("CUR_PAGE not in (0, 1, '')");
}

void MyAppWin::reloadAppPage(bool load)
{
    DeskPageSpy::note(QStringLiteral("MyAppWin::reloadAppPage ") + (load ? QStringLiteral("true") : QStringLiteral("false")));
    // qDeleteAll frees the tiles but leaves the pointers in the map, hence the clear that follows.
    // The add tile is in the map too and goes with them.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    m_appIds.clear();
    m_tileCount = 0;
    m_curPage = 1;
    m_pageCount = 1;
    // The badges went with their tiles.
    m_deleteMode = false;
    // With load false the page stays bare, without even the add tile, which comes with the second
    // load.
    if (!load)
        return;
    // This and the offline step run before the table is read, so the tiles show the rows as these
    // calls leave them.
    syncRecommendedApps();
    if (!isNetworkReachable(DefaultPortalUrl))
        dropRecommendedRows();
    // Filled again by the two loads with the rows whose REC_FLAG is 0.
    m_recommended.clear();
    loadAppRows(FirstPageRows, rowCondition(FirstPageRows));
    loadAppRows(OtherPageRows, rowCondition(OtherPageRows));
}

void MyAppWin::loadAppRows(int mode, const QString &condition)
{
    const QString user = userId();
    {
        // The block ends the query and the connection before the add tile is made.
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        // The columns are read below by position, so a new one belongs at the end or the numbers
        // must follow.
        query.prepare(QStringLiteral("select APP_ID, APP_NAME, APP_DESC, VERSION, ICON_PATH, HICON_PATH, CUR_PAGE,"
                                     " DLL_NAME, DLL_FUNC, FLAG, ISCODE, APP_NUM, REC_FLAG from MNG_APPS_LIST"
                                     " where USER_NAME = ? and (%1) order by ID")
                          .arg(condition));
        query.addBindValue(user);
        const bool read = query.exec();
        refreshPageLabel();
        while (read && query.next()) {
            const int flag = query.value(9).toInt();
            // A row with FLAG 0 gets no tile and no place in the counts. Its id stays out of
            // m_appIds too, so writeToDatabase leaves the row as it is.
            if (flag == 0)
                continue;
            const QString id = query.value(0).toString();
            const QString name = query.value(1).toString();
            const int page = query.value(6).toInt();
            const int appNum = query.value(11).toInt();
            // The place is worked out from APP_NUM and the page; the stored POS_X and POS_Y are
            // not read.
            const QPoint pos = AppGrid::cellPos(AppGrid::cellOf(appNum, page));
            const bool installed = query.value(12).toInt() != 0;
            if (!installed)
                m_recommended.insert(id, CloudApi::getSyncApp(id, QStringLiteral("app"), false));
            const QString webPicture = query.value(5).toString();
            auto *tile = new MenuButton(user, myAppWinRowsPicture(query.value(4).toString()),
                                        myAppWinRowsPicture(webPicture), name, query.value(2).toString(),
                                        query.value(7).toString(), query.value(8).toString(), id, page, pos.x(),
                                        pos.y(), this, query.value(3).toString(), flag, query.value(10).toInt(),
                                        installed, appNum, webPicture);
            tile->setToolTip(name);
            tile->setCursor(Qt::PointingHandCursor);
            if (mode == FirstPageRows) {
                tile->show();
            } else {
                tile->hide();
                // The count does not yet include this tile: at 18 tiles a page, the one that finds
                // 18 already entered opens page 2. This is a running figure; appendAddTile sets
                // the final one.
                if (m_tileCount % AppGrid::TilesPerPage == 0) {
                    ++m_pageCount;
                    refreshPageLabel();
                }
            }
            enterTile(tile, pos);
            if (GlobalProcessManage)
                GlobalProcessManage->addProcess(id);
        }
    }
    // The add tile takes the cell after the last application, so it has to wait until both loads
    // are counted.
    if (mode == OtherPageRows)
        appendAddTile();
}

void MyAppWin::enterTile(MenuButton *tile, const QPoint &pos)
{
    m_appIds << tile->appId();
    m_tiles.insert(tile->appId(), tile);
    tile->move(pos);
    ++m_tileCount;
}

void MyAppWin::appendAddTile()
{
    // Taken before enterTile counts the add tile itself.
    const int apps = m_tileCount;
    // Stands unless the applications fill whole pages; then the count is set again below, 36
    // giving 36 / 18 + 1 = 3 and none giving 1.
    m_pageCount = AppGrid::pageCount(apps);
    const AppGrid::Cell cell = AppGrid::cellAfter(apps);
    const QPixmap picture(QStringLiteral(":/images/add_btn.png"));
    auto *tile = new MenuButton(userId(), picture, picture, tr("Add the application"),
                                tr("Click on add more applications"), QString(), QString(), MenuButton::AddTileId,
                                cell.page, cell.pos.x(), cell.pos.y(), this, QString(), 1, 0, true, 0, QString());
    tile->setToolTip(tr("Click on add more applications"));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setVisible(cell.page == m_curPage);
    // The add tile opens a page of its own after every 18th application.
    if (apps % AppGrid::TilesPerPage == 0)
        m_pageCount = apps / AppGrid::TilesPerPage + 1;
    refreshPageLabel();
    enterTile(tile, cell.pos);
}

void MyAppWin::writeToDatabase()
{
    const QString user = userId();
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    // One transaction: a hundred single commits would keep the closing program waiting.
    db.transaction();
    {
        // The query has a block of its own so that it is gone before the commit.
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "update MNG_APPS_LIST set POS_X = ?, POS_Y = ?, CUR_PAGE = ?, APP_NUM = ? where APP_ID = ? and USER_NAME = ?"));
        for (const QString &id : qAsConst(m_appIds)) {
            const MenuButton *tile = m_tiles.value(id);
            // The add tile is listed in m_appIds like the others but stands for no table row.
            if (!tile || id == MenuButton::AddTileId)
                continue;
            query.bindValue(0, tile->x());
            query.bindValue(1, tile->y());
            query.bindValue(2, tile->page());
            query.bindValue(3, QString::number(tile->appNum()));
            query.bindValue(4, id);
            query.bindValue(5, user);
            query.exec();
        }
    }
    if (!db.commit())
        db.rollback();
}
