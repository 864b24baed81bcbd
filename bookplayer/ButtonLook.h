#ifndef BUTTONLOOK_H
#define BUTTONLOOK_H

#include <QString>

class QAbstractButton;

// A button drawn only by its pictures: ":/images/<normal>.png" and its pressed and,
// where given, disabled pictures.
QString buttonLook(const QString &normal, const QString &pressed,
                   const QString &disabled = QString());
void setButtonLook(QAbstractButton *button, const QString &normal, const QString &pressed,
                   const QString &disabled = QString());

#endif
