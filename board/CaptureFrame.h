#ifndef CAPTUREFRAME_H
#define CAPTUREFRAME_H

#include <QRect>
#include <QVector>

// The red frame around a recorded area: four bars 2 pixels wide just outside it, left,
// top, right and bottom; the side bars take the corners.
QVector<QRect> captureFrameRects(const QRect &area);
// No frame for the whole-screen setting (3) when the area spans the screen's width or
// height: it would lie off the screen.
bool captureFrameWanted(int storedRatio, const QRect &area, int screenWidth, int screenHeight);

#endif
