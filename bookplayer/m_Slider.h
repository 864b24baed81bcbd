#ifndef M_SLIDER_H
#define M_SLIDER_H

#include <QSlider>

// A slider that reports where it was released and shows its value while dragged; key
// presses go on to its parent, so Page Up and Page Down reach the reader.
class m_Slider : public QSlider
{
    Q_OBJECT
public:
    explicit m_Slider(Qt::Orientation orientation, QWidget *parent = nullptr);

signals:
    void sliderRelease(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_pressed = false;
};

// The volume bar: the page bar's behaviour on the volume panel.
class v_Slider : public m_Slider
{
    Q_OBJECT
public:
    using m_Slider::m_Slider;
};

#endif
