#ifndef SAVESHOT_H
#define SAVESHOT_H

#include <QString>
#include <QWidget>

// A grab of a window kept for a person to look at, when KOVA_SHOT_DIR names a folder.
inline void saveShot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name);
}

#endif
