/*
 * Turns pairs of state and picture into a style sheet, which makeBarButton then sets on a new
 * button with fixed geometry.
 */
#include "tools/BarButton.h"

#include <QPushButton>
#include <QStringList>

QString barButtonStyleSheet(const BarButtonLooks &looks)
{
    QStringList rules;
    for (const auto &look : looks)
        rules << QStringLiteral("QPushButton:%1 { border-image: url(:/images/%2);}")
                     .arg(look.first, look.second);
    // Tabs go only between rules, so an empty list gives an empty sheet.
    return rules.join(QStringLiteral("\t\t\t\t"));
}

QPushButton *makeBarButton(QWidget *parent, const QString &name, const QString &toolTip,
                           const QPoint &pos, const QSize &size, const QString &styleSheet)
{
    // The parent owns the button and deletes it; without a parent that falls to the caller.
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(true);
    button->setFixedSize(size);
    button->move(pos);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    button->setStyleSheet(styleSheet);
    return button;
}
