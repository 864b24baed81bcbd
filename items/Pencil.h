#ifndef PENCIL_H
#define PENCIL_H

#include "items/BrushPenEngine.h"
#include "items/PointCarrier.h"
#include "items/StrokePicture.h"

#include <QImage>
#include <QVector>

#include <memory>

// The freehand pen stroke. While it is drawn its points go through the brush-pen engine
// straight into the drawing surface's ink image; at the release the stroke's box, with a
// margin, is cut out of that image, and from then on the item is that picture. The input
// points stay beside it: they move with the item and are stored with it.
class Pencil : public PointCarrier
{
public:
    enum : int {
        TypeCode = 400,
        BrushPenTool = 210,   // width and opacity follow the pen's speed
        PenTool = 211,        // constant width
        // Record formats above this one carry the tool code and the picture.
        PictureRecordFormat = 770
    };

    // A stroke pressed at (x, y) with a drawing tool, rendered into the board's ink image.
    Pencil(const PenStyle &style, int x, int y, int tool);
    // The same into the given ink image (a 32-bit ARGB picture; any other draws nothing).
    Pencil(const PenStyle &style, int x, int y, int tool, QImage *target);
    // An empty stroke a record is read into.
    Pencil();
    Pencil(const Pencil &other);
    ~Pencil() override;

    void paint(QPainter *painter, int dx, int dy) override;
    bool creationInput(QEvent *event) override;
    bool canReplay() const override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    const QVector<QPoint> &points() const { return m_points; }
    int pointCount() const { return m_pointCount; }
    int toolCode() const { return m_tool; }
    QImage strokePicture() const { return m_picture.image(); }
    // What paint draws at topLeft for a stroke neither turned nor linked; it never
    // changes, so other threads may draw it.
    QImage paintedPicture() const { return m_picture.painted(); }
    const BrushPenEngine &engine() const { return pen(); }
    // The ink image rectangle the stroke changed since the last call.
    QRect takeInkDirty() { return pen().takeDirty(); }
    QImage *target() const { return m_target; }

protected:
    void shiftPoints(const QPoint &d) override;

private:
    // The engine follows the ink image should the surface have given it new pixels.
    void attachTarget();
    void finishStroke();
    // The engine is made when first needed: a stroke read from a page never draws, and
    // a page holds thousands of them.
    BrushPenEngine &pen() const;

    QImage *m_target = nullptr;
    uchar *m_targetBits = nullptr;
    mutable std::unique_ptr<BrushPenEngine> m_engine;
    QVector<QPoint> m_points;
    qint32 m_pointCount = 0;
    qint32 m_tool = 0;
    StrokePicture m_picture;
};

#endif
