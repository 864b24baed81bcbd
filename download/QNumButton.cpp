/*
 * Turns each click into a KeyValue signal that carries the button's key.
 */
#include "download/QNumButton.h"

QNumButton::QNumButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    connect(this, &QPushButton::clicked, this, &QNumButton::ThisClick);
}

void QNumButton::ThisClick()
{
    emit KeyValue(m_key);
}
