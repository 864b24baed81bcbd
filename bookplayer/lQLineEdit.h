#ifndef LQLINEEDIT_H
#define LQLINEEDIT_H

#include <QLineEdit>

// The shelf's search box: Enter asks for a search, a click asks for the on-screen
// keyboard; a press places no cursor.
class lQLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit lQLineEdit(QWidget *parent = nullptr);

signals:
    void enterSearch(int type);
    void focusIn();

public slots:
    void respoundCloseOSK();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
};

#endif
