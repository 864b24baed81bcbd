#ifndef BENCHSTROKE_H
#define BENCHSTROKE_H

// What the board benchmarks share: the tiny-size switch and a pen stroke as a page
// holds it, so page and file costs can be measured without the pen's own drawing.
#include "board/ezPaint.h"

#include <QDataStream>
#include <QPainter>
#include <QPolygon>

namespace BenchSupport {

inline bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// A pen stroke as a page holds it: a polyline of 20 points written before the base record.
class BenchStroke : public ezPaint
{
public:
    BenchStroke() : ezPaint(0, 0) { m_typeCode = 400; }
    BenchStroke(const BenchStroke &other) : ezPaint(other), m_points(other.m_points) {}
    BenchStroke(const QPolygon &points, const QColor &colour)
        : ezPaint(points.first().x(), points.first().y())
        , m_points(points)
    {
        m_typeCode = 400;
        m_colour = colour;
        m_penWidth = 2;
        const QRect bounds = points.boundingRect();
        m_topLeft = bounds.topLeft();
        m_bottomRight = bounds.bottomRight();
        recentre();
        updateFrame();
        recordCreation();
    }

    void paint(QPainter *painter, int dx, int dy) override
    {
        painter->save();
        painter->translate(dx, dy);
        painter->setPen(QPen(m_colour, m_penWidth));
        painter->drawPolyline(m_points);
        painter->restore();
    }
    void writeTo(QDataStream &out) const override
    {
        out << m_points;
        ezPaint::writeTo(out);
    }
    void readFrom(QDataStream &in) override
    {
        in >> m_points;
        ezPaint::readFrom(in);
    }

private:
    QPolygon m_points;
};

inline QPolygon strokePoints(quint32 &seed, const QSize &page, int step)
{
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QPolygon points;
    int x = int(next() % quint32(page.width()));
    int y = int(next() % quint32(page.height()));
    for (int i = 0; i < 20; ++i) {
        points << QPoint(qBound(0, x, page.width() - 1), qBound(0, y, page.height() - 1));
        x += int(next() % quint32(2 * step + 1)) - step;
        y += int(next() % quint32(2 * step + 1)) - step;
    }
    return points;
}

}

#endif
