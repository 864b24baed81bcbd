/*
 * Builds the square alpha kernel that is blended along a stroke, either a soft disc or a diagonal
 * nib, and the multiplication table that scales alphas and colours without dividing at each pixel.
 * Both builders clear the old square, set m_halfExtent and fill the new one, so cells outside that
 * extent are always zero. Callers may therefore visit only the cells within halfExtent of the
 * centre.
 */
#include "items/BrushStamp.h"

#include <cmath>
#include <cstring>

namespace {

struct MultiplicationTable
{
    quint8 cells[256 * 256];
    MultiplicationTable()
    {
        // Row 255 returns j unchanged and row 0 is all zero, so full alpha gives the exact pen
        // colour and zero alpha leaves a pixel as it was.
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j)
                cells[i * 256 + j] = quint8(((i + 1) * (j + 1) - 1) / 256);
    }
};

} // namespace

const quint8 *BrushStamp::table()
{
    static const MultiplicationTable built;
    return built.cells;
}

// Setting the lowest bit makes the size odd: 100 becomes 101 with centre 50. The kernel starts
// zeroed, which clearKernel relies on.
BrushStamp::BrushStamp(int size)
    : m_size(qMax(size, 1) | 1)
    , m_centre(m_size / 2)
    , m_kernel(new quint8[size_t(m_size) * size_t(m_size)]())
    , m_table(table())
{
}

BrushStamp::~BrushStamp() = default;

quint32 BrushStamp::setColor(quint32 value)
{
    const quint32 previous = quint32(m_colour[0]) | quint32(m_colour[1]) << 8
                             | quint32(m_colour[2]) << 16 | quint32(m_colour[3]) << 24;
    m_colour[0] = quint8(value);
    m_colour[1] = quint8(value >> 8);
    m_colour[2] = quint8(value >> 16);
    // The top byte of value is ignored; the pen colour is always opaque.
    m_colour[3] = 255;
    return previous;
}

// Only the square of the last build can hold anything, so only that is cleared: the
// brush pen rebuilds its kernel at every pixel step.
void BrushStamp::clearKernel()
{
    // This needs the extent of the old kernel, so callers must clear before they change
    // m_halfExtent.
    const int h = m_halfExtent;
    for (int row = m_centre - h; row <= m_centre + h; ++row)
        std::memset(m_kernel.get() + row * m_size + m_centre - h, 0, size_t(2 * h + 1));
}

void BrushStamp::setSoftWidth(float w)
{
    if (!(w >= 1)) // also NaN
        w = 1;
    // For size 101 the limit is 95: radius 47.5 plus both outer falloffs gives an extent of
    // exactly 50, the centre index.
    if (w > m_size - 6)
        w = float(m_size - 6);
    // setBand sets the radius to 0, so a disc of width 1 or more is rebuilt after a nib.
    if (std::fabs(w - 2 * m_radius) < 0.001f)
        return;

    m_band = 0;
    m_radius = w / 2;
    const float r = m_radius;
    if (r >= 3) {
        m_inner = 1, m_middle = 1, m_outer = 1;
    } else if (r >= 2.5f) {
        m_inner = 0.75f, m_middle = 1, m_outer = 1.25f;
    } else if (r >= 2) {
        m_inner = 0.75f, m_middle = 1, m_outer = 1;
    } else if (r >= 1.25f) {
        m_inner = 0.75f, m_middle = 0.75f, m_outer = 1;
    } else {
        m_inner = 0.75f, m_middle = 0.75f, m_outer = 0.75f;
    }

    clearKernel();
    // Only a stamp too small for the narrowest disc could ask for more than its centre.
    m_halfExtent = qMin(int(r + m_middle + m_outer) + 1, m_centre);
    const int h = m_halfExtent;
    for (int i = -h; i <= h; ++i) {
        quint8 *row = m_kernel.get() + (m_centre + i) * m_size + m_centre;
        for (int j = -h; j <= h; ++j)
            row[j] = profile(std::sqrt(float(i * i + j * j)));
    }
}

void BrushStamp::setBand(int w, int value)
{
    if (w <= 1)
        w = 2;
    if (w > m_size)
        w = m_size;
    m_radius = 0;
    clearKernel();
    m_band = w / 2;
    m_halfExtent = m_band;
    const quint8 alpha = quint8(qBound(0, value, 255));
    const int h = m_halfExtent;
    for (int i = -h; i <= h; ++i) {
        quint8 *row = m_kernel.get() + (m_centre + i) * m_size + m_centre;
        for (int j = -h; j <= h; ++j) {
            // For w = 5 the band is 2: row -2 fills columns -2 to 0, row 0 fills 0 to 2, and row 2
            // only column 2.
            if (j - i >= 0 && j - i <= m_band)
                row[j] = alpha;
        }
    }
}

quint8 BrushStamp::profile(float d) const
{
    const float r = m_radius;
    // The ramps meet at 176 and 32, so the edge has no jump. With radius 3, distance 2.5 gives 215
    // and 3.5 gives 104; at width 1 even the centre is only 228.
    if (d <= r - m_inner)
        return 255;
    if (d < r)
        return quint8(176 + int(79.0f * (r - d) / m_inner));
    if (d < r + m_middle)
        return quint8(32 + int(144.0f * (r + m_middle - d) / m_middle));
    if (d < r + m_middle + m_outer)
        return quint8(int(32.0f * (r + m_middle + m_outer - d) / m_outer));
    return 0;
}

quint8 BrushStamp::coverage(float d)
{
    const float distance = std::fabs(d);
    if (!(distance <= 1)) // also NaN
        return 0;
    return quint8(int((1.0f - distance) * 255.0f));
}
