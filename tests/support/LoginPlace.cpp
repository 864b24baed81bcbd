/*
 * Sets up the login dialog for a test and drives it as a user would. The constructor points the
 * portal and the cloud API at the local cloud, or at an address for offline tests, publishes the
 * monitor and starts recording board messages. openDesk() must come before the calls that reach
 * the dialog or its widgets, because they go through the desk it creates. storeUser() and
 * writeSetting() prepare what is stored on the computer, while askedTexts() and functions() report
 * what happened.
 */
#include "tests/support/LoginPlace.h"

#include "cloud/CloudApi.h"
#include "cloud/LoginDialog.h"
#include "cloud/dataBaseConn.h"
#include "cloud/desStringCipher.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

LoginPlace::LoginPlace(bool online)
{
    const QString portal = online ? cloud.host() : QStringLiteral("127.0.0.1:1");
    // Written before loadPortalBaseUrl() runs, so the file is in place by then.
    dir.write(QStringLiteral("DOMAINNAME.ini"), portal.toUtf8());
    loadPortalBaseUrl();
    CloudApi::setDomainName(online ? cloud.url() : QStringLiteral("http://127.0.0.1:1"));
    GlobalMonitorThread = &monitor;
    // Only the message number is kept; both parameters are dropped.
    bus.listen(LoginDialog::PanelWindowTitle, [this](quint32 message, qint64, qint64) { messages << message; });
}

LoginPlace::~LoginPlace()
{
    // The desk goes first, while the global monitor pointer and the members of this object are
    // still valid.
    m_desk.reset();
    GlobalMonitorThread = nullptr;
}

void LoginPlace::openDesk()
{
    // Destroys an earlier desk before the next is built; assignment alone would build the new one
    // while the old still lived.
    m_desk.reset();
    m_desk = std::make_unique<DeskTopWidget>();
    m_desk->setReloginDelayMs(0);
    // As the board window does: the start-up update check shows the panel.
    m_desk->startAppListLoad();
    dialog()->setWatcherIntervalMs(20);
}

LoginDialog *LoginPlace::dialog() const
{
    return m_desk->loginDialog();
}

QComboBox *LoginPlace::nameBox() const
{
    return dialog()->findChild<QComboBox *>(QStringLiteral("m_nameEdit"));
}

QLineEdit *LoginPlace::passwordBox() const
{
    return dialog()->findChild<QLineEdit *>(QStringLiteral("m_passwordEdit"));
}

QCheckBox *LoginPlace::saveBox() const
{
    return dialog()->findChild<QCheckBox *>(QStringLiteral("m_saveMyPasswordChkBox"));
}

QCheckBox *LoginPlace::autoBox() const
{
    return dialog()->findChild<QCheckBox *>(QStringLiteral("m_autoLoginChkBox"));
}

QPushButton *LoginPlace::button(const char *name) const
{
    return m_desk->findChild<QPushButton *>(QLatin1String(name));
}

void LoginPlace::type(const QString &name, const QString &password)
{
    // Key clicks add to the text already there, so each field is emptied first.
    nameBox()->lineEdit()->clear();
    QTest::keyClicks(nameBox()->lineEdit(), name);
    passwordBox()->clear();
    QTest::keyClicks(passwordBox(), password);
}

void LoginPlace::signIn(const QString &name)
{
    CloudApi::userLoginMD5(name, QString::fromLatin1(QCryptographicHash::hash("123456", QCryptographicHash::Md5).toHex()));
}

void LoginPlace::clickLogin()
{
    QTest::mouseClick(button("m_link"), Qt::LeftButton);
}

void LoginPlace::storeUser(const QString &name, const QString &password, const QString &flag)
{
    USERINFO user;
    user.clear();
    user.UserID = QStringLiteral("10002");
    user.NetUserID = user.UserID;
    user.UserName = name;
    user.UserEmail = QStringLiteral("teacher@kova.test");
    // This digest is the same for every stored user; the password argument affects only the
    // enciphered value saved beside it.
    user.UserPwd = QString::fromLatin1(QCryptographicHash::hash("123456", QCryptographicHash::Md5).toHex());
    user.UserRealname = QStringLiteral("王老师");
    user.UserType = QStringLiteral("2");
    user.School = QStringLiteral("实验小学");
    {
        // The inner block closes the connection object before the settings are written.
        dataBaseConn conn;
        // Only a null password is saved as an empty string; an empty but non-null one is still
        // enciphered.
        conn.saveUser(user, password.isNull() ? QString() : encipherPassword(password));
    }
    // The settings folder may not exist yet in a fresh application folder.
    QDir().mkpath(QFileInfo(LoginDialog::settingsFile()).absolutePath());
    QSettings settings(LoginDialog::settingsFile(), QSettings::IniFormat);
    // The part before the slash becomes the INI section: user "anna" is stored as key anna under
    // [LOGIN].
    settings.setValue(QStringLiteral("LOGIN/") + name, flag);
}

void LoginPlace::writeSetting(const QString &key, const QString &value) const
{
    QDir().mkpath(QFileInfo(LoginDialog::settingsFile()).absolutePath());
    QSettings settings(LoginDialog::settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

QString LoginPlace::setting(const QString &key) const
{
    QSettings settings(LoginDialog::settingsFile(), QSettings::IniFormat);
    return settings.value(key).toString();
}

QStringList LoginPlace::askedTexts() const
{
    QStringList texts;
    for (const PromptRequest &request : prompts.asked())
        texts << request.text;
    return texts;
}

QStringList LoginPlace::functions() const
{
    // Asks the cloud anew on each call, so the list covers the requests logged so far.
    QStringList names;
    for (const QJsonValue &entry : cloud.log())
        names << entry.toObject().value(QStringLiteral("function")).toString();
    return names;
}
