#ifndef UPLOADMANAGE_H
#define UPLOADMANAGE_H

#include <QObject>

// The program-wide queue of lesson uploads.
class UploadManage : public QObject
{
    Q_OBJECT
public:
    explicit UploadManage(QObject *parent = nullptr);
};

#endif
