#ifndef FILESYNC_H
#define FILESYNC_H

class QFileDevice;
class QString;

// Puts written data on the disk before a rename makes it count.
class FileSync
{
public:
    static bool syncFile(QFileDevice &file);    // an open file
    static bool syncFolder(const QString &folder);  // its entries (renames, new names)
};

#endif
