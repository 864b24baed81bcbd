#ifndef RECSTATE_H
#define RECSTATE_H

#include <QWidget>

class QLabel;

// The floating recording-state indicator: a 32 x 32 picture near the screen's
// bottom-right corner, recording or paused. Dragging it comes with the recorder.
class recState : public QWidget
{
    Q_OBJECT
public:
    explicit recState(QWidget *parent = nullptr);

    bool recordingShown() const { return m_recording; }

public slots:
    // true: the recording picture, false: the paused one.
    void sltSetState(bool recording);

private:
    bool m_recording = true;
    QLabel *m_playing;
    QLabel *m_paused;
};

#endif
