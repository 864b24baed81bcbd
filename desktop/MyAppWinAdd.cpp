// An installed application reaches the page: its recommended tile turns installed, or a
// new tile takes the cell after the last application and the add tile moves one on.
#include "desktop/MyAppWin.h"

#include "cloud/dataBaseConn.h"
#include "desktop/AppGrid.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/MenuButton.h"
#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Values are bound by position, so their order must match the question marks in the statement.
bool myAppWinAddRun(QSqlDatabase db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// A column of the user's first row for the application; invalid when there is none.
QVariant myAppWinAddUserRow(QSqlDatabase db, const char *column, const QString &user, const QString &id)
{
    // A placeholder can stand for a value but not for a column name, so the column goes into the
    // text; the callers here pass fixed literals.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select %1 from MNG_APPS_LIST where USER_NAME = ? and APP_ID = ? order by ID")
                      .arg(QLatin1String(column)));
    query.addBindValue(user);
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

}

// The first of three ways onto the page, tried before refreshInstalledRow and placeNewTile. It
// returns true once the row is turned, even if no tile for it is on the page.
bool MyAppWin::installRecommendedTile(const QString &id, const QString &name, const QString &version,
                                      const QString &icon, const QString &h_icon, const QString &dll_name,
                                      const QString &dll_fun)
{
    const QString user = userId();
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    const QVariant recommended = myAppWinAddUserRow(db, "REC_FLAG", user, id);
    // REC_FLAG 0 marks a recommended row and 1 an installed one. No row at all, or a row already
    // installed, is left to the caller's next step.
    if (!recommended.isValid() || recommended.toInt() != 0)
        return false;
    myAppWinAddRun(db,
                   QStringLiteral("update MNG_APPS_LIST set VERSION = ?, ICON_PATH = ?, HICON_PATH = ?, REC_FLAG = '1',"
                                  " DLL_NAME = ?, DLL_FUNC = ? where USER_NAME = ? and APP_ID = ?"),
                   {version, icon, h_icon, dll_name, dll_fun, user, id});
    if (MenuButton *tile = m_tiles.value(id))
        tile->showInstalled(id, icon, name);
    if (GlobalProcessManage)
        GlobalProcessManage->addProcess(id);
    return true;
}

// Has three outcomes. Without a row, it returns false with rowFound false, and placeNewTile
// inserts one. With a row but no tile, it returns false with rowFound true, and placeNewTile only
// gives that row a new place. With both, it returns true and the tile keeps its cell.
bool MyAppWin::refreshInstalledRow(const QString &id, const QString &name, const QString &desc,
                                   const QString &version, const QString &icon, const QString &h_icon,
                                   const QString &dll_name, const QString &dll_fun, int flag, int is_jar,
                                   bool *rowFound)
{
    const QString user = userId();
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    *rowFound = myAppWinAddUserRow(db, "ID", user, id).isValid();
    if (!*rowFound)
        return false;
    // Installed again after it went from the computer behind the desktop's back: the row
    // it has takes the new installation, never a second row beside it.
    myAppWinAddRun(db,
                   QStringLiteral("update MNG_APPS_LIST set APP_NAME = ?, APP_DESC = ?, VERSION = ?, ICON_PATH = ?,"
                                  " HICON_PATH = ?, DLL_NAME = ?, DLL_FUNC = ?, FLAG = ?, ISCODE = ?, REC_FLAG = '1'"
                                  " where USER_NAME = ? and APP_ID = ?"),
                   {name, desc, version, icon, h_icon, dll_name, dll_fun, QString::number(flag),
                    QString::number(is_jar), user, id});
    MenuButton *tile = m_tiles.value(id);
    // The row's contents are already updated here; only its place and a tile are still to come.
    if (!tile)
        return false;
    tile->showInstalled(id, icon, name);
    // An application that already has a process entry keeps it.
    if (GlobalProcessManage && !GlobalProcessManage->process(id))
        GlobalProcessManage->addProcess(id);
    return true;
}

// The id list, the tile map and m_tileCount have to agree, so the add tile leaves all three.
// Nothing happens unless it is the last id.
void MyAppWin::takeAddTile()
{
    if (m_appIds.isEmpty() || m_appIds.last() != MenuButton::AddTileId)
        return;
    m_appIds.removeLast();
    if (MenuButton *addTile = m_tiles.take(MenuButton::AddTileId)) {
        addTile->hide();
        delete addTile;
        --m_tileCount;
    }
}

// Puts the new tile where the add tile was, writes its row and then lets a fresh add tile follow.
// rowFound chooses between updating the user's row and inserting one.
void MyAppWin::placeNewTile(const QString &id, const QString &name, const QString &desc, const QString &version,
                            const QString &icon, const QString &h_icon, const QString &dll_name,
                            const QString &dll_fun, int flag, int is_jar, bool rowFound)
{
    // Must come before the count is read: from here on m_tileCount stands for applications alone,
    // and the cell and number below are worked out from it.
    takeAddTile();
    const int apps = m_tileCount;
    m_pageCount = AppGrid::pageCount(apps);
    const AppGrid::Cell cell = AppGrid::cellAfter(apps);
    m_newTilePos = cell.pos;
    // Numbers start at 1, so after 17 applications the new one is number 18.
    const int appNum = apps + 1;
    const QString user = userId();
    {
        // The inner block gives up the database connection before the tile is built.
        dataBaseConn conn;
        QSqlDatabase db = conn.database();
        myAppWinAddRun(db, QStringLiteral("delete from INTERRUPT_FILE where FILE_ID = ?"), {id});
        // Other users of this computer start the same installation.
        myAppWinAddRun(db,
                       QStringLiteral("update MNG_APPS_LIST set APP_DESC = ?, VERSION = ?, ICON_PATH = ?, HICON_PATH = ?,"
                                      " DLL_NAME = ? where APP_NAME = ? and APP_ID = ?"),
                       {desc, version, icon, h_icon, dll_name, name, id});
        // refreshInstalledRow has already written the contents of an existing row, so only the
        // page, position and number are missing. Inserting here would give the user a second row
        // for the same application.
        if (rowFound)
            myAppWinAddRun(db,
                           QStringLiteral("update MNG_APPS_LIST set CUR_PAGE = ?, POS_X = ?, POS_Y = ?, APP_NUM = ?"
                                          " where USER_NAME = ? and APP_ID = ?"),
                           {cell.page, cell.pos.x(), cell.pos.y(), QString::number(appNum), user, id});
        else
            myAppWinAddRun(db,
                           QStringLiteral("insert into MNG_APPS_LIST(APP_ID, USER_NAME, APP_NAME, APP_DESC, VERSION,"
                                          " ICON_PATH, HICON_PATH, CUR_PAGE, POS_X, POS_Y, DLL_NAME, DLL_FUNC, FLAG,"
                                          " ISCODE, APP_NUM, REC_FLAG) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
                           {id, user, name, desc, version, icon, h_icon, cell.page, cell.pos.x(), cell.pos.y(),
                            dll_name, dll_fun, QString::number(flag), QString::number(is_jar),
                            QString::number(appNum)});
    }
    // The icon paths are relative to the application folder; the rows keep them in that form, and
    // the folder is added only for loading the pictures.
    const QString folder = AppDirPath + QLatin1Char('/');
    auto *tile = new MenuButton(user, QPixmap(folder + icon), QPixmap(folder + h_icon), name, desc, dll_name, dll_fun,
                                id, cell.page, cell.pos.x(), cell.pos.y(), this, version, flag, is_jar, true, appNum,
                                QString());
    tile->setToolTip(name);
    tile->setCursor(Qt::PointingHandCursor);
    // Placed on its own page and shown only when that page is the one shown.
    tile->setVisible(cell.page == m_curPage);
    // With 18 cells to a page, number 18 fills the last cell of page 1 (18 % 18 = 0), so the add
    // tile needs a further page and the count and label grow now. Number 19 skips this step.
    if (appNum % AppGrid::TilesPerPage == 0) {
        ++m_pageCount;
        refreshPageLabel();
    }
    enterTile(tile, cell.pos);
    if (GlobalProcessManage)
        GlobalProcessManage->addProcess(id);
    // Comes after the new tile has been entered, so that the add tile is again the last id, as
    // takeAddTile expects next time.
    appendAddTile();
}

// Connected to the download manager's downldOver signal. It tries the cheapest change first: turn
// a recommended tile, then refresh an installed one in its cell, and only then place a new tile.
void MyAppWin::AddAppToList(QString id, QString name, QString desc, QString version, QString icon,
                            QString h_icon, QString dll_name, QString dll_fun, int flag, int is_jar,
                            QList<QStringList> fileList)
{
    Q_UNUSED(fileList)
    DeskPageSpy::note(QStringLiteral("MyAppWin::AddAppToList ") + id + QLatin1Char(' ') + dll_name);
    // Removing the id first keeps it in the list once and moves a repeated installation to the
    // end.
    m_addedApps.removeAll(id);
    m_addedApps << id;
    if (installRecommendedTile(id, name, version, icon, h_icon, dll_name, dll_fun))
        return;
    bool rowFound = false;
    if (!refreshInstalledRow(id, name, desc, version, icon, h_icon, dll_name, dll_fun, flag, is_jar, &rowFound))
        placeNewTile(id, name, desc, version, icon, h_icon, dll_name, dll_fun, flag, is_jar, rowFound);
    leaveDeleteMode();
}
