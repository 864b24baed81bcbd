#ifndef DEFORM_H
#define DEFORM_H

#include "tools/ezTools.h"

#include <QRect>

// The last magnifier preset, truncated; the mouse input panel takes it up.
extern int LastMagnifierValue;

// The magnifier: a frame the teacher draws shows its own top-left part enlarged; a strip
// of three buttons in its corner zooms in, out and back to 2.
class Deform : public ezTools
{
    Q_OBJECT
public:
    Deform(int width, int height);

    void draw(QPainter *painter, QPixmap board) override;
    void startDrag(int x, int y);
    void pressAt(int x, int y);
    void dragTo(int x, int y);
    // The slider value: preset 2 + v / 2 (odd values a half more).
    void setValue(int v);

    QRect drawnFrame;
    double preset = 2.0;
    double buttonScale = 1.0;

private:
    QPixmap m_buttons;
};

// The preset a slider value gives.
double magnifierPreset(int v);
// The zoom after a press on the button strip at x (frame right edge r): in, out (not below
// 2), reset; the strip's seams change nothing.
double magnifierZoomAfter(double zoom, int x, int r);

#endif
