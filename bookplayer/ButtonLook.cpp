/*
 * Builds a style sheet that draws a button from pictures in the program's resources, and sets it
 * on a button in place of its previous sheet.
 */
#include "bookplayer/ButtonLook.h"

#include <QAbstractButton>

QString buttonLook(const QString &normal, const QString &pressed, const QString &disabled)
{
    const QString rule = QStringLiteral("QPushButton%1{border:none;border-image:url(:/images/%2.png);}");
    QString look = rule.arg(QString(), normal) + rule.arg(QStringLiteral(":pressed"), pressed);
    // Without this rule a disabled button keeps the normal picture.
    if (!disabled.isEmpty())
        look += rule.arg(QStringLiteral(":disabled"), disabled);
    return look;
}

void setButtonLook(QAbstractButton *button, const QString &normal, const QString &pressed,
                   const QString &disabled)
{
    button->setStyleSheet(buttonLook(normal, pressed, disabled));
}
