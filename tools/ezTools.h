#ifndef EZTOOLS_H
#define EZTOOLS_H

#include <QObject>
#include <QPixmap>
#include <QPoint>

class QMouseEvent;
class QPainter;

// Base of the teaching-tool overlays drawn over the board. Only what the board calls is
// here so far; the tools themselves come with the teaching tools.
class ezTools : public QObject
{
    Q_OBJECT
public:
    ezTools(int width, int height);
    ~ezTools() override;

    // Draws the tool over the page with a painter on the board's drawing layer; board is a
    // copy of that layer as it was before the tool drew. The base draws nothing.
    virtual void draw(QPainter *painter, QPixmap board);
    // A board pointer event (board coordinates) while the tool has the pointer. The base
    // only follows the pointer.
    virtual void mouseEvent(QMouseEvent *event);
    // Forgets the interaction and sets the scale value back to 2.0.
    virtual void reset();

    // The slider value of the tool: the spotlight's radius or the magnifier's factor.
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    // Alpha of the spotlight's shade.
    int shade() const { return m_shade; }
    void setShade(int shade) { m_shade = shade; }
    QPoint pointer() const { return m_pointer; }
    bool pressed() const { return m_pressed; }
    int width() const { return boardWidth; }
    int height() const { return boardHeight; }

protected:
    int boardHeight;
    int boardWidth;

private:
    double m_value = 2.0;
    int m_shade = 250;
    QPoint m_pointer;
    bool m_pressed = false;
};

#endif
