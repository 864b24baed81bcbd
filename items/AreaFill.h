#ifndef AREAFILL_H
#define AREAFILL_H

#include "board/ezPaint.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <memory>

class QPixmap;

// The region a flood fill reached: its box and a bit mask over the box, rows top to
// bottom of (width + 7) / 8 bytes, pixel (left + j, top + i) at bit j % 8 (bit 0 the
// lowest) of byte i * rowBytes + j / 8. No mask for a seed off the picture.
struct FloodFillRegion
{
    QRect frame;
    QByteArray mask;
};

// Bytes of one mask row for a box width.
int fillMaskRowBytes(int width);
// Bytes of the mask of a box; -1 for an empty box.
qint64 fillMaskLength(const QRect &frame);
// The 4-connected region of pixels having exactly the seed pixel's value (alpha
// included), within the first width x height pixels of the picture.
FloodFillRegion floodFillRegion(const QImage &picture, int width, int height, const QPoint &seed);

// The paint bucket: at the press it fills the region of the drawing layer that has the
// pressed pixel's colour and keeps it as a bit mask over its box, painted in the item's
// colour.
class AreaFill : public ezPaint
{
public:
    enum : int { TypeCode = 402, Tool = 212 };

    // Fills at (x, y) on the drawing layer, a picture of width x height.
    AreaFill(const PenStyle &style, int width, int height, const QPixmap *layer, int x, int y);
    AreaFill(const PenStyle &style, int width, int height, const QImage &layer, int x, int y);
    AreaFill();
    AreaFill(const AreaFill &other);
    ~AreaFill() override;

    void paint(QPainter *painter, int dx, int dy) override;
    bool creationInput(QEvent *event) override;
    void moveTo(int x, int y) override;
    void setCentre(int x, int y) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    // Empty when nothing was filled.
    const QByteArray &fillMask() const { return m_fillMask; }
    int maskLength() const { return m_fillMask.size(); }
    QPoint seed() const { return m_seed; }
    QSize filledSize() const { return QSize(m_boardWidth, m_boardHeight); }
    // The region in the item's colour, or null until it is first needed.
    const QImage *picture() const { return m_picture.get(); }

private:
    void fill(const QImage &layer);
    void buildPicture();

    QByteArray m_fillMask;
    QPoint m_seed;
    std::unique_ptr<QImage> m_picture;
};

#endif
