#include "recording/UploadManage.h"

UploadManage::UploadManage(QObject *parent)
    : QObject(parent)
{
}
