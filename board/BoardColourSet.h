#ifndef BOARDCOLOURSET_H
#define BOARDCOLOURSET_H

#include <QColor>
#include <QString>

// The board's colours for one board colour mode, as "./colorconfig.ini" gives them.
struct BoardColourSet
{
    QColor backColour = QColor(0, 0, 0);
    QColor penColour = QColor(0, 0, 0);
    QColor toolColour = QColor(0, 0, 0);
    QColor compassColour = QColor(0, 0, 0);
    QColor lineColour = QColor(0, 0, 0);
    QColor textColour = QColor(0, 0, 0);
    int blackOrWhite = 0;   // 1 dark board, 0 light board

    // "COLORSET1" for the dark board (mode 1), "COLORSET0" for any other mode.
    static QString groupName(int boardColourMode);
    // A missing key reads as 0; a missing or unreadable file gives black colours and mode 0.
    static BoardColourSet read(int boardColourMode, const QString &file = QStringLiteral("./colorconfig.ini"));
};

#endif
