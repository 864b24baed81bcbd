#ifndef DESKPAGESPY_H
#define DESKPAGESPY_H

#include <QString>
#include <QStringList>

// Tests follow the steps the panel takes over its pages; nothing is noted while no
// log is set.
struct DeskPageSpy
{
    static QStringList *log;
    static void note(const QString &step)
    {
        if (log)
            log->append(step);
    }
};

#endif
