/*
 * Turns pieces of a stroke into pixels: each piece is cut to the region where a stamp could still
 * touch the buffer, walked step by step, and the current kernel is blended in at each walked pixel
 * with that pixel's coverage. Mode and pen width decide the kernel held in m_stamp, except in
 * drawVarLine, which resizes it at each step. attach has to come first, since drawing and filling
 * do nothing without a buffer. Stamps widen a dirty rectangle that takeDirty hands out and resets;
 * fill leaves it alone.
 */
#include "items/BrushPenEngine.h"

#include "items/walkBrushLine.h"

#include <climits>
#include <cmath>
#include <cstring>

// The stamp rounds 100 up to 101 cells a side, so that it has a middle cell. Its kernel starts out
// empty, and setWidth(1) gives it a first soft disc because the mode starts at 2.
BrushPenEngine::BrushPenEngine()
    : m_stamp(100)
    , m_curve(3)
{
    m_samples.reserve(MaxSegmentSamples);
    setWidth(1);
}

BrushPenEngine::~BrushPenEngine() = default;

void BrushPenEngine::attach(uchar *pixels, int width, int height)
{
    // A row takes width * 4 bytes and that product is kept in an int, hence the upper limit on
    // width.
    if (!pixels || width <= 0 || height <= 0 || width > INT_MAX / 4) {
        m_pixels = nullptr;
        m_width = m_height = m_rowLength = 0;
        return;
    }
    m_pixels = pixels;
    m_width = width;
    m_height = height;
    m_rowLength = width * 4;
}

void BrushPenEngine::setColor(quint32 value)
{
    m_stamp.setColor(value);
}

void BrushPenEngine::fill(quint32 value)
{
    if (!m_pixels)
        return;
    const uchar bytes[4] = {uchar(value), uchar(value >> 8), uchar(value >> 16), 0};
    for (int x = 0; x < m_width; ++x)
        std::memcpy(m_pixels + x * 4, bytes, 4);
    // Only the first row is written pixel by pixel; the others are copies of it.
    for (int y = 1; y < m_height; ++y)
        std::memcpy(m_pixels + qptrdiff(y) * m_rowLength, m_pixels, size_t(m_rowLength));
}

void BrushPenEngine::setMode(int mode)
{
    m_mode = mode;
    // The kernel's shape depends on the mode, so it is rebuilt from the pen width already set.
    setWidth(m_penWidth);
}

void BrushPenEngine::setWidth(int w)
{
    if (w > 20)
        w = 20;
    // No lower limit is applied here: the stamp itself raises a disc to width 1 and a nib to width
    // 2.
    m_penWidth = w;
    switch (m_mode) {
    case 2:
    case 3:
        m_stamp.setSoftWidth(float(w));
        break;
    case 4:
        m_stamp.setBand(w, 12);
        break;
    case 5:
        m_stamp.setBand(w, 60);
        break;
    default:
        break;
    }
}

void BrushPenEngine::stampAt(int x, int y, int alpha)
{
    if (alpha <= 0 || !m_pixels)
        return;
    alpha = qMin(alpha, 255);
    const int h = m_stamp.halfExtent();
    // A centre outside the buffer still counts while its square overlaps it: with h = 2, x = -2
    // reaches column 0 and x = -3 is dropped. Passing this test also guarantees that the clipped
    // ranges below are not empty.
    if (x < -h || x > m_width - 1 + h || y < -h || y > m_height - 1 + h)
        return;

    const int left = qMax(-h, -x);
    const int right = qMin(h, m_width - 1 - x);
    const int top = qMax(-h, -y);
    const int bottom = qMin(h, m_height - 1 - y);
    m_dirtyLeft = qMin(m_dirtyLeft, x + left);
    m_dirtyRight = qMax(m_dirtyRight, x + right);
    m_dirtyTop = qMin(m_dirtyTop, y + top);
    m_dirtyBottom = qMax(m_dirtyBottom, y + bottom);
    const quint8 *scale = BrushStamp::table() + alpha * 256;
    // Points at the middle cell, centre * size + centre, so that i and j can be negative offsets.
    const quint8 *kernel = m_stamp.kernel() + m_stamp.centre() * (m_stamp.size() + 1);
    for (int i = top; i <= bottom; ++i) {
        const quint8 *kernelRow = kernel + i * m_stamp.size();
        uchar *row = m_pixels + qptrdiff(y + i) * m_rowLength + qptrdiff(x) * 4;
        for (int j = left; j <= right; ++j) {
            const quint8 k = kernelRow[j];
            if (!k)
                continue;
            const quint8 a = scale[k];
            if (a)
                m_stamp.blend(row + j * 4, a);
        }
    }
}

// Pieces reaching beyond any stamp's reach of the buffer are cut to the part that can
// touch it, so that a wild point costs no more than a line across the buffer. Pieces
// within reach are walked exactly as given.
bool BrushPenEngine::clipPiece(float &x0, float &y0, float &x1, float &y1, float &t0, float &t1) const
{
    t0 = 0;
    t1 = 1;
    if (!m_pixels)
        return false;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    if (!(std::sqrt(dx * dx + dy * dy) >= 0.5f))
        return false;

    // The kernel never extends past its centre index, 50 here, so a border of 54 pixels leaves out
    // nothing that could mark the buffer.
    const double reach = m_stamp.centre() + 4;
    const double left = -reach;
    const double top = -reach;
    const double right = m_width - 1 + reach;
    const double bottom = m_height - 1 + reach;
    auto within = [&](double x, double y) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    if (within(x0, y0) && within(x1, y1))
        return true;

    const double ox = x0;
    const double oy = y0;
    const double ddx = double(x1) - ox;
    const double ddy = double(y1) - oy;
    double from = 0;
    double to = 1;
    // Keeps the part of the piece where p * t <= q.
    auto keep = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        // A negative p means the piece enters the region at t, a positive one that it leaves
        // there. Going from x = -154 to 46 with left = -54 gives p = -200 and q = -100, so the
        // kept part starts at t = 0.5.
        if (p < 0) {
            if (t > to)
                return false;
            from = qMax(from, t);
        } else {
            if (t < from)
                return false;
            to = qMin(to, t);
        }
        return true;
    };
    if (!keep(-ddx, ox - left) || !keep(ddx, right - ox) || !keep(-ddy, oy - top)
        || !keep(ddy, bottom - oy))
        return false;
    x0 = float(ox + from * ddx);
    y0 = float(oy + from * ddy);
    x1 = float(ox + to * ddx);
    y1 = float(oy + to * ddy);
    t0 = float(from);
    t1 = float(to);
    return true;
}

void BrushPenEngine::drawLine(float x0, float y0, float x1, float y1)
{
    float t0;
    float t1;
    if (!clipPiece(x0, y0, x1, y1, t0, t1))
        return;
    walkBrushLine(x0, y0, x1, y1, [this](int, int, const BrushWalkPixel *pixels) {
        for (int i = 0; i < 3; ++i)
            stampAt(pixels[i].x, pixels[i].y, pixels[i].coverage);
    });
}

void BrushPenEngine::drawVarLine(float x0, float y0, float c0, float x1, float y1, float c1)
{
    if (!std::isfinite(c0) || !std::isfinite(c1))
        return;
    float t0;
    float t1;
    if (!clipPiece(x0, y0, x1, y1, t0, t1))
        return;
    if (t0 != 0 || t1 != 1) {
        const float span = c1 - c0;
        // Both ends are measured from the old c0, so c1 has to be moved first. With factors 0.2 to
        // 0.6 and the first half cut off, the piece runs from 0.4 to 0.6.
        c1 = c0 + span * t1;
        c0 = c0 + span * t0;
    }

    float c = c0;
    float delta = 0;
    walkBrushLine(x0, y0, x1, y1, [&](int index, int count, const BrushWalkPixel *pixels) {
        // The step count is known only inside the walk, so the increment is worked out at index 1
        // and then reused.
        if (index == 1)
            delta = (c1 - c0) / float(count);
        c += delta;
        // This must precede stampAt, which reads the kernel. A factor of 0.5 with pen width 10
        // gives a disc of width 5 and table row 100, so full coverage becomes alpha 100.
        m_stamp.setSoftWidth(float(m_penWidth) * c);
        // Callers keep c within 0 to 1; anything else must still index the table.
        const float opacity = 200.0f * c;
        const int row = !(opacity > 0) ? 0 : opacity >= 255 ? 255 : int(opacity);
        const quint8 *scale = BrushStamp::table() + row * 256;
        for (int i = 0; i < 3; ++i)
            stampAt(pixels[i].x, pixels[i].y, scale[pixels[i].coverage]);
    });
}

QRect BrushPenEngine::takeDirty()
{
    QRect dirty;
    if (m_dirtyLeft <= m_dirtyRight && m_dirtyTop <= m_dirtyBottom)
        dirty = QRect(QPoint(m_dirtyLeft, m_dirtyTop), QPoint(m_dirtyRight, m_dirtyBottom));
    // These reversed limits mean "nothing touched": the next stamp replaces all four, and until
    // then the test above yields a null rectangle.
    m_dirtyLeft = m_dirtyTop = INT_MAX;
    m_dirtyRight = m_dirtyBottom = INT_MIN;
    return dirty;
}
