#ifndef PLAYWIN_H
#define PLAYWIN_H

#include <QWidget>

class PlayMainWin;

// One video surface of the player window: a native child window the player process
// draws into. Clicks and drags on it act on the player window.
class PlayWin : public QWidget
{
    Q_OBJECT
public:
    PlayWin(PlayMainWin *owner, int index);

    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void passOn(QMouseEvent *event);

    PlayMainWin *m_owner;
    int m_index;
};

#endif
