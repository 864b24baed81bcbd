/*
 * Makes the button its own event filter, which passes each event on to QPushButton's filter with
 * the result unchanged.
 */
#include "cloud/UserIconWidget.h"

UserIconWidget::UserIconWidget(QWidget *parent)
    : QPushButton(parent)
    , m_parent(parent)
{
    installEventFilter(this);
}

bool UserIconWidget::eventFilter(QObject *watched, QEvent *event)
{
    return QPushButton::eventFilter(watched, event);
}
