#ifndef UPLOADIMAGENAMES_H
#define UPLOADIMAGENAMES_H

#include <QString>

// One picture of a lesson upload: its path here and its name on the upload server.
struct UploadImageNames
{
    UploadImageNames();

    QString localPath;    // '/' separators
    QString serverName;
};

#endif
