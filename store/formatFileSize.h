#ifndef FORMATFILESIZE_H
#define FORMATFILESIZE_H

#include <QString>

// A byte count as a short size text: "1023B", "1.5K", "1.4M"; 0 reads as the
// translation of "The unknown" (context CloudStore). Digits are cut, never rounded.
QString formatFileSize(int bytes);
// The same for sizes read from the cloud, which may pass 2 GiB.
QString formatFileSize(qint64 bytes);

#endif
