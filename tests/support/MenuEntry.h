#ifndef MENUENTRY_H
#define MENUENTRY_H

#include <QAction>
#include <QMenu>
#include <QtTest>

// A click on a visible, enabled entry of a shown menu, as a person makes it.
inline bool chooseMenuEntry(QMenu *menu, QAction *action)
{
    if (!menu || !action || !action->isVisible() || !action->isEnabled())
        return false;
    const QRect place = menu->actionGeometry(action);
    if (place.isEmpty())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    return true;
}

#endif
