#ifndef WINDOWMOUSE_H
#define WINDOWMOUSE_H

#include <QWidget>
#include <QWindow>
#include <QtTest>

// Mouse events through the widget's window, as the platform delivers them: the window
// finds the widget under the pointer, a drag keeps its button held, and an event a
// widget leaves goes on to its parents.
namespace WindowMouse {

inline QPoint inWindow(QWidget *widget, QPoint pos)
{
    return widget->mapTo(widget->window(), pos);
}

inline void press(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget->window()->windowHandle(), button, {}, inWindow(widget, pos));
}

inline void move(QWidget *widget, QPoint pos)
{
    QTest::mouseMove(widget->window()->windowHandle(), inWindow(widget, pos));
}

inline void release(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(widget->window()->windowHandle(), button, {}, inWindow(widget, pos));
}

inline void click(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    press(widget, pos, button);
    release(widget, pos, button);
}

}

#endif
