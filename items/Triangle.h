#ifndef TRIANGLE_H
#define TRIANGLE_H

#include "items/ezPolygon.h"

// A triangle placed with three clicks; the finished figure keeps four vertices, the
// first twice.
class Triangle : public ezPolygon
{
public:
    enum : int { TypeCode = 409, Clicks = 3, StoredVertices = 4 };

    explicit Triangle(int x = 0, int y = 0);
    Triangle(const PenStyle &pen, int x, int y);
    Triangle(const Triangle &other);

    bool creationInput(QEvent *event) override;

    // The replay's "first press of a figure still to come" flag, shared with the angle.
    static void resetReplayFlag();

private:
    static bool s_replayingFigure;
};

#endif
