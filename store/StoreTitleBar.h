/*
 * Declares the bar that passes minimise and close requests on to its window and gives access to
 * its child widgets, which stay owned by the bar.
 */
#ifndef STORETITLEBAR_H
#define STORETITLEBAR_H

#include <QWidget>

class QLabel;
class QToolButton;

// The store window's title bar: the store's logo, minimise and close.
class StoreTitleBar : public QWidget
{
    Q_OBJECT
public:
    StoreTitleBar(QWidget *window, const QString &kind);

    QLabel *logoLabel() const { return m_logoLabel; }
    QToolButton *minimizeButton() const { return m_minimizeBtn; }
    QToolButton *closeButton() const { return m_closeBtn; }

public slots:
    void showSmall();

private:
    // The target of both buttons, not owned here.
    QWidget *m_window = nullptr;
    QLabel *m_logoLabel = nullptr;
    QToolButton *m_minimizeBtn = nullptr;
    QToolButton *m_closeBtn = nullptr;
};

#endif
