#ifndef TOPTOOLBUTTON_H
#define TOPTOOLBUTTON_H

#include <QPixmap>
#include <QPoint>
#include <QToolButton>

// Where a drag puts the floating button: the pointer's screen position minus the grab
// offset, kept inside the screen.
QPoint topToolButtonPlace(const QPoint &wanted, int screenW, int screenH);
// The button's window opacity: opaque only while the pointer is over an enabled button.
qreal topToolButtonOpacity(bool hovered, bool enabled);

// The always-on-top button the desktop panel docks into. A click brings the panel
// back; a drag moves the button anywhere on the screen and never counts as a click.
class topToolButton : public QToolButton
{
    Q_OBJECT
public:
    static const int ButtonWidth = 60;

    // The owner is the desktop panel: it answers showMainWindow() and updateScreenSize().
    topToolButton(const QPixmap &picture, QWidget *owner, QWidget *parent);

    bool isNotHovered() const { return notHovered; }

signals:
    void showMainwin();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture;
    bool notHovered = true;
    bool pressed = false;
    bool moved = false;
    QPoint pressOffset;
    QWidget *owner;
};

#endif
