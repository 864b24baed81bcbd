#ifndef PROCESSENDER_H
#define PROCESSENDER_H

#include <QList>
#include <QString>

// Ends the running copies of one program file: only processes of this user whose
// executable is exactly that file, never a program of the same name elsewhere.
class ProcessEnder
{
public:
    // Process ids of this user running programFile (also when the file has since been
    // replaced on disk).
    static QList<qint64> running(const QString &programFile);

    // Asks them to end (SIGTERM), waits until they are gone but at most boundMs, then
    // ends the rest by force (SIGKILL). True when none is left.
    static bool endAll(const QString &programFile, int boundMs = 3000);
};

#endif
