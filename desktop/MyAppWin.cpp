#include "desktop/MyAppWin.h"

#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"

MyAppWin::MyAppWin(DeskTopWidget *panel)
    : QWidget(panel)
{
    setObjectName(QStringLiteral("MyAppWin"));
}

void MyAppWin::reloadAppPage(bool load)
{
    DeskPageSpy::note(QStringLiteral("MyAppWin::reloadAppPage ") + (load ? QStringLiteral("true") : QStringLiteral("false")));
}
