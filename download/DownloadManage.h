#ifndef DOWNLOADMANAGE_H
#define DOWNLOADMANAGE_H

#include "cloud/APPLICATION.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The download engine. So far it takes the client's own update request and carries the
// signals the desktop panel listens to; transfers come with the engine.
class DownloadManage : public QObject
{
    Q_OBJECT
public:
    explicit DownloadManage(QObject *parent = nullptr);
    ~DownloadManage() override;

    struct UpdateRequest
    {
        QString appId;
        int first = 0;
        int second = 0;
    };
    void checkAppUpdate(const APPLICATION &app, int first, int second);
    QList<UpdateRequest> updateRequests() const { return m_updateRequests; }

signals:
    void sigChangeAppState(APPLICATION app, bool installed);
    void sigUpdateOver(QString appId, QString version, QString iconPath, QList<QStringList> files);
    void sigSetNetmanageType(int page);
    // The client's own update failed: whoever hid the program for it shows it again.
    void sigClientUpdateFailed();

private:
    QList<UpdateRequest> m_updateRequests;
};

// The program-wide download engine, made by the desktop panel.
extern DownloadManage *GlobalDownloadManage;

#endif
