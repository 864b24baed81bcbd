#ifndef GOLDBUTTON_H
#define GOLDBUTTON_H

#include <QPushButton>

// The user card's button to the payment page; hovering it does nothing.
class GoldButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GoldButton(QWidget *parent = nullptr);

signals:
    void showGold();

protected:
    void enterEvent(QEvent *event) override;
};

#endif
