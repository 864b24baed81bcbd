#ifndef UPLOADOWNER_H
#define UPLOADOWNER_H

#include <QString>
#include <QStringList>

// What the upload queue needs of the desktop panel: its upload state (two flags set
// together), its upload tip and its list of uploading files.
class UploadOwner
{
public:
    virtual ~UploadOwner() = default;

    // idle: no recording and no lesson upload runs; uploading: a lesson upload runs.
    virtual bool isUploadIdle() const = 0;
    virtual bool isUploading() const = 0;
    virtual void setUploadState(bool idle, bool uploading) = 0;
    virtual void showUploadTip() = 0;
    virtual QStringList uploadingFiles() const = 0;
    // Appends the path unless it is there.
    virtual void addUploadingFile(const QString &path) = 0;
};

#endif
