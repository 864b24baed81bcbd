#ifndef JHTOOL_H
#define JHTOOL_H

#include "tools/ezToolHistory.h"

#include <QColor>
#include <QPoint>
#include <QPolygon>

class QMouseEvent;
class QPainter;

// Base of the board's drawing instruments (the compass): drawn by the drawing surface over
// the board, moved and turned by the pointer. Not a Qt object.
class jhTool
{
public:
    // Parts an instrument reports from its hit test.
    enum Part : int { Body = 0, PivotPart = 1, NoPart = 7 };

    jhTool();
    virtual ~jhTool();

    // The instrument's own pointer handling for the part hit at the press; the base
    // handles nothing.
    virtual bool mouseInput(QMouseEvent *event, int part);
    // Moves the instrument by the pointer's movement.
    virtual bool dragInput(QMouseEvent *event);
    // Turns the instrument about its pivot to follow the pointer.
    virtual bool turnInput(QMouseEvent *event);
    // Hands the last pointer position, undone from the instrument's turn, to
    // transformChanged.
    virtual bool pivotInput(QMouseEvent *event);
    virtual void paint(QPainter *painter);
    virtual void transformChanged(const QPoint &point);
    virtual int hitTest(int x, int y);
    virtual void updateBounds();

    QPoint lastPos;
    QPoint arcStartPoint;
    int boundLeft = 0;
    int boundTop = 0;
    int boundRight = 0;
    int boundBottom = 0;
    QPoint pivot;
    // The bounding box's corners: top-left, top-right, bottom-right, bottom-left.
    QPolygon outline;
    ezToolHistory history;
    QColor penColour = Qt::black;
    int penStyle = Qt::SolidLine;
    int brushStyle = Qt::NoBrush;
    int penWidth = 1;
    // Degrees the generic instrument is turned about its pivot, clockwise on the screen.
    double turn = 0;

protected:
    // The outline from the bounding box.
    void outlineFromBounds();
};

#endif
