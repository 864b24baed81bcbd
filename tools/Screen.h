#ifndef SCREEN_H
#define SCREEN_H

#include "tools/ezTools.h"

#include <QColor>
#include <QPixmap>

// Base of the screen curtains: hides the board but for an opening (the movable curtain:
// hides a block) whose edges the teacher drags by four handles.
class Screen : public ezTools
{
    Q_OBJECT
public:
    // What the teacher grabbed last.
    enum Side : int { NoSide = 0, TopSide, BottomSide, LeftSide, RightSide, Inside };
    // Hit codes of the four handles, then the curtain itself and the opening.
    enum Hit : int { TopHandle = 0, BottomHandle, LeftHandle, RightHandle, OnCurtain, InOpening };

    Screen(int width, int height);

    int left = 0;
    int top = 0;
    int right;
    int bottom;
    int side = NoSide;
    QPixmap horizontalBar;
    QPixmap verticalBar;
    QPixmap upArrow;
    QPixmap downArrow;
    QPixmap leftArrow;
    QPixmap rightArrow;
    // The curtain that takes scribbles, board-sized; made when a curtain first needs it.
    QPixmap curtainPicture;
    QColor curtainColour = Qt::darkGray;

protected:
    void ensureCurtainPicture();
    int midX() const { return (left + right) / 2; }
    int midY() const { return (top + bottom) / 2; }
    void openWholeBoard();
    // The four handles, each arrow over its bar at the picture's own size; inset is how far
    // the bottom and right handles stand in from their edges.
    void drawHandles(QPainter *painter, int inset);
    void drawUp(QPainter *painter);
    void drawDown(QPainter *painter, int inset);
    void drawLeft(QPainter *painter);
    void drawRight(QPainter *painter, int inset);
    // Drags the edge of a handle to the pointer while the opening stays wider than gap;
    // answers false when the move was refused.
    bool dragEdge(int handle, int x, int y, int gap);
    // An edge within 13 px of its board edge goes onto it.
    void snapEdge(int handle);
};

// The handle under (x, y), by the strict zones round each edge's middle, among those
// allowed (bit k for handle k); -1 when none.
int screenHandleAt(int x, int y, int left, int top, int right, int bottom, int allowed = 0xf);

#endif
