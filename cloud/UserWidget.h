#ifndef USERWIDGET_H
#define USERWIDGET_H

#include "cloud/USERINFO.h"
#include "cloud/UserIconWidget.h"

#include <QLabel>
#include <QPointer>
#include <QString>
// Callers of pictureView() get the whole class; the program itself never links it.
#include <QWebView>

class DeskPanel;
class GoldButton;
class QPushButton;

// The card of the logged-in user in the desktop panel: picture, name, role, school or
// region, cloud currency and integral, the payment page, logout and personal settings.
class UserWidget : public QLabel
{
    Q_OBJECT
public:
    UserWidget(QWidget *parent, DeskPanel *desk, const USERINFO &user);

    void setUserInfo(const USERINFO &user, bool offline);

    USERINFO shownUser() const { return m_user; }
    // The picture's web view; null before the first user or without the web module.
    QWebView *pictureView() const;
    UserIconWidget *pictureButton() const { return m_iconWin; }
    QLabel *wealthLabel() const { return m_wealthLabel; }
    QLabel *integralLabel() const { return m_integralLabel; }
    QLabel *roleLabel() const { return m_roleLabel; }
    QLabel *schoolLabel() const { return m_schoolLabel; }
    GoldButton *goldButton() const { return m_goldBtn; }

    // The texts of the two wealth labels: caption and value in their own colours.
    static QString wealthText(const QString &wealth);
    static QString integralText(const QString &integral);
    static QString roleText(const QString &userType);
    static QString pictureAddress(const QString &userIco, const QString &portal);

signals:
    void showUserWin();

public slots:
    void showUserInfo();
    void showUserWealth();
    void saveEdittext();
    void readEditText(bool _flag);
    void edit_Style();
    void sltOpenRechargePage();
    void sltRefreshIntegral();
    void refreshUserPic(bool _flag);

private:
    QLabel *textLabel(const QRect &geometry, bool transparent);

    DeskPanel *m_desk;
    USERINFO m_user;
    QLabel *m_usernameLabel = nullptr;
    GoldButton *m_goldBtn = nullptr;
    QLabel *m_roleLabel = nullptr;
    QLabel *m_wealthLabel = nullptr;
    QLabel *m_integralLabel = nullptr;
    QLabel *m_schoolLabel = nullptr;
    QLabel *m_signatureLabel = nullptr;
    QPushButton *m_logoutBtn = nullptr;
    QPushButton *m_setupBtn = nullptr;
    QPointer<QWidget> m_picView;
    QPointer<UserIconWidget> m_iconWin;
};

#endif
