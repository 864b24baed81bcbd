#ifndef BARPOPUP_H
#define BARPOPUP_H

#include <QImage>
#include <QWidget>

class QTimer;

// What the action bar's two pop-ups share: a tool window painted with one picture that
// hides itself a moment after the pointer has left it and the bar's button that opened it.
class BarPopup : public QWidget
{
    Q_OBJECT
public:
    BarPopup(QWidget *parent, const QString &picture, const QSize &size);

    QTimer *hideTimer() const { return m_hideTimer; }
    void setHideDelay(int ms) { m_hideDelay = ms; }
    int hideDelay() const { return m_hideDelay; }

public slots:
    void mTimerHide();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // Made after the buttons, so the timer follows them among the children.
    void createHideTimer();

private:
    QImage m_picture;
    QTimer *m_hideTimer = nullptr;
    int m_hideDelay = 1000;
};

#endif
