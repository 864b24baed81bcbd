#ifndef CAMERA_H
#define CAMERA_H

#include "tools/ezTools.h"

#include <QBasicTimer>
#include <QImage>

// Base of the board snapshots: takes a picture, closes and opens a shutter over the board
// in 40 ms steps, then hands the picture on.
class Camera : public ezTools
{
    Q_OBJECT
public:
    Camera(int width, int height);

    int shutterTimerId() const { return shutter.timerId(); }
    bool shutterRunning() const { return shutter.isActive(); }

    QPoint startPoint;
    QPoint endPoint;
    bool captured = false;
    bool ready = false;
    int frame = 0;
    int frameCount;
    QBasicTimer shutter;
    QPixmap picture;

signals:
    // The finished picture and the board point where it belongs.
    void sigle_Pixmap(QImage picture, QPoint at);
    // The picture at the moment it is taken.
    void savePicture(QPixmap picture);

protected:
    void timerEvent(QTimerEvent *event) override;
    // Takes the picture and starts the shutter.
    void shoot(const QPixmap &taken);
    void drawShutter(QPainter *painter) const;
};

// The height of the shutter's bands at a frame of the animation.
int shutterBand(int frame, int frameCount);

#endif
