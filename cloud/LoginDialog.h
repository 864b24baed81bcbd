#ifndef LOGINDIALOG_H
#define LOGINDIALOG_H

#include "cloud/USERINFO.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class CheckNetThread;
class DeskPanel;
class dataBaseConn;
class LoginThread;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMovie;
class QPushButton;
class QSettings;
class QTimer;

// The cloud login form of the desktop panel: name and password, remembered users and
// passwords, auto login, and the login itself, online through the login thread or
// offline against the passwords kept in USERINFOS. After a login it stores the user,
// publishes it, hands it to the panel and tells the companion board program.
class LoginDialog : public QLabel
{
    Q_OBJECT
public:
    LoginDialog(DeskPanel *desk, QWidget *parent = nullptr);
    ~LoginDialog() override;

    void startLogin(const QString &name, const QString &password, bool formMode);
    void autoLogin();

    // Reset by the panel at a logout.
    QLabel *busyOverlay() const { return m_loginingLabel; }
    QMovie *movie() const { return m_movie; }
    QComboBox *nameEdit() const { return m_nameEdit; }
    bool loginRunning() const { return m_loginRunning; }
    void setLoginRunning(bool running) { m_loginRunning = running; }
    bool serverReached() const { return m_serverReached; }
    void setServerReached(bool reached) { m_serverReached = reached; }

    QStringList knownUsers() const { return m_knownUsers; }
    USERINFO offlineUser() const { return m_offlineUser; }

    // Tests shorten the wait for a login report and script the reachability test.
    using Probe = std::function<bool(const QString &address)>;
    void setLoginTimeoutMs(int ms) { m_loginTimeoutMs = ms; }
    void setReachabilityProbe(Probe probe) { m_probe = std::move(probe); }
    void setWatcherIntervalMs(int ms) { m_watcherIntervalMs = ms; }
    static const int LoginTimeoutMs = 15000;

    static QString settingsFile();   // "conf/loginconf.ini" in AppDirPath
    static const QString PanelWindowTitle;

signals:
    void sigSetAreaIp();

public slots:
    void sltPlaceNetState(bool _flag);
    void sltDeleteCheckThread();
    void sltLoginFailed(QString username, QString loginState);
    void sltNetLoginSucess(QString _userName, USERINFO _userInfo);
    void sltLocalLogin();

protected slots:
    void sltLogin();
    void sltEnrol();
    void sltForget();
    void sltAutologinChanged();
    void sltSavepasswdChanged();
    void sltNameeditorChanged();
    void sltNameeditChanged(QString _newname);
    void sltCancel();
    void sltTimerStop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void buildBusyOverlay();
    QPushButton *linkButton(const QString &name, const QRect &geometry);
    QCheckBox *pictureCheckBox(const QString &name, const QString &picture, const QPoint &at);

    static QString findPanelWindow();
    void postToPanel(quint32 message);
    void showMessage(const QString &text);
    void showBusy(bool busy);
    void openPortalPage(const QString &pageTemplate);

    QVariant readLoginSetting(const QString &group, const QString &key) const;
    void writeLoginSetting(const QString &group, const QString &key, const QString &text);
    bool loginFlag(const QString &name) const;
    QStringList loginKeys() const;
    QStringList loadKnownUsers();
    void fillPassword(const QString &stored);
    void clearPassword();
    QString rememberedPassword(const QString &name);
    QString rememberedPassword(const QString &name, dataBaseConn &conn);
    QString lookupStoredPassword(const QString &name, const QString &password);
    QString lookupStoredPassword(const QString &name, const QString &password, dataBaseConn &conn);
    QString passwordForStore(const QString &name, dataBaseConn &conn);
    void rememberLogin(const QString &name, USERINFO &user);
    void localLogin(const QString &name, const QString &password);
    void showOfflineNotice(const QString &name);

    void sltProbed(quint64 generation, bool reachable);
    void connectLoginThread(LoginThread *thread);
    bool isCurrentReport(const LoginThread *thread) const;
    void adoptSchoolPortal(const LoginThread *thread);
    void abandonLoginThread();
    void releaseLoginThread();
    CheckNetThread *freshWatcher();
    void startWatcher(CheckNetThread *watcher, const QString &url);

    DeskPanel *m_desk;
    // Read from memory, written back once per turn of the event loop.
    std::unique_ptr<QSettings> m_settings;
    QString m_background;
    QStringList m_knownUsers;
    bool m_loginRunning = false;
    bool m_serverReached = false;
    // The password box holds the enciphered text the form filled in from the store.
    bool m_passwordFromStore = false;
    USERINFO m_offlineUser;
    quint64 m_generation = 0;

    QLabel *m_loginLabel = nullptr;
    QComboBox *m_nameEdit = nullptr;
    QPushButton *m_enrolBtn = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_forgetButton = nullptr;
    QCheckBox *m_saveMyPasswordChkBox = nullptr;
    QCheckBox *m_autoLoginChkBox = nullptr;
    QPushButton *m_link = nullptr;
    QLabel *m_loginingLabel = nullptr;
    QLabel *m_loadingMovieLabel = nullptr;
    QMovie *m_movie = nullptr;
    QPushButton *m_cancle = nullptr;

    QPointer<LoginThread> m_loginThread;
    QPointer<CheckNetThread> m_checkThread;
    QTimer *m_timer = nullptr;
    int m_loginTimeoutMs = LoginTimeoutMs;
    int m_watcherIntervalMs = 0;
    Probe m_probe;
};

#endif
