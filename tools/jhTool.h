#ifndef JHTOOL_H
#define JHTOOL_H

class QPainter;

// Base of the board's drawing instruments (the compass). Only what the drawing surface
// calls is here so far; the instruments come with the teaching tools.
class jhTool
{
public:
    virtual ~jhTool();

    // Paints the instrument with the window painter. The base paints nothing.
    virtual void paint(QPainter *painter);
};

#endif
