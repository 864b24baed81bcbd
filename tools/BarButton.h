#ifndef BARBUTTON_H
#define BARBUTTON_H

#include <QList>
#include <QPair>
#include <QPoint>
#include <QSize>
#include <QString>

class QPushButton;
class QWidget;

// The picture buttons of the action bar and its pop-ups share one look: no focus, a
// pointing hand, checkable, fixed size and place, and a style sheet of border pictures.
using BarButtonLooks = QList<QPair<QString, QString>>;   // state ("enabled", "hover", …), picture

// One rule per state in the order given, separated by runs of tabs.
QString barButtonStyleSheet(const BarButtonLooks &looks);

// The button's object name is its name; the tool tip is left out when empty.
QPushButton *makeBarButton(QWidget *parent, const QString &name, const QString &toolTip,
                           const QPoint &pos, const QSize &size, const QString &styleSheet);

#endif
