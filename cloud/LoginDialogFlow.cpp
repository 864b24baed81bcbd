// The login itself: online through the login thread, offline against USERINFOS, and
// every way it ends.
#include "cloud/LoginDialog.h"

#include "cloud/CheckNetThread.h"
#include "cloud/CloudApi.h"
#include "cloud/DeskPanel.h"
#include "cloud/LoginThread.h"
#include "cloud/MonitorThread.h"
#include "cloud/ReachabilityProbe.h"
#include "cloud/dataBaseConn.h"
#include "cloud/desStringCipher.h"
#include "main/ProgramGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QTimer>

namespace {

// Does nothing while there is no monitor thread.
void publishNetState(bool connected)
{
    if (GlobalMonitorThread)
        GlobalMonitorThread->publishNetState(connected);
}

void clearSharedUser()
{
    if (GlobalMonitorThread)
        GlobalMonitorThread->clearUserInfo();
}

}

// First step of a login from the form: check the input, then probe the default portal in a thread.
// sltProbed continues with startLogin or localLogin. m_loginRunning is set before anything else
// and stays set after a successful login, until it is reset from outside.
void LoginDialog::sltLogin()
{
    if (m_loginRunning) {
        qInfo() << "[login] a login is already running; this request is dropped";
        return;
    }
    m_loginRunning = true;
    m_offlineUser.clear();

    // Trimming the name, say " anna " to "anna", fires editTextChanged, whose slot may touch the
    // password. The password and the flag for its origin are therefore saved first and put back
    // afterwards.
    const QString typed = m_passwordEdit->text();
    const bool fromStore = m_passwordFromStore;
    m_nameEdit->setEditText(m_nameEdit->currentText().trimmed());
    m_passwordEdit->setText(typed);
    m_passwordFromStore = fromStore;

    const QString name = m_nameEdit->currentText();
    if (name.isEmpty()) {
        showMessage(tr("\n\nThe account can not be empty , please enter the account number.\n"));
        // Cleared only after the message has returned, so a login asked for meanwhile is dropped.
        m_loginRunning = false;
        return;
    }
    if (typed.isEmpty()) {
        showMessage(tr("\n\nPassword , enter the password can not be empty.\n"));
        m_loginRunning = false;
        return;
    }
    showBusy(true);
    // The test may take seconds against a dead server; the overlay shows meanwhile.
    auto *probe = new ReachabilityProbe(DefaultPortalUrl, ++m_generation, m_probe);
    // As a child of the dialog the probe is found by the destructor if it is still running then.
    probe->setParent(this);
    connect(probe, &ReachabilityProbe::sigProbed, this, &LoginDialog::sltProbed);
    connect(probe, &QThread::finished, probe, &QObject::deleteLater);
    probe->start(QThread::InheritPriority);
}

void LoginDialog::sltProbed(quint64 generation, bool reachable)
{
    // An answer counts only for the login that asked. If probe 5 is cancelled, the generation
    // becomes 6 and a new login makes it 7; the late answer 5 is dropped although a login is
    // running again.
    if (generation != m_generation || !m_loginRunning)
        return;
    const QString name = m_nameEdit->currentText();
    const QString password = m_passwordEdit->text();
    m_desk->setNetworkOnline(reachable);
    if (reachable) {
        startLogin(name, password, true);
        return;
    }
    // With the portal out of reach, the watcher goes on testing it and reports to the panel while
    // the user works from the local store.
    CheckNetThread *watcher = freshWatcher();
    connect(watcher, &CheckNetThread::sigCheckNetFinish, this,
            [this](bool up) { m_desk->sltCenterNetState(up); });
    connect(watcher, &CheckNetThread::sigThreadOver, this, &LoginDialog::sltDeleteCheckThread);
    startWatcher(watcher, DefaultPortalUrl);
    localLogin(name, password);
}

// Runs the online login in the login thread. With formMode the password may be the enciphered text
// the form filled in, so it is resolved first; otherwise the caller's text is sent unchanged.
void LoginDialog::startLogin(const QString &name, const QString &password, bool formMode)
{
    if (m_loginThread && m_loginThread->isRunning()) {
        // Changing the running login's account would store one user under another.
        qInfo() << "[login] a login is already running; the login of" << name << "is dropped";
        return;
    }
    // A thread left from a failed login is started again with its connections in place. Connecting
    // only a new one keeps each report from arriving twice.
    if (!m_loginThread) {
        m_loginThread = new LoginThread;
        m_loginThread->setParent(this);
        // The record crosses from the login thread to the dialog's in a queued signal, which needs
        // a registered type.
        qRegisterMetaType<USERINFO>("USERINFO");
        connectLoginThread(m_loginThread);
    }
    if (formMode) {
        const QString typed = lookupStoredPassword(name, password);
        if (!typed.isEmpty())
            m_loginThread->setCredentials(name, typed);
        else
            m_loginThread->setCredentials(name, decipherPassword(password));
    } else {
        m_loginThread->setCredentials(name, password);
    }
    m_loginThread->setFormMode(formMode);
    // Must be set before the start, because isCurrentReport compares the number the thread carries
    // with m_generation.
    m_loginThread->setGeneration(++m_generation);
    m_loginThread->start(QThread::InheritPriority);
    // Without a report within this time, 15000 ms by default, sltTimerStop gives the login up.
    m_timer->start(m_loginTimeoutMs);
    showBusy(true);
}

void LoginDialog::connectLoginThread(LoginThread *thread)
{
    connect(thread, &LoginThread::sigLoginFailed, this, [this, thread](const QString &name, const QString &state) {
        if (!isCurrentReport(thread))
            return;
        // The portal is adopted before the outcome is handled: the success and local slots read
        // SchoolPortalUrl for their watcher, while sltLoginFailed sets PortalBaseUrl back to the
        // default.
        adoptSchoolPortal(thread);
        sltLoginFailed(name, state);
    });
    connect(thread, &LoginThread::sigLoginSuccess, this, [this, thread](const QString &name, const USERINFO &user) {
        if (!isCurrentReport(thread))
            return;
        adoptSchoolPortal(thread);
        sltNetLoginSucess(name, user);
    });
    connect(thread, &LoginThread::sigLocalLogin, this, [this, thread] {
        if (!isCurrentReport(thread))
            return;
        adoptSchoolPortal(thread);
        sltLocalLogin();
    });
}

// A report may still be queued when its login is given up, so both the thread and its number must
// match.
bool LoginDialog::isCurrentReport(const LoginThread *thread) const
{
    return thread == m_loginThread && thread->generation() == m_generation;
}

void LoginDialog::adoptSchoolPortal(const LoginThread *thread)
{
    const QString school = thread->schoolPortal();
    // Without a school address the former portals stay as they are.
    if (school.isEmpty())
        return;
    SchoolPortalUrl = school;
    PortalBaseUrl = school;
}

// The given-up login runs out its cloud call on its own; nothing it reports is heard.
void LoginDialog::abandonLoginThread()
{
    // Raised even when no login thread runs, because a probe may still be on its way and its
    // answer must be dropped as well.
    ++m_generation;
    LoginThread *thread = m_loginThread;
    if (!thread || !thread->isRunning())
        return;
    disconnect(thread, nullptr, this, nullptr);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The next startLogin then creates a new thread instead of meeting the one still busy.
    m_loginThread = nullptr;
}

void LoginDialog::releaseLoginThread()
{
    LoginThread *thread = m_loginThread;
    m_loginThread = nullptr;
    if (!thread)
        return;
    disconnect(thread, nullptr, this, nullptr);
    // A finished thread will not send finished again, so it is deleted directly; otherwise
    // deletion waits for that signal.
    if (thread->isFinished())
        thread->deleteLater();
    else
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

// Returns a watcher that has not been started, so the caller can connect and configure it. One
// that is running or finished is cut off from the dialog and replaced.
CheckNetThread *LoginDialog::freshWatcher()
{
    if (m_checkThread && !m_checkThread->isRunning() && !m_checkThread->isFinished())
        return m_checkThread;
    if (m_checkThread) {
        CheckNetThread *old = m_checkThread;
        disconnect(old, nullptr, this, nullptr);
        old->stop();
        // Connected before isFinished is asked, so a watcher ending in between is still deleted;
        // Qt accepts a second deleteLater.
        connect(old, &QThread::finished, old, &QObject::deleteLater);
        if (old->isFinished())
            old->deleteLater();
    }
    m_checkThread = new CheckNetThread;
    m_checkThread->setParent(this);
    return m_checkThread;
}

void LoginDialog::startWatcher(CheckNetThread *watcher, const QString &url)
{
    watcher->setUrl(url);
    watcher->setReportNow(true);
    // Zero leaves the watcher's own interval in force.
    if (m_watcherIntervalMs > 0)
        watcher->setPassIntervalMs(m_watcherIntervalMs);
    watcher->start(QThread::InheritPriority);
}

void LoginDialog::sltNetLoginSucess(QString _userName, USERINFO _userInfo)
{
    clearSharedUser();
    m_timer->stop();
    // The cloud's record carries no login name; without it the user could never
    // log in offline under the name just used.
    if (_userInfo.UserName.isEmpty())
        _userInfo.UserName = _userName;
    // rememberLogin takes the record by reference, so it runs before the panel is given the
    // record.
    rememberLogin(_userName, _userInfo);
    m_desk->setLocalLogin(false);
    m_desk->setNetworkOnline(true);
    m_desk->setCurrentUser(_userInfo);
    m_desk->checkLogonState();
    postToPanel(2126);
    // The thread has done its work; letting go of it makes the next login create a new one.
    releaseLoginThread();

    CheckNetThread *watcher = freshWatcher();
    connect(watcher, &CheckNetThread::sigCheckNetFinish, this, &LoginDialog::sltPlaceNetState);
    connect(watcher, &CheckNetThread::sigThreadOver, this, &LoginDialog::sltDeleteCheckThread);
    startWatcher(watcher, SchoolPortalUrl);
}

void LoginDialog::sltLoginFailed(QString username, QString loginState)
{
    m_timer->stop();
    if (loginFlag(username))
        writeLoginSetting(QStringLiteral("LOGIN"), username, QStringLiteral("0"));
    clearPassword();
    // Unticking this box also unticks auto login through sltSavepasswdChanged.
    m_saveMyPasswordChkBox->setChecked(false);
    publishNetState(false);
    postToPanel(2124);
    showBusy(false);
    PortalBaseUrl = DefaultPortalUrl;
    // An empty state is treated like "1001". A state not listed here ends the login without a
    // message.
    if (loginState.isEmpty() || loginState == QLatin1String("1001"))
        showMessage(tr("\n\nAccount or password is incorrect, please try again.\n"));
    else if (loginState == QLatin1String("1003"))
        showMessage(tr("\n\nThe account has not been activated, Please activate try again.\n"));
    else if (loginState == QLatin1String("local"))
        showMessage(tr("\n\nCurrent network is unstable , check the network status.\n"));
    m_loginRunning = false;
}

// The fallback when the login thread itself asks for a local login, after the probe had reached
// the portal or startLogin was called directly.
void LoginDialog::sltLocalLogin()
{
    m_timer->stop();
    localLogin(m_nameEdit->currentText(), m_passwordEdit->text());
    CheckNetThread *watcher = freshWatcher();
    connect(watcher, &CheckNetThread::sigCheckNetFinish, this,
            [this](bool up) { m_desk->sltCenterNetState(up); });
    connect(watcher, &CheckNetThread::sigThreadOver, this, &LoginDialog::sltDeleteCheckThread);
    // An unanswered login names no school portal; watching nothing would never bring
    // the user back online.
    const QString school = SchoolPortalUrl;
    startWatcher(watcher, school.isEmpty() ? QString(DefaultPortalUrl) : school);
    releaseLoginThread();
}

void LoginDialog::localLogin(const QString &name, const QString &password)
{
    const QString enciphered = encipherPassword(password);
    const QString stored = rememberedPassword(name);
    // There are two ways to match: the enciphered form of the typed text equals the stored text,
    // or the box still holds the stored text the form put there. Editing by hand clears
    // m_passwordFromStore, so typing the stored text does not match by the second way.
    const bool matches = !stored.isEmpty()
        && ((!enciphered.isEmpty() && enciphered == stored) || (m_passwordFromStore && password == stored));
    if (matches) {
        // Must come first, because it loads m_offlineUser, which the next two calls hand on.
        showOfflineNotice(name);
        m_desk->setCurrentUser(m_offlineUser);
        rememberLogin(name, m_offlineUser);
        postToPanel(2125);
        m_desk->setLocalLogin(true);
        m_desk->checkLogonState();
        if (m_desk->isNetworkOnline())
            emit sigSetAreaIp();
        return;
    }
    m_loginRunning = false;
    // A null stored text means that the account is unknown here. One that is empty but not null
    // counts as a failed match and goes on to sltLoginFailed.
    if (!password.isEmpty() && stored.isNull()) {
        postToPanel(2124);
        showMessage(tr("\nLocal query : Account does not exist.\n"));
        showBusy(false);
        return;
    }
    sltLoginFailed(name, QStringLiteral("local"));
}

void LoginDialog::showOfflineNotice(const QString &name)
{
    dataBaseConn conn;
    m_offlineUser = conn.findUser(name);
    m_desk->showTrayMessage(tr("Prompt"), tr("Network failure , you are offline use."), 10000);
}

// Gives up a login that sent no report in time. The thread is abandoned first, so a late success
// cannot log the user in behind the message.
void LoginDialog::sltTimerStop()
{
    m_timer->stop();
    abandonLoginThread();
    publishNetState(false);
    postToPanel(2124);
    showBusy(false);
    PortalBaseUrl = DefaultPortalUrl;
    showMessage(tr("\n\nConnect to the server timed out , please try again.\n"));
    m_loginRunning = false;
}

void LoginDialog::sltCancel()
{
    m_timer->stop();
    // A running thread is detached by the first call, which also clears m_loginThread; the second
    // then only has one that is no longer running to release.
    abandonLoginThread();
    releaseLoginThread();
    clearSharedUser();
    publishNetState(false);
    showBusy(false);
    m_loginRunning = false;
}

void LoginDialog::sltPlaceNetState(bool _flag)
{
    if (!_flag) {
        m_serverReached = false;
        return;
    }
    // The portal is set only when the server comes back, while the signal goes out at each
    // positive report. For true, true, false, true, starting unreached, the portal is set twice
    // and the signal sent three times.
    if (!m_serverReached) {
        PortalBaseUrl = SchoolPortalUrl;
        CloudApi::setDomainName(PortalBaseUrl);
    }
    m_serverReached = true;
    emit sigSetAreaIp();
}

void LoginDialog::sltDeleteCheckThread()
{
    CheckNetThread *watcher = m_checkThread;
    // A late signal from a watcher already replaced must not remove its successor. Called
    // directly, without a sender, the slot lets go of the current one.
    if (!watcher || (sender() && sender() != watcher))
        return;
    m_checkThread = nullptr;
    disconnect(watcher, nullptr, this, nullptr);
    if (watcher->isFinished())
        watcher->deleteLater();
    else
        connect(watcher, &QThread::finished, watcher, &QObject::deleteLater);
}
