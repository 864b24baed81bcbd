#include "desktop/MyAppWin.h"

#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"

MyAppWin::MyAppWin(DeskTopWidget *panel)
    : QWidget(panel)
{
    setObjectName(QStringLiteral("MyAppWin"));
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::downldOver, this, &MyAppWin::AddAppToList);
}

void MyAppWin::reloadAppPage(bool load)
{
    DeskPageSpy::note(QStringLiteral("MyAppWin::reloadAppPage ") + (load ? QStringLiteral("true") : QStringLiteral("false")));
}

void MyAppWin::AddAppToList(QString id, QString name, QString desc, QString version, QString icon,
                            QString h_icon, QString dll_name, QString dll_fun, int flag, int is_jar,
                            QList<QStringList> fileList)
{
    // The icons come with the application desktop; the page keeps what it was given.
    DeskPageSpy::note(QStringLiteral("MyAppWin::AddAppToList ") + id + QLatin1Char(' ') + dll_name);
    m_addedApps.removeAll(id);
    m_addedApps << id;
}
