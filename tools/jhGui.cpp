// The compass: its parts, the pointer and the hit test.
#include "tools/jhGui.h"

#include <QBitmap>
#include <QLineF>
#include <QMouseEvent>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {
// The pictures are drawn on white, which is not part of the compass.
QPixmap jhGuiMaskedPicture(const char *name)
{
    QPixmap picture(QString::fromLatin1(name));
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(Qt::white, Qt::MaskInColor));
    return picture;
}

// The last call on a QTransform applies first to a point, so the pivot is brought to the origin,
// the turn is made there and the pivot is put back. Angle 0 leaves the identity. drawParts turns
// its painter by the same three steps, so the mapped corners lie where the pictures are drawn.
QTransform jhGuiTurn(const QPoint &pivot, float angle)
{
    QTransform t;
    if (angle != 0) {
        t.translate(pivot.x(), pivot.y());
        t.rotate(angle);
        t.translate(-pivot.x(), -pivot.y());
    }
    return t;
}

// A 16 by 16 pixel square with both ends included: around x = 100 it takes 92 to 107.
bool jhGuiInSquare(int x, int y, const QPoint &around)
{
    return x >= around.x() - 8 && x <= around.x() + 7 && y >= around.y() - 8
           && y <= around.y() + 7;
}

float jhGuiDistance(const QPoint &a, const QPoint &b)
{
    return float(QLineF(a, b).length());
}
}

float compassWholeRadius(float d)
{
    const float whole = std::trunc(d);
    // A whole distance grows too: 36.0 gives 37, 36.2 gives 37, and 36.5 stays at 36.
    return d - whole == 0.5f ? whole : whole + 1;
}

// The rectangles and tips hold the closed compass and are never stored turned; the angles are
// applied to them later. The tips start at x0 - 2 and x0 + 34 on one height, 36 pixels apart,
// which is the initial value of radius.
jhGui::jhGui(int x0, int y0, int boardWidth, int boardHeight)
    : handleRect(QPoint(x0 + 10, y0), QPoint(x0 + 26, y0 + 45))
    , firstLegRect(QPoint(x0 - 36, y0 + 30), QPoint(x0 + 52, y0 + 242))
    , secondLegRect(QPoint(x0 - 29, y0 + 30), QPoint(x0 + 59, y0 + 242))
    , secondLegTip(x0 + 34, y0 + 242)
    , firstLegTip(x0 - 2, y0 + 242)
    , handlePicture(jhGuiMaskedPicture(":/images/jhyuangui.png"))
    , firstLegPicture(jhGuiMaskedPicture(":/images/jhyuangui1.png"))
    , secondLegPicture(jhGuiMaskedPicture(":/images/jhyuangui2.png"))
{
    pivot = QPoint(x0 + 19, y0 + 65);
    // The layer is the board's size: made when the compass is first drawn, not with the
    // board at the program's start.
    if (boardWidth > 0 && boardHeight > 0)
        m_layerSize = QSize(boardWidth, boardHeight);
    // The order matters: updateBounds reads the corners that placeLegs computes, and pencilPoint
    // has no place before placeLegs has run.
    placeLegs();
    updateBounds();
    arcStartPoint = pencilPoint;
}

jhGui::~jhGui() = default;

void jhGui::setPenParams(const PenStyle &pen)
{
    penColour = pen.colour;
    penStyle = pen.penStyle;
    brushStyle = pen.fillStyle;
    penWidth = pen.penWidth;
}

PenStyle jhGui::penParams() const
{
    PenStyle pen;
    pen.colour = penColour;
    pen.penStyle = penStyle;
    pen.fillStyle = brushStyle;
    pen.penWidth = penWidth;
    return pen;
}

// The leg angles, the radius and arcRectangle stay as they are. Clearing fullCircle is what lets
// trackArc measure again, since it returns early while that flag is set.
void jhGui::resetDrawing()
{
    arcAngle = 0;
    arcStart = 0;
    arcSpan = 0;
    fullCircle = false;
    allQuadrants = false;
    reversed = false;
    q1 = q2 = q3 = q4 = false;
    quadrantCount = 0;
    arcStartPoint = pencilPoint;
}

// Corner and size are cut to whole pixels separately: centre x = 100 with radius 36.5 gives left
// 63 and width 73.
QRect jhGui::circleRect() const
{
    return QRect(int(std::trunc(centre.x() - radius)), int(std::trunc(centre.y() - radius)),
                 int(std::trunc(2 * radius)), int(std::trunc(2 * radius)));
}

// Derives the turned points afresh from the unturned rectangles, so rounding does not add up over
// many calls. The second leg carries the pencil point, the first leg the needle, which is the
// centre of the circle. Call it after a change to an angle, a rectangle, a tip or the pivot.
void jhGui::placeLegs()
{
    const QTransform second = jhGuiTurn(pivot, secondLegAngle);
    const QRect &s = secondLegRect;
    secondLegCorners = {second.map(s.topLeft()), second.map(s.topRight()),
                        second.map(s.bottomRight()), second.map(s.bottomLeft())};
    secondKnob = second.map(QPoint(s.left() + 79, s.top() + 160));
    pencilPoint = second.map(secondLegTip);
    const QTransform first = jhGuiTurn(pivot, firstLegAngle);
    const QRect &f = firstLegRect;
    firstLegCorners = {first.map(f.topLeft()), first.map(f.topRight()),
                       first.map(f.bottomRight()), first.map(f.bottomLeft())};
    firstKnob = first.map(QPoint(f.left() + 18, f.top() + 160));
    centre = first.map(firstLegTip);
}

// Takes the smallest upright box round the handle and the eight turned corners, so placeLegs must
// have run for the present angles. Unlike the base's version it leaves the pivot alone: here the
// pivot is the hinge of the legs, not the middle of the box.
void jhGui::updateBounds()
{
    int l = handleRect.left();
    int t = handleRect.top();
    int r = handleRect.right();
    int b = handleRect.bottom();
    for (const auto *corners : {&firstLegCorners, &secondLegCorners}) {
        for (const QPoint &p : *corners) {
            l = std::min(l, p.x());
            t = std::min(t, p.y());
            r = std::max(r, p.x());
            b = std::max(b, p.y());
        }
    }
    boundLeft = l;
    boundTop = t;
    boundRight = r;
    boundBottom = b;
    outlineFromBounds();
}

// The knobs are tested before the body because they can lie inside the bounding box, which would
// otherwise claim them. The body is that whole box, blank corners included.
int jhGui::hitTest(int x, int y)
{
    if (jhGuiInSquare(x, y, firstKnob))
        return FirstLeg;
    if (jhGuiInSquare(x, y, secondKnob))
        return SecondLeg;
    // The square's centre is 24 pixels right of the pencil point, so it spans +16 to +31, just
    // where drawParts paints the grey knob.
    if (jhGuiInSquare(x, y, pencilPoint + QPoint(24, 0)))
        return PencilKnob;
    if (outline.containsPoint(QPoint(x, y), Qt::OddEvenFill))
        return Body;
    return NoPart;
}

// Shifts the unturned geometry and lets placeLegs rebuild the turned points from it. The box keeps
// its size in a move, so its sides are shifted instead of being measured again.
void jhGui::moveBy(const QPoint &by)
{
    handleRect.translate(by);
    firstLegRect.translate(by);
    secondLegRect.translate(by);
    firstLegTip += by;
    secondLegTip += by;
    pivot += by;
    boundLeft += by.x();
    boundRight += by.x();
    boundTop += by.y();
    boundBottom += by.y();
    placeLegs();
    outlineFromBounds();
}

// The radius follows the legs as they stand now, not as they were last painted: a circle
// drawn right after a leg moved has the opening the teacher sees.
void jhGui::turnFirstLeg(const QPoint &pointer)
{
    // angleAt gives an unsigned angle of 0 to 180, measured from the ray between the hinge and the
    // closed leg's lower end. The side on which the pointer lies must be settled separately, by
    // its x.
    float a = angleAt(QPoint(firstLegRect.left() + 5, firstLegRect.bottom()), pivot, pointer);
    if (pointer.x() > firstLegRect.left() + 18)
        a = 360 - a;
    // This leg opens clockwise, to the left, from 0 to 84 degrees. A pointer 30 degrees to the
    // right becomes 330 and closes the leg to 0; one 100 degrees to the left is held at 84.
    if (a > 225 && a < 360)
        a = 0;
    else if (a > 84 && a < 225)
        a = 84;
    firstLegAngle = a;
    placeLegs();
    // placeLegs has to come first, as it refreshes both points measured here. The box and outline
    // follow at the next drawParts.
    radius = jhGuiDistance(pencilPoint, centre);
}

void jhGui::turnSecondLeg(const QPoint &pointer)
{
    float a = angleAt(QPoint(secondLegRect.left() + 9, secondLegRect.bottom()), pivot, pointer);
    if (pointer.x() > secondLegRect.left() + 79)
        a = 360 - a;
    // The mirror of the first leg: this one opens to the right, from 360 down to 276, again 84
    // degrees. A pointer 30 degrees to the right gives 330 and is kept, 100 degrees gives 260 and
    // is held at 276, and one to the left closes the leg.
    if (a > 0 && a < 135)
        a = 0;
    else if (a > 135 && a < 276)
        a = 276;
    secondLegAngle = a;
    placeLegs();
    radius = compassWholeRadius(jhGuiDistance(pencilPoint, centre));
}

// The part given at a press is remembered in partInUse, and later moves go by that, so a drag
// continues when the pointer leaves the knob. The result is true just for the release that ends a
// full circle.
bool jhGui::mouseInput(QMouseEvent *event, int part)
{
    if (!event)
        return false;
    const QPoint pos = event->pos();
    bool result = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (part == Body || part == FirstLeg || part == SecondLeg) {
            partInUse = part;
        } else if (part == PencilKnob) {
            partInUse = PencilKnob;
            // The sweep is measured from the point pressed on the knob, not from the pencil point,
            // so it begins at zero without a jump.
            arcStartPoint = pos;
        }
        break;
    case QEvent::MouseMove:
        switch (partInUse) {
        case Body:
            moveBy(pos - lastPos);
            break;
        case FirstLeg:
            turnFirstLeg(pos);
            break;
        case SecondLeg:
            turnSecondLeg(pos);
            break;
        case PencilKnob:
            trackArc(pos);
            break;
        default:
            break;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (partInUse == PencilKnob) {
            // Worked out at the release from the last tracked values. The above-centre test must
            // be the same as in trackArc, or the rectangle would belong to another half of the
            // circle.
            arcRectangle = compassArcRect(centre, radius, arcAngle, startRayAngle,
                                          arcStartPoint.y() < centre.y(), arcSpan);
            result = fullCircle;
        }
        partInUse = NoPart;
        break;
    default:
        return false;
    }
    const QPoint lead(part, 0);
    history.recordStep(event, 5, &lead);
    // Set after the switch, because moveBy needs the position of the previous event.
    lastPos = pos;
    return result;
}
