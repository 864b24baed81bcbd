#ifndef TOPTOOLBUTTON_H
#define TOPTOOLBUTTON_H

#include <QPixmap>
#include <QPoint>
#include <QToolButton>

// The floating button the desktop panel docks into: a small frameless window on top
// showing its picture. A click asks the owner to show its main window again; the
// button can be dragged.
class topToolButton : public QToolButton
{
    Q_OBJECT
public:
    static const int ButtonWidth = 60;

    topToolButton(const QPixmap &picture, QWidget *owner, QWidget *parent);

signals:
    void showMainwin();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_owner;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_moved = false;
};

#endif
