#ifndef JHGUI_H
#define JHGUI_H

#include "board/PenStyle.h"
#include "tools/jhTool.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// The compass: a handle and two legs hinged below it. The teacher drags it by its body,
// opens either leg by its knob and turns the pencil knob round the needle; the manager
// turns a finished turn into a circle or a sector on the board.
class jhGui : public jhTool
{
public:
    // Parts the hit test reports; 7 (NoPart) is none.
    enum CompassPart : int { FirstLeg = 3, SecondLeg = 4, PencilKnob = 5 };

    // (x0, y0) is where the compass stands; the board size is that of its picture layer.
    jhGui(int x0, int y0, int boardWidth, int boardHeight);
    ~jhGui() override;

    bool mouseInput(QMouseEvent *event, int part) override;
    void paint(QPainter *painter) override;
    int hitTest(int x, int y) override;
    void updateBounds() override;

    // The board's pen: colour, Qt pen style, brush style and width of what it draws.
    void setPenParams(const PenStyle &pen);
    PenStyle penParams() const;
    // Forgets the arc drawn so far; the next one starts at the pencil point.
    void resetDrawing();
    QRect circleRect() const;
    QRect arcRect() const { return arcRectangle; }

    int width() const { return m_layerSize.width(); }
    int height() const { return m_layerSize.height(); }

    int partInUse = NoPart;
    float firstLegAngle = 0;
    float secondLegAngle = 0;
    float arcAngle = 0;
    float startRayAngle = 0;
    int arcStart = 0;
    int arcSpan = 0;
    bool q1 = false;
    bool q2 = false;
    bool q3 = false;
    bool q4 = false;
    bool allQuadrants = false;
    bool reversed = false;
    bool fullCircle = false;
    quint8 quadrantCount = 0;
    QRect handleRect;
    QRect firstLegRect;
    QRect secondLegRect;
    QPoint secondLegTip;
    QPoint firstLegTip;
    float radius = 36.0f;
    std::array<QPoint, 4> firstLegCorners{};
    std::array<QPoint, 4> secondLegCorners{};
    QPoint firstKnob;
    QPoint secondKnob;
    QPoint pencilPoint;
    QPoint centre;
    QPixmap handlePicture;
    QPixmap firstLegPicture;
    QPixmap secondLegPicture;
    QImage compassImage;
    QRect arcRectangle;

private:
    void ensureLayer();
    void moveBy(const QPoint &by);
    void turnFirstLeg(const QPoint &pointer);
    void turnSecondLeg(const QPoint &pointer);
    void trackArc(const QPoint &pointer);
    void trackQuadrants();
    // The legs' turned corners, knobs and tips for their present angles.
    void placeLegs();
    void drawParts();
    void writeRadius(QPainter *painter, double per) const;
    // Where the compass image holds pixels, so a repaint clears and copies only that.
    QRect drawnArea() const;

    QRect m_drawnArea;
    QSize m_layerSize;
};

// The angle in degrees at b between the rays to a and c, by the law of cosines; 0 when a
// ray has no length.
float angleAt(const QPoint &a, const QPoint &b, const QPoint &c);
// A leg's opening made whole: the integer part plus one, except that an exact half keeps
// its integer part.
float compassWholeRadius(float d);
// The compass's arc in Qt's 1/16 degree from the swept angle a and the start ray's angle
// e: start and span.
QPair<int, int> compassArc(float a, float e, bool startAbove, bool reversed);
// The rectangle that covers a drawn sector: centre c, radius r, swept angle a, start-ray
// angle e, whether the arc's start point lies above the centre, and the arc's span.
QRect compassArcRect(const QPoint &c, float r, float a, float e, bool startAbove, int span);

#endif
