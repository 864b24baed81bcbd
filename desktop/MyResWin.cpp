#include "desktop/MyResWin.h"

#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"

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
