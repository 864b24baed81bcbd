#ifndef PLAYERSLAVE_H
#define PLAYERSLAVE_H

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

// The decisions of the media player window that need no window: the player's command
// line, its answers, and the names the window gives to titles and screenshots.

// "hh:mm:ss"; empty at 24 hours and more (a negative count reads as a huge one).
QString formatSeconds(qint64 seconds);

struct PlayerAnswer
{
    enum Kind { Other, TimePosition, Length, PercentPosition, Screenshot, Exiting };
    Kind kind = Other;
    int seconds = 0;      // TimePosition and Length, truncated toward zero
    QString shotName;     // Screenshot: "shotNNNN.png"
};

// One line of the player's output. A screenshot counts only in its exact form
// "*** screenshot 'shotNNNN.png' ***"; a number that cannot be read is 0.
PlayerAnswer parsePlayerAnswer(const QByteArray &line);

// "kovaResource/uploadlessonres/" + "d_hh_mm_ss" of when + the shot's file name.
QString screenshotTarget(const QString &shotName, const QDateTime &when);

// The player's arguments for one entry of the playing list: the entry loses every
// "board|" and becomes absolute, so no file name can pass for an option.
QStringList playerArguments(const QString &entry, quint64 windowId, const QString &videoOut,
                            const QString &audioOut);
// The installation's "-vo" and "-ao" values.
QString playerVideoOutput();
QString playerAudioOutput();

// A board file ("board|…") is titled by its file name; any other name loses the first
// 34 characters of its file name.
QString playerTitle(const QString &entry);

// Full screen is entered only when both sides differ from the screen's.
bool playerEntersFullScreen(const QSize &window, int screenWidth, int screenHeight);

// The screen's size as recorded at start-up; no bound while none is recorded.
QSize playerMaximumSize();

// The first ".flv" name (any case) goes first, the others keep their order.
QStringList orderOpenedFiles(const QStringList &names);

#endif
