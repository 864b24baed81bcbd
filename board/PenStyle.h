#ifndef PENSTYLE_H
#define PENSTYLE_H

#include <QColor>
#include <QFont>

// The drawing values a new item takes from the board.
struct PenStyle
{
    PenStyle();

    QColor colour;
    QFont font;
    int penStyle = 1;    // Qt::PenStyle of outlines
    int fillStyle = 0;   // Qt::BrushStyle of closed shapes, 0..24; 0 no fill
    int penWidth = 1;
    int alpha = 128;     // transparency of ink, 0..255
};

// "新宋体" 36 pt bold: the board's text font and every item's starting font.
QFont defaultItemFont();

#endif
