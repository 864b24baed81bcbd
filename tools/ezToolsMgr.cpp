#include "tools/ezToolsMgr.h"

#include "tools/ezTools.h"
#include "tools/jhGui.h"

#include <QMouseEvent>

bool isTeachingToolCode(int code)
{
    switch (code) {
    case 205:
    case 209:
    case 312:
    case 313:
    case 322:
    case 323:
    case 324:
        return true;
    default:
        return false;
    }
}

ezToolsMgr::ezToolsMgr() = default;

ezToolsMgr::~ezToolsMgr() = default;

ezTools *ezToolsMgr::createTool(int code, const ToolCreateContext &context)
{
    m_currentCode = code;
    if (!isTeachingToolCode(code))
        return nullptr;
    delete m_tools.take(code);
    auto *made = new ezTools(context.width, context.height);
    made->setParent(this);
    m_tools.insert(code, made);
    m_activeTool = made;
    return made;
}

jhGui *ezToolsMgr::createCompass(int code, const ToolCreateContext &)
{
    if (code != Compass)
        return m_compass.get();
    m_currentCode = code;
    m_compass = std::make_unique<jhGui>(400, 400);
    return m_compass.get();
}

ezTools *ezToolsMgr::setActiveTool(int code)
{
    ezTools *found = m_tools.value(code);
    if (!found)
        return nullptr;
    m_currentCode = code;
    m_activeTool = found;
    return found;
}

void ezToolsMgr::mouseEvent(QMouseEvent *event)
{
    if (m_currentCode == Compass) {
        if (m_compass)
            m_compass->mouseEvent(event);
        return;
    }
    if (m_activeTool)
        m_activeTool->mouseEvent(event);
}

void ezToolsMgr::setToolValue(int value)
{
    if (!m_activeTool)
        return;
    if (m_currentCode == Spotlight)
        m_activeTool->setValue(value);
    else if (m_currentCode == Magnifier)
        m_activeTool->setValue(2 + value / 2.0);
}

void ezToolsMgr::setToolShade(int value)
{
    if (m_activeTool && m_currentCode == Spotlight)
        m_activeTool->setShade(value);
}

void ezToolsMgr::setRecognizedCircle(int shape, double angle, int left, int top, float centreX,
                                     float centreY, float radius1, float radius2, int pending)
{
    m_circle = Circle{shape, angle, left, top, centreX, centreY, radius1, radius2, pending};
}

void ezToolsMgr::setRecognizedPolygon(int left, int top, int right, int bottom, int count,
                                      const QVector<QPoint> &points, int pending)
{
    m_polygon.frame = QRect(QPoint(left, top), QPoint(right, bottom));
    m_polygon.count = count;
    m_polygon.points = points;
    m_polygon.pending = pending;
}

void ezToolsMgr::emitRecognizedPolygon(QMouseEvent *event)
{
    if (!event || event->type() != QEvent::MouseButtonRelease || !m_polygon.pending)
        return;
    m_polygon.pending = 0;
    emit GraphScript_AddPolygon(m_polygon.frame.topLeft(), m_polygon.frame.bottomRight(),
                                m_polygon.frame.top(), m_polygon.points, m_polygon.count + 1);
}

void ezToolsMgr::emitRecognizedCircle(QMouseEvent *event)
{
    const bool shape = m_circle.shape == 326 || m_circle.shape == 327;
    const bool emitIt = event && event->type() == QEvent::MouseButtonRelease
                        && m_circle.pending && shape;
    m_circle.pending = 0;
    if (emitIt)
        emit GraphScript_AddCircle(QPointF(m_circle.centreX, m_circle.centreY).toPoint(),
                                   m_circle.radius1, m_circle.radius2, m_circle.angle);
}
