/*
 * Holds pen templates for the symbols and turns them into ink, both for written rows and for the
 * classifier's training text. write() scales, slants and jitters one template, and writeRow() sets
 * several side by side. trainingText() sends its samples through normalise(), the step eqProcess
 * also applies before it classifies, so a model matches live ink only while normalise() and the
 * labels stay as they were when it was trained.
 */
#include "recognition/EquationInk.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

namespace eqink {

// Gives 17 points, both ends included. With y growing downwards a falling angle runs anticlockwise
// on the page: the "0" starts at its top, at -pi/2, and goes once round through the left side.
static Stroke eqinkArc(double cx, double cy, double rx, double ry, double from, double to)
{
    Stroke s;
    const int n = 16;
    for (int i = 0; i <= n; ++i) {
        const double a = from + (to - from) * i / n;
        s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return s;
}

// A mark 0.03 units across rather than a single point, so that a dot has some extent.
static Stroke eqinkDot(double x, double y)
{
    return {{x - 0.015, y - 0.015}, {x + 0.015, y}, {x - 0.01, y + 0.015}, {x - 0.015, y - 0.01}};
}

// Coordinates are in units of the writing size, with y 0 at the top of a digit and 1 at its foot;
// the tail of "y" reaches 1.3. A label must be a single code point, or writeRow() cannot find it.
// The table is built on the first call and lives to the end of the program, so pointers from
// glyph() stay valid.
const std::vector<Glyph> &glyphs()
{
    const double pi = 3.14159265358979;
    static const std::vector<Glyph> all = {
        {"0", 0.6, {eqinkArc(0.3, 0.5, 0.27, 0.5, -pi / 2, -pi / 2 - 2 * pi)}},
        {"1", 0.4, {{{0.08, 0.22}, {0.3, 0.0}, {0.3, 1.0}}}},
        {"2", 0.6, {{{0.05, 0.22}, {0.15, 0.05}, {0.32, 0.0}, {0.5, 0.08}, {0.55, 0.25},
                     {0.45, 0.45}, {0.05, 1.0}, {0.6, 1.0}}}},
        {"3", 0.6, {{{0.05, 0.1}, {0.3, 0.0}, {0.55, 0.13}, {0.5, 0.35}, {0.25, 0.47},
                     {0.55, 0.6}, {0.58, 0.82}, {0.35, 1.0}, {0.05, 0.9}}}},
        {"4", 0.6, {{{0.42, 0.0}, {0.02, 0.66}, {0.6, 0.66}}, {{0.44, 0.05}, {0.44, 1.0}}}},
        {"5", 0.6, {{{0.12, 0.0}, {0.08, 0.45}, {0.35, 0.38}, {0.55, 0.55}, {0.58, 0.78},
                     {0.4, 0.98}, {0.05, 0.92}},
                    {{0.12, 0.0}, {0.56, 0.0}}}},
        {"6", 0.6, {{{0.5, 0.03}, {0.2, 0.2}, {0.05, 0.6}, {0.15, 0.95}, {0.4, 0.98},
                     {0.56, 0.75}, {0.4, 0.52}, {0.1, 0.62}}}},
        {"7", 0.6, {{{0.02, 0.0}, {0.58, 0.0}, {0.22, 1.0}}}},
        {"8", 0.6, {{{0.5, 0.12}, {0.3, 0.0}, {0.08, 0.12}, {0.12, 0.35}, {0.5, 0.62},
                     {0.55, 0.88}, {0.3, 1.0}, {0.05, 0.88}, {0.1, 0.62}, {0.48, 0.35},
                     {0.5, 0.12}}}},
        {"9", 0.6, {{{0.55, 0.22}, {0.35, 0.02}, {0.08, 0.12}, {0.1, 0.42}, {0.35, 0.48},
                     {0.55, 0.25}, {0.52, 1.0}}}},
        {"a", 0.6, {{{0.5, 0.5}, {0.3, 0.4}, {0.07, 0.55}, {0.07, 0.88}, {0.3, 1.0},
                     {0.5, 0.85}, {0.5, 0.4}, {0.52, 0.92}, {0.6, 1.0}}}},
        {"b", 0.6, {{{0.08, 0.0}, {0.08, 1.0}, {0.35, 1.0}, {0.55, 0.82}, {0.52, 0.55},
                     {0.3, 0.42}, {0.08, 0.55}}}},
        {"c", 0.55, {{{0.5, 0.48}, {0.3, 0.4}, {0.07, 0.55}, {0.07, 0.85}, {0.3, 1.0},
                      {0.52, 0.92}}}},
        {"n", 0.6, {{{0.08, 0.4}, {0.08, 1.0}, {0.1, 0.55}, {0.3, 0.4}, {0.5, 0.5}, {0.52, 1.0}}}},
        {"x", 0.6, {{{0.05, 0.45}, {0.2, 0.4}, {0.28, 0.55}, {0.3, 0.85}, {0.38, 1.0}, {0.55, 0.93}},
                    {{0.52, 0.42}, {0.06, 0.98}}}},
        {"y", 0.6, {{{0.05, 0.4}, {0.3, 0.86}}, {{0.55, 0.4}, {0.3, 0.86}, {0.14, 1.3}}}},
        {"+", 0.6, {{{0.05, 0.52}, {0.55, 0.52}}, {{0.3, 0.27}, {0.3, 0.77}}}},
        {"-", 0.6, {{{0.05, 0.52}, {0.55, 0.52}}}},
        {"=", 0.6, {{{0.05, 0.4}, {0.55, 0.4}}, {{0.05, 0.64}, {0.55, 0.64}}}},
        {"\u00D7", 0.5, {{{0.08, 0.32}, {0.44, 0.72}}, {{0.44, 0.32}, {0.08, 0.72}}}},
        {"\u00F7", 0.6, {{{0.05, 0.52}, {0.55, 0.52}}, eqinkDot(0.3, 0.3), eqinkDot(0.3, 0.74)}},
        {"(", 0.45, {eqinkArc(0.9, 0.5, 0.8, 0.6, 4.2, 2.08)}},
        {")", 0.45, {eqinkArc(-0.35, 0.5, 0.8, 0.6, -1.06, 1.06)}},
        {"[", 0.4, {{{0.38, -0.05}, {0.08, -0.05}, {0.08, 1.05}, {0.38, 1.05}}}},
        {"]", 0.4, {{{0.02, -0.05}, {0.32, -0.05}, {0.32, 1.05}, {0.02, 1.05}}}},
        {"\u221A", 1.0, {{{0.0, 0.62}, {0.1, 0.55}, {0.24, 1.05}, {0.42, -0.12}, {1.0, -0.12}}}},
        {".", 0.25, {eqinkDot(0.1, 0.97)}},
        {",", 0.25, {{{0.12, 0.9}, {0.14, 0.98}, {0.08, 1.15}}}},
    };
    return all;
}

const Glyph *glyph(const std::string &label)
{
    for (const Glyph &g : glyphs()) {
        if (label == g.label)
            return &g;
    }
    return nullptr;
}

// Leaves out the point and the comma, so trainingText() gives no samples for them. normalise()
// would blow a dot up to the full frame, and its small size would be lost.
std::vector<std::string> classifiedLabels()
{
    std::vector<std::string> out;
    for (const Glyph &g : glyphs()) {
        if (std::string(g.label) != "." && std::string(g.label) != ",")
            out.push_back(g.label);
    }
    return out;
}

Stroke line(double x1, double y1, double x2, double y2, double step)
{
    // Rounding down makes the spacing at least step, except on a line shorter than one step, which
    // still gets its two ends. A length of 10 with step 3 gives n = 3 and four points 3.33 apart.
    // step must be above zero.
    const int n = std::max(1, int(std::hypot(x2 - x1, y2 - y1) / step));
    Stroke s;
    for (int i = 0; i <= n; ++i)
        s.push_back({x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n});
    return s;
}

Ink write(const Glyph &g, double x, double top, double size, const Hand &hand, double widthScale)
{
    // The seed fixes the wobble, so the same hand always writes the same ink.
    std::mt19937 random(hand.seed);
    std::uniform_real_distribution<double> wobble(-1, 1);
    Ink out;
    for (const Stroke &t : g.strokes) {
        Stroke placed;
        for (const P &p : t) {
            const double px = p.x * widthScale;
            // The slant leaves y = 1 in place and shifts the rest in proportion to its height
            // above it. With slant 0.1 and size 100, the top moves 10 to the right and a tail at
            // 1.3 moves 3 to the left.
            placed.push_back({x + (px + hand.slant * (1 - p.y)) * size, top + p.y * size});
        }
        // Points every step along the template's sides, each moved by the hand.
        Stroke s;
        // Jitter is a fraction of the size, whereas step is a distance in the finished ink.
        const double j = hand.jitter * size;
        // The second half of the condition gives a one-point stroke a single pass, with b equal to
        // a. Each side stops short of its end point, which the next side starts with; the last one
        // is added after the loop.
        for (size_t i = 0; i + 1 < placed.size() || (i == 0 && placed.size() == 1); ++i) {
            const P a = placed[i];
            const P b = placed.size() > 1 ? placed[i + 1] : a;
            const int n = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / hand.step));
            for (int k = 0; k < n; ++k)
                s.push_back({a.x + (b.x - a.x) * k / n + j * wobble(random),
                             a.y + (b.y - a.y) * k / n + j * wobble(random)});
            if (placed.size() == 1)
                break;
        }
        s.push_back({placed.back().x + j * wobble(random), placed.back().y + j * wobble(random)});
        out.push_back(s);
    }
    return out;
}

static std::vector<std::string> eqinkCodePoints(const std::string &text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, so "2" takes one byte and U+00D7 two.
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Moves x on past the row, gap included: "12" at size 100 adds 58 and then 78. A character without
// a glyph, a space among them, is skipped and takes no room.
Ink writeRow(const std::string &text, double &x, double top, double size, const Hand &hand)
{
    Ink out;
    Hand h = hand;
    for (const std::string &label : eqinkCodePoints(text)) {
        const Glyph *g = glyph(label);
        if (!g)
            continue;
        const Ink ink = write(*g, x, top, size, h);
        out.insert(out.end(), ink.begin(), ink.end());
        x += (g->width + 0.18) * size;
        // A new seed for the next glyph, so that a repeated digit is not drawn with the same
        // wobble.
        ++h.seed;
    }
    return out;
}

void bounds(const Ink &ink, double &left, double &top, double &right, double &bottom)
{
    // Ink without points keeps these values, which leaves left greater than right.
    left = top = 1e300;
    right = bottom = -1e300;
    for (const Stroke &s : ink) {
        for (const P &p : s) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
    }
}

// Fits ink into a 900 square with a margin of 50, using one scale for both axes so that
// proportions survive, and centres the shorter side. A box of 30 by 60 is scaled by 15 and ends up
// 275 to 725 across and 50 to 950 down.
Ink normalise(const Ink &ink)
{
    double l, t, r, b;
    bounds(ink, l, t, r, b);
    // The small floor keeps a single point, whose box has no size, from dividing by zero.
    const double side = std::max({r - l, b - t, 1e-6});
    const double scale = 900 / side;
    const double dx = 50 + (900 - (r - l) * scale) / 2 - l * scale;
    const double dy = 50 + (900 - (b - t) * scale) / 2 - t * scale;
    Ink out;
    for (const Stroke &s : ink) {
        Stroke n;
        for (const P &p : s)
            n.push_back({std::round(p.x * scale + dx), std::round(p.y * scale + dy)});
        out.push_back(n);
    }
    return out;
}

// Writes the label's bytes in hex after a "u": "2" becomes u32 and U+00D7 uc397. A label such as
// "(" would otherwise break the bracketed training text.
std::string classToken(const std::string &label)
{
    std::string token = "u";
    static const char digits[] = "0123456789abcdef";
    for (unsigned char c : label) {
        token += digits[c >> 4];
        token += digits[c & 15];
    }
    return token;
}

// Finds the label by encoding each glyph's in turn; an unknown token gives an empty string.
std::string labelOfToken(const std::string &token)
{
    for (const Glyph &g : glyphs()) {
        if (classToken(g.label) == token)
            return g.label;
    }
    return std::string();
}

std::string trainingText(int samplesPerLabel, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::ostringstream out;
    for (const std::string &label : classifiedLabels()) {
        const Glyph &g = *glyph(label);
        for (int i = 0; i < samplesPerLabel; ++i) {
            Hand hand;
            hand.seed = unsigned(random());
            hand.jitter = 0.01 + 0.025 * unit(random);
            hand.slant = -0.12 + 0.3 * unit(random);
            // Normalising removes the size again, but its ratio to the step remains as point
            // density: an upright of height 1 gets about 6 segments at size 40 and step 6, and 60
            // at size 120 and step 2.
            const double size = 40 + 80 * unit(random);
            hand.step = 2 + 4 * unit(random);
            // The root sign is stretched from 0.7 to 3.2 times its width, the others only from 0.8
            // to 1.2.
            const double stretch = label == "\u221A" ? 0.7 + 2.5 * unit(random)
                                                      : 0.8 + 0.4 * unit(random);
            const Ink ink = normalise(write(g, 0, 0, size, hand, stretch));
            out << "(character (value " << classToken(label) << ") (width 1000) (height 1000) (strokes";
            for (const Stroke &s : ink) {
                out << " (";
                for (const P &p : s)
                    out << '(' << int(p.x) << ' ' << int(p.y) << ')';
                out << ')';
            }
            out << "))\n";
        }
    }
    return out.str();
}

}
