#ifndef DESKTOPWIDGET_H
#define DESKTOPWIDGET_H

#include "cloud/DeskPanel.h"
#include "cloud/USERINFO.h"
#include "cloud/UserInfoWin.h"

#include <QPointer>
#include <QWidget>

class LoginDialog;
class QSystemTrayIcon;
class QTimer;
class RefreshTokenThread;
class UserWidget;

// The always-on-top desktop panel of the cloud side.
class DeskTopWidget : public QWidget, public DeskPanel
{
    Q_OBJECT
public:
    explicit DeskTopWidget(QWidget *parent = nullptr);
    ~DeskTopWidget() override;

    void startAppListLoad();
    void setMouseModeBackground(bool mouseMode);
    QString backgroundPicture() const { return m_background; }

    LoginDialog *loginDialog() const { return m_loginDialog; }
    UserWidget *userWidget() const { return m_userWidget; }
    UserInfoWin *userInfoWin() const { return m_userInfoWin; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    bool isLoggedIn() const { return loggedIn; }

    // DeskPanel
    QWidget *panelWidget() override { return this; }
    USERINFO currentUserInfo() const override { return currentUser; }
    void setCurrentUser(const USERINFO &user) override { currentUser = user; }
    bool isNetworkOnline() const override { return networkOnline; }
    void setNetworkOnline(bool online) override { networkOnline = online; }
    bool isLocalLogin() const override { return localLogin; }
    void setLocalLogin(bool local) override { localLogin = local; }
    void showTrayMessage(const QString &title, const QString &text, int ms) override;

    // Tests shorten the wait before a login again once the network is back.
    void setReloginDelayMs(int ms) { m_reloginDelayMs = ms; }
    static const int ReloginDelayMs = 5000;
    static const int UserInfoCheckMs = 1500;

signals:
    void sigWebexRec(bool recording);
    void sigRefreshIntegral();

public slots:
    void UserLogout() override;
    void LookUserInfo() override;
    void openPersonalRoom() override;
    void openHomepage() override;
    void openMyschool() override;
    void checkLogonState() override;
    void checkLogOutState();
    void checkUserInfoWinSlot();
    void sltCenterNetState(bool reachable) override;
    void sltRefreshFalure(bool reachable);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createTrayIcon();
    void createLoginPages();
    void resetLoginDialog();
    void closeUserInfoWin();
    void openPortal(const QString &loggedOutPage, const QString &base, const QString &loggedInPage);
    void showPanelMessage(const QString &text);

    QString m_background;
    bool m_shownOnce = false;

    USERINFO currentUser;
    bool loggedIn = false;
    bool networkOnline = false;
    bool localLogin = false;
    RefreshTokenThread *tokenThread = nullptr;

    QSystemTrayIcon *m_trayIcon = nullptr;
    LoginDialog *m_loginDialog = nullptr;
    UserWidget *m_userWidget = nullptr;
    QPointer<UserInfoWin> m_userInfoWin;
    QTimer *m_userInfoTimer = nullptr;
    int m_reloginDelayMs = ReloginDelayMs;
};

#endif
