#ifndef TEXTEDITMENU_H
#define TEXTEDITMENU_H

#include <QWidget>

class QImage;
class QPushButton;
class QTimer;

// The edit bar laid out for text items: cut, copy, paste, replay and save as, each
// hiding the bar and calling the board window's command. It hides itself half a second
// after the pointer leaves it.
class TextEditMenu : public QWidget
{
    Q_OBJECT
public:
    explicit TextEditMenu(QWidget *parent = nullptr);
    ~TextEditMenu() override;

    QPushButton *button(int index) const { return m_buttons[index]; }
    QTimer *hideTimer() const { return m_hideTimer; }
    void setHideDelay(int ms) { m_hideDelayMs = ms; }

public slots:
    void mTimerOutHide();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage *m_background;
    QPushButton *m_buttons[5] = {};
    QTimer *m_hideTimer;
    QWidget *m_target;
    int m_buttonWidth = 56;
    int m_buttonHeight = 16;
    int m_hideDelayMs = 500;
};

#endif
