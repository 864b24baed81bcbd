#ifndef RECWIDGET_H
#define RECWIDGET_H

#include <QWidget>

class QThread;

// The recording control object of the board window: switches sound recording on and
// forwards stop, pause and continue to the board's recording-state word.
class RecWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RecWidget(QWidget *parent = nullptr);

    // Waits for the recorder thread, when there is one, then lets the state's locks go.
    void waitRecorder();

public slots:
    void slotStop();
    void slotPause();
    void slotContinue();
    void detectionDev();

private:
    QThread *m_recorderThread = nullptr;   // nothing sets it yet
};

#endif
