#ifndef EZTOOLSMGR_H
#define EZTOOLSMGR_H

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <memory>

class QMouseEvent;
class ezTools;
class jhGui;

// What a teaching tool is made with: the board window's size and a text.
struct ToolCreateContext
{
    int width = -1;
    int height = -1;
    QString text;
};

// The teaching-tool manager: makes the board's teaching tools and the compass, hands them
// the pointer while a teaching tool is in use, and passes the shapes the shape recogniser
// found on to the board window. It owns what it makes.
//
// So far only what the board calls is here; the tools are plain overlays until the
// teaching tools come.
class ezToolsMgr : public QObject
{
    Q_OBJECT
public:
    enum : int { Spotlight = 205, Magnifier = 209, Compass = 317 };

    ezToolsMgr();
    ~ezToolsMgr() override;

    // Makes the tool of that code (205 spotlight, 209 magnifier, 312 and 313 cameras, 322
    // to 324 screen curtains) the active one; null for any other code.
    ezTools *createTool(int code, const ToolCreateContext &context);
    // The compass for 317; for another code the compass made before, if any.
    jhGui *createCompass(int code, const ToolCreateContext &context);
    // Makes a tool made before the active one again; null when there is none of that code.
    ezTools *setActiveTool(int code);

    // A board pointer event for the active tool, or the compass while it is current.
    void mouseEvent(QMouseEvent *event);

    void setToolValue(int value);
    void setToolShade(int value);

    // Shapes the shape recogniser found, handed on at the next pointer release.
    void setRecognizedCircle(int shape, double angle, int left, int top, float centreX,
                             float centreY, float radius1, float radius2, int pending);
    void setRecognizedPolygon(int left, int top, int right, int bottom, int count,
                              const QVector<QPoint> &points, int pending);
    void emitRecognizedPolygon(QMouseEvent *event);
    void emitRecognizedCircle(QMouseEvent *event);
    bool polygonPending() const { return m_polygon.pending != 0; }
    bool circlePending() const { return m_circle.pending != 0; }

    int currentToolCode() const { return m_currentCode; }
    ezTools *activeTool() const { return m_activeTool; }
    ezTools *tool(int code) const { return m_tools.value(code); }
    jhGui *compass() const { return m_compass.get(); }

signals:
    void GraphScript_AddPolygon(QPoint topLeft, QPoint bottomRight, int top,
                                QVector<QPoint> points, int count);
    void GraphScript_AddCircle(QPoint centre, float radiusX, float radiusY, double angle);
    void mupdate();
    void CompassesAddCircle(QPoint centre, float radiusX, float radiusY);
    void compassePieCircle(QRect bounds, QRect pie, float startAngle, float spanAngle);
    void delete_compass(bool gone);

private:
    struct Circle
    {
        int shape = 0;
        double angle = 0;
        int left = 0;
        int top = 0;
        float centreX = 0;
        float centreY = 0;
        float radius1 = 0;
        float radius2 = 0;
        int pending = 0;
    };
    struct Polygon
    {
        QRect frame;
        int count = 0;
        QVector<QPoint> points;
        int pending = 0;
    };

    QMap<int, ezTools *> m_tools;
    ezTools *m_activeTool = nullptr;
    std::unique_ptr<jhGui> m_compass;
    int m_currentCode = 0;
    Circle m_circle;
    Polygon m_polygon;
};

// Whether a code names one of the teaching tools the manager makes.
bool isTeachingToolCode(int code);

#endif
