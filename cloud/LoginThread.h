#ifndef LOGINTHREAD_H
#define LOGINTHREAD_H

#include "cloud/USERINFO.h"

#include <QMutex>
#include <QString>
#include <QThread>

// One cloud login off the GUI thread: the login call, then the user-information call.
// Each run emits exactly one of its three signals. A login that the dialog gives up is
// never killed: its thread runs out its calls (the library's own time-outs end them)
// and its report carries a generation the dialog no longer waits for.
class LoginThread : public QThread
{
    Q_OBJECT
public:
    LoginThread();
    ~LoginThread() override;

    // Before start.
    void setCredentials(const QString &name, const QString &password);
    void setFormMode(bool formMode) { m_formMode = formMode; }
    bool formMode() const { return m_formMode; }
    void setGeneration(quint64 generation) { m_generation = generation; }
    quint64 generation() const { return m_generation; }

    // After a report: the user record and the school portal the login answer named
    // ("http://" put in front, '\' turned into '/'), empty when it named none.
    USERINFO result() const;
    QString schoolPortal() const;

    // The school portal address of a login answer as the program keeps it.
    static QString schoolPortalAddress(const QString &webIp);
    // Whether the user-information call takes the password as an MD5 hex text already.
    static bool passwordIsDigest(const QString &password);

signals:
    void sigLoginFailed(const QString &name, const QString &state);
    void sigLoginSuccess(const QString &name, const USERINFO &user);
    void sigLocalLogin();

protected:
    void run() override;

private:
    QString m_name;
    QString m_password;
    bool m_formMode = false;
    quint64 m_generation = 0;

    mutable QMutex m_resultMutex;
    USERINFO m_result;
    QString m_schoolPortal;
};

#endif
