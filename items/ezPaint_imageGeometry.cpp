// Moving, resizing and the geometry records of the picture item.
#include "items/ezPaint_image.h"

#include "items/PageFolderFiles.h"
#include "main/ProgramGlobals.h"

#include <QMouseEvent>

#include <cmath>

namespace {
// A corner may come no closer than this to the opposite edges.
const int MinCornerDistance = 20;
// The test is on the full size, and whole half sizes make that even: a half of 5 gives 10 and is
// refused, a half of 6 gives 12 and is the smallest accepted.
const int MinProportionalSize = 11;
}

// Averages how far the pointer is from the centre, relative to the handle, over both directions.
// With the centre at (100, 100), the handle at (150, 120) and the pointer at (200, 130), rx is 2,
// ry is 1.5 and the result 1.75.
float proportionalFactor(const QPoint &pointer, const QPoint &centre, const QPoint &handle)
{
    // A handle level with the centre would divide by zero below. The 0 returned instead tells
    // edgeResizeEvent() to leave the size alone.
    if (handle.x() == centre.x() || handle.y() == centre.y())
        return 0;
    const float rx = float(std::abs(pointer.x() - centre.x())) / float(std::abs(handle.x() - centre.x()));
    const float ry = float(std::abs(pointer.y() - centre.y())) / float(std::abs(handle.y() - centre.y()));
    return (rx + ry) / 2;
}

bool proportionalSizeAllowed(int halfWidth, int halfHeight, const QSize &screen)
{
    // Widened before doubling, so a very large half size cannot overflow int and slip past the
    // limits.
    const qint64 w = 2 * qint64(halfWidth);
    const qint64 h = 2 * qint64(halfHeight);
    // The upper limit is strict: on a screen 1920 wide a half width of 960 is refused and 959
    // passes.
    return w >= MinProportionalSize && h >= MinProportionalSize && w < screen.width()
           && h < screen.height();
}

// Acts only on the event of type None during a rerun. The picture is read again from fileName and
// the box takes its pixel size, starting from the shifted start point.
bool ezPaint_image::creationInput(QEvent *event)
{
    if (event->type() != QEvent::None || !m_rerunning)
        return false;
    image = readBoundedPicture(fileName);
    m_startPoint -= m_moveOffset;
    m_picturePos = m_startPoint;
    m_topLeft = m_startPoint;
    m_bottomRight = m_topLeft + QPoint(image.width(), image.height());
    recentreWithHalves();
    return true;
}

bool ezPaint_image::dragEvent(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        m_picturePos += event->pos() - m_lastPointer;
    return ezPaint::dragEvent(event);
}

// While a person drags, the picture keeps its size until the release; a replayed step
// shows the new size at once.
void ezPaint_image::followResize(int eventType)
{
    if (eventType == QEvent::MouseButtonRelease
        || (eventType == QEvent::MouseMove && m_rerunning)) {
        // During a corner or edge drag only the box changes; here the drawn position catches up
        // with it, before the picture is rescaled.
        m_picturePos = m_topLeft;
        rescale();
    }
}

// Corner 0 moves the top left and corner 2 the bottom right; another number leaves the box
// unchanged. A move that comes too close to the opposite corner returns early, so neither
// followResize() nor the base class gets to see it.
bool ezPaint_image::cornerResizeEvent(QMouseEvent *event, int corner)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint p = mapToItem(event->pos().x(), event->pos().y());
        if (corner == 2) {
            // With the top left at (100, 100) the pointer must reach at least (121, 121) in item
            // coordinates.
            if (p.y() <= m_topLeft.y() + MinCornerDistance || p.x() <= m_topLeft.x() + MinCornerDistance)
                return false;
            m_bottomRight = p;
        } else if (corner == 0) {
            if (p.y() >= m_bottomRight.y() - MinCornerDistance
                || p.x() >= m_bottomRight.x() - MinCornerDistance)
                return false;
            m_topLeft = p;
        }
        recentreWithHalves();
    }
    followResize(event->type());
    return ezPaint::cornerResizeEvent(event, corner);
}

bool ezPaint_image::edgeResizeEvent(QMouseEvent *event, int edge)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint p = mapToItem(event->pos().x(), event->pos().y());
        const QPoint c = m_rotationCentre;
        const float s = proportionalFactor(p, c, m_lastPointer);
        if (s > 0) {
            // Kept because the limits can only be tested after scaling. A refused move falls back
            // to the size before it, not to the nearest allowed one.
            const float oldWidth = m_halfWidth;
            const float oldHeight = m_halfHeight;
            m_halfWidth *= s;
            m_halfHeight *= s;
            if (!proportionalSizeAllowed(int(m_halfWidth), int(m_halfHeight),
                                         QSize(ScreenWidth, ScreenHeight))) {
                m_halfWidth = oldWidth;
                m_halfHeight = oldHeight;
            }
            // The box takes whole pixels while the halves are floats: 50 scaled by 1.01 is 50.5,
            // and the box reaches 50 to either side of the centre.
            const int a = int(m_halfWidth);
            const int b = int(m_halfHeight);
            m_topLeft = QPoint(c.x() - a, c.y() - b);
            m_bottomRight = QPoint(c.x() + a, c.y() + b);
            recentre();
            updateFrame();
        }
    }
    followResize(event->type());
    return ezPaint::edgeResizeEvent(event, edge);
}

// Offsets are stored as anchor minus corner, so subtracting them from the anchor gives the corners
// back: anchor x 300 and offset 100 put the left side at 200. The caller has to make sure that two
// offsets exist.
void ezPaint_image::boxFromAnchor(int x, int y)
{
    const QPointF a = m_anchorOffsets.at(0);
    const QPointF b = m_anchorOffsets.at(1);
    m_topLeft = QPoint(x - int(a.x()), y - int(a.y()));
    m_bottomRight = QPoint(x - int(b.x()), y - int(b.y()));
    m_picturePos = m_topLeft;
    m_startPoint = m_topLeft;
    rescale();
    recentreWithHalves();
}

void ezPaint_image::scaleFromAnchor(float factor, int x, int y)
{
    if (m_anchorOffsets.size() < 2)
        return;
    // Saved before scaling so that unscaleFromAnchor() restores the exact values instead of
    // dividing. There is room for one step; a second scaling overwrites the first one's offsets.
    m_savedAnchors[0] = m_anchorOffsets.at(0);
    m_savedAnchors[1] = m_anchorOffsets.at(1);
    m_anchorOffsets[0] *= factor;
    m_anchorOffsets[1] *= factor;
    boxFromAnchor(x, y);
}

// Relies on an earlier scaleFromAnchor() having filled m_savedAnchors.
void ezPaint_image::unscaleFromAnchor(int x, int y)
{
    if (m_anchorOffsets.size() < 2)
        return;
    m_anchorOffsets[0] = m_savedAnchors[0];
    m_anchorOffsets[1] = m_savedAnchors[1];
    boxFromAnchor(x, y);
}

void ezPaint_image::moveTo(int x, int y)
{
    // The shift is measured from the drawn position and added to both corners, which keeps the
    // size of the box.
    const QPoint d = QPoint(x, y) - m_picturePos;
    m_startPoint = QPoint(x, y);
    m_topLeft += d;
    m_bottomRight += d;
    m_picturePos = m_topLeft;
    recentreWithHalves();
}

void ezPaint_image::setCentre(int x, int y)
{
    // Fractions of the halves are dropped, so a half width of 50.5 gives a box 100 wide. The
    // centre is set directly and stays exactly at (x, y).
    const int a = int(m_halfWidth);
    const int b = int(m_halfHeight);
    m_topLeft = QPoint(x - a, y - b);
    m_bottomRight = QPoint(x + a, y + b);
    m_picturePos = m_topLeft;
    m_startPoint = m_topLeft;
    m_rotationCentre = QPoint(x, y);
    updateFrame();
}

void ezPaint_image::buildControlPoints()
{
    // restoreGeometry() reads the corners back in this order.
    m_controlPoints = {m_topLeft, m_bottomRight};
}

void ezPaint_image::restoreGeometry(const QVector<ezOpStep> &steps)
{
    if (steps.isEmpty())
        return;
    const int n = steps.size();
    // The y of the first step tells how many steps at the end hold control points. With 7 steps
    // and a y of 2, the corners are steps 5 and 6.
    const int first = n - steps.first().y;
    // Keeps the first step from being read as a corner and makes sure that two corners are there;
    // otherwise the geometry stays as it was.
    if (first < 1 || first + 1 >= n)
        return;
    m_topLeft = QPoint(steps[first].x, steps[first].y);
    m_bottomRight = QPoint(steps[first + 1].x, steps[first + 1].y);
    m_picturePos = m_topLeft;
    rescale();
    recentreWithHalves();
}

// Adds three steps behind those of the base class: position, half sizes, opacity. applyRecord()
// depends on this order and number.
void ezPaint_image::snapshotGeometry()
{
    ezPaint::snapshotGeometry();
    m_history.addStep(m_picturePos.x(), m_picturePos.y(), 0);
    m_history.addStep(int(m_halfWidth), int(m_halfHeight), 0);
    m_history.addStep(opacity, opacity, 0);
}

// Returns the index of the first step not yet used, or 0 if the record is not a placement.
int ezPaint_image::applyRecord()
{
    const ezOpRecord *r = m_history.record(1);
    if (!r || r->kind != ezOpRecord::Placed)
        return 0;
    const int i = ezPaint::applyRecord();
    const QVector<ezOpStep> &s = r->steps;
    // Too few steps for the picture's own values leave these untouched, and the index from the
    // base class is passed on.
    if (i <= 0 || i + 3 > s.size())
        return i;
    m_picturePos = QPoint(s[i].x, s[i].y);
    m_halfWidth = s[i + 1].x;
    m_halfHeight = s[i + 1].y;
    rescale();
    opacity = qBound(0, int(s[i + 2].x), 255);
    return i + 3;
}
