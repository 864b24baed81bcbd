#ifndef MYSLIDER_H
#define MYSLIDER_H

#include <QSlider>

// The progress slider of the media control bar: a left press jumps to the pressed
// place and then drags the handle from there.
class MySlider : public QSlider
{
    Q_OBJECT
public:
    using QSlider::QSlider;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

#endif
