/*
 * Smooths a stroke point by point: push keeps the latest degree + 1 control points, oldest first,
 * and evaluate, meaningful once push has returned true, blends them into a curve point.
 */
#include "items/BSpline.h"

BSpline::BSpline(int degree)
    : m_degree(qMax(degree, 1))
    , m_knots(new float[size_t(2 * m_degree + 2)])
    , m_ring(new BSplinePoint[size_t(m_degree + 1)])
    , m_scratch(new BSplinePoint[size_t(m_degree + 1)])
{
    // Degree 3 gives knots -3 to 4, so t from 0 to 1 lies between the middle two.
    for (int i = 0; i < 2 * m_degree + 2; ++i)
        m_knots[size_t(i)] = float(i - m_degree);
}

BSpline::~BSpline() = default;

bool BSpline::push(float x, float y, float w)
{
    const BSplinePoint p{x, y, w};
    if (m_count == m_degree + 1) {
        for (int i = 0; i < m_degree; ++i)
            m_ring[size_t(i)] = m_ring[size_t(i + 1)];
        m_ring[size_t(m_degree)] = p;
        return true;
    }
    m_ring[size_t(m_count)] = p;
    ++m_count;
    return m_count == m_degree + 1;
}

BSplinePoint BSpline::evaluate(float t) const
{
    BSplinePoint *d = m_scratch.get();
    for (int i = 0; i <= m_degree; ++i)
        d[i] = m_ring[size_t(i)];
    const float *knot = m_knots.get();
    for (int r = 1; r <= m_degree; ++r) {
        // Runs downward because d[i - 1] must still hold the previous round's value.
        for (int i = m_degree; i >= r; --i) {
            const float a = (t - knot[i]) / (knot[i + m_degree - r + 1] - knot[i]);
            const float b = 1 - a;
            d[i].x = b * d[i - 1].x + a * d[i].x;
            d[i].y = b * d[i - 1].y + a * d[i].y;
            d[i].w = b * d[i - 1].w + a * d[i].w;
        }
    }
    return d[m_degree];
}
