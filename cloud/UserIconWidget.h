#ifndef USERICONWIDGET_H
#define USERICONWIDGET_H

#include <QPushButton>

// The button over the user's picture on the card.
class UserIconWidget : public QPushButton
{
    Q_OBJECT
public:
    explicit UserIconWidget(QWidget *parent = nullptr);

signals:
    void showUserWin();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_parent;
};

#endif
