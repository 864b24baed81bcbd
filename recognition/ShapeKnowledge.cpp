/*
 * Parses the shape recogniser's thresholds from text, driven by a table that ties each accepted
 * name to its limits and to the member it sets. Each line is cut at '#', split into words and
 * checked against its table row. Values gather in a copy that replaces the caller's knowledge once
 * the whole text has passed, so a fault on the last line still changes nothing.
 */
#include "recognition/ShapeKnowledge.h"

#include <cstdlib>
#include <sstream>

namespace vorec {

namespace {
// One of real and whole is set in each row and the other is null; the parser picks the kind of
// value by testing real. Both limits are inclusive.
struct Field
{
    const char *name;
    double low;
    double high;
    double ShapeKnowledge::*real;
    int ShapeKnowledge::*whole;
};

const Field Fields[] = {
    {"resample_points", 16, 1024, nullptr, &ShapeKnowledge::resamplePoints},
    {"straw_window", 1, 16, nullptr, &ShapeKnowledge::strawWindow},
    {"corner_straw", 0.1, 1, &ShapeKnowledge::cornerStraw, nullptr},
    {"merge_degrees", 0, 90, &ShapeKnowledge::mergeDegrees, nullptr},
    {"close_gap", 0, 1, &ShapeKnowledge::closeGap, nullptr},
    {"line_tolerance", 0, 1, &ShapeKnowledge::lineTolerance, nullptr},
    {"ellipse_tolerance", 0, 1, &ShapeKnowledge::ellipseTolerance, nullptr},
    {"polygon_preference", 0.1, 10, &ShapeKnowledge::polygonPreference, nullptr},
    {"minimum_size", 0, 1000, &ShapeKnowledge::minimumSize, nullptr},
    {"maximum_sides", 1, 1000, nullptr, &ShapeKnowledge::maximumSides},
    {"circle_snap", 0, 1, &ShapeKnowledge::circleSnap, nullptr},
    {"axis_snap_degrees", 0, 45, &ShapeKnowledge::axisSnapDegrees, nullptr},
};

const Field *fieldNamed(const std::string &name)
{
    for (const Field &f : Fields) {
        if (name == f.name)
            return &f;
    }
    return nullptr;
}
}

bool parseShapeKnowledge(const std::string &text, ShapeKnowledge &knowledge)
{
    std::istringstream lines(text);
    std::string line;
    bool headed = false;
    // Starts from the caller's values, so a name the text leaves out keeps its present setting; a
    // name given twice takes the later value.
    ShapeKnowledge read = knowledge;
    while (std::getline(lines, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string name;
        if (!(words >> name))
            continue;
        std::string value;
        if (!(words >> value))
            return false;
        std::string extra;
        if (words >> extra)
            return false;
        if (!headed) {
            if (name != "shk" || value != "1")
                return false;
            headed = true;
            continue;
        }
        const Field *f = fieldNamed(name);
        if (!f)
            return false;
        char *end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // Written as a negated range test so that NaN, which strtod accepts, is refused too. It
        // also has to come before the casts to int below, which the limits keep from overflowing.
        if (end == value.c_str() || *end != '\0' || !(v >= f->low && v <= f->high))
            return false;
        if (f->real)
            read.*(f->real) = v;
        else if (v == double(int(v)))
            read.*(f->whole) = int(v);
        else
            return false;
    }
    if (!headed)
        return false;
    knowledge = read;
    return true;
}

}
