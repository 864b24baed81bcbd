/*
 * Logs in to the cloud on a worker thread. run makes the login call, keeps the portal address it
 * named and, unless the state reports a failure, asks for the user record. Results are stored
 * under the mutex before the signal goes out, so a receiver can read them at once.
 */
#include "cloud/LoginThread.h"

#include "cloud/CloudApi.h"

#include <QMutexLocker>

LoginThread::LoginThread()
{
    m_result.clear();
}

LoginThread::~LoginThread()
{
    // A QThread must not be destroyed while it is running, so this blocks until the calls have
    // ended.
    wait();
}

void LoginThread::setCredentials(const QString &name, const QString &password)
{
    m_name = name;
    m_password = password;
}

USERINFO LoginThread::result() const
{
    QMutexLocker locker(&m_resultMutex);
    return m_result;
}

QString LoginThread::schoolPortal() const
{
    QMutexLocker locker(&m_resultMutex);
    return m_schoolPortal;
}

QString LoginThread::schoolPortalAddress(const QString &webIp)
{
    if (webIp.isEmpty())
        return QString();
    QString address = webIp;
    if (!address.contains(QLatin1String("http://")))
        address.prepend(QStringLiteral("http://"));
    address.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return address;
}

bool LoginThread::passwordIsDigest(const QString &password)
{
    // Only the length decides; the 32 characters of an MD5 hex text pass.
    return password.size() >= 26;
}

void LoginThread::run()
{
    const QStringList reply = m_formMode ? CloudApi::userLogin(m_name, m_password)
                                         : CloudApi::userLoginMD5(m_name, m_password);
    // value() gives an empty text for a missing entry, so a short reply is not taken as a failure
    // and goes on to the user-information call.
    const QString school = schoolPortalAddress(reply.value(0));
    const QString state = reply.value(1);
    {
        QMutexLocker locker(&m_resultMutex);
        m_schoolPortal = school;
        m_result.clear();
    }
    // The library keeps one domain for the process; the program-wide portal texts
    // change on the GUI thread when the report arrives.
    if (!school.isEmpty())
        CloudApi::setDomainName(school);

    if (state == QLatin1String("false") || state == QLatin1String("1001")
        || state == QLatin1String("1003")) {
        emit sigLoginFailed(m_name, state == QLatin1String("false") ? QString() : state);
        return;
    }
    const USERINFO user = CloudApi::getUserAdvanceInfo(m_name, m_password, passwordIsDigest(m_password));
    {
        QMutexLocker locker(&m_resultMutex);
        m_result = user;
    }
    if (!user.UserID.isEmpty())
        emit sigLoginSuccess(m_name, user);
    else
        emit sigLocalLogin();
}
