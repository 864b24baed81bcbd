#ifndef LOGINPLACE_H
#define LOGINPLACE_H

#include "cloud/MonitorThread.h"
#include "platform/MessageBus.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DeskTopWidget;
class LoginDialog;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// A desktop panel with its login dialog against a started localcloud, in a fresh
// application folder: the shared segments, a listening board panel for the login's
// window messages and scripted prompts.
class LoginPlace
{
public:
    // Online: the default portal is the cloud; otherwise a closed loopback port.
    explicit LoginPlace(bool online = true);
    ~LoginPlace();

    void openDesk();
    DeskTopWidget *desk() const { return m_desk.get(); }
    LoginDialog *dialog() const;
    QComboBox *nameBox() const;
    QLineEdit *passwordBox() const;
    QCheckBox *saveBox() const;
    QCheckBox *autoBox() const;
    QPushButton *button(const char *name) const;

    void type(const QString &name, const QString &password);
    // Signs the user in with the cloud, as a login does, so the token renewal that a
    // login without the dialog starts finds a token to renew.
    void signIn(const QString &name = QStringLiteral("teacher"));
    void clickLogin();

    // A user known on this computer: USERINFOS row and [LOGIN] flag. A null password
    // leaves the row without one.
    static void storeUser(const QString &name, const QString &password, const QString &flag);
    void writeSetting(const QString &key, const QString &value) const;
    QString setting(const QString &key) const;
    QStringList askedTexts() const;
    QStringList functions() const;   // the cloud's request log, function names

    TestAppDir dir;
    LocalCloud cloud;
    MonitorThread monitor;
    MessageBus bus;
    QList<quint32> messages;
    ScriptedPrompts prompts;

private:
    std::unique_ptr<DeskTopWidget> m_desk;
};

#endif
