#ifndef EZPOLYGON_H
#define EZPOLYGON_H

#include "board/ezPaint.h"

#include <QPointF>
#include <QVector>

// A straight-sided figure of up to twelve vertices. The free polygon is placed click by
// click; the fixed figures derive from it and only build their vertices differently.
class ezPolygon : public ezPaint
{
public:
    enum : int { TypeCode = 417, MaxVertices = 12, FreeVertices = 11 };

    // The closed, empty figure a stored record is read into.
    explicit ezPolygon(int x = 0, int y = 0);
    // An open free polygon pressed at (x, y).
    ezPolygon(const PenStyle &pen, int x, int y);
    ezPolygon(const ezPolygon &other);

    void paint(QPainter *painter, int dx, int dy) override;
    bool creationInput(QEvent *event) override;
    bool dragEvent(QMouseEvent *event) override;
    bool cornerResizeEvent(QMouseEvent *event, int corner) override;
    void scaleFromAnchor(float factor, int x, int y) override;
    bool edgeResizeEvent(QMouseEvent *event, int edge) override;
    void moveTo(int x, int y) override;
    void setCentre(int x, int y) override;
    void setAnchor(int x, int y) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;
    void buildControlPoints() override;
    void restoreGeometry(const QVector<ezOpStep> &steps) override;
    void snapshotGeometry() override;
    int applyRecord() override;

    // A recognised sketched polygon: its box, the points of its outline (topside of them)
    // and its vertex count, recorded as placed. The caller closes it afterwards.
    void setShape(const QPoint &topleft, const QPoint &bottomright, int topside,
                  const QVector<QPoint> &polygon, int side);
    // Box and centre from the vertices, with room for the pen.
    void updateBounds();

    bool isClosed() const { return m_closed; }
    void setClosed(bool closed) { m_closed = closed; }
    int vertexCount() const { return m_vertexCount; }
    int placedCount() const { return m_placedCount; }
    QPointF vertex(int i) const;
    QPointF centreOffset(int i) const;
    QVector<QPointF> vertices() const;

    // The replay's "first press of a figure still to come" flag of the free polygon.
    static void resetReplayFlag();

protected:
    using VertexRule = QVector<QPointF> (*)(const QPointF &press, const QPoint &pointer);
    // Whether a release finishes a figure built click by click; it may settle the
    // figure's vertices first.
    using CloseRule = bool (*)(ezPolygon &figure);
    // Where a drag-built figure's press point is kept: its first vertex, or the item's
    // start point for figures that have no vertex there.
    enum class DragOrigin { FirstVertex, StartPoint };

    // Type code, vertex count and whether the figure starts closed.
    void becomeFigure(int typeCode, int vertexCount, bool closed);
    bool dragBuiltInput(QEvent *event, VertexRule rule, DragOrigin origin);
    // Click-by-click building; replayFlag is the class's replay flag, resetCount the
    // vertex count a replayed figure starts over with. With takeBack, the pointer back
    // over the vertex placed last takes that vertex up again.
    bool clickBuiltInput(QEvent *event, bool &replayFlag, int resetCount, bool takeBack,
                         CloseRule closes);
    bool clickPress(const QPoint &pos, bool &replayFlag, int resetCount);
    bool clickDoubleClick(const QPoint &pos, bool &replayFlag, int resetCount);
    bool moveBackByOffset(bool movesStart);
    void resetSlots(const QPointF &p, int placedCount, int vertexCount);
    void close();
    void refreshOffsets();
    bool nearFirstVertex(int i) const;
    void paintOutline(QPainter *painter);
    void finishPaint(QPainter *painter);

    bool m_closed = true;
    int m_vertexCount = FreeVertices;
    int m_placedCount = 0;
    float m_anchorX = 0;
    float m_anchorY = 0;
    QPointF m_vertices[MaxVertices];
    QPointF m_offsets[MaxVertices];

private:
    static bool s_replayingFigure;
};

#endif
