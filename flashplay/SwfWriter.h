#ifndef SWFWRITER_H
#define SWFWRITER_H

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QVector>

// One edge of a contour, in twips, absolute: a straight line to `to`, or a quadratic
// curve through `control` to `to`.
struct SwfEdge
{
    bool curved = false;
    QPoint control;
    QPoint to;
};

struct SwfContour
{
    QPoint start;
    QVector<SwfEdge> edges;
};

// A shape filled with one solid colour; its contours together make the filled area.
struct SwfShape
{
    QColor fill;
    QVector<SwfContour> contours;

    // xMin, yMin, xMax, yMax of every point, control points included.
    void bounds(int &xMin, int &yMin, int &xMax, int &yMax) const;
};

// Writes an uncompressed Flash movie: header, then tags in the order they are added.
// Only what still pictures need: a background, solid shapes, placing and frames.
class SwfWriter
{
public:
    // frameTwips is the stage's size in twips (20 a pixel); frameRate in frames a second.
    SwfWriter(int version, const QSize &frameTwips, double frameRate);

    void setBackgroundColor(const QColor &colour);
    // Defines the shape and returns its character id.
    int defineShape(const SwfShape &shape);
    void placeObject(int characterId, int depth);
    void showFrame();
    // Ends the movie and returns its bytes; the writer is spent afterwards.
    QByteArray finish();

    int frameCount() const { return m_frames; }

private:
    void addTag(int code, const QByteArray &body);

    int m_version;
    QSize m_frame;
    double m_frameRate;
    int m_frames = 0;
    int m_nextId = 1;
    QByteArray m_tags;
};

// Bit-level writer of the format's packed fields, most significant bit first.
class SwfBits
{
public:
    void writeUnsigned(quint32 value, int bits);
    void writeSigned(qint32 value, int bits);
    void align();
    QByteArray bytes();

    // The fewest bits that hold value as a signed (two's complement) field.
    static int signedBits(qint32 value);
    static int unsignedBits(quint32 value);

private:
    QByteArray m_bytes;
    int m_used = 8;   // bits used in the last byte
};

// The packed RECT record: the bit width, then xmin, xmax, ymin, ymax.
void swfWriteRect(SwfBits &bits, int xMin, int xMax, int yMin, int yMax);

#endif
