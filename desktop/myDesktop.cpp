#include "desktop/myDesktop.h"

#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"

QStringList *DeskPageSpy::log = nullptr;

myDesktop::myDesktop(DeskTopWidget *panel, QWidget *parent)
    : QWidget(parent ? parent : panel)
{
    setObjectName(QStringLiteral("m_MyDesktopTab"));
    if (panel)
        connect(panel, &DeskTopWidget::exitMainWin, this, &myDesktop::writeToDatabase);
}

void myDesktop::resetDesk()
{
    DeskPageSpy::note(QStringLiteral("myDesktop::resetDesk"));
    m_user.clear();
}

void myDesktop::loadDesk(const USERINFO &user, const QString &userType)
{
    DeskPageSpy::note(QStringLiteral("myDesktop::loadDesk ") + userType);
    m_user = user;
    ++m_loads;
}

void myDesktop::writeToDatabase()
{
}
