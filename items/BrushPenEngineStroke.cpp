// The stroke side of the brush-pen engine: smoothing the input points and rendering each
// completed curve segment.
#include "items/BrushPenEngine.h"

#include <cmath>
#include <cstdlib>

int brushSpeedValue(int width, float d)
{
    // 1.2 taken as a float and widened: that is what puts the floor and the ceiling
    // exactly where strokes have always met them.
    const double s = double(width * 511) / (double(d) * double(1.2f));
    if (!(s > 120))   // also NaN
        return 120;
    if (s >= 511)
        return 511;
    return int(s);
}

float brushSpeedFactor(float w)
{
    const float v = w / 511;
    return 2 * v - v * v;
}

void BrushPenEngine::beginStroke(int x, int y)
{
    m_lastX = x;
    m_lastY = y;
    for (int i = 0; i < 3; ++i)
        m_curve.push(x, y, 0);
    // The brush pen tapers in from nothing; every other pen shows the press at once.
    if (m_mode != 3)
        stampAt(x, y, 255);
}

void BrushPenEngine::addPoint(int x, int y)
{
    if (x == m_lastX && y == m_lastY)
        return;
    if (m_mode == 3) {
        const qint64 dx = qint64(x) - m_lastX;
        const qint64 dy = qint64(y) - m_lastY;
        const float d = std::sqrt(float(dx * dx + dy * dy));
        const int s = brushSpeedValue(m_penWidth, d);
        if (m_curve.push(x, y, s))
            renderSegment();
        m_lastSpeed = s;
    } else if (m_curve.push(x, y, 0)) {
        renderSegment();
    }
    m_lastX = x;
    m_lastY = y;
}

void BrushPenEngine::endStroke()
{
    const int w = m_mode == 3 ? m_lastSpeed : 0;
    for (int i = 0; i < 2; ++i) {
        if (m_curve.push(m_lastX, m_lastY, w))
            renderSegment();
    }
    // The walks left the stamp at whatever width the last speed gave.
    if (m_mode == 3)
        m_stamp.setSoftWidth(float(m_penWidth));
    m_hasPreviousEnd = false;
    m_curve.clear();
}

void BrushPenEngine::renderSegment()
{
    m_samples.clear();
    if (m_hasPreviousEnd) {
        m_samples.push_back({m_previousEnd.x, m_previousEnd.y, m_previousEnd.w, 0});
    } else {
        const BSplinePoint p = m_curve.evaluate(0);
        m_samples.push_back({p.x, p.y, p.w, 0});
        m_hasPreviousEnd = true;
    }
    m_previousEnd = m_curve.evaluate(1);
    m_samples.push_back({m_previousEnd.x, m_previousEnd.y, m_previousEnd.w, 1});
    subdivide(0, 1);

    for (size_t i = 1; i < m_samples.size(); ++i) {
        const BrushSample &p = m_samples[i - 1];
        const BrushSample &q = m_samples[i];
        if (m_mode == 3)
            drawVarLine(p.x, p.y, brushSpeedFactor(p.w), q.x, q.y, brushSpeedFactor(q.w));
        else
            drawLine(p.x, p.y, q.x, q.y);
    }
    m_samples.clear();
}

int BrushPenEngine::subdivide(int a, int b)
{
    return subdivideBrushSamples(m_samples, m_curve, a, b);
}

int subdivideBrushSamples(std::vector<BrushSample> &samples, const BSpline &curve, int a, int b)
{
    const BrushSample p = samples[size_t(a)];
    const BrushSample q = samples[size_t(b)];
    if (std::fabs(p.x - q.x) + std::fabs(p.y - q.y) < 7.5f)
        return 0;
    const float tm = (p.t + q.t) / 2;
    const BSplinePoint m = curve.evaluate(tm);
    const float ux = m.x - p.x;
    const float uy = m.y - p.y;
    const float vx = q.x - m.x;
    const float vy = q.y - m.y;
    const float dot = ux * vx + uy * vy;
    // Straight within about 2 degrees, either way round.
    if (dot * dot * 1.00122 > (ux * ux + uy * uy) * (vx * vx + vy * vy))
        return 0;
    if (samples.size() >= size_t(BrushPenEngine::MaxSegmentSamples))
        return 0;
    samples.insert(samples.begin() + a + 1, BrushSample{m.x, m.y, m.w, tm});
    const int first = subdivideBrushSamples(samples, curve, a, a + 1);
    const int second = subdivideBrushSamples(samples, curve, a + 1 + first, b + 1 + first);
    return 1 + first + second;
}
