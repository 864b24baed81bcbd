#ifndef EZPAINTLINE_H
#define EZPAINTLINE_H

#include "board/ezPaint.h"

#include <QPointF>
#include <QString>

// A straight line from its press point to where the drag ended. Its mode may add arrow
// heads at either end or turn it into a measuring line labelled with its length.
class ezPaintLine : public ezPaint
{
public:
    enum : int { TypeCode = 406 };
    enum : int { PlainLine = 0, StartHead = 1, EndHead = 16, MeasuringLine = 4096 };

    // The empty line a stored record is read into; also the program-wide default line.
    explicit ezPaintLine(int x = 0, int y = 0, int mode = PlainLine);
    // A line pressed at (x, y).
    ezPaintLine(const PenStyle &pen, int x, int y, int mode);
    ezPaintLine(const ezPaintLine &other);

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

    // Box, rotation centre and frame from the end points, with room for the pen, the
    // arrow heads and the measuring label.
    void updateBounds();

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    QPointF lineStart() const { return QPointF(m_x1, m_y1); }
    QPointF lineEnd() const { return QPointF(m_x2, m_y2); }
    QPoint startOffset() const { return m_startOffset; }
    QPoint endOffset() const { return m_endOffset; }

private:
    friend void resetDefaultLineItem();

    void refreshOffsets();
    void moveEnds(float dx, float dy);
    void paintHeads(QPainter *painter);
    void paintMeasure(QPainter *painter);

    int m_mode = PlainLine;
    float m_x1 = 0;
    float m_y1 = 0;
    float m_x2 = 0;
    float m_y2 = 0;
    float m_anchorX = 0;
    float m_anchorY = 0;
    QPoint m_startOffset;
    QPoint m_endOffset;
};

// The line whose mode every line drawn with the line tools takes.
extern ezPaintLine DefaultLineItem;
// Back to a plain line, for test fixtures.
void resetDefaultLineItem();

// Side of an arrow head: 3 up to 20 px of line, 6 up to 60 px, 9 beyond.
float lineHeadSize(float x1, float y1, float x2, float y2);

// An arrow head with its tip at tip, opening toward other: the base centre lies half
// toward other from the tip, the two base corners half on either side of it.
struct ArrowHead
{
    QPointF base;
    QPointF cornerA;
    QPointF cornerB;
};
ArrowHead arrowHead(const QPointF &tip, const QPointF &other, float half);

// A measuring line's label: its length in whole centimetres at 5.32 px to the
// centimetre, followed by "CM".
QString measureLabel(float x1, float y1, float x2, float y2);
// Baseline point of that label, kept clear of the left and right screen edges and the top.
QPoint measureLabelPoint(float x1, float y1, float x2, float y2, int penWidth, int screenWidth);

#endif
