/*
 * Darkens the board around a round hole and lets the pointer move or size that hole. Drawing and
 * input share the handle's place: draw works it out from centre and radius, and mouseInput tests
 * presses against the place last drawn. A press on the handle starts sizing, which lasts until the
 * release; other presses and moves shift the hole.
 */
#include "tools/SpotLight.h"

#include "main/ProgramGlobals.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {
const char HandlePicture[] = ":/images/editimage/edit_zoom.png";
}

bool spotlightInside(int x, int y, int screenWidth, int screenHeight)
{
    return x > 0 && x < screenWidth - 1 && y > 0 && y < screenHeight - 1;
}

double spotlightRadius(double d, int screenWidth, int screenHeight)
{
    // On a 1280 by 800 screen the limit is 640: 700 gives 640 and 70.9 gives 70. The inner max
    // keeps the upper bound from falling below 0, which std::clamp doesn't allow.
    const double most = std::max(screenWidth, screenHeight) * 0.5;
    return std::trunc(std::clamp(d, 0.0, std::max(most, 0.0)));
}

QPoint spotlightHandle(const QPoint &c, double r)
{
    // 0.7 is close to the cosine of 45 degrees, so the corner lies near the rim, down and right.
    // For c = (300, 200) and r = 70 it is (349, 249).
    const float f = float(r * 0.7);
    return QPoint(int(std::trunc(c.x() + f)), int(std::trunc(c.y() + f)));
}

SpotLight::SpotLight(int width, int height)
    : ezTools(width, height)
    , m_handle(QString::fromLatin1(HandlePicture))
{
}

void SpotLight::draw(QPainter *painter, QPixmap board)
{
    if (!painter)
        return;
    // The pixmap came by value, so filling it leaves the caller's picture alone; it serves as a
    // dark sheet of the board's size.
    board.fill(QColor(91, 91, 91, shade));
    const QRect hole(int(std::trunc(centre.x() - radius)), int(std::trunc(centre.y() - radius)),
                     int(std::trunc(2 * radius)), int(std::trunc(2 * radius)));
    painter->setClipping(true);
    // The sheet is painted everywhere but in the circle. The clip stays on for the handle, so its
    // part inside the hole isn't painted.
    painter->setClipRegion(QRegion(0, 0, boardWidth, boardHeight)
                               - QRegion(hole, QRegion::Ellipse),
                           Qt::ReplaceClip);
    painter->drawPixmap(0, 0, board);
    const QPoint handle = spotlightHandle(centre, radius);
    handleX = handle.x();
    handleY = handle.y();
    painter->drawPixmap(handleX, handleY,
                        m_handle.scaled(handleSize, handleSize, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation));
}

bool SpotLight::mouseInput(QMouseEvent *event)
{
    if (!event)
        return false;
    const int x = event->pos().x();
    const int y = event->pos().y();
    const bool inside = spotlightInside(x, y, ScreenWidth, ScreenHeight);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Positions on the screen's border change nothing here but still reach the base class.
        if (!inside)
            break;
        if (QRect(handleX, handleY, handleSize, handleSize).contains(x, y))
            resizing = true;
        else
            setPoints(x, y, x, y);
        break;
    case QEvent::MouseMove:
        if (!inside)
            break;
        if (resizing) {
            // The board window covers the screen from (0, 0): the pointer's screen place.
            const QPointF cursor = event->screenPos();
            const double d = QLineF(QPointF(anchor), cursor).length();
            radius = spotlightRadius(d, ScreenWidth, ScreenHeight);
        } else {
            setPoints(x, y, x, y);
        }
        break;
    case QEvent::MouseButtonRelease:
        // Not tied to the position, so a release at the screen's border also ends the sizing.
        resizing = false;
        break;
    default:
        break;
    }
    return ezTools::mouseInput(event);
}
