#ifndef MEASUREGEOMETRY_H
#define MEASUREGEOMETRY_H

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QVector>

#include <array>

// The arithmetic of the ruler, the set square and the protractor: angles from the
// pointer, length bounds, scale divisions and mask outlines. No window needed.
namespace MeasureGeometry {

const double Pi = 3.1415926;
const double DivisionStep = 5.32;
const int ShortestLength = 300;

// The angle at `pivot` between the directions to `ref` and to `pointer`, in degrees,
// 0 up to 180, by the law of cosines. 0 when either direction has no length; the
// cosine is clamped so rounding never gives NaN.
double cornerAngle(QPoint pivot, QPoint ref, QPoint pointer);

// The ruler's and set square's turn: clockwise on the screen from the positive x axis,
// 0 up to 360, with `ref` on the pivot's right.
double axisAngle(QPoint pivot, QPoint ref, QPoint pointer);
// The protractor's turn: clockwise from straight up, 0 up to 360.
double uprightAngle(QPoint centre, QPoint pointer);

// A dragged length: the bound once reached, else no shorter than 300.
int clampLength(int length, int bound);
// The ruler's bound: the smaller screen side minus 10.
int rulerLengthBound(int screenWidth, int screenHeight);
// The set square's bound from its window size (twice the screen).
int setSquareLengthBound(int windowWidth, int windowHeight);

// The turn of `degrees` clockwise on the screen about `pivot`.
QTransform turnAbout(QPoint pivot, double degrees);

// A rectangle's corners turned by `degrees` about `pivot`, rounded to whole pixels, in
// the order (left, top), (left, bottom), (right, top), (right, bottom). Unturned at 0.
std::array<QPoint, 4> turnedCorners(const QRect &r, QPoint pivot, double degrees);
// The outline of such corners: (left, top), (right, top), (right, bottom), (left, bottom).
QPolygon outline(const std::array<QPoint, 4> &corners);

struct ScaleStyle
{
    double start;       // first division's offset from the left edge, before one step
    int tenLine;        // line length at every tenth division
    int fiveLine;       // at every fifth
    int oneLine;        // at the others
    int labelDrop;      // label baseline below the top edge
    int zeroShift;      // the "0" label's offset left of its line
    double endGap;      // divisions stop this far before the right edge; < 0: never
};
extern const ScaleStyle RulerScale;
extern const ScaleStyle SetSquareScale;

struct Division
{
    int x;
    int lineLength;
    QString label;   // empty between the tenth divisions
    int labelX;
};
// The divisions of a scale `length` pixels long from `left` to `right`, labelled in
// multiples of `unitFactor` (10 mm, 1 cm, 0.1 dm).
QVector<Division> divisions(const ScaleStyle &style, int left, int right, int length,
                            double unitFactor);

// The label multiplier of a unit index (0 mm, 1 cm, 2 dm); `current` for any other.
double unitFactorOf(int unitIndex, double current);
// The window opacity of a transparency entry's untranslated text; `current` for an
// unknown text.
double opacityOfEntry(const QString &text, double current);

// The part of the protractor's D x D window cut away at `degrees`, for a disc of radius
// `radius`; empty outside 0 up to 360.
QPolygon protractorCut(double degrees, double radius, int diameter);

}

#endif
