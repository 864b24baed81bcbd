#ifndef GETMYDESKTHREAD_H
#define GETMYDESKTHREAD_H

#include "cloud/USERINFO.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

// Runs the one web-service request a role-desktop page needs off the GUI thread and
// hands the answer back by one queued signal; a type without a request sends none.
class GetMyDeskThread : public QThread
{
    Q_OBJECT
public:
    GetMyDeskThread();
    ~GetMyDeskThread() override;

    // Never while a run is in progress: the run reads the request unguarded.
    void setParams(const QString &userType, const USERINFO &user);
    QString userType() const { return m_userType; }

    // The queued signals carry these.
    static void registerResultTypes();

signals:
    void sigGetParentDeskOver(QString _type, QList<QStringList> _childrenList);
    void sigGetStuOrTchDeskOver(QString _type, QStringList _schoolInfoList);
    void sigGetSchoolMgrOver(QString _type, QMap<QString, QString> _webLinkMap);

protected:
    void run() override;

private:
    QString m_userType;
    USERINFO m_user;
};

#endif
