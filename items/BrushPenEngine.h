#ifndef BRUSHPENENGINE_H
#define BRUSHPENENGINE_H

#include "items/BSpline.h"
#include "items/BrushStamp.h"

#include <QRect>
#include <QtGlobal>

#include <climits>
#include <vector>

// A point of the curve segment being rendered: position, speed value and its parameter
// within the segment.
struct BrushSample
{
    float x;
    float y;
    float w;
    float t;
};

// Rasterises a pen stroke straight into a 32-bit buffer (bytes blue, green, red, alpha,
// non-premultiplied; QImage::Format_ARGB32 on a little-endian machine) as chains of
// stamps laid along anti-aliased line walks.
//
// Modes: 2 soft disc of constant width (plain pen), 3 soft disc whose width and opacity
// follow the speed of the pen (brush pen), 4 and 5 flat diagonal nib of alpha 12 and 60.
//
// A stroke's input points are smoothed by a uniform cubic B-spline: each point added
// completes one curve segment, which is refined until its pieces are short or straight
// and drawn at once, so the stroke trails the pen by about two points until endStroke.
class BrushPenEngine
{
public:
    BrushPenEngine();
    ~BrushPenEngine();

    // The buffer stays the caller's; rows are width * 4 bytes. A null buffer or an empty
    // size detaches.
    void attach(uchar *pixels, int width, int height);
    // value is 0x00BBGGRR.
    void setColor(quint32 value);
    // Every pixel becomes the bytes of value (bits 0-7, 8-15, 16-23) with alpha 0.
    void fill(quint32 value);
    void setMode(int mode);
    // Pen width, at most 20; rebuilds the stamp for the mode.
    void setWidth(int w);

    // Lays the stamp centred on pixel (x, y) scaled by alpha (0 to 255), clipped to the buffer.
    void stampAt(int x, int y, int alpha);
    // A piece of constant width; its start pixel is left to the piece before it.
    void drawLine(float x0, float y0, float x1, float y1);
    // A brush-pen piece whose speed factor runs from c0 to c1 (0 to 1): the stamp width is
    // the pen width times c and its opacity 200 / 255 times c.
    void drawVarLine(float x0, float y0, float c0, float x1, float y1, float c1);

    // The stroke: the press point, each move, then the release.
    void beginStroke(int x, int y);
    void addPoint(int x, int y);
    void endStroke();
    // Draws the segment of a full curve ring, refined, from where the last one ended.
    void renderSegment();
    // subdivideBrushSamples on the segment being rendered.
    int subdivide(int a, int b);

    // Most samples one segment may hold.
    enum : int { MaxSegmentSamples = 180 };

    // The buffer rectangle the stamps touched since the last call (null when none), for
    // showing only what a move changed.
    QRect takeDirty();

    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowLength() const { return m_rowLength; }
    uchar *pixels() const { return m_pixels; }
    int mode() const { return m_mode; }
    int penWidth() const { return m_penWidth; }
    const BrushStamp &stamp() const { return m_stamp; }
    BrushStamp &stamp() { return m_stamp; }
    const BSpline &curve() const { return m_curve; }
    const std::vector<BrushSample> &samples() const { return m_samples; }
    bool hasPreviousEnd() const { return m_hasPreviousEnd; }
    BSplinePoint previousEnd() const { return m_previousEnd; }
    int lastX() const { return m_lastX; }
    int lastY() const { return m_lastY; }
    int lastSpeed() const { return m_lastSpeed; }

private:
    Q_DISABLE_COPY(BrushPenEngine)

    bool clipPiece(float &x0, float &y0, float &x1, float &y1, float &t0, float &t1) const;

    qint32 m_width = 0;
    qint32 m_height = 0;
    int m_dirtyLeft = INT_MAX;
    int m_dirtyTop = INT_MAX;
    int m_dirtyRight = INT_MIN;
    int m_dirtyBottom = INT_MIN;
    qint32 m_rowLength = 0;
    uchar *m_pixels = nullptr;
    BrushStamp m_stamp;
    BSpline m_curve;
    std::vector<BrushSample> m_samples;
    bool m_hasPreviousEnd = false;
    BSplinePoint m_previousEnd;
    qint32 m_mode = 2;
    qint32 m_penWidth = 0;
    qint32 m_lastX = 0;
    qint32 m_lastY = 0;
    qint32 m_lastSpeed = 0;
};

// The brush pen's speed value for a move of d pixels at pen width w: 511 for a slow pen
// down to 120 for a fast one.
int brushSpeedValue(int width, float d);
// The speed factor a sample's speed value gives its piece: 2v - v * v with v = w / 511.
float brushSpeedFactor(float w);
// Refines the samples between places a and b (a before b) of a segment of the curve:
// a piece is halved at the curve's middle parameter until it is under 7.5 pixels
// (|dx| + |dy|) or its halves bend by less than about 2 degrees, and the list never
// grows past BrushPenEngine::MaxSegmentSamples. The number of samples inserted.
int subdivideBrushSamples(std::vector<BrushSample> &samples, const BSpline &curve, int a, int b);

#endif
