// What the login form remembers: "conf/loginconf.ini", the known users and the
// enciphered passwords in USERINFOS.
#include "cloud/LoginDialog.h"

#include "cloud/MonitorThread.h"
#include "cloud/dataBaseConn.h"
#include "cloud/desStringCipher.h"
#include "main/ProgramGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>

namespace {
const QString LoginGroup = QStringLiteral("LOGIN");
const QString SettingGroup = QStringLiteral("SETTING");
const QString DefaultGroup = QStringLiteral("DEFAULTLOGIN");
const QString AutoLoginKey = QStringLiteral("autologin");
const QString DefaultUserKey = QStringLiteral("defaultUser");
const QString Set = QStringLiteral("1");
const QString Unset = QStringLiteral("0");
}

QString LoginDialog::settingsFile()
{
    // An empty AppDirPath falls back to the folder of the executable.
    const QString folder = AppDirPath.isEmpty() ? QCoreApplication::applicationDirPath() : AppDirPath;
    return folder + QStringLiteral("/conf/loginconf.ini");
}

QVariant LoginDialog::readLoginSetting(const QString &group, const QString &key) const
{
    return m_settings->value(group + QLatin1Char('/') + key);
}

void LoginDialog::writeLoginSetting(const QString &group, const QString &key, const QString &text)
{
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    m_settings->setValue(group + QLatin1Char('/') + key, text);
    // A LOGIN write leaves the list alone, so the order made by loadKnownUsers outlives its own
    // Unset write, and rememberLogin has to append a new name itself. A write to another group
    // reloads the list from the settings.
    if (group != LoginGroup)
        m_knownUsers = loginKeys();
}

bool LoginDialog::loginFlag(const QString &name) const
{
    // A name without an entry reads as an invalid variant, whose toInt is 0, so it counts as not
    // set.
    return readLoginSetting(LoginGroup, name).toInt() == 1;
}

QStringList LoginDialog::loginKeys() const
{
    // The group must be closed again before returning: while it is open, a group/key path on
    // m_settings would be looked up below LOGIN.
    m_settings->beginGroup(LoginGroup);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    return keys;
}

QStringList LoginDialog::loadKnownUsers()
{
    m_knownUsers = loginKeys();
    if (m_knownUsers.isEmpty())
        return m_knownUsers;
    const QString defaultUser = readLoginSetting(DefaultGroup, DefaultUserKey).toString();
    const int at = m_knownUsers.indexOf(defaultUser);
    // Index 0 is in place already and -1 means the default user is not listed. With a, b, c and
    // default c the list becomes c, b, a.
    if (at > 0)
        m_knownUsers.swapItemsAt(0, at);
    if (loginFlag(defaultUser)) {
        const QString stored = rememberedPassword(defaultUser);
        m_saveMyPasswordChkBox->setChecked(!stored.isEmpty());
        // The flag promises a stored password; when none is found it is taken back to 0.
        if (stored.isEmpty())
            writeLoginSetting(LoginGroup, defaultUser, Unset);
        fillPassword(stored);
    }
    return m_knownUsers;
}

void LoginDialog::fillPassword(const QString &stored)
{
    m_passwordEdit->setText(stored);
    // lookupStoredPassword compares with the store only while this mark is set, so text and mark
    // have to change together.
    m_passwordFromStore = !stored.isEmpty();
}

void LoginDialog::clearPassword()
{
    m_passwordEdit->clear();
    m_passwordFromStore = false;
}

QString LoginDialog::rememberedPassword(const QString &name)
{
    if (!m_knownUsers.contains(name))
        return QStringLiteral("");
    dataBaseConn conn;
    return rememberedPassword(name, conn);
}

QString LoginDialog::rememberedPassword(const QString &name, dataBaseConn &conn)
{
    if (!m_knownUsers.contains(name))
        return QStringLiteral("");
    return conn.storedPassword(name);
}

QString LoginDialog::lookupStoredPassword(const QString &name, const QString &password)
{
    if (!m_passwordFromStore)
        return password;
    dataBaseConn conn;
    return lookupStoredPassword(name, password, conn);
}

// Answers empty when password is already the stored form, otherwise gives password back unchanged.
// An empty password therefore comes back empty either way.
QString LoginDialog::lookupStoredPassword(const QString &name, const QString &password, dataBaseConn &conn)
{
    // Only text the form filled in from the store can be the stored form.
    if (!m_passwordFromStore)
        return password;
    bool found = false;
    QString value;
    // The columns are tried in order until one yields a row; a failed query just moves on to the
    // next. If UserCode matches, UserEmail and UserName are not asked.
    for (const char *column : {"UserCode", "UserEmail", "UserName"}) {
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral("select NewUserPwd from USERINFOS where %1=? order by rowid")
                          .arg(QLatin1String(column)));
        query.addBindValue(name);
        if (!query.exec())
            continue;
        // Later rows overwrite earlier ones, so with matches at rowid 3 and 8 the value of row 8
        // is compared.
        while (query.next()) {
            value = query.value(0).toString();
            found = true;
        }
        if (found)
            break;
    }
    return found && value == password ? QString() : password;
}

QString LoginDialog::passwordForStore(const QString &name, dataBaseConn &conn)
{
    const QString typed = m_passwordEdit->text();
    // Text that is already the stored form must not be enciphered a second time. An empty field
    // also takes this return, which gives rememberLogin an empty password.
    if (lookupStoredPassword(name, typed, conn).isEmpty())
        return typed;
    return encipherPassword(typed);
}

void LoginDialog::rememberLogin(const QString &name, USERINFO &user)
{
    // One connection and one commit: the login's stores are on the GUI thread.
    dataBaseConn conn;
    // Worked out before saveUser and updateUser, because the comparison needs the row as it was
    // before this login.
    const QString password = passwordForStore(name, conn);
    const bool transaction = conn.database().transaction();
    conn.saveUser(user, password);
    if (!password.isEmpty())
        conn.updateUser(user, password);
    if (transaction)
        conn.database().commit();
    const bool save = m_saveMyPasswordChkBox->isChecked();
    if (m_knownUsers.contains(name)) {
        if (save) {
            m_nameEdit->setEditText(name);
            fillPassword(rememberedPassword(name, conn));
            if (!loginFlag(name))
                writeLoginSetting(LoginGroup, name, Set);
        } else {
            clearPassword();
            if (loginFlag(name))
                writeLoginSetting(LoginGroup, name, Unset);
        }
        writeLoginSetting(SettingGroup, AutoLoginKey, m_autoLoginChkBox->isChecked() ? Set : Unset);
    } else {
        // The name has to be listed first, since rememberedPassword answers empty for names
        // outside m_knownUsers.
        m_knownUsers << name;
        if (save) {
            fillPassword(rememberedPassword(name, conn));
            writeLoginSetting(LoginGroup, name, Set);
            if (m_autoLoginChkBox->isChecked())
                writeLoginSetting(SettingGroup, AutoLoginKey, Set);
        } else {
            clearPassword();
            writeLoginSetting(LoginGroup, name, Unset);
        }
        m_nameEdit->addItem(name);
        m_nameEdit->setItemData(m_nameEdit->count() - 1, QSize(168, 18), Qt::SizeHintRole);
        m_nameEdit->setEditText(name);
    }
    writeLoginSetting(DefaultGroup, DefaultUserKey, name);

    QString webIp = PortalBaseUrl;
    // Seven is the length of the scheme prefix, so a portal text with host\app behind it ends as
    // host/app in user.WebIp. Only the copy is edited; PortalBaseUrl stays as it is.
    if (webIp.contains(QLatin1String("http://")))
        webIp = webIp.mid(7);
    user.WebIp = webIp.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (GlobalMonitorThread) {
        GlobalMonitorThread->publishUserInfo(user);
        GlobalMonitorThread->publishNetState(true);
    }
}

void LoginDialog::sltNameeditorChanged()
{
    const QString text = m_nameEdit->currentText();
    // Ticked again only when the name is the default user and autologin is 1, so the tick does not
    // carry over to another name.
    m_autoLoginChkBox->setChecked(false);
    if (text == readLoginSetting(DefaultGroup, DefaultUserKey).toString()
        && readLoginSetting(SettingGroup, AutoLoginKey).toInt() == 1)
        m_autoLoginChkBox->setChecked(true);
    if (loginFlag(text)) {
        m_saveMyPasswordChkBox->setChecked(true);
        fillPassword(rememberedPassword(text));
    } else {
        m_saveMyPasswordChkBox->setChecked(false);
        clearPassword();
    }
}

void LoginDialog::sltNameeditChanged(QString _newname)
{
    const QString name = _newname.trimmed();
    for (const QString &known : m_knownUsers) {
        if (known != name) {
            // Names that differ clear the form until the match refills it: with a, b, c listed and
            // a flagged b typed, a clears and b fills.
            clearPassword();
            m_saveMyPasswordChkBox->setChecked(false);
            continue;
        }
        if (loginFlag(name)) {
            fillPassword(rememberedPassword(name));
            m_saveMyPasswordChkBox->setChecked(true);
            if (m_nameEdit->currentText() == readLoginSetting(DefaultGroup, DefaultUserKey).toString()
                && readLoginSetting(SettingGroup, AutoLoginKey).toInt() == 1)
                m_autoLoginChkBox->setChecked(true);
            // Without the break the names after the match would clear the password just filled in.
            break;
        }
    }
}
