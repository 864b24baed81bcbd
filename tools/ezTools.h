#ifndef EZTOOLS_H
#define EZTOOLS_H

#include "tools/ezToolHistory.h"

#include <QObject>
#include <QPixmap>
#include <QPoint>

class QMouseEvent;
class QPainter;

// Four sides of a rectangle kept as plain numbers (right and bottom inclusive of nothing:
// they are the far coordinates as the tools compute them).
struct ezToolSides
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ezToolSides &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Base of the teaching-tool overlays drawn over the board picture (spotlight, magnifier,
// snapshots, curtains). A tool draws only when its owner paints, and records every mouse
// step in its history.
class ezTools : public QObject
{
    Q_OBJECT
public:
    ezTools(int width, int height);
    ~ezTools() override;

    // Draws over the composed board picture; board is a copy of it before the tool drew.
    virtual void draw(QPainter *painter, QPixmap board);
    // Records the step; true only for a release.
    virtual bool mouseInput(QMouseEvent *event);
    // Records the step with kind 4 and the button number; true only for a release.
    virtual bool buttonInput(QMouseEvent *event, int button);
    // Records the step with kind 7 and the handle number; true only for a release.
    virtual bool handleInput(QMouseEvent *event, int handle);

    // Forgets the drag, the frame and the flags and sets the zoom back to 2.0; keeps the
    // positions and the history.
    void reset();
    void setPoints(int x1, int y1, int x2, int y2);

    QPoint pressPos;
    QPoint currentPos;
    int dragWidth = 0;
    int dragHeight = 0;
    ezToolSides frame;
    ezToolSides grabOffsets;
    double zoom = 2.0;
    bool visible = false;
    bool moving = false;
    bool buttonPressed = false;
    QPoint centre;
    QPoint anchor;
    int boardHeight;
    int boardWidth;
    ezToolHistory history;

signals:
    // The tool's picture changed by itself (the snapshots' shutter).
    void m_update();

private:
    bool record(QMouseEvent *event, int kind, const QPoint *lead);
};

#endif
