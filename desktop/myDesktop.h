#ifndef MYDESKTOP_H
#define MYDESKTOP_H

#include "cloud/USERINFO.h"

#include <QWidget>

class DeskTopWidget;

// The role desktop of web tiles on the panel's first tab. So far it only follows the
// user it is asked to load; its tiles come with the role desktop.
class myDesktop : public QWidget
{
    Q_OBJECT
public:
    explicit myDesktop(DeskTopWidget *panel, QWidget *parent = nullptr);

    void resetDesk();
    void loadDesk(const USERINFO &user, const QString &userType);
    USERINFO loadedUser() const { return m_user; }
    int loadCount() const { return m_loads; }

public slots:
    void writeToDatabase();

private:
    USERINFO m_user;
    int m_loads = 0;
};

#endif
