#ifndef UPLOADPLACE_H
#define UPLOADPLACE_H

#include "cloud/MonitorThread.h"
#include "cloud/USERINFO.h"
#include "platform/SharedSegment.h"
#include "recording/HttpUploadFunc.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QSharedMemory>
#include <QtTest>

#include <memory>

// A program folder, a started localcloud and a logged-in teacher in the shared user
// information whose web address is that cloud, so uploaders find the upload server the
// way the program does. Request time-outs are short; tests switch the faults.
class UploadPlace
{
public:
    explicit UploadPlace(LocalCloud *cloud, const QString &webAddress = QString())
        : m_cloud(cloud)
        , m_user(SharedSegment::key(QStringLiteral("UserInformation")))
    {
        QSettings settings(m_dir.file(QStringLiteral("TZDesk.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Libraries/Tessaron_NetInterface"),
                          qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/libTessaron_NetInterface.so"));
        settings.sync();
        m_cloud->reset();
        setUser(QStringLiteral("t1001"), webAddress.isNull() ? m_cloud->host() : webAddress);
        HttpUploadFunc::setRequestTimeoutMs(TimeoutMs);
    }
    ~UploadPlace() { HttpUploadFunc::setRequestTimeoutMs(0); }

    void setUser(const QString &userId, const QString &webAddress)
    {
        USERINFO user;
        user.clear();
        user.UserID = userId;
        user.WebIp = webAddress;
        writeUserList(userRecordToList(user));
    }
    void writeUserList(const QStringList &texts)
    {
        if (!m_user.isAttached())
            SharedSegment::create(m_user, MonitorThread::UserInfoSize);
        const QByteArray bytes = MonitorThread::textListBytes(texts);
        m_user.lock();
        memset(m_user.data(), 0, size_t(m_user.size()));
        memcpy(m_user.data(), bytes.constData(), size_t(qMin(bytes.size(), m_user.size())));
        m_user.unlock();
    }
    void dropUser() { m_user.detach(); }

    // A file of n bytes whose content shows any byte out of place.
    QString makeFile(const QString &name, qint64 n)
    {
        QByteArray bytes(int(n), '\0');
        for (qint64 i = 0; i < n; ++i)
            bytes[int(i)] = char((i * 131 + i / 251) & 0xff);
        m_dir.write(name, bytes);
        return m_dir.file(name);
    }
    QByteArray content(const QString &name) const { return m_dir.read(name); }

    // The upload requests the cloud saw: operate_type, headers and body length.
    QJsonArray uploads() const { return m_cloud->log(QStringLiteral("upload")); }
    static QString header(const QJsonValue &entry, const char *name)
    {
        return entry.toObject().value(QStringLiteral("headers")).toObject().value(QLatin1String(name)).toString();
    }
    static QString operation(const QJsonValue &entry) { return header(entry, "operate_type"); }
    static int bodySize(const QJsonValue &entry)
    {
        return entry.toObject().value(QStringLiteral("bodySize")).toInt();
    }
    QStringList operations() const
    {
        QStringList ops;
        for (const QJsonValue &entry : uploads())
            ops << operation(entry);
        return ops;
    }

    bool fault(const QString &kind, const QList<QPair<QString, QString>> &extra = {})
    {
        QUrlQuery query;
        for (const auto &pair : extra)
            query.addQueryItem(pair.first, pair.second);
        return m_cloud->setFault(QStringLiteral("upload"), kind, query);
    }

    TestAppDir &dir() { return m_dir; }
    LocalCloud *cloud() const { return m_cloud; }

    static const int TimeoutMs = 10000;   // tests of the time limit set their own

private:
    TestAppDir m_dir;
    LocalCloud *m_cloud;
    QSharedMemory m_user;
};

#endif
