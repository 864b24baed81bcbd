#ifndef EZTOOLS_H
#define EZTOOLS_H

#include <QObject>
#include <QPixmap>

class QPainter;

// Base of the teaching-tool overlays drawn over the board. Only what the drawing surface
// calls is here so far; the tools themselves come with the teaching tools.
class ezTools : public QObject
{
    Q_OBJECT
public:
    ezTools(int width, int height);
    ~ezTools() override;

    // Draws the tool over the page with a painter on the board's drawing layer; board is a
    // copy of that layer as it was before the tool drew. The base draws nothing.
    virtual void draw(QPainter *painter, QPixmap board);

protected:
    int boardHeight;
    int boardWidth;
};

#endif
