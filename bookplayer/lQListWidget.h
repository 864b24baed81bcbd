#ifndef LQLISTWIDGET_H
#define LQLISTWIDGET_H

#include <QListWidget>

// The shelf's cover view: pages of 15 covers, stepped through by wheel steps; a press
// on the current cover asks the shelf to open it.
class lQListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit lQListWidget(QWidget *parent = nullptr);

signals:
    void lGetSelectItem();
    void lSelectItem();
    void lPre();
    void lNext();
    void updateListPage();

public slots:
    void Pre();
    void Next();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(int delta, int count);
};

#endif
