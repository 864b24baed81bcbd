/*
 * Holds the state the overlays share and passes their pointer steps to the history under kind 4 or
 * 7; the base draw paints nothing.
 */
#include "tools/ezTools.h"

#include <QMouseEvent>

ezTools::ezTools(int width, int height)
    : centre(width / 2, height / 2)
    , anchor(width / 2, height / 2)
    , boardHeight(height)
    , boardWidth(width)
{
}

ezTools::~ezTools() = default;

void ezTools::draw(QPainter *, QPixmap)
{
}

bool ezTools::record(QMouseEvent *event, int kind, const QPoint *lead)
{
    return history.recordStep(event, kind, lead);
}

bool ezTools::mouseInput(QMouseEvent *event)
{
    return record(event, 4, nullptr);
}

bool ezTools::buttonInput(QMouseEvent *event, int button)
{
    // The button number is stored as the x of the first point: button 2 pressed at (30, 40)
    // records (2, 0), then (30, 40). Moves add no lead.
    const QPoint lead(button, 0);
    return record(event, 4, &lead);
}

bool ezTools::handleInput(QMouseEvent *event, int handle)
{
    const QPoint lead(handle, 0);
    return record(event, 7, &lead);
}

void ezTools::reset()
{
    zoom = 2.0;
    pressPos = QPoint();
    currentPos = QPoint();
    dragWidth = 0;
    dragHeight = 0;
    frame = ezToolSides();
    grabOffsets = ezToolSides();
    visible = false;
    moving = false;
    buttonPressed = false;
}

void ezTools::setPoints(int x1, int y1, int x2, int y2)
{
    centre = QPoint(x1, y1);
    anchor = QPoint(x2, y2);
}
