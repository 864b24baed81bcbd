#ifndef MYAPPWIN_H
#define MYAPPWIN_H

#include "cloud/APPLICATION.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class DeskTopWidget;
class MenuButton;

// The application desktop on the panel's third tab: the user's application tiles and
// the add tile that opens the application store.
class MyAppWin : public QWidget
{
    Q_OBJECT
public:
    explicit MyAppWin(DeskTopWidget *panel);

    void reloadAppPage(bool load);
    // Ids of the applications put on the page since it was made, latest last.
    QStringList addedApps() const { return m_addedApps; }

    // The tiles and what the page holds for them.
    DeskTopWidget *panel() const { return m_panel; }
    QMap<QString, MenuButton *> appEntryMap() const { return m_tiles; }
    QMap<QString, APPLICATION> recommendedApps() const { return m_recommended; }
    bool isDeleteMode() const { return m_deleteMode; }
    int currentPage() const { return m_curPage; }
    int pageCount() const { return m_pageCount; }

public slots:
    void delApplication();
    void AddAppToList(QString id, QString name, QString desc, QString version, QString icon, QString h_icon,
                      QString dll_name, QString dll_fun, int flag, int is_jar, QList<QStringList> fileList);
    void disableAppInList(QString id, QPoint position);
    void OpenAppPage();

signals:
    void sigUpdateVersion(QString appId);

private:
    void loadAppRows();
    void appendAddTile();
    void placeTile(MenuButton *tile);

    QStringList m_addedApps;
    DeskTopWidget *m_panel = nullptr;
    QStringList m_appIds;
    QMap<QString, MenuButton *> m_tiles;
    QMap<QString, APPLICATION> m_recommended;
    int m_curPage = 1;
    int m_pageCount = 1;
    int m_tileCount = 0;
    bool m_deleteMode = false;
};

#endif
