#ifndef BOARDAREA_H
#define BOARDAREA_H

// The board window's size as the board controller and the mouse input panel keep it; the
// teaching tools are made with it.
struct BoardArea
{
    int width = -1;
    int height = -1;
};

#endif
