#ifndef RECSTATE_H
#define RECSTATE_H

#include <QWidget>

// The floating recording-state indicator. Only its state is here so far.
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
};

#endif
