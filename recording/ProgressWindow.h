#ifndef PROGRESSWINDOW_H
#define PROGRESSWINDOW_H

#include "recording/WindowDrag.h"

#include <QDialog>
#include <QImage>

class QProgressBar;
class QPushButton;
class RecordingBoard;

// The small frameless upload progress window of the board's upload controller: a
// progress bar and a stop button that asks the controller to hide it again.
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    ProgressWindow(RecordingBoard *board, QWidget *parent = nullptr);

    QPushButton *stopButton() const { return m_stop; }
    QProgressBar *progressBar() const { return m_progress; }

public slots:
    void StopUploadSlot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    RecordingBoard *m_board;
    QImage background;
    WindowDrag m_drag;
    QPushButton *m_stop;
    QProgressBar *m_progress;
};

#endif
