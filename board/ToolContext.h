#ifndef TOOLCONTEXT_H
#define TOOLCONTEXT_H

#include <QString>

class Character;
class QImage;
class QObject;
class QPanel;
class QPixmap;
class TextEdit;

// The drawing context the board controller keeps for its tools and hands to every item
// it makes at a pen press; the text box receives all of it. Board positions are window
// positions minus the page offset.
struct ToolContext
{
    int offsetX = 0;   // page offset: window position minus board position
    int offsetY = 0;
    int width = -1;    // the board window's size; -1 until it is known
    int height = -1;
    int pressX = 0;    // board position of the latest press
    int pressY = 0;
    QPixmap *layer = nullptr;            // the drawing surface's drawing layer
    TextEdit *textEdit = nullptr;        // the input box of an open text item
    Character *character = nullptr;      // the stroke-order picker
    QObject *owner = nullptr;            // the board window; owner of item timers
    QPanel *panel = nullptr;             // the tool panel; null until the board window makes it
    QString eraserCursor = QStringLiteral(":/images/b_eraser.bmp");
    int eraserSize = 15;                 // radius of the stroke eraser
    QImage *ink = nullptr;               // where pens render a stroke; null: the board's ink
};

#endif
