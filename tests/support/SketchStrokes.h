#ifndef SKETCHSTROKES_H
#define SKETCHSTROKES_H

#include <QPointF>
#include <QRandomGenerator>
#include <QVector>

#include <cmath>

// Strokes as a hand sketches them: points every few pixels along an outline, from a
// chosen place, either way round, with the hand's wobble (a seeded jitter).
namespace SketchStrokes {

struct Sketch
{
    double start = 0;     // where the pen starts, as a part of the outline (0..1)
    bool reverse = false; // the other way round
    double jitter = 0;    // pixels either way
    quint32 seed = 1;
    double step = 5;      // pixels between points
    double overdraw = 0;  // a closed outline drawn this part further past its start
    double rounding = 0;  // corners cut this part along each side, as a quick hand does
};

// Each corner replaced by two points `part` along its sides; the ends of an open path stay.
inline QVector<QPointF> roundCorners(const QVector<QPointF> &corners, bool closed, double part)
{
    if (part <= 0)
        return corners;
    QVector<QPointF> out;
    const int n = corners.size();
    for (int i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1)) {
            out << corners[i];
            continue;
        }
        const QPointF &c = corners[i];
        out << c + (corners[(i + n - 1) % n] - c) * part << c + (corners[(i + 1) % n] - c) * part;
    }
    return out;
}

inline QVector<QPointF> alongPath(const QVector<QPointF> &corners, bool closed, const Sketch &s)
{
    QVector<QPointF> path = corners;
    if (closed)
        path << corners.first();
    if (s.reverse)
        std::reverse(path.begin(), path.end());
    QVector<double> at{0};
    for (int i = 1; i < path.size(); ++i) {
        const QPointF d = path[i] - path[i - 1];
        at << at.last() + std::hypot(d.x(), d.y());
    }
    const double length = at.last();
    const double from = closed ? s.start * length : 0;
    const double span = closed ? length * (1 + s.overdraw) : length;
    QRandomGenerator random(s.seed);
    QVector<QPointF> out;
    const int n = int(span / s.step);
    for (int k = 0; k <= n; ++k) {
        const double t = closed ? std::fmod(from + span * k / n, length) : span * k / n;
        int i = 1;
        while (i < at.size() - 1 && at[i] < t)
            ++i;
        const double f = (t - at[i - 1]) / std::max(1e-9, at[i] - at[i - 1]);
        const QPointF p = path[i - 1] + (path[i] - path[i - 1]) * f;
        out << p + QPointF((random.generateDouble() * 2 - 1) * s.jitter,
                           (random.generateDouble() * 2 - 1) * s.jitter);
    }
    return out;
}

// An ellipse of radii a (along the turned x axis) and b, turned by `degrees` clockwise on
// the page.
inline QVector<QPointF> ellipse(QPointF centre, double a, double b, double degrees, const Sketch &s)
{
    const double turn = degrees * M_PI / 180;
    QVector<QPointF> corners;
    const int n = 180;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * M_PI * k / n;
        const double x = a * std::cos(t), y = b * std::sin(t);
        corners << centre + QPointF(x * std::cos(turn) - y * std::sin(turn),
                                    x * std::sin(turn) + y * std::cos(turn));
    }
    return alongPath(corners, true, s);
}

inline QVector<QPointF> polygon(const QVector<QPointF> &corners, const Sketch &s)
{
    return alongPath(roundCorners(corners, true, s.rounding), true, s);
}

inline QVector<QPointF> polyline(const QVector<QPointF> &corners, const Sketch &s)
{
    return alongPath(roundCorners(corners, false, s.rounding), false, s);
}

inline QVector<QPointF> regularPolygon(QPointF centre, double r, int sides, const Sketch &s)
{
    QVector<QPointF> corners;
    for (int k = 0; k < sides; ++k) {
        const double t = -M_PI / 2 + 2 * M_PI * k / sides;
        corners << centre + QPointF(r * std::cos(t), r * std::sin(t));
    }
    return polygon(corners, s);
}

}

#endif
