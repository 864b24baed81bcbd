#ifndef UPLOADMANAGE_H
#define UPLOADMANAGE_H

#include <QObject>
#include <QString>

// The program-wide queue of lesson uploads.
class UploadManage : public QObject
{
    Q_OBJECT
public:
    explicit UploadManage(QObject *parent = nullptr);

signals:
    void sigUploadFinish(QString file, bool ok);
    void sigUploadInfo(QString localFile, QString remoteFile, QString serverId);
};

#endif
