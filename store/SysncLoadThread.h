#ifndef SYSNCLOADTHREAD_H
#define SYSNCLOADTHREAD_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QList>
#include <QString>
#include <QThread>

// The synchronisation loader. So far only its reports; the check itself comes with the
// synchronisation.
class SysncLoadThread : public QThread
{
    Q_OBJECT
public:
    explicit SysncLoadThread(const QString &kind, QObject *parent = nullptr);
    ~SysncLoadThread() override;

    QString kind() const { return m_kind; }

signals:
    void sigJudgeSyncInfo(QList<RESOURCES_INFO> resources, QList<APPLICATION> apps);
    void sigSetSyncInfo(QString fileId);

protected:
    void run() override;

private:
    QString m_kind;
};

#endif
