#ifndef FORMATSYNCSIZE_H
#define FORMATSYNCSIZE_H

#include <QString>

// A byte count as the synchronisation window shows it: the store's size text, except
// that 0 reads as the translation of "unknown" (context Sysnc).
QString formatSyncSize(qint64 bytes);
// The same for a size text from the cloud; a text that is no decimal number counts as 0.
QString formatSyncSize(const QString &bytes);

#endif
