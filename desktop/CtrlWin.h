#ifndef CTRLWIN_H
#define CTRLWIN_H

#include <QPixmap>
#include <QWidget>

class MySlider;
class QLabel;
class QPushButton;
class QSlider;

// The control bar under the media player's picture. It owns no playing logic: its
// buttons and sliders call the player window's slots, and the player window reads and
// sets the controls directly, hence the public members.
class CtrlWin : public QWidget
{
    Q_OBJECT
public:
    // parent is the player window; it must have the slots the bar calls.
    explicit CtrlWin(QWidget *parent);

    int m_sliderPos = 0;
    int m_sliderHeld = 0;
    QPushButton *m_pauseBtn = nullptr;
    QPushButton *m_stopBtn = nullptr;
    QPushButton *m_openBtn = nullptr;
    QPushButton *m_hideBtn = nullptr;
    QPushButton *m_fullScreenBtn = nullptr;
    QPushButton *m_screenShotBtn = nullptr;
    MySlider *m_playSlider = nullptr;
    QSlider *m_volumeSlider = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_totalLabel = nullptr;
    QPixmap m_background;

signals:
    void signal_Playtime(int value);

public slots:
    void slotPlaySlider_control();
    void slotPlaySlider_move();
    void slotPlaySlider_bak(int value);

protected:
    // The bar takes every mouse event, so presses on its free parts never reach the player.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *pictureButton(const QString &picture, const QString &toolTip);
    void connectToPlayer(QWidget *player);
    void buildLayout();
};

// The style sheet of a 20 x 20 picture button of the bar: the picture while enabled and
// its "Hover" form under the pointer.
QString ctrlButtonStyle(const QString &picture);

#endif
