#ifndef MYAPPWIN_H
#define MYAPPWIN_H

#include <QList>
#include <QStringList>
#include <QWidget>

class DeskTopWidget;

// The application desktop on the panel's third tab. So far it only takes the reload a
// login asks for; its tiles come with the application desktop.
class MyAppWin : public QWidget
{
    Q_OBJECT
public:
    explicit MyAppWin(DeskTopWidget *panel);

    void reloadAppPage(bool load);
    // Ids of the applications put on the page since it was made, latest last.
    QStringList addedApps() const { return m_addedApps; }

public slots:
    void AddAppToList(QString id, QString name, QString desc, QString version, QString icon, QString h_icon,
                      QString dll_name, QString dll_fun, int flag, int is_jar, QList<QStringList> fileList);

signals:
    void sigUpdateVersion(QString appId);

private:
    QStringList m_addedApps;
};

#endif
