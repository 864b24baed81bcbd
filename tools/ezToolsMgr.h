#ifndef EZTOOLSMGR_H
#define EZTOOLSMGR_H

#include "board/BoardArea.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <memory>
#include <vector>

class QMouseEvent;
class ezTools;
class jhTool;

// The teaching-tool manager: makes the teaching tools by code, hands the owner's pointer
// events to the active one, and passes on as signals what the tools and the shape
// recogniser produce. The owner activates a tool by setting toolCode and currentTool.
//
// The manager keeps every tool it made alive for its own life; making a tool again does
// not drop the one made before, which its owner may still hold.
class ezToolsMgr : public QObject
{
    Q_OBJECT
public:
    enum : int {
        Spotlight = 205,
        Magnifier = 209,
        WholeSnapshot = 312,
        RegionSnapshot = 313,
        Compass = 317,
        OneSidedCurtain = 322,
        FreeCurtain = 323,
        MovableCurtain = 324,
        RecognizedCircle = 326,
        RecognizedEllipse = 327
    };

    ezToolsMgr();
    ~ezToolsMgr() override;

    // Sets toolCode; makes, activates and answers the tool for a teaching-tool code, else
    // answers the current tool unchanged.
    ezTools *createTool(int code, const BoardArea &area);
    // Makes and keeps a teaching tool without changing the tool in use; null for a code
    // that names none.
    ezTools *addTool(int code, const BoardArea &area);
    // Sets toolCode; for 317 makes the compass. Answers the compass.
    jhTool *createCompass(int code, const BoardArea &area);

    // One press, move or release in board coordinates for the active tool.
    void mouseEvent(QMouseEvent *event);
    // The spotlight's radius (205) or the magnifier's preset (209).
    void setToolValue(int value);
    // The spotlight's shade (205).
    void setToolShade(int value);

    // What the shape recogniser found in a stroke of the shape pen; pending when 1.
    void setRecognizedCircle(int shapeCode, double rotation, QPoint point, float centreX,
                             float centreY, float radius1, float radius2, int pending);
    void setRecognizedPolygon(QPoint first, QPoint second, int count, QVector<QPoint> points,
                              int pending);
    // On a release, emit the pending shape.
    void emitRecognizedPolygon(QMouseEvent *event);
    void emitRecognizedCircle(QMouseEvent *event);
    bool polygonPending() const { return m_polygonPending == 1; }
    bool circlePending() const { return m_circlePending == 1; }

    int grabIndex = 0;
    bool pressed = false;
    ezTools *currentTool = nullptr;
    jhTool *compass = nullptr;
    int toolCode = 0;

signals:
    void mupdate();
    void GraphScript_AddPolygon(QPoint first, QPoint second, int count, QVector<QPoint> points,
                                int countPlusOne);
    void GraphScript_AddCircle(QPoint centre, float radius1, float radius2, double rotation);
    void CompassesAddCircle(QPoint centre, float radius1, float radius2);
    void compassePieCircle(QRect arcRect, QRect circleRect, float start, float span);
    void delete_compass(bool shown);
    void add_image(QImage picture, QPoint at);
    void savePicture(QPixmap picture);

private:
    void route(QMouseEvent *event, int x, int y);
    // The compass's release: a full circle or a drawn arc goes out as a signal.
    void releaseCompass(QMouseEvent *event);

    int m_polygonPending = 0;
    int m_circlePending = 0;
    int m_circleShape = 0;
    QPoint m_circlePoint;
    QPoint m_polygonFirst;
    QPoint m_polygonSecond;
    int m_polygonCount = 0;
    int m_polygonSides = 0;
    float m_centreX = 0;
    float m_centreY = 0;
    float m_radius1 = 0;
    float m_radius2 = 0;
    QVector<QPoint> m_polygonPoints;
    double m_rotation = 0;
    std::vector<std::unique_ptr<ezTools>> m_made;
    std::unique_ptr<jhTool> m_compass;
};

// Whether a code names one of the overlay tools createTool makes.
bool isTeachingToolCode(int code);

#endif
