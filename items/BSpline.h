#ifndef BSPLINE_H
#define BSPLINE_H

#include <QtGlobal>

#include <memory>

// A control point of the pen's smoothing curve; w carries the brush pen's speed value.
struct BSplinePoint
{
    float x = 0;
    float y = 0;
    float w = 0;
};

// One segment of a uniform B-spline over the last degree + 1 control points pushed, so a
// stroke is smoothed while it is drawn, one input point at a time.
class BSpline
{
public:
    explicit BSpline(int degree);
    ~BSpline();

    // Appends a control point, dropping the oldest when the ring is full. True when the
    // ring is full afterwards (false for the push that has only just not filled it).
    bool push(float x, float y, float w);
    bool push(int x, int y, int w) { return push(float(x), float(y), float(w)); }
    void clear() { m_count = 0; }
    // The point at t (0 to 1) of the segment the ring holds, by de Boor's algorithm.
    BSplinePoint evaluate(float t) const;

    int degree() const { return m_degree; }
    int count() const { return m_count; }
    float knot(int i) const { return m_knots[size_t(i)]; }
    const BSplinePoint &controlPoint(int i) const { return m_ring[size_t(i)]; }

private:
    Q_DISABLE_COPY(BSpline)

    qint32 m_degree;
    std::unique_ptr<float[]> m_knots;
    qint32 m_count = 0;
    std::unique_ptr<BSplinePoint[]> m_ring;
    std::unique_ptr<BSplinePoint[]> m_scratch;
};

#endif
