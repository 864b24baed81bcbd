#include "desktop/MyAppWin.h"

#include "cloud/CloudApiSync.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/ProcessManage.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>

namespace {

const int MyAppWinTilesPerPage = 18;

QPoint myAppWinCellPlace(int cell)
{
    const int column = (cell - 1) % 3 + 1;
    const int row = (cell - 1) / 3;
    return QPoint(58 * column - 33, 80 * row + 6);
}

QPixmap myAppWinPicture(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    return QPixmap(QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char(':'))
                       ? path
                       : AppDirPath + QLatin1Char('/') + path);
}

}

MyAppWin::MyAppWin(DeskTopWidget *panel)
    : QWidget(panel)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("MyAppWin"));
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::downldOver, this, &MyAppWin::AddAppToList);
}

void MyAppWin::reloadAppPage(bool load)
{
    DeskPageSpy::note(QStringLiteral("MyAppWin::reloadAppPage ") + (load ? QStringLiteral("true") : QStringLiteral("false")));
    qDeleteAll(m_tiles);
    m_tiles.clear();
    m_appIds.clear();
    m_tileCount = 0;
    m_curPage = 1;
    m_pageCount = 1;
    m_deleteMode = false;
    if (!load)
        return;
    m_recommended.clear();
    loadAppRows();
    appendAddTile();
}

void MyAppWin::loadAppRows()
{
    const QString user = m_panel ? m_panel->currentUserInfo().UserID : QString();
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral(
        "select APP_ID, APP_NAME, APP_DESC, VERSION, ICON_PATH, HICON_PATH, CUR_PAGE, DLL_NAME, DLL_FUNC,"
        " FLAG, ISCODE, APP_NUM, REC_FLAG from MNG_APPS_LIST where USER_NAME = ? and CUR_PAGE <> 0"
        " order by CUR_PAGE, ID"));
    query.addBindValue(user);
    if (!query.exec())
        return;
    while (query.next()) {
        if (query.value(9).toInt() == 0)
            continue;
        const QString id = query.value(0).toString();
        const int page = qMax(1, query.value(6).toInt());
        bool numbered = false;
        int appNum = query.value(11).toInt(&numbered);
        if (!numbered || appNum < 1)
            appNum = m_tileCount + 1;
        const QPoint place = myAppWinCellPlace(appNum - MyAppWinTilesPerPage * (page - 1));
        const bool installed = query.value(12).toInt() != 0 || query.value(12).toString().isEmpty();
        if (!installed)
            m_recommended.insert(id, CloudApi::getSyncApp(id, QStringLiteral("app"), false));
        auto *tile = new MenuButton(user, myAppWinPicture(query.value(4).toString()),
                                    installed ? myAppWinPicture(query.value(5).toString()) : QPixmap(),
                                    query.value(1).toString(), query.value(2).toString(), query.value(7).toString(),
                                    query.value(8).toString(), id, page, place.x(), place.y(), this,
                                    query.value(3).toString(), query.value(9).toInt(), query.value(10).toInt(),
                                    installed, appNum, query.value(5).toString());
        tile->setToolTip(query.value(1).toString());
        if (m_tileCount > 0 && m_tileCount % MyAppWinTilesPerPage == 0)
            ++m_pageCount;
        placeTile(tile);
    }
}

void MyAppWin::placeTile(MenuButton *tile)
{
    tile->setCursor(Qt::PointingHandCursor);
    tile->setVisible(tile->page() == m_curPage);
    tile->move(tile->appNum() > 0 ? myAppWinCellPlace(tile->appNum() - MyAppWinTilesPerPage * (tile->page() - 1))
                                  : tile->pos());
    m_appIds << tile->appId();
    m_tiles.insert(tile->appId(), tile);
    if (tile->appId() != MenuButton::AddTileId && GlobalProcessManage
        && !GlobalProcessManage->process(tile->appId()))
        GlobalProcessManage->addProcess(tile->appId());
    ++m_tileCount;
}

void MyAppWin::appendAddTile()
{
    const int apps = m_tileCount;
    const int page = apps / MyAppWinTilesPerPage + 1;
    const int x = (apps % 3) * 58 + 25;
    const int y = ((apps % MyAppWinTilesPerPage) / 3) * 80 + 6;
    const QString user = m_panel ? m_panel->currentUserInfo().UserID : QString();
    const QPixmap picture(QStringLiteral(":/images/add_btn.png"));
    auto *tile = new MenuButton(user, picture, picture, tr("Add the application"),
                                tr("Click on add more applications"), QString(), QString(), MenuButton::AddTileId,
                                page, x, y, this, QString(), 1, 0, true, 0, QString());
    tile->setToolTip(tr("Click on add more applications"));
    tile->move(x, y);
    m_pageCount = page;
    placeTile(tile);
}

void MyAppWin::delApplication()
{
    m_deleteMode = !m_deleteMode;
    for (MenuButton *tile : qAsConst(m_tiles))
        tile->delButton()->setVisible(m_deleteMode && tile->appId() != MenuButton::AddTileId);
}

void MyAppWin::disableAppInList(QString id, QPoint)
{
    DeskPageSpy::note(QStringLiteral("MyAppWin::disableAppInList ") + id);
    MenuButton *tile = m_tiles.take(id);
    m_appIds.removeAll(id);
    if (tile)
        tile->deleteLater();
}

void MyAppWin::OpenAppPage()
{
    if (m_panel)
        m_panel->openAppList();
}

void MyAppWin::AddAppToList(QString id, QString name, QString desc, QString version, QString icon,
                            QString h_icon, QString dll_name, QString dll_fun, int flag, int is_jar,
                            QList<QStringList> fileList)
{
    DeskPageSpy::note(QStringLiteral("MyAppWin::AddAppToList ") + id + QLatin1Char(' ') + dll_name);
    m_addedApps.removeAll(id);
    m_addedApps << id;
    // A recommended tile of the application becomes its installed tile.
    if (MenuButton *tile = m_tiles.value(id)) {
        if (!tile->isInstalled())
            tile->markInstalled(id, icon, desc);
    }
}
