/*
 * Loads one colour set from an INI file: the mode picks the group, and each colour is put together
 * from three separate channel keys. A failed check returns the default set before any key is read.
 */
#include "board/BoardColourSet.h"

#include <QFileInfo>
#include <QSettings>

QString BoardColourSet::groupName(int boardColourMode)
{
    return QStringLiteral("%1%2").arg(QStringLiteral("COLORSET"), boardColourMode == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

static QColor readColour(const QSettings &settings, const QString &key)
{
    // The suffix completes the key, as in PENCOLOR_R. Values are clamped to what QColor accepts,
    // so 300 becomes 255 and -5 becomes 0; text that is no number gives 0.
    auto channel = [&](const char *suffix) {
        return qBound(0, settings.value(key + QLatin1String(suffix), 0).toInt(), 255);
    };
    return QColor(channel("_R"), channel("_G"), channel("_B"));
}

BoardColourSet BoardColourSet::read(int boardColourMode, const QString &file)
{
    BoardColourSet set;
    if (!QFileInfo(file).isReadable())
        return set;
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return set;
    settings.beginGroup(groupName(boardColourMode));
    set.backColour = readColour(settings, QStringLiteral("BACKCOLOR"));
    set.penColour = readColour(settings, QStringLiteral("PENCOLOR"));
    set.toolColour = readColour(settings, QStringLiteral("TOOLCOLOR"));
    set.compassColour = readColour(settings, QStringLiteral("JHTOOLCOLOR"));
    set.lineColour = readColour(settings, QStringLiteral("LINECOLOR"));
    set.textColour = readColour(settings, QStringLiteral("TEXTCOLOR"));
    set.blackOrWhite = settings.value(QStringLiteral("BLACKORWHITE"), 0).toInt();
    return set;
}
