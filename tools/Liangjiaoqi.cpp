/*
 * Shows a half-disc protractor in a window that itself never turns: the pointer's place sets the
 * angle, and the angle turns both the painted picture and a mask that cuts away the other half of
 * the disc. Two small zones on the picture start a turn and open the menu. Their turned corners
 * follow the angle, and moves with no button held make them into the polygons that the next press
 * is tested against. A press outside the turning zone drags the window.
 */
#include "tools/Liangjiaoqi.h"

#include "main/ProgramGlobals.h"
#include "tools/MeasureGeometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
QPolygonF liangjiaoqiOutline(const std::array<QPoint, 4> &corners)
{
    return QPolygonF(MeasureGeometry::outline(corners));
}
}

Liangjiaoqi::Liangjiaoqi(QWidget *parent)
    : MeasureTool(1, "Liangjiaoqi", parent)
{
    radius = 196;
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::white);
    setPalette(palette);
    setAttribute(Qt::WA_TranslucentBackground);
    picture = QPixmap(QStringLiteral(":/images/liangjiaoqi2.png"));

    angle = 0;
    setPixmapSize(nullptr);
    setWindowOpacity(0.8);
    rotating = false;
    moving = false;

    centre = QPoint(197, 197);
    rotateZone = QRect(QPoint(186, 13), QPoint(206, 30));
    menuZone = QRect(QPoint(186, 105), QPoint(206, 125));
    // setPixmapSize worked out the corners for its own zones; the zones set just above replace
    // those, so the corners are needed again.
    turnZoneCorners();
}

int Liangjiaoqi::diameter() const
{
    return int(2 * radius + 2);
}

// The radius of 196 gives a diameter of 394, a centre of (197, 197) and a fixed window of 395 x
// 394. The action is not read, so null will do.
void Liangjiaoqi::setPixmapSize(QAction *)
{
    radius = 196;
    rotateZone = QRect(QPoint(186, 13), QPoint(206, 30));
    menuZone = QRect(QPoint(186, 115), QPoint(206, 135));
    setCursor(Qt::ArrowCursor);
    centre = QPoint(int(radius + 1), int(radius + 1));
    rotateCorners = MeasureGeometry::turnedCorners(rotateZone, centre, 0);
    menuCorners = MeasureGeometry::turnedCorners(menuZone, centre, 0);
    setTransform(angle);
}

void Liangjiaoqi::reset_degress()
{
    angle = 0;
    setPixmapSize(nullptr);
    setWindowOpacity(0.8);
    setTransform(0);
    update();
}

void Liangjiaoqi::setTransform(double degress)
{
    const QPolygon cut = MeasureGeometry::protractorCut(degress, radius, diameter());
    // An angle outside 0 up to 360 gives an empty cut. The previous polygon then stays, since
    // subtracting an empty one would show the whole disc.
    if (!cut.isEmpty())
        maskPolygon = cut;
    const int d = diameter();
    setMask(QRegion(0, 0, d, d, QRegion::Ellipse) - QRegion(maskPolygon, Qt::OddEvenFill));
    setFixedSize(int(2 * radius + 3), int(2 * radius + 2));
}

void Liangjiaoqi::turnZoneCorners()
{
    rotateCorners = MeasureGeometry::turnedCorners(rotateZone, centre, angle);
    menuCorners = MeasureGeometry::turnedCorners(menuZone, centre, angle);
}

QPoint Liangjiaoqi::turnedCentre(const QRect &zone) const
{
    return MeasureGeometry::turnAbout(centre, angle).map(zone.center());
}

void Liangjiaoqi::treat(QMouseEvent *event)
{
    angle = MeasureGeometry::uprightAngle(centre, event->pos());
    // Reads the new angle, so it must come after the assignment.
    turnZoneCorners();
    setTransform(angle);
}

void Liangjiaoqi::mousePressEvent(QMouseEvent *event)
{
    setEnableContextMenu(false);
    if (event->button() == Qt::LeftButton) {
        pressPos = event->pos();
        // The polygon dates from the last move without a button, which mouse tracking delivers.
        rotating = rotatePolygon.containsPoint(pressPos, Qt::OddEvenFill);
        moving = !rotating;
        if (menuPolygon.containsPoint(pressPos, Qt::OddEvenFill))
            openMenu(event->globalPos());
    }
    QWidget::mousePressEvent(event);
}

void Liangjiaoqi::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void Liangjiaoqi::mouseMoveEvent(QMouseEvent *event)
{
    lastPos = event->pos();
    if (event->buttons() == Qt::LeftButton) {
        if (moving) {
            const QPoint to = event->globalPos() - pressPos;
            const int w = width(), h = height();
            // About a quarter of the window stays on the screen: at a width of 395 the left edge
            // stops at -296, leaving 99 pixels.
            move(std::clamp(to.x(), -(3 * w / 4), ScreenWidth - w / 4),
                 std::clamp(to.y(), -(3 * h / 4), ScreenHeight - h / 4));
        } else if (rotating) {
            treat(event);
            update();
        }
    } else if (event->buttons() == Qt::NoButton) {
        rotatePolygon = liangjiaoqiOutline(rotateCorners);
        menuPolygon = liangjiaoqiOutline(menuCorners);
        if (rotatePolygon.containsPoint(event->pos(), Qt::OddEvenFill)) {
            setToolTip(trText("rotate_polygon"));
            setCursor(Qt::OpenHandCursor);
        } else if (menuPolygon.containsPoint(event->pos(), Qt::OddEvenFill)) {
            setToolTip(trText("mainmenu"));
        } else {
            setCursor(Qt::ArrowCursor);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void Liangjiaoqi::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (angle != 0)
        painter.setTransform(MeasureGeometry::turnAbout(centre, angle));
    // At angle 0 the picture fills the upper half of the window, the half that the mask keeps.
    painter.drawPixmap(QRect(0, 0, int(2 * radius + 4), int(radius + 2)), picture);
}
