/*
 * Declares a strip whose getters lend out its child widgets; Qt's parent ownership deletes them,
 * so callers must not.
 */
#ifndef SYSNCTITLEBAR_H
#define SYSNCTITLEBAR_H

#include <QWidget>

class QLabel;
class QToolButton;

// The synchronisation window's title bar: logo, minimise and close.
class SysncTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit SysncTitleBar(QWidget *window);

    QLabel *logoLabel() const { return m_logoLabel; }
    QToolButton *minimizeButton() const { return m_minimizeBtn; }
    QToolButton *closeButton() const { return m_closeBtn; }

public slots:
    void showSmall();

private:
    QLabel *m_logoLabel = nullptr;
    QToolButton *m_minimizeBtn = nullptr;
    QToolButton *m_closeBtn = nullptr;
    // Target of showSmall(). It is also this widget's parent, so destroying it destroys the strip
    // as well.
    QWidget *m_window = nullptr;
};

#endif
