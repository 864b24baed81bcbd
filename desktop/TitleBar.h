/*
 * Gives the panel a title bar whose buttons stay reachable through accessors, while the bar keeps
 * ownership of them as its children.
 */
#ifndef TITLEBAR_H
#define TITLEBAR_H

#include <QWidget>

class DeskTopWidget;
class QLabel;
class QToolButton;

// The desktop panel's title bar: logo, set-up, minimise and close.
class TitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit TitleBar(DeskTopWidget *panel);

    QToolButton *setupButton() const { return m_setupBtn; }
    QToolButton *minimizeButton() const { return m_minimizeBtn; }
    QToolButton *closeButton() const { return m_closeBtn; }

public slots:
    void showSmall();

private:
    QToolButton *toolButton(const char *name, const QPoint &at, const QString &tip);

    QLabel *m_icoLabel = nullptr;
    QToolButton *m_setupBtn = nullptr;
    QToolButton *m_minimizeBtn = nullptr;
    QToolButton *m_closeBtn = nullptr;
    // The same object is the bar's Qt parent, and showSmall calls it directly.
    DeskTopWidget *m_panel;
};

#endif
