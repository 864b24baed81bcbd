/*
 * Turns player output, list entries and window sizes into plain values for the player window.
 * Answer lines go through parsePlayerAnswer, which picks the kind by prefix and reads a number
 * only for time and length. The other functions build the command line, titles, screenshot paths
 * and file order. They keep no state of their own; the output settings and the recorded screen
 * size are read afresh on each call.
 */
#include "desktop/PlayerSlave.h"

#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>
#include <limits>

QString formatSeconds(qint64 seconds)
{
    // The unsigned cast lets one test catch both ends: -1 becomes a huge number and gives an empty
    // string, while 3725 gives "01:02:05".
    const quint64 s = quint64(seconds);
    if (s >= 24 * 3600)
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

static int playerSlaveWholeSeconds(const QByteArray &line, int from)
{
    QByteArray text = line;
    text.replace('\n', QByteArray()).replace('\r', QByteArray());
    bool ok = false;
    const double value = text.mid(from).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    // Must come before the cast, since converting a double outside int's range is undefined
    // behaviour.
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min())
        return 0;
    return int(whole);
}

PlayerAnswer parsePlayerAnswer(const QByteArray &line)
{
    PlayerAnswer answer;
    if (line.startsWith("ANS_TIME_POSITION")) {
        answer.kind = PlayerAnswer::TimePosition;
        // 18 skips the 17 letters of the prefix and one separator, so "ANS_TIME_POSITION=12.7"
        // yields 12; the 11 used for ANS_LENGTH works the same way.
        answer.seconds = playerSlaveWholeSeconds(line, 18);
    } else if (line.startsWith("ANS_LENGTH")) {
        answer.kind = PlayerAnswer::Length;
        answer.seconds = playerSlaveWholeSeconds(line, 11);
    } else if (line.startsWith("ANS_PERCENT_POSITION")) {
        // Only the kind is reported; seconds stays 0.
        answer.kind = PlayerAnswer::PercentPosition;
    } else if (line.startsWith("*** screenshot")) {
        static const QRegularExpression shot(
            QStringLiteral("^\\*\\*\\* screenshot '(shot\\d{4}\\.png)' \\*\\*\\*\\s*$"));
        const QRegularExpressionMatch m = shot.match(QString::fromLatin1(line));
        // A line that starts like a screenshot but breaks the pattern stays Other, with an empty
        // shotName.
        if (m.hasMatch()) {
            answer.kind = PlayerAnswer::Screenshot;
            answer.shotName = m.captured(1);
        }
    } else if (line.startsWith("Exiting")) {
        answer.kind = PlayerAnswer::Exiting;
    }
    return answer;
}

QString screenshotTarget(const QString &shotName, const QDateTime &when)
{
    // The day has no leading zero: shot0001.png taken on the 5th at 14:03:09 ends in
    // "5_14_03_09shot0001.png".
    return QStringLiteral("kovaResource/uploadlessonres/") + when.toString(QStringLiteral("d_hh_mm_ss"))
           + shotName.section(QLatin1Char('/'), -1);
}

QStringList playerArguments(const QString &entry, quint64 windowId, const QString &videoOut,
                            const QString &audioOut)
{
    QString file = entry;
    file.remove(QStringLiteral("board|"));
    return {QStringLiteral("-slave"), QStringLiteral("-quiet"), QStringLiteral("-zoom"),
            QStringLiteral("-vo"),    videoOut,                 QStringLiteral("-ao"),
            audioOut,                 QStringLiteral("-vf"),    QStringLiteral("screenshot"),
            QStringLiteral("-wid"),   QString::number(windowId), QFileInfo(file).absoluteFilePath()};
}

QString playerVideoOutput()
{
    return InstallSettings::text(QStringLiteral("PlayerVideoOutput"));
}

QString playerAudioOutput()
{
    return InstallSettings::text(QStringLiteral("PlayerAudioOutput"));
}

QString playerTitle(const QString &entry)
{
    if (entry.contains(QStringLiteral("board|"))) {
        QString file = entry;
        file.remove(QStringLiteral("board|"));
        return file.section(QLatin1Char('/'), -1);
    }
    // A file name of 40 characters keeps its last 6; one of 34 or fewer gives an empty title.
    return entry.section(QLatin1Char('/'), -1).mid(34);
}

bool playerEntersFullScreen(const QSize &window, int screenWidth, int screenHeight)
{
    // On a 1920 by 1080 screen, 800 by 600 gives true, but 1920 by 600 gives false because one
    // side matches.
    return window.width() != screenWidth && window.height() != screenHeight;
}

QStringList orderOpenedFiles(const QStringList &names)
{
    QStringList ordered = names;
    for (int i = 0; i < ordered.size(); ++i) {
        if (ordered.at(i).right(4).compare(QLatin1String(".flv"), Qt::CaseInsensitive) == 0) {
            // Moving one entry leaves the rest in order: a.avi, b.FLV, c.flv becomes b.FLV, a.avi,
            // c.flv. The loop has to stop here, or c.flv would then be moved to the front as well.
            ordered.move(i, 0);
            break;
        }
    }
    return ordered;
}

QSize playerMaximumSize()
{
    // A maximum of 0 by 0 would squeeze the window to nothing, so Qt's own upper limit is used
    // instead.
    if (ScreenWidth <= 0 || ScreenHeight <= 0)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return QSize(ScreenWidth, ScreenHeight);
}
