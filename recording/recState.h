#ifndef RECSTATE_H
#define RECSTATE_H

#include "recording/WindowDrag.h"

#include <QWidget>

class QLabel;

// The floating recording-state indicator: a 32 x 32 picture near the screen's
// bottom-right corner, recording or paused; it can be dragged but stays on the screen.
class recState : public QWidget
{
    Q_OBJECT
public:
    explicit recState(QWidget *parent = nullptr);

    bool recordingShown() const { return m_recording; }
    // Where a dragged indicator may go on a screen of the given size.
    static QPoint keptOnScreen(const QPoint &corner, int screenWidth, int screenHeight);

public slots:
    // true: the recording picture, false: the paused one.
    void sltSetState(bool state = true);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static const int Side = 32;

    int m_screenWidth;
    int m_screenHeight;
    QLabel *m_playing;
    QLabel *m_paused;
    WindowDrag m_drag;
    bool m_recording = true;
};

#endif
