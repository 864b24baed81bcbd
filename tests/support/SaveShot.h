#ifndef SAVESHOT_H
#define SAVESHOT_H

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

// A grab of a window kept for a person to look at, when KOVA_SHOT_DIR names a folder.
inline void saveShot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name);
}

// What the X server shows of an area, a moment after the last change, kept as
// "<name>.png" in KOVA_SHOT_DIR or in the test's state folder.
inline QImage grabScreenShot(const QRect &area, const QString &name)
{
    QTest::qWait(200);
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage();
    const QString folder = qEnvironmentVariableIsSet("KOVA_SHOT_DIR")
                               ? qEnvironmentVariable("KOVA_SHOT_DIR")
                               : QFileInfo(qEnvironmentVariable("KOVA_REGISTRY_ROOT")).path() + QStringLiteral("/shots");
    QDir().mkpath(folder);
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return shot;
}

#endif
