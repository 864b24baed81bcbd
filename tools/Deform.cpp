/*
 * Keeps a frame on the board and paints an enlarged copy of the board into it. startDrag sets the
 * fixed corner that dragTo needs for a new frame; pressAt decides whether the following drags move
 * the frame or draw a new one, and handles the zoom buttons. draw only reads the resulting frame
 * and zoom.
 */
#include "tools/Deform.h"

#include "board/BoardManage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

int LastMagnifierValue = 0;

namespace {
const char ButtonPicture[] = ":/images/deformbutton.png";

QColor toolColour()
{
    return CurrentBoard ? CurrentBoard->toolColour() : QColor(Qt::blue);
}
}

// Values 0, 1, 2 and 3 give 2, 2.5, 3 and 3.5.
double magnifierPreset(int v)
{
    if (v > 0 && v % 2 == 1)
        return std::trunc(v / 2.0 + 2) + 0.5;
    return std::trunc(v * 0.5 + 2);
}

// With r = 500, x = 430 zooms in, 450 zooms out and 480 resets; 440 and 470 are the seams.
double magnifierZoomAfter(double zoom, int x, int r)
{
    if (x < r - 60)
        return zoom + 1.0;
    if (x > r - 60 && x < r - 30)
        return zoom > 2.0 ? zoom - 1.0 : zoom;
    if (x > r - 30)
        return 2.0;
    return zoom;
}

Deform::Deform(int width, int height)
    : ezTools(width, height)
    , m_buttons(QString::fromLatin1(ButtonPicture))
{
}

void Deform::startDrag(int x, int y)
{
    pressPos = QPoint(x, y);
    visible = true;
}

void Deform::pressAt(int x, int y)
{
    const ezToolSides &f = frame;
    const bool inFrame = f.left < x && x < f.right && f.top < y && y < f.bottom;
    // Tested apart from the frame because the strip is 90 by 30 and sticks out of a smaller frame.
    const bool inStrip = f.right - 90 < x && x < f.right && f.bottom - 30 < y && y < f.bottom;
    if (!inFrame && !inStrip) {
        moving = false;
        return;
    }
    if (f.bottom - 30 < y && f.right - 90 < x) {
        zoom = magnifierZoomAfter(zoom, x, f.right);
        buttonPressed = true;
    }
    // Distances from the pointer to the four edges; dragTo adds them back, so the frame keeps its
    // size and doesn't jump.
    grabOffsets = {x - f.left, y - f.top, f.right - x, f.bottom - y};
    moving = true;
}

void Deform::dragTo(int x, int y)
{
    currentPos = QPoint(x, y);
    if (!moving) {
        dragWidth = std::abs(x - pressPos.x());
        dragHeight = std::abs(y - pressPos.y());
        frame = {std::min(x, pressPos.x()), std::min(y, pressPos.y()), std::max(x, pressPos.x()),
                 std::max(y, pressPos.y())};
    } else if (!buttonPressed) {
        frame = {x - grabOffsets.left, y - grabOffsets.top, x + grabOffsets.right,
                 y + grabOffsets.bottom};
    } else {
        // The first drag after a button press is swallowed, so a slight slip on a button doesn't
        // move the frame; later ones do.
        buttonPressed = false;
    }
    visible = true;
}

void Deform::draw(QPainter *painter, QPixmap board)
{
    if (!painter || !visible)
        return;
    drawnFrame = QRect(frame.left, frame.top, dragWidth, dragHeight);
    QPen pen(toolColour(), 1.0, Qt::DashDotLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::transparent);
    painter->drawRect(drawnFrame);
    // A frame of 300 by 200 at zoom 2 reads 150 by 100 of the board and stretches it to fill the
    // frame.
    const int sw = int(std::trunc(dragWidth / zoom));
    const int sh = int(std::trunc(dragHeight / zoom));
    // A tiny frame can round down to a source size of 0, which copy would take as the whole board.
    if (sw > 0 && sh > 0 && dragWidth > 0 && dragHeight > 0) {
        const QPixmap source = board.copy(std::max(frame.left, 0), std::max(frame.top, 0), sw, sh);
        painter->drawPixmap(frame.left, frame.top,
                            source.scaled(dragWidth, dragHeight, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));
    }
    if (dragWidth != 0) {
        painter->drawPixmap(frame.right - 90, frame.bottom - 30,
                            m_buttons.scaled(int(90 * buttonScale), int(29 * buttonScale),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

void Deform::setValue(int v)
{
    preset = magnifierPreset(v);
    LastMagnifierValue = int(std::trunc(preset));
}
