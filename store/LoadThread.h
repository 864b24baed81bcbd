#ifndef LOADTHREAD_H
#define LOADTHREAD_H

#include "cloud/APPLICATION.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

// The store list loader. So far it runs only the update check (request 2) of the
// installed applications' version text and reports the applications with an update;
// the store's other lists come with the store.
class LoadThread : public QThread
{
    Q_OBJECT
public:
    explicit LoadThread(const QString &kind, QObject *parent = nullptr);
    ~LoadThread() override;

    static const int UpdateRequest = 2;
    void setRequest(int request, const QString &userId, const QString &updateText);
    QString kind() const { return m_kind; }

signals:
    void loadUpdateAppFinish(const QList<APPLICATION> &apps);

protected:
    void run() override;

private:
    QString m_kind;
    QMutex m_lock;
    int m_request = 0;
    QString m_userId;
    QString m_updateText;
};

#endif
