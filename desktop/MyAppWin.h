#ifndef MYAPPWIN_H
#define MYAPPWIN_H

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

signals:
    void sigUpdateVersion(QString appId);
};

#endif
