#ifndef EQUATIONINK_H
#define EQUATIONINK_H

#include <string>
#include <vector>

// How the symbols of equations are written: one template per symbol, the samples the
// classifier learns from, and written ink for tests and measurements. Plain C++; the
// recognition engine, its sample writer and the tests share it.
namespace eqink {

struct P
{
    double x = 0;
    double y = 0;
};
using Stroke = std::vector<P>;
using Ink = std::vector<Stroke>;

// A symbol's template: strokes in writing order in a box of one line height, x from 0 to
// width, y from 0 (top of a digit) to 1 (the baseline); letters sit from 0.4, tails and
// brackets reach beyond.
struct Glyph
{
    const char *label; // UTF-8
    double width;
    Ink strokes;
};

const std::vector<Glyph> &glyphs();
const Glyph *glyph(const std::string &label);

// Labels the classifier decides between; dots and commas are told by their size.
std::vector<std::string> classifiedLabels();

struct Hand
{
    unsigned seed = 1;
    double jitter = 0; // in line heights
    double slant = 0;  // x moves this part of the height to the right going up
    double step = 4;   // pixels between written points
};

// The glyph written with its box's top-left at (x, top) and a line height of size;
// widthScale stretches it (a radical over a long content).
Ink write(const Glyph &g, double x, double top, double size, const Hand &hand,
          double widthScale = 1);
// A row of plain symbols (UTF-8, one glyph each) from x; x ends after the last one.
Ink writeRow(const std::string &text, double &x, double top, double size, const Hand &hand);
// A straight stroke, as for a fraction bar.
Stroke line(double x1, double y1, double x2, double y2, double step = 4);

// The classifier's view of a symbol: into a 1000 square by its longer side, centred.
Ink normalise(const Ink &ink);
// The classifier's name for a label ("u28" for "("): its text format has no quoting.
std::string classToken(const std::string &label);
// The label of a classifier's name; empty for a name it does not have.
std::string labelOfToken(const std::string &token);
// zinnia's training text: samples per label, each a jittered, slanted, stretched write.
std::string trainingText(int samplesPerLabel, unsigned seed);

void bounds(const Ink &ink, double &left, double &top, double &right, double &bottom);

}

#endif
