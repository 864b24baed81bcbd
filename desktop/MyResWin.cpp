#include "desktop/MyResWin.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"

#include <QSqlQuery>

MyResWin::MyResWin(DeskTopWidget *panel)
    : QWidget(panel)
{
    setObjectName(QStringLiteral("MyResWin"));
}

void MyResWin::resetTypeMenu()
{
    DeskPageSpy::note(QStringLiteral("MyResWin::resetTypeMenu"));
}

void MyResWin::buildTypeMenu()
{
    DeskPageSpy::note(QStringLiteral("MyResWin::buildTypeMenu"));
}

void MyResWin::selectLocalResourceList(const QString &kind, const QString &searchText)
{
    DeskPageSpy::note(QStringLiteral("MyResWin::selectLocalResourceList ") + kind + searchText);
}

void MyResWin::loadResourceIds(const QString &userId)
{
    DeskPageSpy::note(QStringLiteral("MyResWin::loadResourceIds"));
    m_userId = userId;
    m_storedIds.clear();
    dataBaseConn conn;
    QSqlQuery rows(conn.database());
    rows.prepare(QStringLiteral("select resource_id from LOCAL_RESOURCES where user_name=?"));
    rows.addBindValue(userId);
    if (rows.exec()) {
        while (rows.next())
            m_storedIds << rows.value(0).toString();
    }
}

void MyResWin::addStoredResourceId(const QString &id)
{
    if (!m_storedIds.contains(id))
        m_storedIds << id;
}

void MyResWin::setRemoveFlag(const QString &flag)
{
    DeskPageSpy::note(QStringLiteral("MyResWin::setRemoveFlag ") + flag);
    m_removeFlag = flag;
}

void MyResWin::refreshResourceList(const QString &kind)
{
    selectLocalResourceList(kind, m_searchText);
}
