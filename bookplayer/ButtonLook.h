#ifndef BUTTONLOOK_H
#define BUTTONLOOK_H

#include <QString>

class QAbstractButton;

// A button drawn only by its pictures, named without folder or suffix: the normal, the
// pressed and, where given, the disabled one.
QString buttonLook(const QString &normal, const QString &pressed,
                   const QString &disabled = QString());
void setButtonLook(QAbstractButton *button, const QString &normal, const QString &pressed,
                   const QString &disabled = QString());

#endif
