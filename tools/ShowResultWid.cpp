/*
 * Paints one text centred in a see-through window and sends the mouse events it gets to its
 * parent. The setters store place, size, font and colour; setText repaints at once, while a new
 * font or colour by itself shows at the next painting.
 */
#include "tools/ShowResultWid.h"

#include "main/ProgramGlobals.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

ShowResultWid::ShowResultWid(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMaximumSize(ScreenWidth, ScreenHeight);
    setMinimumSize(0, 0);
}

void ShowResultWid::setPosition(int x, int y)
{
    position = QPoint(x, y);
}

void ShowResultWid::setBoxSize(int w, int h)
{
    boxSize = QSize(w, h);
    // Whole-number division: a height of 50 gives 37. The size follows the asked height even where
    // the maximum size cuts the window down.
    pointSize = h * 3 / 4;
    resize(w, h);
}

void ShowResultWid::setFont(const QFont &newFont)
{
    font = newFont;
    // Negative means that no box size was set yet; a later setBoxSize replaces the 45.
    if (pointSize < 0)
        pointSize = 45;
    font.setPointSize(pointSize);
    font.setWeight(QFont::Normal);
}

void ShowResultWid::setColor(const QColor &color)
{
    colour = color;
}

void ShowResultWid::setText(const QString &newText)
{
    text = newText;
    repaint();
}

void ShowResultWid::showAtPosition()
{
    move(position);
    show();
    repaint();
}

QFont ShowResultWid::drawFont() const
{
    QFont drawn = font;
    // QFont takes only sizes above zero, so otherwise the font keeps its own.
    if (pointSize > 0)
        drawn.setPointSize(pointSize);
    return drawn;
}

void ShowResultWid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(drawFont());
    painter.setPen(QPen(QBrush(colour), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawText(rect(), Qt::AlignCenter, text);
}

void ShowResultWid::handOn(QMouseEvent *event)
{
    QWidget *target = parentWidget();
    if (!target)
        return;
    // The box is a window, so Qt wouldn't pass its mouse events up by itself. The screen position
    // also serves as the local one, which fits a parent that covers the screen from (0, 0).
    QMouseEvent copy(event->type(), event->screenPos(), event->screenPos(), event->screenPos(),
                     event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &copy);
}

void ShowResultWid::mousePressEvent(QMouseEvent *event)
{
    handOn(event);
}

void ShowResultWid::mouseMoveEvent(QMouseEvent *event)
{
    handOn(event);
}

void ShowResultWid::mouseReleaseEvent(QMouseEvent *event)
{
    handOn(event);
}
