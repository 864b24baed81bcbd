// The shape recogniser: a stroke is resampled, cut at its corners (short straws), its
// sides fitted by least squares, and a closed stroke also fitted by a direct
// least-squares ellipse; the reading with the smaller error wins.
#include "recognition/ShapeFit.h"

#include "recognition/MyScriptEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorec {

namespace {
const double Pi = 3.14159265358979323846;

using Mat3 = std::array<std::array<double, 3>, 3>;

double dist(const Pt &a, const Pt &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A single point gives 0. The gap from last point back to first is not counted, even for a closed
// stroke.
double pathLength(const std::vector<Pt> &p)
{
    double length = 0;
    for (size_t i = 1; i < p.size(); ++i)
        length += dist(p[i - 1], p[i]);
    return length;
}

// Reads p[0], so the stroke must hold at least one point; recogniseStroke returns earlier on an
// empty one.
double boxDiagonal(const std::vector<Pt> &p)
{
    double l = p[0].x, r = p[0].x, t = p[0].y, b = p[0].y;
    for (const Pt &q : p) {
        l = std::min(l, q.x);
        r = std::max(r, q.x);
        t = std::min(t, q.y);
        b = std::max(b, q.y);
    }
    return std::hypot(r - l, b - t);
}

bool invert3(const Mat3 &m, Mat3 &out)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // The limit is absolute, which works because fitEllipse scales its points to unit spread
    // before it builds the matrix. On false, out is left as it was.
    if (std::abs(det) < 1e-14)
        return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Taking the indices cyclically gives each cofactor its sign, so no (-1)^(i+j) factor
            // is needed; a and b come from j and c and d from i, which also transposes.
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            out[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    }
    return true;
}

Mat3 multiply(const Mat3 &a, const Mat3 &b)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

// Real roots of x^3 + a x^2 + b x + c.
std::vector<double> cubicRoots(double a, double b, double c)
{
    // Substituting x = t - a/3 removes the square term and leaves t^3 + p t + q. The sign of disc
    // then tells one real root (positive) from three.
    const double p = b - a * a / 3;
    const double q = 2 * a * a * a / 27 - a * b / 3 + c;
    const double disc = q * q / 4 + p * p * p / 27;
    std::vector<double> roots;
    if (disc > 0) {
        const double s = std::sqrt(disc);
        roots.push_back(std::cbrt(-q / 2 + s) + std::cbrt(-q / 2 - s) - a / 3);
    } else if (p == 0) {
        roots.push_back(-a / 3);
    } else {
        // Here p is negative, so the root is real. For x^3 - 6x^2 + 11x - 6, p is -1, q is 0 and
        // phi is pi/2, which gives the roots 3, 2 and 1.
        const double r = std::sqrt(-p / 3);
        // Rounding can push the quotient just past 1 near a double root, and acos would then give
        // NaN.
        const double phi = std::acos(std::clamp(-q / (2 * r * r * r), -1.0, 1.0));
        for (int k = 0; k < 3; ++k)
            roots.push_back(2 * r * std::cos((phi - 2 * Pi * k) / 3) - a / 3);
    }
    // Three Newton steps on the original cubic win back digits lost to cancellation above. A zero
    // slope, as at a multiple root, skips the step rather than dividing by it.
    for (double &x : roots) {
        for (int i = 0; i < 3; ++i) {
            const double f = ((x + a) * x + b) * x + c;
            const double d = (3 * x + 2 * a) * x + b;
            if (d != 0)
                x -= f / d;
        }
    }
    return roots;
}

// A vector in the null space of m - lambda I: the longest cross product of two rows.
std::array<double, 3> nullVector(const Mat3 &m, double lambda)
{
    Mat3 s = m;
    for (int i = 0; i < 3; ++i)
        s[i][i] -= lambda;
    std::array<double, 3> best{0, 0, 0};
    double bestNorm = -1;
    // The cross product of two rows is at right angles to both, so it solves the system when the
    // rank is two. Taking the longest avoids a pair of nearly parallel rows. If all rows are
    // parallel the result is the zero vector, which fails the ellipse test in fitEllipse.
    for (int i = 0; i < 3; ++i) {
        const auto &u = s[i];
        const auto &v = s[(i + 1) % 3];
        const std::array<double, 3> c{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                      u[0] * v[1] - u[1] * v[0]};
        const double n = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        if (n > bestNorm) {
            bestNorm = n;
            best = c;
        }
    }
    return best;
}

// The ellipse of A x^2 + B xy + C y^2 + D x + E y + F = 0; false for any other conic.
bool conicEllipse(const double k[6], Ellipse &e)
{
    double A = k[0], B = k[1], C = k[2], D = k[3], E = k[4], F = k[5];
    const double den = B * B - 4 * A * C;
    // Written as a negation so that a NaN is turned away too; the same holds for the test on f0
    // and smaller.
    if (!(den < 0))
        return false;
    // A conic keeps its shape when all six coefficients change sign. With A + C positive, both
    // eigenvalues of an ellipse are positive and f0 must be negative for real points to exist.
    if (A + C < 0) {
        A = -A, B = -B, C = -C, D = -D, E = -E, F = -F;
    }
    // The centre is where both partial derivatives vanish. Moving the origin there removes the
    // linear terms and leaves f0 as the constant.
    const double x0 = (2 * C * D - B * E) / den;
    const double y0 = (2 * A * E - B * D) / den;
    const double f0 = F + (D * x0 + E * y0) / 2;
    // The eigenvalues of the quadratic part are mid + half and mid - half. For x^2 + 4y^2 - 4 = 0
    // they are 4 and 1 and f0 is -4, so r2 is 1, r1 is 2 and the orientation is pi/2, the
    // direction of the minor axis.
    const double mid = (A + C) / 2;
    const double half = std::hypot((A - C) / 2, B / 2);
    const double larger = mid + half;
    const double smaller = mid - half;
    if (!(f0 < 0) || !(smaller > 0))
        return false;
    e.cx = x0;
    e.cy = y0;
    e.r2 = std::sqrt(-f0 / larger);    // minor, along the orientation
    e.r1 = std::sqrt(-f0 / smaller);   // major, across it
    e.orientation = 0.5 * std::atan2(B, A - C);
    return std::isfinite(e.r1) && std::isfinite(e.r2);
}

struct Line
{
    Pt centre;
    Pt dir;   // unit
};

// Fits the main axis of the points' scatter, which minimises distances at right angles to the
// line, so steep and vertical sides need no special case. Both from and to are included.
Line fitLine(const std::vector<Pt> &p, int from, int to)
{
    const int n = to - from + 1;
    double mx = 0, my = 0;
    for (int i = from; i <= to; ++i) {
        mx += p[size_t(i)].x;
        my += p[size_t(i)].y;
    }
    mx /= n;
    my /= n;
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = from; i <= to; ++i) {
        const double dx = p[size_t(i)].x - mx, dy = p[size_t(i)].y - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    if (sxx == 0 && syy == 0) {
        const Pt &a = p[size_t(from)], &b = p[size_t(to)];
        angle = std::atan2(b.y - a.y, b.x - a.x);
    }
    Line l{{mx, my}, {std::cos(angle), std::sin(angle)}};
    // Point it the way the stroke runs.
    const Pt &a = p[size_t(from)], &b = p[size_t(to)];
    // The axis angle alone does not tell forward from backward. turnDegrees compares directions,
    // so a flipped line would make a straight run look like a turn of nearly 180 degrees.
    if ((b.x - a.x) * l.dir.x + (b.y - a.y) * l.dir.y < 0)
        l.dir = {-l.dir.x, -l.dir.y};
    return l;
}

// Since dir is a unit vector, the cross product is the distance itself. It is measured to the
// endless line, not to the stretch between the side's ends.
double lineDistance(const Line &l, const Pt &p)
{
    return std::abs((p.x - l.centre.x) * l.dir.y - (p.y - l.centre.y) * l.dir.x);
}

Pt project(const Line &l, const Pt &p)
{
    const double t = (p.x - l.centre.x) * l.dir.x + (p.y - l.centre.y) * l.dir.y;
    return {l.centre.x + t * l.dir.x, l.centre.y + t * l.dir.y};
}

// Where two sides meet; the corner point itself when they are near parallel or meet far
// from it.
Pt meet(const Line &a, const Line &b, const Pt &corner, double far)
{
    // For unit directions this is the sine of the angle between them, so 0.1 means about 5.7
    // degrees. Below that the crossing point moves wildly with small errors in the fit.
    const double cross = a.dir.x * b.dir.y - a.dir.y * b.dir.x;
    if (std::abs(cross) < 0.1)
        return corner;
    const double dx = b.centre.x - a.centre.x, dy = b.centre.y - a.centre.y;
    const double t = (dx * b.dir.y - dy * b.dir.x) / cross;
    const Pt at{a.centre.x + t * a.dir.x, a.centre.y + t * a.dir.y};
    return dist(at, corner) > far ? corner : at;
}

double turnDegrees(const Line &a, const Line &b)
{
    // Rounding can carry the dot product of two unit vectors past 1, where acos gives NaN.
    const double dot = std::clamp(a.dir.x * b.dir.x + a.dir.y * b.dir.y, -1.0, 1.0);
    return std::acos(dot) * 180 / Pi;
}

// The stroke's sides: the indices where each starts (corners; an open stroke's first
// side starts at 0), and the fitted lines.
struct Sides
{
    // Kept in ascending order, as sideRange takes the next entry for the end of a side.
    std::vector<int> starts;
    // One line for each start, in the same order, once fitSides has run; changing starts makes
    // these stale.
    std::vector<Line> lines;
    double error = 0;   // mean point distance to its side
};

int wrap(int i, int n)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 with n = 8
    // gives -1, then 7.
    return ((i % n) + n) % n;
}

// The points of side s: from its start to the next start (an open stroke's last side to
// the end), as indices that may run past n for a closed stroke.
void sideRange(const Sides &s, size_t side, int n, bool closed, int &from, int &to)
{
    // Neighbouring sides share their corner point. With n = 60 and starts 10, 30 and 50, a closed
    // stroke has the sides 10 to 30, 30 to 50 and 50 to 70, where 70 wraps to 10.
    from = s.starts[side];
    if (side + 1 < s.starts.size())
        to = s.starts[side + 1];
    else
        to = closed ? s.starts[0] + n : n - 1;
}

void fitSides(const std::vector<Pt> &p, bool closed, Sides &s)
{
    const int n = int(p.size());
    std::vector<Pt> run;
    s.lines.clear();
    double total = 0;
    int counted = 0;
    for (size_t side = 0; side < s.starts.size(); ++side) {
        int from, to;
        sideRange(s, side, n, closed, from, to);
        run.clear();
        for (int i = from; i <= to; ++i)
            run.push_back(p[size_t(wrap(i, n))]);
        // Hand-drawn corners are round: their points belong to neither side.
        const int trim = run.size() >= 6 ? 1 : 0;
        const Line l = fitLine(run, trim, int(run.size()) - 1 - trim);
        s.lines.push_back(l);
        // The error takes in the trimmed end points too, so rounded corners still count against
        // the polygon. A shared corner is counted once for each of its sides.
        for (const Pt &q : run) {
            total += lineDistance(l, q);
            ++counted;
        }
    }
    s.error = counted ? total / counted : 0;
}

// Drops corners that cut off a tiny side and those between sides of one direction.
void simplifySides(const std::vector<Pt> &p, bool closed, const ShapeKnowledge &k, Sides &s)
{
    const int n = int(p.size());
    // The shortest side allowed, in steps between points: 4 for 64 points, and 2 for anything
    // under 48.
    const int tiny = std::max(2, n / 16);
    bool changed = true;
    // Each pass makes at most one change and then starts over, because an erased start shifts the
    // indices and outdates the lines. Every change removes one start, so the loop ends.
    while (changed && !s.starts.empty()) {
        changed = false;
        fitSides(p, closed, s);
        const size_t count = s.starts.size();
        for (size_t side = 0; side < count && !changed; ++side) {
            int from, to;
            sideRange(s, side, n, closed, from, to);
            if (to - from >= tiny)
                continue;
            // An open stroke must keep its start at 0, so a tiny first side swallows the next one
            // by dropping the corner between them.
            if (!closed && side == 0) {
                if (count > 1) {
                    s.starts.erase(s.starts.begin() + 1);
                    changed = true;
                }
            } else if (!closed && side + 1 == count) {
                // Without its start, the tiny last side becomes the tail of the side before it.
                s.starts.pop_back();
                changed = true;
            } else if (closed && count <= 1) {
                break;
            } else {
                // Both ends of the tiny side become one corner in its middle.
                const int middle = wrap((from + to) / 2, n);
                const size_t next = (side + 1) % count;
                s.starts[side] = middle;
                s.starts.erase(s.starts.begin() + long(next));
                // The middle can wrap past the end. With n = 100 and starts 3, 40, 70 and 98, the
                // side from 98 to 103 becomes a corner at 0, leaving 40, 70, 0 to be put in order.
                std::sort(s.starts.begin(), s.starts.end());
                changed = true;
            }
        }
        if (changed)
            continue;
        // Reached only when this pass erased nothing, so lines still match starts. A closed stroke
        // also compares its first side with its last; an open one has nothing before its first
        // side.
        for (size_t side = closed ? 0 : 1; side < count && !changed; ++side) {
            const size_t before = (side + count - 1) % count;
            if (count < 2 || turnDegrees(s.lines[before], s.lines[side]) >= k.mergeDegrees)
                continue;
            s.starts.erase(s.starts.begin() + long(side));
            changed = true;
        }
    }
    fitSides(p, closed, s);
}

// A closed stroke gets one vertex for each side, an open one gets one more. An open stroke needs
// at least one fitted side, since its ends are projected onto the first and last lines.
std::vector<Pt> vertices(const std::vector<Pt> &p, bool closed, const Sides &s, double far)
{
    const size_t count = s.lines.size();
    std::vector<Pt> v;
    if (!closed)
        v.push_back(project(s.lines[0], p.front()));
    for (size_t side = closed ? 0 : 1; side < count; ++side) {
        const size_t before = (side + count - 1) % count;
        // Crossing the fitted lines recovers the sharp corner that the pen rounded off.
        v.push_back(meet(s.lines[before], s.lines[side], p[size_t(s.starts[side])], far));
    }
    if (!closed)
        v.push_back(project(s.lines.back(), p.back()));
    return v;
}

Primitive linePrimitive(const Pt &a, const Pt &b)
{
    Primitive prim;
    prim.type = VO_ShapeLine;
    prim.data[0] = a.x;
    prim.data[1] = a.y;
    prim.data[2] = b.x;
    prim.data[3] = b.y;
    return prim;
}

std::string polygonLabel(size_t sides)
{
    switch (sides) {
    case 3:
        return "triangle";
    case 4:
        return "quadrilateral";
    case 5:
        return "pentagon";
    case 6:
        return "hexagon";
    default:
        return "polygon";
    }
}

// No error gives 1, an error equal to the tolerance 0.5, and twice the tolerance or more 0.
double resemblance(double error, double tolerance)
{
    return tolerance > 0 ? std::clamp(1 - error / (2 * tolerance), 0.0, 1.0) : 0;
}

Candidate polygonCandidate(const std::vector<Pt> &v, bool closed, double error,
                           const ShapeKnowledge &k)
{
    Candidate c;
    c.type = VO_ShapeRecognized;
    c.closed = closed;
    c.resemblance = resemblance(error, k.lineTolerance);
    // An open shape has one side fewer than vertices, so the modulo below takes effect only on the
    // closing side of a closed shape.
    const size_t sides = closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < sides; ++i)
        c.primitives.push_back(linePrimitive(v[i], v[(i + 1) % v.size()]));
    c.label = closed ? polygonLabel(sides) : (sides == 1 ? "line" : "polyline");
    return c;
}

Candidate ellipseCandidate(const Ellipse &e, double error, const ShapeKnowledge &k)
{
    Candidate c;
    c.type = VO_ShapeRecognized;
    c.closed = true;
    c.resemblance = resemblance(error, k.ellipseTolerance);
    // No absolute value is needed, as conicEllipse makes r1 the larger radius. Only the label is
    // decided here; the radii stay unequal until beautify evens them out.
    c.label = e.r1 - e.r2 < k.circleSnap * e.r1 ? "circle" : "ellipse";
    Primitive prim;
    prim.type = VO_ShapeEllipticArc;
    const double data[7] = {e.cx, e.cy, e.r1, e.r2, e.orientation, 0, 2 * Pi};
    std::copy(data, data + 7, prim.data);
    c.primitives.push_back(prim);
    return c;
}

Candidate rejected()
{
    Candidate c;
    c.type = VO_ShapeRejected;
    c.label = "scribble";
    return c;
}

// A closed stroke ends where it comes back nearest its start in its last part, which
// cuts off a pen that went on over the start. False for an open stroke.
bool closeStroke(std::vector<Pt> &p, double gap)
{
    const double length = pathLength(p);
    double run = 0;
    size_t nearest = p.size() - 1;
    double nearestDist = dist(p.front(), p.back());
    for (size_t i = 1; i < p.size(); ++i) {
        run += dist(p[i - 1], p[i]);
        // Points early in the path lie near the start just because the pen has barely left it, so
        // only the last 30 percent can close the stroke.
        if (run < 0.7 * length)
            continue;
        const double d = dist(p.front(), p[i]);
        if (d < nearestDist) {
            nearestDist = d;
            nearest = i;
        }
    }
    // The gap is a fraction of the path length. A stroke of no length fails here too, since 0 >=
    // 0, and counts as open. The points are cut only after this test has passed.
    if (nearestDist >= gap * length)
        return false;
    p.resize(nearest + 1);
    return true;
}

std::vector<Pt> smoothed(const std::vector<Pt> &p, bool closed)
{
    const int n = int(p.size());
    // Results go to a copy so that each average reads unsmoothed neighbours. The weights are 1, 2,
    // 1; an open stroke's ends have one neighbour only and stay put.
    std::vector<Pt> s(p);
    for (int i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1))
            continue;
        const Pt &a = p[size_t(wrap(i - 1, n))], &b = p[size_t(i)], &c = p[size_t(wrap(i + 1, n))];
        s[size_t(i)] = {(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4};
    }
    return s;
}
}

// Splits the conic's coefficients into a quadratic and a linear part, solves for the linear part,
// and finds the quadratic part as an eigenvector of a 3 by 3 matrix. On false, ellipse is left
// unchanged.
bool fitEllipse(const std::vector<Pt> &points, Ellipse &ellipse)
{
    const size_t n = points.size();
    if (n < 6)
        return false;
    double mx = 0, my = 0;
    for (const Pt &p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= double(n);
    my /= double(n);
    double spread = 0;
    for (const Pt &p : points)
        spread += (p.x - mx) * (p.x - mx) + (p.y - my) * (p.y - my);
    // Centring and scaling keep the squared and the constant terms of similar size, so the sums
    // stay well conditioned whatever the units. No spread means that all points coincide.
    const double s = std::sqrt(spread / double(n) / 2);
    if (!(s > 0))
        return false;

    // The scatter matrix in blocks: s1 is quadratic by quadratic, s2 quadratic by linear, s3
    // linear by linear.
    Mat3 s1{}, s2{}, s3{};
    for (const Pt &p : points) {
        const double x = (p.x - mx) / s, y = (p.y - my) / s;
        const double d1[3] = {x * x, x * y, y * y};
        const double d2[3] = {x, y, 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                s1[i][j] += d1[i] * d1[j];
                s2[i][j] += d1[i] * d2[j];
                s3[i][j] += d2[i] * d2[j];
            }
        }
    }
    Mat3 s3inv;
    // Points on one line make s3 singular, and no ellipse can be fitted to them.
    if (!invert3(s3, s3inv))
        return false;
    Mat3 s2t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s2t[i][j] = s2[j][i];
    // t maps quadratic coefficients to the linear ones that fit best with them; it shrinks the
    // problem to m here and supplies D, E and F at the end.
    Mat3 t = multiply(s3inv, s2t);
    for (auto &row : t)
        for (double &v : row)
            v = -v;
    Mat3 m = multiply(s2, t);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] += s1[i][j];
    // Premultiplied by the inverse of the ellipse constraint 4ac - b^2.
    Mat3 c;
    for (int j = 0; j < 3; ++j) {
        c[0][j] = m[2][j] / 2;
        c[1][j] = -m[1][j];
        c[2][j] = m[0][j] / 2;
    }
    const double tr = c[0][0] + c[1][1] + c[2][2];
    const double minors = c[0][0] * c[1][1] - c[0][1] * c[1][0] + c[0][0] * c[2][2]
                          - c[0][2] * c[2][0] + c[1][1] * c[2][2] - c[1][2] * c[2][1];
    const double det = c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1])
                       - c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0])
                       + c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0]);
    // The arguments are the coefficients of the characteristic polynomial, x^3 - tr x^2 + minors x
    // - det, so the roots are the eigenvalues. The first whose vector describes an ellipse is
    // taken.
    for (double lambda : cubicRoots(-tr, minors, -det)) {
        const std::array<double, 3> a1 = nullVector(c, lambda);
        if (!(4 * a1[0] * a1[2] - a1[1] * a1[1] > 0))
            continue;
        double k[6] = {a1[0], a1[1], a1[2], 0, 0, 0};
        for (int i = 0; i < 3; ++i)
            k[3 + i] = t[size_t(i)][0] * a1[0] + t[size_t(i)][1] * a1[1] + t[size_t(i)][2] * a1[2];
        Ellipse e;
        if (!conicEllipse(k, e))
            continue;
        // Undoes the scaling and then the centring. A uniform scale leaves the angle as it is.
        ellipse.cx = mx + e.cx * s;
        ellipse.cy = my + e.cy * s;
        ellipse.r1 = e.r1 * s;
        ellipse.r2 = e.r2 * s;
        ellipse.orientation = e.orientation;
        return true;
    }
    return false;
}

double ellipseDistance(const std::vector<Pt> &points, const Ellipse &e)
{
    if (points.empty())
        return 0;
    // The orientation is that of the minor axis, so a quarter turn more gives the major axis,
    // along which u and r1 are measured.
    const double axis = e.orientation + Pi / 2;
    const double cs = std::cos(axis), sn = std::sin(axis);
    double total = 0;
    for (const Pt &p : points) {
        const double dx = p.x - e.cx, dy = p.y - e.cy;
        const double u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
        const double f = u * u / (e.r1 * e.r1) + v * v / (e.r2 * e.r2) - 1;
        const double g = std::hypot(2 * u / (e.r1 * e.r1), 2 * v / (e.r2 * e.r2));
        // Value over gradient approximates the distance to the curve. For a circle of radius 10
        // and a point 11 from its centre, 0.21 / 0.22 gives about 0.95 where the true distance is
        // 1. At the centre the gradient vanishes, and the nearest point lies one smaller radius
        // away.
        total += g > 1e-12 ? std::abs(f) / g : std::min(e.r1, e.r2);
    }
    return total / double(points.size());
}

std::vector<Pt> resample(const std::vector<Pt> &points, int count)
{
    std::vector<Pt> out;
    if (points.empty())
        return out;
    const double length = pathLength(points);
    // Nothing can be spaced along a path of no length, so callers must be ready for a single
    // point.
    if (length <= 0 || count < 2)
        return {points.front()};
    const double spacing = length / (count - 1);
    out.push_back(points.front());
    double carried = 0;
    Pt previous = points.front();
    for (size_t i = 1; i < points.size(); ++i) {
        Pt next = points[i];
        double d = dist(previous, next);
        // A long segment can yield several points: a length of 10 with count 5 has spacing 2.5 and
        // gives 0, 2.5, 5, 7.5 and 10. The carried distance brings the remainder of one segment
        // into the next.
        while (carried + d >= spacing && d > 0) {
            const double t = (spacing - carried) / d;
            const Pt q{previous.x + t * (next.x - previous.x), previous.y + t * (next.y - previous.y)};
            // Rounding may make the loop reach the end point by itself; the cap keeps that place
            // for the exact last point added below.
            if (int(out.size()) < count - 1)
                out.push_back(q);
            previous = q;
            d = dist(previous, next);
            carried = 0;
        }
        carried += d;
        previous = next;
    }
    out.push_back(points.back());
    return out;
}

std::vector<int> findCorners(const std::vector<Pt> &points, int window, double ratio, bool closed)
{
    const int n = int(points.size());
    std::vector<int> corners;
    if (n < 2 * window + 1)
        return corners;
    const std::vector<Pt> p = smoothed(points, closed);
    // The length of a straw over an unbent stretch of 2 * window steps. A right-angled corner
    // shortens it to about 0.71 of this.
    const double straight = 2 * window * pathLength(points) / (n - 1);
    // Points too near an open stroke's ends to have a full straw keep this value and so do not
    // look like corners when ratio is below 1.
    std::vector<double> straw(size_t(n), straight);
    const int first = closed ? 0 : window;
    const int last = closed ? n - 1 : n - 1 - window;
    for (int i = first; i <= last; ++i)
        straw[size_t(i)] = dist(p[size_t(wrap(i - window, n))], p[size_t(wrap(i + window, n))]);
    const double limit = ratio * straight;
    // Runs below the limit, each giving its shortest straw; a closed stroke's scan starts
    // outside any run so that a run over the start stays whole.
    int start = 0;
    if (closed) {
        while (start < n && straw[size_t(start)] < limit)
            ++start;
        if (start == n)
            return corners;
    }
    int best = -1;
    // The extra step at k = n counts as not below the limit, which closes a run that lasts to the
    // end of the scan.
    for (int k = 0; k <= n; ++k) {
        const int i = wrap(start + k, n);
        const bool below = k < n && straw[size_t(i)] < limit;
        if (below) {
            if (best < 0 || straw[size_t(i)] < straw[size_t(best)])
                best = i;
        } else if (best >= 0) {
            corners.push_back(best);
            best = -1;
        }
    }
    // A closed scan may begin in mid-stroke and find the corners out of order, while the sides
    // need them ascending.
    std::sort(corners.begin(), corners.end());
    return corners;
}

std::vector<Candidate> recogniseStroke(const std::vector<Pt> &stroke, const ShapeKnowledge &k)
{
    std::vector<Candidate> out;
    if (stroke.empty())
        return out;
    const double size = boxDiagonal(stroke);
    // Too small to have a shape: the whole stroke becomes one point at the mean of its points, and
    // no other reading is tried.
    if (size < k.minimumSize) {
        Candidate c;
        c.type = VO_ShapeRecognized;
        c.label = "point";
        c.resemblance = 1;
        Primitive prim;
        prim.type = VO_ShapePoint;
        for (const Pt &q : stroke) {
            prim.data[0] += q.x / double(stroke.size());
            prim.data[1] += q.y / double(stroke.size());
        }
        c.primitives.push_back(prim);
        out.push_back(c);
        return out;
    }

    std::vector<Pt> trimmed = stroke;
    const bool closed = closeStroke(trimmed, k.closeGap);
    std::vector<Pt> p = resample(trimmed, k.resamplePoints);
    // Without this the first point would be there twice, giving a zero step where indices wrap
    // round.
    if (closed && p.size() > 2)
        p.pop_back();   // the end is the start again
    const double far = 0.25 * size;

    Sides sides;
    sides.starts = findCorners(p, k.strawWindow, k.cornerStraw, closed);
    if (!closed)
        sides.starts.insert(sides.starts.begin(), 0);
    const bool polygonShaped = closed ? sides.starts.size() >= 3 : true;
    if (!sides.starts.empty())
        simplifySides(p, closed, k, sides);
    const size_t count = sides.lines.size();
    // Simplifying may have merged sides away, so the count is tested again: two sides cannot
    // enclose anything.
    const bool polygonOk = polygonShaped && count >= (closed ? 3u : 1u)
                           && int(count) <= k.maximumSides;
    // Errors are fractions of the stroke's size, so the tolerances hold at any scale. A reading
    // that is missing gets 1e9 and loses the comparison.
    const double polygonError = polygonOk ? sides.error / size : 1e9;

    Ellipse e;
    // The bound on r1 turns away huge, flat ellipses of which the stroke would cover only a small
    // part.
    const bool ellipseOk = closed && fitEllipse(p, e) && e.r1 < 2 * size && e.r2 > 0;
    const double ellipseError = ellipseOk ? ellipseDistance(p, e) / size : 1e9;

    Candidate polygon;
    if (polygonOk)
        polygon = polygonCandidate(vertices(p, closed, sides, far), closed, polygonError, k);
    // The preference weights the comparison: at 0.5, a polygon error of 0.02 counts as 0.01 and
    // beats an ellipse error of 0.015. The polygon must still meet its own tolerance.
    const bool polygonWins = polygonOk && polygonError <= k.lineTolerance
                             && polygonError * k.polygonPreference < ellipseError;
    if (polygonWins) {
        out.push_back(polygon);
        if (ellipseOk)
            out.push_back(ellipseCandidate(e, ellipseError, k));
    } else if (ellipseOk && ellipseError <= k.ellipseTolerance) {
        out.push_back(ellipseCandidate(e, ellipseError, k));
        if (polygonOk)
            out.push_back(polygon);
    } else if (polygonOk) {
        // A last resort that may lie outside the line tolerance, in which case its resemblance is
        // below 0.5. An open curve that is no good polyline ends here.
        out.push_back(polygon);
    } else {
        out.push_back(rejected());
    }
    return out;
}

void beautify(Candidate &c, const ShapeKnowledge &k)
{
    // Only shapes of one primitive are tidied; levelling a single side of a polygon would pull it
    // away from its neighbours.
    if (c.type != VO_ShapeRecognized || c.primitives.size() != 1)
        return;
    Primitive &prim = c.primitives.front();
    if (prim.type == VO_ShapeEllipticArc) {
        const double r1 = prim.data[2], r2 = prim.data[3];
        if (std::abs(r1 - r2) < k.circleSnap * std::max(r1, r2)) {
            prim.data[2] = prim.data[3] = (r1 + r2) / 2;
            c.label = "circle";
        }
    } else if (prim.type == VO_ShapeLine) {
        const double dx = prim.data[2] - prim.data[0], dy = prim.data[3] - prim.data[1];
        const double degrees = std::abs(std::atan2(dy, dx)) * 180 / Pi;
        // Folds the direction away, so that a line drawn right to left at 177 degrees counts as 3
        // degrees from level.
        const double fromLevel = std::min(degrees, 180 - degrees);
        if (fromLevel < k.axisSnapDegrees) {
            // Both ends move to their mean height, so the midpoint stays and the x values are
            // untouched: (0, 0) to (10, 0.4) becomes level at 0.2.
            prim.data[1] = prim.data[3] = (prim.data[1] + prim.data[3]) / 2;
        } else if (std::abs(degrees - 90) < k.axisSnapDegrees) {
            prim.data[0] = prim.data[2] = (prim.data[0] + prim.data[2]) / 2;
        }
    }
}

}
