#ifndef NETMANAGERTITLEBAR_H
#define NETMANAGERTITLEBAR_H

#include <QWidget>

class QToolButton;

// The transfer window's title bar: only a close button, which hides the window.
class netManagerTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit netManagerTitleBar(QWidget *window);

    QToolButton *closeButton() const { return m_closeBtn; }

private:
    QToolButton *m_closeBtn = nullptr;
};

#endif
