/*
 * Picks the cloud request by user type and answers with that type's signal: "3" asks for the
 * children, "1" and "2" for the school, "7" for the web links.
 */
#include "desktop/GetMyDeskThread.h"

#include "cloud/CloudApi.h"

#include <QMetaType>

GetMyDeskThread::GetMyDeskThread()
{
    setObjectName(QStringLiteral("GetMyDeskThread"));
}

GetMyDeskThread::~GetMyDeskThread()
{
    // Destroying a QThread that is still running aborts the program, so this blocks until run()
    // has returned.
    wait();
}

void GetMyDeskThread::setParams(const QString &userType, const USERINFO &user)
{
    m_userType = userType;
    m_user = user;
}

void GetMyDeskThread::registerResultTypes()
{
    qRegisterMetaType<QList<QStringList>>("QList<QStringList>");
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
}

void GetMyDeskThread::run()
{
    const QString type = m_userType;
    if (type == QLatin1String("3")) {
        emit sigGetParentDeskOver(type, CloudApi::getChildrenInfoByParentID(m_user.UserID));
    } else if (type == QLatin1String("1") || type == QLatin1String("2")) {
        emit sigGetStuOrTchDeskOver(type, CloudApi::getSchoolInfo(m_user.UserID));
    } else if (type == QLatin1String("7")) {
        emit sigGetSchoolMgrOver(type, CloudApi::getWebLinks(QStringLiteral("7")));
    }
}
