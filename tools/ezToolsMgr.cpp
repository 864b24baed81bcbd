/*
 * Creates the teaching tools and the compass, and hands mouse steps to the one that toolCode
 * selects. For curtains and the compass a press first fixes grabIndex by a hit test, moves reuse
 * it, and the release passes it on before it is cleared. A finished compass drawing goes out as a
 * signal. Recognized shapes take a separate path: they are stored as pending and dealt with on a
 * later mouse release.
 */
#include "tools/ezToolsMgr.h"

#include "tools/Camera_field.h"
#include "tools/Camera_full.h"
#include "tools/Deform.h"
#include "tools/Screen_free.h"
#include "tools/Screen_unila.h"
#include "tools/Screen_volunt.h"
#include "tools/SpotLight.h"
#include "tools/ezTools.h"
#include "tools/jhGui.h"

#include <QMouseEvent>

#include <cmath>

namespace {
// What a press grabbed on the active curtain.
int curtainHit(ezTools *tool, int x, int y)
{
    if (auto *free = qobject_cast<Screen_free *>(tool))
        return free->hitTest(x, y);
    if (auto *oneSided = qobject_cast<Screen_unila *>(tool))
        return oneSided->hitTest(x, y);
    if (auto *movable = qobject_cast<Screen_volunt *>(tool))
        return movable->hitTest(x, y);
    // Reached for a null tool as well, since qobject_cast answers null for null.
    return Screen::InOpening;
}

std::unique_ptr<ezTools> makeTool(int code, int width, int height)
{
    switch (code) {
    case ezToolsMgr::Spotlight:
        return std::make_unique<SpotLight>(width, height);
    case ezToolsMgr::Magnifier:
        return std::make_unique<Deform>(width, height);
    case ezToolsMgr::WholeSnapshot:
        return std::make_unique<Camera_full>(width, height);
    case ezToolsMgr::RegionSnapshot:
        return std::make_unique<Camera_field>(width, height);
    case ezToolsMgr::OneSidedCurtain:
        return std::make_unique<Screen_unila>(width, height);
    case ezToolsMgr::FreeCurtain:
        return std::make_unique<Screen_free>(width, height);
    case ezToolsMgr::MovableCurtain:
        return std::make_unique<Screen_volunt>(width, height);
    default:
        return std::make_unique<ezTools>(width, height);
    }
}
}

// Keep this list in step with makeTool: addTool turns away a code missing here before makeTool
// sees it.
bool isTeachingToolCode(int code)
{
    switch (code) {
    case ezToolsMgr::Spotlight:
    case ezToolsMgr::Magnifier:
    case ezToolsMgr::WholeSnapshot:
    case ezToolsMgr::RegionSnapshot:
    case ezToolsMgr::OneSidedCurtain:
    case ezToolsMgr::FreeCurtain:
    case ezToolsMgr::MovableCurtain:
        return true;
    default:
        return false;
    }
}

ezToolsMgr::ezToolsMgr() = default;

ezToolsMgr::~ezToolsMgr() = default;

// toolCode changes even for a code that is no teaching tool, while currentTool then stays as it
// was.
ezTools *ezToolsMgr::createTool(int code, const BoardArea &area)
{
    toolCode = code;
    if (!isTeachingToolCode(code))
        return currentTool;
    currentTool = addTool(code, area);
    return currentTool;
}

// The new tool is owned by m_made, and the caller gets a plain pointer it must not delete. Neither
// toolCode nor currentTool changes here; createTool sees to that.
ezTools *ezToolsMgr::addTool(int code, const BoardArea &area)
{
    if (!isTeachingToolCode(code))
        return nullptr;
    std::unique_ptr<ezTools> made = makeTool(code, area.width, area.height);
    if (auto *camera = qobject_cast<Camera *>(made.get())) {
        connect(camera, &ezTools::m_update, this, &ezToolsMgr::mupdate);
        connect(camera, &Camera::sigle_Pixmap, this, &ezToolsMgr::add_image);
        connect(camera, &Camera::savePicture, this, &ezToolsMgr::savePicture);
    }
    m_made.push_back(std::move(made));
    return m_made.back().get();
}

jhTool *ezToolsMgr::createCompass(int code, const BoardArea &area)
{
    toolCode = code;
    if (code == Compass) {
        // Asking again destroys the earlier compass, so the plain pointer is renewed at once and
        // pointers handed out before are dead.
        m_compass = std::make_unique<jhGui>(400, 400, area.width, area.height);
        compass = m_compass.get();
    }
    return compass;
}

void ezToolsMgr::route(QMouseEvent *event, int x, int y)
{
    switch (toolCode) {
    case Spotlight:
    case RegionSnapshot:
        if (currentTool)
            currentTool->mouseInput(event);
        break;
    case Magnifier:
        if (auto *magnifier = qobject_cast<Deform *>(currentTool))
            magnifier->dragTo(x, y);
        break;
    case OneSidedCurtain:
    case MovableCurtain:
        if (!currentTool)
            break;
        // A grab of 4 goes to mouseInput; other values are passed on as the handle number, 0
        // included.
        if (grabIndex == 4)
            currentTool->mouseInput(event);
        else
            currentTool->handleInput(event, grabIndex);
        break;
    case FreeCurtain:
        if (currentTool)
            currentTool->handleInput(event, grabIndex);
        break;
    case Compass:
        if (compass)
            compass->mouseInput(event, grabIndex);
        break;
    default:
        break;
    }
}

void ezToolsMgr::mouseEvent(QMouseEvent *event)
{
    if (!event)
        return;
    const int x = event->pos().x();
    const int y = event->pos().y();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed = true;
        switch (toolCode) {
        case Magnifier:
            if (auto *magnifier = qobject_cast<Deform *>(currentTool)) {
                magnifier->startDrag(x, y);
                magnifier->pressAt(x, y);
            }
            // The magnifier's press is complete here; going through route would also call dragTo.
            return;
        case OneSidedCurtain:
        case MovableCurtain:
        case FreeCurtain:
            // Set before route, so that the press itself already carries the right grab.
            grabIndex = curtainHit(currentTool, x, y);
            break;
        case Compass:
            if (compass)
                grabIndex = compass->hitTest(x, y);
            break;
        default:
            break;
        }
        if (toolCode != Magnifier)
            route(event, x, y);
        return;
    case QEvent::MouseMove:
        // Moves are passed on without a look at pressed, so one that follows a release arrives
        // with grabIndex 0.
        route(event, x, y);
        return;
    case QEvent::MouseButtonRelease:
        pressed = false;
        if (toolCode == Compass)
            releaseCompass(event);
        else
            route(event, x, y);
        // Cleared last, because route and releaseCompass still read it.
        grabIndex = 0;
        return;
    default:
        return;
    }
}

void ezToolsMgr::releaseCompass(QMouseEvent *event)
{
    auto *gui = dynamic_cast<jhGui *>(compass);
    if (gui) {
        // True sends a circle with the radius given twice; otherwise a positive arcSpan is sent as
        // a pie. resetDrawing follows the emit because the arguments are read from gui.
        if (gui->mouseInput(event, grabIndex)) {
            emit CompassesAddCircle(gui->centre, gui->radius, gui->radius);
            gui->resetDrawing();
        } else if (gui->arcSpan > 0) {
            emit compassePieCircle(gui->arcRect(), gui->circleRect(), float(gui->arcStart),
                                   float(gui->arcSpan));
            gui->resetDrawing();
        }
    } else if (compass) {
        compass->mouseInput(event, grabIndex);
    }
    // Comes after the last use of the compass, so a slot that destroys it leaves nothing here to
    // read it.
    if (grabIndex == 6)
        emit delete_compass(false);
}

// The value is the radius of the spotlight or goes to the magnifier's setValue; with another code,
// or a currentTool of another type, it is dropped.
void ezToolsMgr::setToolValue(int value)
{
    if (toolCode == Spotlight) {
        if (auto *spot = qobject_cast<SpotLight *>(currentTool))
            spot->radius = value;
    } else if (toolCode == Magnifier) {
        if (auto *magnifier = qobject_cast<Deform *>(currentTool))
            magnifier->setValue(value);
    }
}

void ezToolsMgr::setToolShade(int value)
{
    if (toolCode != Spotlight)
        return;
    if (auto *spot = qobject_cast<SpotLight *>(currentTool))
        spot->shade = value;
}

// Only stores the shape. A pending value of 1 arms emitRecognizedCircle, and a second call before
// the release replaces the first shape.
void ezToolsMgr::setRecognizedCircle(int shapeCode, double rotation, QPoint point,
                                     float centreX, float centreY, float radius1, float radius2,
                                     int pending)
{
    m_circleShape = shapeCode;
    m_rotation = rotation;
    m_circlePoint = point;
    m_centreX = centreX;
    m_centreY = centreY;
    m_radius1 = radius1;
    m_radius2 = radius2;
    m_circlePending = pending;
}

void ezToolsMgr::setRecognizedPolygon(QPoint first, QPoint second, int count,
                                      QVector<QPoint> points, int pending)
{
    m_polygonFirst = first;
    m_polygonSecond = second;
    m_polygonCount = count;
    m_polygonSides = count;
    m_polygonPoints = std::move(points);
    m_polygonPending = pending;
}

void ezToolsMgr::emitRecognizedPolygon(QMouseEvent *event)
{
    if (!event || event->type() != QEvent::MouseButtonRelease || m_polygonPending != 1)
        return;
    // The last argument is one more than the count: a count of 4 sends 4 and 5.
    emit GraphScript_AddPolygon(m_polygonFirst, m_polygonSecond, m_polygonCount,
                                m_polygonPoints, m_polygonSides + 1);
    m_polygonPending = 0;
}

void ezToolsMgr::emitRecognizedCircle(QMouseEvent *event)
{
    if (!event || event->type() != QEvent::MouseButtonRelease || m_circlePending != 1)
        return;
    // Another shape code emits nothing, yet its pending flag is still cleared below.
    if (m_circleShape == RecognizedCircle || m_circleShape == RecognizedEllipse) {
        // The centre is cut toward zero, 12.9 to 12 and -0.5 to 0, while the radii keep their
        // fractions.
        emit GraphScript_AddCircle(
            QPoint(int(std::trunc(m_centreX)), int(std::trunc(m_centreY))), m_radius1,
            m_radius2, m_rotation);
    }
    m_circlePending = 0;
}
