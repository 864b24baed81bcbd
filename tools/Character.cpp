#include "tools/Character.h"

Character::Character(const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setSource(text);
}

void Character::setSource(const QString &text)
{
    m_characters.clear();
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        const QString one(c);
        if (!m_characters.contains(one))
            m_characters << one;
    }
}
