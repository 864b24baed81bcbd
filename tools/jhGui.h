#ifndef JHGUI_H
#define JHGUI_H

#include "board/PenStyle.h"
#include "tools/jhTool.h"

#include <QPoint>

class QMouseEvent;

// The compass. Only what the board calls is here so far; drawing circles and arcs with it
// comes with the teaching tools.
class jhGui : public jhTool
{
public:
    jhGui(int width = 400, int height = 400);
    ~jhGui() override;

    // A board pointer event while the compass has the pointer; it only follows the pointer
    // so far.
    void mouseEvent(QMouseEvent *event);
    // The board's pen: colour, width and style of what the compass draws.
    void setPenParams(const PenStyle &style);

    PenStyle penParams() const { return m_pen; }
    QPoint pointer() const { return m_pointer; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width;
    int m_height;
    PenStyle m_pen;
    QPoint m_pointer;
};

#endif
