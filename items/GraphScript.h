#ifndef GRAPHSCRIPT_H
#define GRAPHSCRIPT_H

#include "board/ezPaint.h"
#include "recognition/MyScriptEngine.h"

#include <QImage>
#include <QList>
#include <QPoint>

#include <memory>
#include <vector>

// The pen of the board's shape-recognition mode. The stroke goes to the recognition
// engine at its release; a recognised polygon, polyline, circle or ellipse goes on to
// the teaching-tool manager, which makes it a new item on the same release. The pen's
// own item is never put on the page: it stays the item being drawn until the next press.
class GraphScript : public ezPaint
{
public:
    enum : int { TypeCode = 433, ToolCode = 342 };

    GraphScript(const PenStyle &style, int x, int y);
    ~GraphScript() override;

    void paint(QPainter *painter, int dx, int dy) override;
    void paintReplay(QPainter *painter, QPixmap *target, const QPoint &offset) override;
    bool creationInput(QEvent *event) override;
    bool canReplay() const override { return false; }

    // Creates the engine, both recognisers with their resource and the ink input.
    bool setupEngine();
    // Walks the engine's result for the input into ShapeRecognitionResult.
    void collectShapes(voReference input);
    // The newest segment while drawing, else the recognised shape.
    void drawShape(QPainter *painter);
    void buildPicture();

    const QList<QPoint> &stroke() const { return m_stroke; }
    const QImage *picture() const { return m_picture.get(); }

private:
    void releaseEngine();
    bool recognise();

    QList<QPoint> m_stroke;
    bool m_engineReady = false;
    bool m_moved = false;
    std::vector<float> m_xValues;
    std::vector<float> m_yValues;
    qint32 m_segmentStartX = 0;
    qint32 m_segmentStartY = 0;
    qint32 m_segmentEndX = 0;
    qint32 m_segmentEndY = 0;
    bool m_incremental = false;
    std::unique_ptr<QImage> m_picture;
};

#endif
